/*
 * Asks what to back up, where to and with which password, turns the answers into options and hands
 * them to the window that runs the copy. The constructor builds bare controls; FormCreate then
 * adds the texts, the defaults and the answers saved last time. The start button saves the
 * answers, checks them, sees to the archive key when no password was typed, and starts the copy.
 * Two free functions support it: one words the closing message, the other makes the installation's
 * archive key and stores it once the user has typed back its ending. The last function ties the
 * window to the main window's hook.
 */
#include "Z72.Operacions.CopiaSeguretat.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Operacions.CopiaSeguretat2.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Number of the operation in the access check and for both windows. The caption texts that also
// have number 1041 are asked for with a literal, so changing this constant does not change them.
constexpr int kOperacioCopia = 1041;
constexpr int kTextCopiaAcabada = 55484;
constexpr int kTextCopiaGravada = 55485;
constexpr TColor kColorTitol = 0x8B4500;
// Saving and loading must use the same name: with another one, answers already stored are no
// longer found and the window opens with its defaults.
const QString kIdRespostes = QStringLiteral("IDDLG_Z72COPIA");
// Saved per user in the common database.
constexpr quint8 kAmbitUsuari = 2;

}  // namespace

// Creates the controls without captions, which FormCreate sets. Every control has a parent, so Qt
// deletes it with the window. The handlers are connected last, when the controls they read already
// exist.
tZ72FinestraCopiaSeguretat::tZ72FinestraCopiaSeguretat(QWidget* aOwner, int parNumFinestra,
                                                       const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCopiaSeguretat"));

    FProgrames = new QGroupBox(this);
    FProgrames->setObjectName(QStringLiteral("FProgrames"));
    FProgrames->setGeometry(12, 48, 500, 150);
    RProgrames = new tZ72RadioGroup(FProgrames);
    RProgrames->setObjectName(QStringLiteral("RProgrames"));
    RProgrames->SetMostraTitol(false);
    RProgrames->setGeometry(10, 22, 480, 120);

    FIncloure = new QGroupBox(this);
    FIncloure->setObjectName(QStringLiteral("FIncloure"));
    FIncloure->setGeometry(12, 204, 500, 150);
    // Rows are 26 pixels apart and 22 high: the fifth starts at 126 and ends at 148, just inside
    // the group's 150. A sixth row needs a taller group, and everything below it moved.
    const auto check = [this](const char* nom, int y) {
        auto* c = new tZ72CheckBox(FIncloure);
        c->setObjectName(QString::fromLatin1(nom));
        c->setGeometry(14, y, 470, 22);
        return c;
    };
    CheckDades = check("CheckDades", 22);
    CheckImatgesAnnexesTotesEmpreses = check("CheckImatgesAnnexesTotesEmpreses", 48);
    CheckDocuments = check("CheckDocuments", 74);
    CheckConfiguracioTerminals = check("CheckConfiguracioTerminals", 100);
    CheckTextosCorrespondencia = check("CheckTextosCorrespondencia", 126);

    LCarpetaDesti = new QLabel(this);
    LCarpetaDesti->setObjectName(QStringLiteral("LCarpetaDesti"));
    LCarpetaDesti->setGeometry(524, 48, 260, 20);
    CarpetaDesti = new tZ72TreeCarpetes(this);
    CarpetaDesti->setObjectName(QStringLiteral("CarpetaDesti"));
    CarpetaDesti->SetMostraCorreuElectronic(true);
    CarpetaDesti->SetMostrarPopUpMenuCarpeta(true);
    CarpetaDesti->setGeometry(524, 70, 260, 284);
    LCarpetaDesti->setBuddy(CarpetaDesti);

    FSeguretat = new QGroupBox(this);
    FSeguretat->setObjectName(QStringLiteral("FSeguretat"));
    FSeguretat->setGeometry(12, 360, 772, 86);
    LContrassenya = new QLabel(FSeguretat);
    LContrassenya->setObjectName(QStringLiteral("LContrassenya"));
    LContrassenya->setGeometry(14, 24, 110, 22);
    EContrassenya = new tZ72Edit(FSeguretat);
    EContrassenya->setObjectName(QStringLiteral("EContrassenya"));
    EContrassenya->setEchoMode(QLineEdit::Password);
    EContrassenya->setGeometry(128, 24, 200, 22);
    LContrassenya->setBuddy(EContrassenya);
    LAvisContrassenya = new QLabel(FSeguretat);
    LAvisContrassenya->setObjectName(QStringLiteral("LAvisContrassenya"));
    LAvisContrassenya->setWordWrap(true);
    LAvisContrassenya->setGeometry(340, 18, 420, 36);
    CEsborrar = new tZ72CheckBox(FSeguretat);
    CEsborrar->setObjectName(QStringLiteral("CEsborrar"));
    CEsborrar->setGeometry(14, 56, 460, 22);
    BotoClauArxiu = new QPushButton(FSeguretat);
    BotoClauArxiu->setObjectName(QStringLiteral("BotoClauArxiu"));
    BotoClauArxiu->setGeometry(560, 54, 200, 26);
    // Decided once, when the window is built. ExisteixGLOB must be asked first, because GLOB() is
    // used only where it exists.
    BotoClauArxiu->setVisible(ExisteixGLOB() && GLOB().EsSupervisorReal());
    connect(BotoClauArxiu, &QAbstractButton::clicked, this, [this] { MostraClauArxiu(); });

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    // Assigned as a plain callback, not a Qt signal; it keeps the program choices in step with the
    // data box.
    CheckDades->OnCheckedChanged = [this](tZ72CheckBox*) { CheckDadesCheckedChanged(); };
    connect(EContrassenya, &QLineEdit::textChanged, this, [this] { ActualitzaAvisContrassenya(); });
}

