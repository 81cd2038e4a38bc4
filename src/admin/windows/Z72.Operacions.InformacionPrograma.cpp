/*
 * Builds the program-information window, fills it and answers its two links. The constructor
 * places the controls, FormCreate puts in the texts that depend on the running program, and
 * CarregaIdioma sets the captions. The server version comes from DonaVersioServidor, which queries
 * the common connection of the main thread's context while the window is being created. The
 * addresses are read from the configuration once to draw the links and again when a link is
 * followed.
 */
#include "Z72.Operacions.InformacionPrograma.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.ServeisiEines.TeamViewer.h"
#include "Z72.Operacions.UsuarisTextos.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

namespace {

constexpr int kTextVersio = 1351;
constexpr int kTextVersioServidor = 1352;
constexpr int kTextSortir = 5023;

// Looks a caption up by its text number and passes the Spanish default along with it.
QString Text(int parId, const QString& parDefecte)
{
    return tZ72TextosFinestra::Text(parId, parDefecte);
}

// The first row of a query, every column; empty when the query fails or has no row.
QVariantList PrimeraFila(dal::Connection& parConnexio, const QString& parSQL, dal::Transaction* parTransaccio)
{
    dal::Query q(parConnexio, parSQL, parTransaccio);
    // A refused query and a query without rows give the same empty list, so callers test the size
    // before they index a column.
    if (!q.Open() || q.Eof())
        return {};
    QVariantList fila;
    for (int i = 0; i < q.FieldCount(); ++i)
        fila << q.Value(i);
    return fila;
}

// The parent widget owns the label, so nothing here deletes it. The height is fixed at 20 pixels;
// a taller label, such as the product name, has to be resized by the caller.
QLabel* CreaEtiqueta(QWidget* parPare, const char* parNom, int x, int y, int amplada)
{
    auto* l = new QLabel(parPare);
    l->setObjectName(QLatin1String(parNom));
    l->setGeometry(x, y, amplada, 20);
    return l;
}

// Address and text are both escaped, so a quote or an "&" in them cannot end the attribute or
// start a tag: "a&b" is written as "a&amp;b". The two-argument arg() replaces both marks in one
// pass, so a "%2" inside the address stays as it is.
QString Enllac(const QString& parAdreca, const QString& parText)
{
    return QStringLiteral("<a href=\"%1\" style=\"color: #0000c0\">%2</a>")
        .arg(parAdreca.toHtmlEscaped(), parText.toHtmlEscaped());
}

}  // namespace

// Starts from the two-letter engine mark and appends what the server answers, so a failed query
// just leaves its part out. On Firebird a row of 0, "x.y" and 7 gives "FB x.y / UDF7"; on MySQL
// "x.y" with a cipher in use gives "MY x.y-SSL".
QString DonaVersioServidor(tZ72DadesDeThread& parContext)
{
    // Every engine other than Firebird takes the MySQL path.
    const bool mysql = parContext.Engine != te_FireBird;
    QString resultat = mysql ? QStringLiteral("MY") : QStringLiteral("FB");
    dal::Connection& comu = parContext.ConnexioComu();
    if (!comu.Connected())
        return resultat;
    QVariantList fila;
    if (mysql) {
        // SHOW VARIABLES answers name and value, so the version is in column 1. The Firebird
        // queries select a constant 0 first, which puts their version in column 1 too.
        fila = PrimeraFila(comu, QStringLiteral("SHOW VARIABLES LIKE 'version'"), nullptr);
    } else {
        // A read-only transaction of its own: a refused query never touches the connection's work.
        dal::TransactionOptions opcions;
        opcions.readOnly = true;
        dal::Transaction lectura(comu, opcions);
        // Naming a function the server does not know refuses the whole statement, version
        // included; that is why a second query without it follows.
        fila = PrimeraFila(comu,
                           QStringLiteral("SELECT 0,rdb$get_context('SYSTEM','ENGINE_VERSION'),Z72F0() FROM rdb$database"),
                           &lectura);
        // Without the server-side function library the engine version is still shown.
        if (fila.isEmpty())
            fila = PrimeraFila(comu, QStringLiteral("SELECT 0,rdb$get_context('SYSTEM','ENGINE_VERSION') FROM rdb$database"),
                               &lectura);
        lectura.Commit();
    }
    if (fila.size() > 1)
        resultat += QLatin1Char(' ') + fila.at(1).toString().trimmed();
    // Three columns mean that the query with the library function succeeded; the fallback query
    // gives two and so adds no UDF part.
    if (!mysql && fila.size() > 2)
        resultat += QStringLiteral(" / UDF") + QString::number(fila.at(2).toLongLong());
    if (mysql) {
        // The server reports an empty cipher name for a session that is not encrypted.
        const QVariantList ssl = PrimeraFila(comu, QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'"), nullptr);
        if (ssl.size() > 1 && !ssl.at(1).toString().trimmed().isEmpty())
            resultat += QStringLiteral("-SSL");
    }
    return resultat;
}

// The labels that show data stay empty here: they are filled in FormCreate.
TZ72InformacionProgramaF::TZ72InformacionProgramaF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72InformacionProgramaF"));
    setFixedSize(420, 300);

    Programa = CreaEtiqueta(this, "Programa", 20, 16, 380);
    Programa->setMinimumHeight(34);
    // CreaEtiqueta made the label 20 pixels high, too low for the 18-point bold type set below.
    Programa->resize(380, 34);
    QFont gran = Programa->font();
    gran.setPointSize(18);
    gran.setBold(true);
    Programa->setFont(gran);

    LVersion = CreaEtiqueta(this, "LVersion", 20, 62, 130);
    Version = CreaEtiqueta(this, "Version", 150, 62, 250);
    LVersionServidor = CreaEtiqueta(this, "LVersionServidor", 20, 86, 130);
    VersionServidor = CreaEtiqueta(this, "VersionServidor", 150, 86, 250);
    VersionServidor->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Fabricant = CreaEtiqueta(this, "Fabricant", 20, 130, 380);
    EMail = CreaEtiqueta(this, "EMail", 20, 156, 380);
    Web = CreaEtiqueta(this, "Web", 20, 180, 380);
    for (QLabel* l : {EMail, Web}) {
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With external links switched off the label emits linkActivated instead of opening the
        // address itself, which is what brings a click to EMailClick or WebClick.
        l->setOpenExternalLinks(false);
        l->setCursor(Qt::PointingHandCursor);
    }
    connect(EMail, &QLabel::linkActivated, this, [this] { EMailClick(); });
    connect(Web, &QLabel::linkActivated, this, [this] { WebClick(); });

    BotoESC = new tZ72SpeedButton(this);
    BotoESC->setObjectName(QStringLiteral("BotoESC"));
    BotoESC->SetTipusBoto(tZ72TSB_ESC);
    BotoESC->SetTipusImatge(tBoto_ESC_Salir);
    PosaTag(BotoESC, kTextSortir);
    // Kept 8 pixels from the right and bottom edges: a button 60 wide goes to x = 420 - 60 - 8 =
    // 352. The window has a fixed size, so the place is worked out once.
    BotoESC->move(width() - BotoESC->width() - 8, height() - BotoESC->height() - 8);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { done(mrOk); });
}

