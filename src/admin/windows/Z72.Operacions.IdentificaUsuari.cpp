/*
 * Runs the two password dialogs of a session and lends them to the session layer as callbacks.
 * InstallaSessioFinestres stores the main window and fills the HooksSessio slots; from then on the
 * session reaches the login, new-password, warning and colour functions through them. A login goes
 * from MostraIdentificacioUsuari into a modal loop, where BotoAceptarClick hands code and password
 * to ActivaUsuari and closes the dialog with mrOk or mrCancel. The colour functions walk the
 * widget tree and give the user's colours to the fields they recognise.
 */
#include "Z72.Operacions.IdentificaUsuari.h"
#include "Z72.Util.Secrets.h"

#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFormLayout>

namespace {

// Goes null by itself when the window is destroyed, so a dialog opened afterwards gets no parent
// instead of a dangling one.
QPointer<QWidget> gFinestraPrincipal;

// Shared by the login field and both new-password fields. A lower limit at login would cut off a
// longer password that had been accepted when it was set.
constexpr int kMaxClau = 30;

}  // namespace

TZ72IDUSF::TZ72IDUSF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72IDUSF"));
    // With CustomizeWindowHint only the hints listed are shown, so the title bar has no close
    // button; the user leaves through the buttons or the keys in FormKeyDown.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(360, 196);

    Marc = new QFrame(this);
    Marc->setObjectName(QStringLiteral("Marc"));
    Marc->setFrameShape(QFrame::StyledPanel);
    Marc->setGeometry(6, 6, width() - 12, height() - 12);
    ImatgeFons = new QLabel(Marc);
    ImatgeFons->setObjectName(QStringLiteral("ImatgeFons"));
    ImatgeFons->setGeometry(0, 0, Marc->width(), Marc->height());
    ImatgeFons->lower();

    Programa = new QLabel(Marc);
    Programa->setObjectName(QStringLiteral("Programa"));
    Programa->setAlignment(Qt::AlignCenter);
    QFont fontPrograma = Programa->font();
    fontPrograma.setPixelSize(20);
    fontPrograma.setBold(true);
    Programa->setFont(fontPrograma);
    Programa->setGeometry(8, 8, Marc->width() - 16, 32);

    LCodigo = new QLabel(DonaTextIdioma(1954), Marc);
    LCodigo->setObjectName(QStringLiteral("LCodigo"));
    LCodigo->setGeometry(16, 56, 120, 22);
    ECodigo = new QLineEdit(Marc);
    ECodigo->setObjectName(QStringLiteral("ECodigo"));
    ECodigo->setMaxLength(10);
    ECodigo->setGeometry(140, 56, 100, 22);
    LCodigo->setBuddy(ECodigo);

    LClave = new QLabel(DonaTextIdioma(1955), Marc);
    LClave->setObjectName(QStringLiteral("LClave"));
    LClave->setGeometry(16, 88, 120, 22);
    EClau = new QLineEdit(Marc);
    // The object name differs from the member name: a lookup by name has to use EClave.
    EClau->setObjectName(QStringLiteral("EClave"));
    EClau->setEchoMode(QLineEdit::Password);
    EClau->setMaxLength(kMaxClau);
    EClau->setGeometry(140, 88, 183, 22);
    LClave->setBuddy(EClau);

    BotoAceptar = new QPushButton(DonaTextIdioma(104), Marc);
    BotoAceptar->setObjectName(QStringLiteral("BotoAceptar"));
    // Placed from the frame's size, 348 x 184 inside the 360 x 196 window: Accept starts at x 148
    // and ends at 238, Cancel starts at 244.
    BotoAceptar->setGeometry(Marc->width() - 200, Marc->height() - 40, 90, 28);
    // An auto-default button in a QDialog is clicked by Enter pressed in a field. Here FormKeyDown
    // decides what Enter does, depending on the focus.
    BotoAceptar->setAutoDefault(false);
    BotoCancelar = new QPushButton(DonaTextIdioma(105), Marc);
    BotoCancelar->setObjectName(QStringLiteral("BotoCancelar"));
    BotoCancelar->setGeometry(Marc->width() - 104, Marc->height() - 40, 90, 28);
    BotoCancelar->setAutoDefault(false);
    connect(BotoAceptar, &QPushButton::clicked, this, [this] { BotoAceptarClick(); });
    connect(BotoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TZ72IDUSF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    NumVegadesPreguntat = 0;
    setWindowTitle(DonaNomPrograma());
    QPalette pm = Marc->palette();
    pm.setColor(QPalette::Window, QApplication::palette().color(QPalette::Dark));
    // Without this the frame would not paint the Window colour set in its palette.
    Marc->setAutoFillBackground(true);
    Marc->setPalette(pm);
    // The global object may not exist yet when the dialog is built, so the program's own name
    // stands in. The text colour below is looked up with the same name that is shown.
    const QString programa = ExisteixGLOB() ? GLOB().Programa() : DonaNomPrograma();
    Programa->setText(programa);
    QPalette pp = Programa->palette();
    pp.setColor(QPalette::WindowText, QColorDeTColor(DonaColorPrograma(programa)));
    Programa->setPalette(pp);
    QWidget* principal = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    // Centres over the main window only while that is on screen. For a window whose centre is
    // (959, 539), this one's own centre (179, 97) is subtracted and it moves to (780, 442).
    if (principal && principal->isVisible())
        move(principal->geometry().center() - rect().center());
    ECodigo->setFocus();
}

