/*
 * Asks which posted tickets to print again and hands the choice to the reprint routine. The
 * invoicing mode read in FormCreate decides the form: grouped tickets use a first and a last
 * number, individual ones a series and a single number. Both forms start from the last number that
 * exists, read again when the series changes. The accept button checks the series, builds the
 * range and calls OnReimprimeix if one is set, otherwise ReimprimeixTiquets.
 */
#include "VQ.Operacions.TPVCOTIF.h"

#include "VQ.Defs.Restaurant.h"
#include "VQ.Impressio.TPV.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.Data.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}


// A two-line button's caption: the language text, or the default while the catalogue lacks it.
void PosaCaption(tZ72Boto2Lin* parBoto, int parId, const char* parDefecte)
{
    const QString t = Tx(parId, parDefecte);
    parBoto->SetCaption2Lin(t);
    parBoto->setText(t);
}

}  // namespace

// Spaces and case in I_FACT_TIC do not matter. Whatever is not "I" counts as "G", including an
// empty value or a call made before the global data or its main thread exist.
QString TVQCOTIF::ModeFacturacioTiquets()
{
    const QString v = ExisteixGLOB() && GLOB().ThreadPrincipal
                          ? GLOB().ThreadPrincipal->ValorINI(QStringLiteral("I_FACT_TIC")).toString().trimmed().toUpper()
                          : QString();
    return v == QLatin1String("I") ? v : QStringLiteral("G");
}

TVQCOTIF::TVQCOTIF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQCOTIF"));
    setWindowTitle(Tx(56550, " Reimpresión de Facturas Simplificadas "));
    auto fila = [this](const char* nl, const QString& text, const char* ne, int y, QLabel*& l, QLineEdit*& e) {
        l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(nl));
        l->setGeometry(30, y, 220, 22);
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(ne));
        e->setGeometry(260, y, 90, 24);
        e->installEventFilter(this);
        l->setBuddy(e);
    };
    fila("LPrimer", Tx(56551, "NºFactura Simplificada &Inicial"), "Primer", 70, LPrimer, Primer);
    fila("LUltim", Tx(56553, "NºFactura Simplificada &Final"), "Ultim", 104, LUltim, Ultim);
    fila("LSerieTicket", Tx(56554, "Serie Facturación"), "SerieTicket", 138, LSerieTicket, SerieTicket);
    // At most seven digits, so the number always fits an int; an empty field is also accepted and
    // reads as 0.
    for (QLineEdit* e : {Primer, Ultim})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), e));
    SerieTicket->setMaxLength(1);
}

void TVQCOTIF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(640, 280);
    Titol->setText(windowTitle());
    Titol->setStyleSheet(QStringLiteral("color: rgb(5,122,5);"));
    fTagBoto2LinA = 56557;
    fIndividuals = ModeFacturacioTiquets() == QLatin1String("I");
    if (fIndividuals) {
        LUltim->hide();
        Ultim->hide();
        const QRect rs = LSerieTicket->geometry(), es = SerieTicket->geometry();
        // In this mode the series moves to the first row and the number to the second, which the
        // hidden last number leaves free. The series must take the place of Primer before Primer
        // itself moves.
        LSerieTicket->setGeometry(LPrimer->geometry());
        SerieTicket->setGeometry(Primer->geometry());
        LPrimer->setGeometry(LUltim->geometry());
        Primer->setGeometry(Ultim->geometry());
        Q_UNUSED(rs);
        Q_UNUSED(es);
        SerieTicket->setText(GLOB().ThreadPrincipal->ValorINI(QStringLiteral("I_SER_FACT")).toString().trimmed());
    } else {
        LSerieTicket->hide();
        SerieTicket->hide();
        LPrimer->setText(Tx(56552, "NºFactura Simplificada &Inicial"));
    }
    // The series has to be in its field by now, because the range proposed depends on it; grouped
    // tickets are looked up with an empty series.
    LlegeixRang(fIndividuals ? SerieTicket->text() : QString());
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    RefrescaBotonsSegonsPosicio();
    (fIndividuals ? SerieTicket : Primer)->setFocus();
}