// The order matters. The four program choices must be in place before CheckDadesCheckedChanged
// runs, since it throws with any other number. The defaults go in before CarregaRespostes, so
// saved answers replace them and a first run keeps them. The two refresh calls come after loading,
// so that the enabled choices and the password notice match what was loaded.
void tZ72FinestraCopiaSeguretat::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // The text carries a menu accelerator mark, which a window title would show as a plain
    // ampersand.
    setWindowTitle(DonaTextIdioma(1007).remove(u'&'));
    Titol->setText(DonaTextIdioma(1041));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    Titol->setPalette(p);
    FSeguretat->setTitle(QStringLiteral("Seguridad"));
    FProgrames->setTitle(QStringLiteral("&Programas / Empresas"));
    FIncloure->setTitle(QStringLiteral("Incluir"));
    CheckDades->SetCaption(QStringLiteral("Ficheros de Datos"));
    CheckImatgesAnnexesTotesEmpreses->SetCaption(QStringLiteral("Imágenes y Anexos Compartidos "));
    CheckDocuments->SetCaption(QStringLiteral("Diseño de Informes"));
    CheckConfiguracioTerminals->SetCaption(QStringLiteral("Configuración de Terminales"));
    CheckTextosCorrespondencia->SetCaption(QStringLiteral("Textos Correspondencia"));
    LCarpetaDesti->setText(QStringLiteral("Carpeta &Destino"));
    LContrassenya->setText(QStringLiteral("&Contraseña"));
    CEsborrar->SetCaption(QStringLiteral("Borrar las otras copias de la carpeta destino"));
    BotoClauArxiu->setText(QStringLiteral("Clave de archivo"));

    const QString producte = ExisteixGLOB() ? GLOB().Programa() : QStringLiteral("QUORVA");
    // Without a main thread object the year stays empty, and the two captions that end with it
    // simply stop before it.
    const QString exercici = ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->Exercici() : QString();
    RProgrames->SetItems({producte + QStringLiteral(" / Empresa seleccionada"),
                          (producte + QStringLiteral(" / Todas las empresas del ejercicio ")).trimmed() + u' ' + exercici,
                          QStringLiteral("Todos los programas / Empresa seleccionada"),
                          QStringLiteral("Todos los programas / Todas las empresas del ejercicio ") + exercici});
    // Without saved answers: this company's data into the user's home folder.
    RProgrames->SetItemIndex(0);
    CheckDades->SetChecked(true);
    CarpetaDesti->CreaArrels();
    // The starting folder is given as a path in the tree, so its roots are created first.
    CarpetaDesti->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + QDir::homePath() + u'/');
    CarregaRespostes();
    CheckDadesCheckedChanged();
    ActualitzaAvisContrassenya();
    // The groups on the left are as wide as their longest caption ("Todos los programas / Todas
    // las empresas del ejercicio ..."); the dialog still fits a 1024-pixel screen.
    resize(796, 500);
    setMinimumSize(796, 500);
    RefrescaBotonsSegonsPosicio();
    // Runs once control is back in the event loop, after the rest of the opening code, so the
    // focus set here is not taken away by it. With the button as context, the call is dropped if
    // the button is deleted before then.
    QTimer::singleShot(0, BotoINT, [b = BotoINT] { b->setFocus(); });
}