void TZ72IDUSF::BotoAceptarClick()
{
    // The dialog stays shown while the user is checked: hiding a dialog that runs modally ends
    // its loop, which would end the login at the first wrong password.
    tZ72GLOB& glob = GLOB();
    // The working date of the user being left; not by an add-on started with arguments.
    if (ProgramaComple().trimmed().isEmpty() || glob.ParametresLiniaComandes.isEmpty())
        glob.GravaDataUsuari();
    // The code is passed as typed; trimming serves only the message and the empty test below.
    const int r = ActivaUsuari(ECodigo->text(), EClau->text(), true);
    if (r == ra_Activat) {
        done(mrOk);
        return;
    }
    SonaAvis(TipusAvis::Avis);
    const QString titol = DonaTextIdioma(51).replace(QStringLiteral("%s"), DonaNomPrograma());
    if (r == ra_UsuariEnUs)
        MostraInformacio(DonaTextIdioma(55).replace(QStringLiteral("%s"), ECodigo->text().trimmed()), titol);
    else
        MostraInformacio(DonaTextIdioma(50), titol);
    // The focus goes to the field that has to change: the code when it is blank or its user is
    // already in use, otherwise the password, selected so that typing replaces it.
    if (ECodigo->text().trimmed().isEmpty() || r == ra_UsuariEnUs) {
        ECodigo->setFocus();
    } else {
        EClau->selectAll();
        EClau->setFocus();
    }
    // Counted after the message, for either kind of refusal: the first and second leave the dialog
    // open, the third makes the count 3 and closes it.
    if (++NumVegadesPreguntat > 2)
        done(mrCancel);
}