void TZ72InformacionProgramaF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    // Without the global object a built-in product name is shown, and the same name chooses the
    // colour below.
    const QString producte = ExisteixGLOB() ? GLOB().Programa() : QStringLiteral("QUORVA");
    Programa->setText(producte);
    QPalette p = Programa->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(DonaColorPrograma(producte)));
    Programa->setPalette(p);
    Version->setText(ExisteixGLOB() ? GLOB().RevisioPrograma() : QString());
    // The order of the tests matters: GLOB() is used after ExisteixGLOB(), and its main thread
    // context is dereferenced after it is known not to be null. If either is missing the field
    // stays blank.
    VersionServidor->setText(ExisteixGLOB() && GLOB().ThreadPrincipal ? DonaVersioServidor(*GLOB().ThreadPrincipal)
                                                                      : QString());
    const tZ72AdrecesFabricant a = LlegeixAdrecesFabricant();
    Fabricant->setText(a.Fabricant);
    const QString senseConfigurar = QStringLiteral("(no configurado en SERVICIOS.INI)");
    // The message for a missing address is plain text without an anchor, so clicking it emits no
    // linkActivated and the handlers are not reached from it.
    EMail->setText(a.CorreuAssistencia.isEmpty() ? senseConfigurar
                                                 : Enllac(QStringLiteral("mailto:") + a.CorreuAssistencia, a.CorreuAssistencia));
    Web->setText(a.Web.isEmpty() ? senseConfigurar : Enllac(a.Web, a.Web));
}

void TZ72InformacionProgramaF::CarregaIdioma()
{
    TZ72FinestraF::CarregaIdioma();
    setWindowTitle(Text(OperacioInformacionPrograma, QStringLiteral("Información del Programa")));
    LVersion->setText(Text(kTextVersio, QStringLiteral("Versión")));
    LVersionServidor->setText(Text(kTextVersioServidor, QStringLiteral("Versión Servidor")));
}

// Sets scheme and path separately, so the address is taken as a path and not parsed as a whole
// URL. The window closes with OK whatever openUrl answers.
void TZ72InformacionProgramaF::EMailClick()
{
    QUrl correu;
    correu.setScheme(QStringLiteral("mailto"));
    correu.setPath(LlegeixAdrecesFabricant().CorreuAssistencia);
    QDesktopServices::openUrl(correu);
    done(mrOk);
}

// Unlike the mail link this leaves the window open. An empty address returns before the wait
// cursor is set, so each override is matched by its restore.
void TZ72InformacionProgramaF::WebClick()
{
    const QString web = LlegeixAdrecesFabricant().Web;
    if (web.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(QUrl(web));
    QApplication::restoreOverrideCursor();
}

void MostraInformacionPrograma()
{
    MostraFinestraModal<TZ72InformacionProgramaF>(OperacioInformacionPrograma);
}