void TVQCOTIF::LlegeixRang(const QString& parSerie)
{
    tZ72Opcions o;
    DonaRangDocumentsSerie(*GLOB().ThreadPrincipal, parSerie, o);
    const QVariant n = o.fBuscaValorOpcio(QStringLiteral("NUMEROFINAL"));
    if (n.isNull() || !n.isValid())
        return;
    // Both ends get the final number, so accepting without typing reprints just the latest
    // document. When no number comes back the fields stay as they were.
    Primer->setText(QString::number(n.toInt()));
    Ultim->setText(QString::number(n.toInt()));
}

void TVQCOTIF::Boto2LinAClick()
{
    // The tag is both the state and the text id of the caption: 56557 is valued, 56558 is not.
    // Valorat() compares against the same number, so the two must change together.
    fTagBoto2LinA = fTagBoto2LinA == 56557 ? 56558 : 56557;
    RefrescaBotonsSegonsPosicio();
}

void TVQCOTIF::Boto2LinBClick() { ImprimeixMembreteTiquet(); }

// Accepts one letter from A to U, in either case, and writes it back in capitals: " b " becomes
// "B". A refusal shows the message and leaves the field and the numbers untouched.
bool TVQCOTIF::SerieTicketValida(const QString& parText)
{
    const QString s = parText.trimmed().toUpper();
    if (s.size() != 1 || s < QLatin1String("A") || s > QLatin1String("U")) {
        QString t = DonaTextIdioma(56560);
        if (t.isEmpty() || t == QLatin1String("56560"))
            t = QStringLiteral("La serie debe ir de la A a la %1.");
        MostraMissatge(t.arg(QStringLiteral("U")), mtInformation, 4, 0, windowTitle(), bdAceptar);
        return false;
    }
    // Only a real change of series reads the range again; otherwise leaving the field or accepting
    // would overwrite the number the user typed.
    if (fIndividuals && s != fSerieEntrada)
        LlegeixRang(s);
    SerieTicket->setText(s);
    fSerieEntrada = s;
    return true;
}

void TVQCOTIF::BotoINTClick()
{
    // A refused series keeps the window open so that it can be corrected.
    if (fIndividuals && SerieTicket->isVisible() && !SerieTicketValida(SerieTicket->text()))
        return;
    const int primer = Primer->text().toInt();
    // An individual reprint is a range of one: with 125 typed, first and last are both 125. Only
    // the grouped mode reads the last field.
    int ultim = primer;
    QString serie;
    if (!fIndividuals) {
        ultim = Ultim->text().toInt();
    } else if (!SerieTicket->text().trimmed().isEmpty()) {
        serie = SerieTicket->text().trimmed();
    }
    if (OnReimprimeix)
        OnReimprimeix(primer, ultim, Valorat(), serie);
    else
        ReimprimeixTiquets(primer, ultim, Valorat(), serie);
    done(1);
}

void TVQCOTIF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    m[tBoto2LinA].pVisible = true;
    // The caption names the state in force, not the one a press would bring.
    if (fTagBoto2LinA == 56557)
        PosaCaption(Boto2LinA, 56557, "Valorado");
    else
        PosaCaption(Boto2LinA, 56558, "No valorado");
    m[tBoto2LinB].pVisible = true;
    PosaCaption(Boto2LinB, 56559, "Membrete");
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = false;
    for (tControlsAModificar c : {tBotoConfig, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF4, tBotoANT, tBotoSIG, tBotoINS,
                                  tBotoSUP, tBotoINI, tBotoFIN})
        m[c].pVisible = false;
}

bool TVQCOTIF::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // The last number cannot be filled in before the first: focus goes back while the first is
        // empty.
        if (o == Ultim && Ultim->isVisible() && Primer->text().trimmed().isEmpty())
            Primer->setFocus();
        // Remembers the series on entry, in the same form SerieTicketValida compares, so that it
        // can tell whether it changed.
        if (o == SerieTicket)
            fSerieEntrada = SerieTicket->text().trimmed().toUpper();
    } else if (e->type() == QEvent::FocusOut && o == SerieTicket && SerieTicket->isVisible()) {
        SerieTicketValida(SerieTicket->text());
    }
    return TZ72TRAREspecialF::eventFilter(o, e);
}