// The base class fills the map first and these entries then override it. The F3 button is disabled
// here, while the other six are hidden.
void tZ72FinestraCopiaSeguretat::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (tControlsAModificar c : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        m[c].pVisible = false;
    m[tBotoF3].pEnabled = false;
}

// Trims the text just as ConstrueixOpcions does, so a password made of spaces alone is announced
// as no password, which is how the copy will treat it.
void tZ72FinestraCopiaSeguretat::ActualitzaAvisContrassenya()
{
    // Said plainly: only a password protects what the archive holds.
    LAvisContrassenya->setText(EContrassenya->text().trimmed().isEmpty()
                                   ? QStringLiteral("Sin contraseña la copia se cifra con la clave de archivo de esta "
                                                    "instalación: en otra instalación se pedirá esa clave.")
                                   : QStringLiteral("La copia quedará cifrada con esta contraseña. Sin ella no se "
                                                    "podrá recuperar."));
}

// Has three outcomes for the supervisor: no key yet, so one is created; a key that cannot be read,
// so the error is shown; or the key itself in groups. The check on the user is repeated here and
// does not rely on the button being hidden.
void tZ72FinestraCopiaSeguretat::MostraClauArxiu()
{
    const QString titol = DonaTextIdioma(1007).remove(u'&');
    if (!ExisteixGLOB() || !GLOB().EsSupervisorReal())
        return;
    // None yet: made now, and shown to be kept.
    if (FaltaClauArxiuInstalacio()) {
        CreaClauArxiuAmbConfirmacio(this);
        return;
    }
    QString error;
    const QString clau = ClauArxiuInstalacio(&error);
    if (clau.isEmpty()) {
        MostraMissatge(error, mtError, mbOK, 0, titol, bdAceptar);
        return;
    }
    // Cuts the key into pieces of eight to make it easier to write down. The message has eight
    // places, enough for 64 characters; value() gives an empty string for a missing piece, so a
    // shorter key leaves blanks instead of reading past the list.
    QStringList grups;
    for (int i = 0; i < clau.size(); i += 8)
        grups << clau.mid(i, 8);
    MostraMissatge(QStringLiteral("Clave de archivo de esta instalación:\n\n%1 %2 %3 %4\n%5 %6 %7 %8\n\n"
                                  "Las copias sin contraseña se cifran con ella. Guárdela fuera de este equipo: "
                                  "para recuperar estas copias en otra instalación hay que escribirla allí.")
                       .arg(grups.value(0), grups.value(1), grups.value(2), grups.value(3), grups.value(4),
                            grups.value(5), grups.value(6), grups.value(7)),
                   mtInformation, mbOK, 0, titol, bdAceptar);
}

// Choices 0 and 3 are offered only when data files are included. If one of them is selected when
// the box is cleared, the choice moves to its neighbour with the same programs: 0 becomes 1 and 3
// becomes 2. Ticking the box again enables both but does not bring the former choice back.
void tZ72FinestraCopiaSeguretat::CheckDadesCheckedChanged()
{
    // The code below relies on fixed positions in the list. This stops at once if choices are
    // added or removed without adapting it.
    if (RProgrames->Items().size() != 4)
        throw Exception(QStringLiteral("Revisar CheckDadesCheckedChanged"));
    const bool dades = CheckDades->Checked();
    if (auto* b = RProgrames->Buttons(0))
        b->setEnabled(dades);
    if (auto* b = RProgrames->Buttons(3))
        b->setEnabled(dades);
    if (!dades && RProgrames->ItemIndex() == 0)
        RProgrames->SetItemIndex(1);
    if (!dades && RProgrames->ItemIndex() == 3)
        RProgrames->SetItemIndex(2);
}