// Key is a reference: setting it to 0 marks the key as consumed. Keys not dealt with here go on to
// the base class.
void TZ72IDUSF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    // Enter in the code field only moves on to the password, so no attempt is spent on a
    // half-filled form. With the focus elsewhere the key is left unchanged and the base class is
    // not called.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
        if (enfocat == EClau || enfocat == BotoAceptar) {
            Key = 0;
            BotoAceptarClick();
        } else if (enfocat == ECodigo) {
            Key = 0;
            EClau->setFocus();
        } else if (enfocat == BotoCancelar) {
            Key = 0;
            done(mrCancel);
        }
        return;
    }
    if (Key == Qt::Key_Escape) {
        Key = 0;
        done(mrCancel);
        return;
    }
    // Inside the two fields Backspace must keep deleting text; from a button it leads back to the
    // password.
    if (Key == Qt::Key_Backspace && enfocat != ECodigo && enfocat != EClau) {
        Key = 0;
        EClau->setFocus();
        return;
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

TZ72ClauNovaF::TZ72ClauNovaF(const QString& parCodi, QWidget* parent, const QString& parText)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Z72ClauNovaF"));
    setWindowTitle(DonaNomPrograma());
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(parText.isEmpty() ? DonaTextIdioma(1956).replace(QStringLiteral("%s"), parCodi.trimmed())
                                              : parText,
                            this);
    text->setObjectName(QStringLiteral("LText"));
    text->setWordWrap(true);
    l->addWidget(text);
    auto* form = new QFormLayout;
    EClau = new QLineEdit(this);
    EClau->setObjectName(QStringLiteral("EClau"));
    EClau->setEchoMode(QLineEdit::Password);
    EClau->setMaxLength(kMaxClau);
    ERepeticio = new QLineEdit(this);
    ERepeticio->setObjectName(QStringLiteral("ERepeticio"));
    ERepeticio->setEchoMode(QLineEdit::Password);
    ERepeticio->setMaxLength(kMaxClau);
    form->addRow(DonaTextIdioma(1957), EClau);
    form->addRow(DonaTextIdioma(1958), ERepeticio);
    l->addLayout(form);
    // The same text is shown again in LAvis when a password is refused for its length, so rule and
    // refusal agree.
    auto* regla = new QLabel(TextLongitudMinimaClau(), this);
    regla->setObjectName(QStringLiteral("LRegla"));
    l->addWidget(regla);
    LAvis = new QLabel(this);
    LAvis->setObjectName(QStringLiteral("LAvis"));
    // A hidden widget takes no room in the layout; accept shows it at the first refusal.
    LAvis->hide();
    l->addWidget(LAvis);
    auto* botons = new QHBoxLayout;
    botons->addStretch();
    BotoAceptar = new QPushButton(DonaTextIdioma(104), this);
    auto* cancelar = new QPushButton(DonaTextIdioma(105), this);
    botons->addWidget(BotoAceptar);
    botons->addWidget(cancelar);
    l->addLayout(botons);
    connect(BotoAceptar, &QPushButton::clicked, this, &TZ72ClauNovaF::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    EClau->setFocus();
}

QString TZ72ClauNovaF::Clau() const
{
    return EClau->text();
}

void TZ72ClauNovaF::accept()
{
    // An empty password is kept out of this test so that it gets its own message. The order is
    // empty, too short, then different: a short password with a wrong repetition is reported as
    // short. Nothing is trimmed, so spaces count as characters.
    const bool curta = !EClau->text().isEmpty() && !ClauNovaPermesa(EClau->text());
    if (EClau->text().isEmpty() || curta || EClau->text() != ERepeticio->text()) {
        LAvis->setText(curta ? TextLongitudMinimaClau() : DonaTextIdioma(EClau->text().isEmpty() ? 1959 : 1960));
        LAvis->show();
        // The repetition must be typed again after any refusal, even when it matched.
        ERepeticio->clear();
        EClau->selectAll();
        EClau->setFocus();
        return;
    }
    QDialog::accept();
}

bool MostraIdentificacioUsuari(const QString& parCodi)
{
    auto* f = CreaFinestra<TZ72IDUSF>(0, tZ72Opcions());
    // The window can be destroyed while its modal loop runs; the guard then turns null and
    // prevents a second delete. The result is already held in r.
    QPointer<TZ72IDUSF> guard(f);
    const QString codi = parCodi.toUpper().trimmed();
    f->ECodigo->setText(codi);
    if (!codi.isEmpty())
        f->EClau->setFocus();
    const int r = f->exec();
    if (guard)
        delete f;
    return r == mrOk;
}

QString DemanaClauNovaUsuari(const QString& parCodi, const QString& parText)
{
    TZ72ClauNovaF f(parCodi, gFinestraPrincipal, parText);
    // An empty result can only mean cancelled, because accept refuses an empty password.
    return f.exec() == QDialog::Accepted ? f.Clau() : QString();
}

void AplicaColorsUsuari(QWidget* parContenidor)
{
    if (!parContenidor || !ExisteixGLOB())
        return;
    const tZ72GLOB& glob = GLOB();
    // Goes down the tree child by child, skipping layouts and other objects that are not widgets.
    // It does not descend into the three recognised kinds of control, only into the other widgets.
    for (QObject* o : parContenidor->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (auto* d = qobject_cast<tZ72Descripcio*>(w)) {
            // A description told to use colours of its own keeps them.
            if (!d->UsarColorsIndicats()) {
                d->SetColor(glob.InactiuFonsColor);
                d->SetColorFont(glob.InactiuFontColor);
            }
        } else if (qobject_cast<tZ72Edit*>(w) || qobject_cast<tZ72GridAbstracte*>(w)) {
            // Both read the program's colours when they paint.
            w->update();
        } else {
            AplicaColorsUsuari(w);
        }
    }
}

void AplicaColorsAFinestres()
{
    if (!ExisteixGLOB())
        return;
    if (auto* principal = qobject_cast<QWidget*>(GLOB().FinestraPrincipal()))
        AplicaColorsUsuari(principal);
    for (QObject* filla : GLOB().FillesMDI())
        if (auto* w = qobject_cast<QWidget*>(filla))
            AplicaColorsUsuari(w);
}

void InstallaSessioFinestres(QWidget* parFinestraPrincipal)
{
    gFinestraPrincipal = parFinestraPrincipal;
    tZ72HooksSessio& h = HooksSessio();
    h.MostraIdentificacio = &MostraIdentificacioUsuari;
    h.DemanaClauNova = &DemanaClauNovaUsuari;
    h.Avisa = [](const QString& text, const QString& titol) {
        MostraMissatge(text, mtWarning, mbOK, 0, titol, bdAceptar);
    };
    h.PreguntaReconnecta = [](const QString& text) {
        // Only an explicit Yes reconnects; every other answer counts as no.
        return MostraMissatge(text + QStringLiteral("\n\n¿Desea volver a conectar y repetirlo ahora?"), mtWarning,
                              mbYes | mbNo, 0, DonaNomPrograma(), bdSi)
               == mrYes;
    };
    h.AplicaColorsAFinestres = &AplicaColorsAFinestres;
    // Judged by visibility at the moment of the call, not remembered: a minimised window still
    // counts as visible in Qt, a hidden one gives true again. Without a main window the answer is
    // false.
    h.PrimerIniciFinestraPrincipal = [] {
        return gFinestraPrincipal && !gFinestraPrincipal->isVisible();
    };
}