// Shared by saving and loading, so both cover the same controls. A new control whose answer should
// be remembered is added here alone.
QList<QWidget*> tZ72FinestraCopiaSeguretat::ControlsRespostes() const
{
    // The password and "delete the other copies" are never kept.
    return {RProgrames, CheckDades, CheckImatgesAnnexesTotesEmpreses, CheckDocuments, CheckConfiguracioTerminals,
            CheckTextosCorrespondencia, CarpetaDesti};
}

void tZ72FinestraCopiaSeguretat::GuardaRespostes()
{
    if (!ExisteixGLOB())
        return;
    // Starts null and is passed by reference to each call, which adds its control's answer. If it
    // is still null at the end, nothing is written.
    std::unique_ptr<QDomDocument> doc;
    for (QWidget* w : ControlsRespostes())
        tZ72DialegDEF::CreaDefinicioConfiguracio(doc, w);
    if (doc)
        GravaConfiguracioXML(kAmbitUsuari, kIdRespostes, GLOB().LUsuari(), nullptr, *doc);
}

void tZ72FinestraCopiaSeguretat::CarregaRespostes()
{
    if (!ExisteixGLOB())
        return;
    std::unique_ptr<QDomDocument> doc;
    // A failed read and an absent document are treated alike: the controls keep the defaults from
    // FormCreate.
    if (!LlegeixConfiguracioXML(kAmbitUsuari, kIdRespostes, GLOB().LUsuari(), nullptr, doc) || !doc)
        return;
    for (QWidget* w : ControlsRespostes())
        tZ72DialegDEF::CarregaDefinicioConfiguracioControl(w, *doc);
}

// Fills the options as it goes, so on false they are incomplete and the caller must drop them. The
// copy type is the position of the program choice, 0 to 3, and the boxes are passed as "S" or "N".
bool tZ72FinestraCopiaSeguretat::ConstrueixOpcions(tZ72Opcions& o)
{
    const auto sn = [](tZ72CheckBox* c) { return c->Checked() ? QStringLiteral("S") : QStringLiteral("N"); };
    const int tipus = RProgrames->ItemIndex();
    o.fPosaValorOpcio(QStringLiteral("tipocopia"), tipus);
    o.fPosaValorOpcio(QStringLiteral("check_datos"), sn(CheckDades));
    o.fPosaValorOpcio(QStringLiteral("check_imagenes"), sn(CheckImatgesAnnexesTotesEmpreses));
    o.fPosaValorOpcio(QStringLiteral("check_textoscorrespondencia"), sn(CheckTextosCorrespondencia));
    o.fPosaValorOpcio(QStringLiteral("check_documentos"), sn(CheckDocuments));
    o.fPosaValorOpcio(QStringLiteral("check_terminales"), sn(CheckConfiguracioTerminals));
    const bool correu = CarpetaDesti->SelectedEsCorreuElectronic();
    // Answers 0 when the selection can be copied, otherwise the number of the text that explains
    // why not. The same number decides which control gets the focus.
    const int text = ComprovaSeleccioCopia(tipus, CheckDades->Checked(), CheckImatgesAnnexesTotesEmpreses->Checked(),
                                           CheckTextosCorrespondencia->Checked(), CheckDocuments->Checked(),
                                           CheckConfiguracioTerminals->Checked(), correu);
    if (text != 0) {
        MostraMissatge(DonaTextIdioma(text), mtWarning, mbOK, 0, DonaTextIdioma(1041), bdAceptar);
        if (text == 3330)
            CheckDades->setFocus();
        else if (text == 3331)
            CarpetaDesti->setFocus();
        else
            RProgrames->SetFocus();
        return false;
    }
    if (correu) {
        o.fPosaValorOpcio(QStringLiteral("correoelectronico"), QStringLiteral("S"));
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), QString());
    } else {
        QString carpeta = CarpetaDesti->SelectedSubdir();
        // The folder is passed on with a closing slash: "/home/x/copias" becomes
        // "/home/x/copias/". An empty one stays empty, as adding the slash would turn it into the
        // root folder.
        if (!carpeta.isEmpty() && !carpeta.endsWith(u'/'))
            carpeta += u'/';
        o.fPosaValorOpcio(QStringLiteral("correoelectronico"), QStringLiteral("N"));
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), carpeta);
    }
    // Spaces around the password are dropped, so " abc " encrypts as "abc". BotoINTClick relies on
    // this to recognise an empty password.
    o.fPosaValorOpcio(QStringLiteral("contraseña"), EContrassenya->text().trimmed());
    // Unlike the other boxes, this option is absent when not ticked; there is no "N" value.
    if (CEsborrar->Checked())
        o.fPosaValorOpcio(QStringLiteral("borrar"), QStringLiteral("S"));
    return true;
}

// Saves the answers before checking them, so they are remembered even if the selection is then
// refused. Each refusal returns before the window is hidden, leaving the user in front of the
// answers to correct them.
void tZ72FinestraCopiaSeguretat::BotoINTClick()
{
    GuardaRespostes();
    tZ72Opcions opcions;
    if (!ConstrueixOpcions(opcions))
        return;
    // A copy without a password needs the installation's archive key: the first one is made by the
    // installation's supervisor, who is shown it and confirms it has been kept; never silently.
    if (opcions.fBuscaValorOpcio(QStringLiteral("contraseña")).toString().isEmpty() && FaltaClauArxiuInstalacio()) {
        if (!ExisteixGLOB() || !GLOB().EsSupervisorReal()) {
            QString error;
            // Called for its error text alone; the key it returns is ignored.
            ClauArxiuInstalacio(&error);
            MostraMissatge(error, mtWarning, mbOK, 0, DonaTextIdioma(1041), bdAceptar);
            EContrassenya->setFocus();
            return;
        }
        if (!CreaClauArxiuAmbConfirmacio(this))
            return;
    }
    hide();
    int resultat = mrCancel;
    QStringList arxius;
    bool gravatCD = false;
    // A callback set here takes the place of the copy window. The list of archives then stays
    // empty, so no closing message appears, even on success.
    if (ExecutaCopia) {
        resultat = ExecutaCopia(opcions);
    } else {
        auto* f = CreaFinestra<TZ72FinestraCopiaSeguretat2>(kOperacioCopia, opcions);
        resultat = f->exec();
        // The results live in the copy window, so they are taken out before it is handed over for
        // deletion.
        arxius = f->ArxiusCreats;
        gravatCD = f->GravantCD;
        f->deleteLater();
    }
    if (resultat == mrRetry) {
        show();
        return;
    }
    // The user is told it is over and where the archives are; a mailed archive is in the
    // correspondence window already.
    if (resultat == mrOk && !arxius.isEmpty() && opcions.fBuscaValorOpcio(QStringLiteral("correoelectronico")).toString() != QLatin1String("S"))
        MostraMissatge(TextCopiaAcabada(arxius, gravatCD), mtInformation, mbOK, 0, DonaTextIdioma(1041), bdAceptar);
    done(resultat);
}

// Lists the archives one per line in a single placeholder, so the text found for either number
// must contain %1 or the names are lost. An archive "/tmp/x/a.zip" is shown as "a.zip" when
// recorded on disc, and with its full path in the system's own separators otherwise.
QString TextCopiaAcabada(const QStringList& parArxius, bool parGravatCD)
{
    QStringList noms;
    for (const QString& a : parArxius)
        // On the disc the staging folder is gone: the archive's name alone.
        noms << QDir::toNativeSeparators(parGravatCD ? QFileInfo(a).fileName() : QFileInfo(a).absoluteFilePath());
    if (parGravatCD)
        return TextIdiomaOReserva(kTextCopiaGravada, QStringLiteral("La copia de seguridad ha terminado y está grabada en el disco:\n\n%1"))
            .arg(noms.join(u'\n'));
    return TextIdiomaOReserva(kTextCopiaAcabada, QStringLiteral("La copia de seguridad ha terminado. Archivo de la copia:\n\n%1"))
        .arg(noms.join(u'\n'));
}

// The new key exists only in memory until the user confirms it. Cancelling discards it, and the
// next attempt makes a different one, so a key noted from a cancelled dialog opens nothing. True
// means the key has been stored; a failure to store is shown here, and callers need not report it
// again.
bool CreaClauArxiuAmbConfirmacio(QWidget* parPare)
{
    const QString clau = NovaClauArxiu();
    const QString grups = ClauArxiuEnGrups(clau);
    QDialog d(parPare);
    d.setObjectName(QStringLiteral("Z72DialegClauArxiuNova"));
    d.setWindowTitle(QStringLiteral("Clave de archivo de la instalación"));
    auto* capa = new QVBoxLayout(&d);
    // The key is split over two lines by position: four groups of eight with three separators take
    // 35 characters, the separator at position 35 is skipped, and the second line starts at 36.
    // These figures must follow any change in the grouping.
    auto* text = new QLabel(
        QStringLiteral("Las copias de seguridad sin contraseña de esta instalación se cifrarán con esta clave de archivo:"
                       "\n\n%1\n%2\n\n"
                       "Anótela y guárdela fuera de este equipo (en un gestor de contraseñas o en un sobre cerrado). "
                       "Si este equipo se pierde o se reinstala, esas copias solo se podrán recuperar en otro "
                       "escribiendo allí esta clave. No se volverá a mostrar sin que la pida el supervisor.\n\n"
                       "Para confirmar que la ha guardado, escriba sus últimos ocho caracteres:")
            .arg(grups.left(35), grups.mid(36)),
        &d);
    text->setObjectName(QStringLiteral("LClauArxiuNova"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* confirmacio = new QLineEdit(&d);
    confirmacio->setObjectName(QStringLiteral("EConfirmacioClau"));
    auto* botons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QPushButton* accepta = botons->button(QDialogButtonBox::Ok);
    accepta->setObjectName(QStringLiteral("BotoAcceptaClau"));
    accepta->setText(QStringLiteral("Guardada"));
    // Starts disabled, because textChanged is not emitted for the field's initial empty text.
    accepta->setEnabled(false);
    botons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    capa->addWidget(text);
    capa->addWidget(confirmacio);
    capa->addWidget(botons);
    // Spaces, hyphens and letter case are ignored, so "ABCD 1234" matches a key ending in
    // "abcd1234". The captured references to locals stay valid because the dialog runs and ends
    // inside this function.
    QObject::connect(confirmacio, &QLineEdit::textChanged, &d, [&](const QString& t) {
        QString escrit = t;
        escrit.remove(u' ').remove(u'-');
        accepta->setEnabled(escrit.compare(clau.right(8), Qt::CaseInsensitive) == 0);
    });
    QObject::connect(botons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    d.resize(560, d.sizeHint().height());
    if (d.exec() != QDialog::Accepted)
        return false;
    QString error;
    if (!DesaClauArxiuInstalacio(clau, error)) {
        MostraMissatge(error, mtError, mbOK, 0, d.windowTitle(), bdAceptar);
        return false;
    }
    return true;
}

// Checks the right before any window is created. A refusal gives mrCancel, so callers cannot tell
// it from the user cancelling.
int MostraCopiaSeguretat()
{
    if (!ComprovaDretOperacio(kOperacioCopia))
        return mrCancel;
    return MostraFinestraModal<tZ72FinestraCopiaSeguretat>(kOperacioCopia);
}

// The hook is static, so one call covers the program, and it takes no result: whether the copy
// ended well is not passed to the main window.
void InstallaCopiaSeguretat()
{
    TZ72MainF::OnMostraCopiaSeguretat = [] { MostraCopiaSeguretat(); };
}
