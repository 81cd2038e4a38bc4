/*
 * Reads a weight from the workstation's scale and types it into the focused control.
 * LecturaPesABascula stores the article and posts a first event; its handler asks for the weight
 * and posts a second, which waits for text in the shared BasculaCadenaAPosarABufferTeclat buffer
 * and hands it to the typing hook. The base class fills that buffer through the device escape,
 * while the two network drivers ask over TCP and append the answer themselves. Inicialitza must
 * come before any reading, since requests without the single global instance are dropped.
 */
#include "Z72.TPV.Bascula.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <cmath>

namespace {

tZ72Bascula* gBasculaGlobal = nullptr;

class EsdevenimentLectura : public QEvent {
public:
    // The argument picks the step in customEvent: 0 starts a reading, 1 waits for its result.
    explicit EsdevenimentLectura(int lparam) : QEvent(QEvent::Type(QEvent::User + WM_LecturaBascula)), LParam(lparam) {}
    int LParam;
};

// Gives an empty text when the globals or the main thread context do not exist yet, so callers
// then see no device code, settings or port.
QString ValorUsuari(const char* columna)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return QString();
    const QVariant v = GLOB().ThreadPrincipal->ValorUSU(QString::fromLatin1(columna));
    return v.isValid() ? v.toString() : QString();
}

bool MacroEnMarxa() { return ExisteixGLOB() && GLOB().MacrosEstat != tme_Inactiu; }

// Blocks for up to a second while the bytes leave. The result is not looked at: a lost line shows
// up later as a missing answer.
void EnviaLinia(QTcpSocket& s, const QString& linia)
{
    s.write(linia.toLatin1() + "\r\n");
    s.waitForBytesWritten(1000);
}

}  // namespace

tZ72Bascula::tZ72Bascula(QObject* parOwner, const QString& parConfiguracio)
    : QObject(parOwner)
{
    Q_UNUSED(parConfiguracio);
    // Thrown before the global pointer is set, so the existing scale stays registered and usable.
    if (gBasculaGlobal)
        throw Exception(QStringLiteral("Mas de un componente tZ72Bascula"));
    // The wait of a slow scale, from the install root's settings file.
    QFile fitxer(LocalPath(QStringLiteral("Z72BASCULACFG.TXT")));
    if (fitxer.open(QIODevice::ReadOnly)) {
        // A key that appears twice takes its last value. Text that is no number reads as 0, which
        // the checks below turn back into the default: "RETARDO=abc" ends as 150.
        for (const QByteArray& l : fitxer.readAll().split('\n')) {
            const QString linia = QString::fromLatin1(l).trimmed();
            if (linia.startsWith(QLatin1String("REINTENTOS="), Qt::CaseInsensitive))
                ReintentsBasculaLenta = linia.mid(11).trimmed().toInt();
            else if (linia.startsWith(QLatin1String("RETARDO="), Qt::CaseInsensitive))
                RetardBasculaLenta = linia.mid(8).trimmed().toInt();
        }
    }
    if (ReintentsBasculaLenta <= 0)
        ReintentsBasculaLenta = 10;
    if (RetardBasculaLenta <= 0)
        RetardBasculaLenta = 150;
    gBasculaGlobal = this;
}

tZ72Bascula::~tZ72Bascula()
{
    // Also covers deletion by the Qt parent, after which the static operations find no scale and
    // do nothing.
    if (gBasculaGlobal == this)
        gBasculaGlobal = nullptr;
}

tZ72Bascula* tZ72Bascula::BasculaGlobal() { return gBasculaGlobal; }

tZ72Bascula* tZ72Bascula::Inicialitza(QObject* parOwner)
{
    return InicialitzaAmb(parOwner, ValorUsuari("U_BAS_COD"), ValorUsuari("U_BAS_CFG"));
}

// An existing scale is returned as it is, whatever code and settings are passed. ObreConnexio is
// called here and not in the base constructor, because a virtual call made there would not reach
// the driver's own version.
tZ72Bascula* tZ72Bascula::InicialitzaAmb(QObject* parOwner, const QString& parCodi, const QString& parConfiguracio)
{
    if (gBasculaGlobal)
        return gBasculaGlobal;
    const QString codi = parCodi.trimmed().toUpper();
    tZ72Bascula* b = nullptr;
    if (codi == QLatin1String("MDIBAL CMD"))
        b = new tZ72BasculaDibalCmd(parOwner, parConfiguracio);
    else if (codi == QLatin1String("MEPELSA NIXIE"))
        b = new tZ72BasculaEpelsaNixie(parOwner, parConfiguracio);
    else
        b = new tZ72Bascula(parOwner, parConfiguracio);
    // The connection, bounded by the driver's connect time-out, under the progress window.
    if (HooksDispositius().OperacioEnProces)
        HooksDispositius().OperacioEnProces(111, 5670, [b] { b->ObreConnexio(); });
    else
        b->ObreConnexio();
    return b;
}

void tZ72Bascula::Finalitza()
{
    if (gBasculaGlobal) {
        tZ72Bascula* b = gBasculaGlobal;
        // Closed while the object is still whole, so the driver's version runs. The driver's
        // destructor closes again, which finds no socket and does nothing. The delete clears the
        // global pointer.
        b->TancaConnexio();
        delete b;
    }
}

// A network model counts by its code alone, as it needs no port; any other model counts only when
// the user has a port set.
bool tZ72Bascula::HiHaBascula()
{
    const QString codi = ValorUsuari("U_BAS_COD").trimmed().toUpper();
    if (codi == QLatin1String("MEPELSA NIXIE") || codi == QLatin1String("MDIBAL CMD"))
        return true;
    return !ValorUsuari("U_BAS_POR").trimmed().isEmpty();
}

// Compares device names without the leading "M" that the user's codes carry, so the two forms are
// not interchangeable.
bool tZ72Bascula::EsBasculaTCPIP(const QString& parNomDispositiu)
{
    const QString nom = parNomDispositiu.trimmed().toUpper();
    return nom == QLatin1String("EPELSA NIXIE") || nom == QLatin1String("DIBAL CMD");
}

bool tZ72Bascula::EsBasculaAmbInstruccionsPerTara()
{
    return ValorUsuari("U_BAS_COD").trimmed().toUpper() == QLatin1String("MDIBAL CMD");
}

// Returns at once; the reading starts when the event loop delivers the event. Ignored while a
// macro runs. Text in the focused control is selected first through the hook, before the weight is
// typed.
void tZ72Bascula::LecturaPesABascula(const QString& parDescripcio, Money parPreuUnitari)
{
    if (MacroEnMarxa() || !gBasculaGlobal)
        return;
    gBasculaGlobal->Descripcio = parDescripcio;
    gBasculaGlobal->PreuUnitari = parPreuUnitari;
    if (HooksDispositius().SeleccionaTextFocus)
        HooksDispositius().SeleccionaTextFocus();
    QCoreApplication::postEvent(gBasculaGlobal, new EsdevenimentLectura(0));
}

void tZ72Bascula::TararBascula()
{
    if (!MacroEnMarxa() && gBasculaGlobal)
        gBasculaGlobal->Tara();
}

void tZ72Bascula::DestararBascula()
{
    if (!MacroEnMarxa() && gBasculaGlobal)
        gBasculaGlobal->Destara();
}

void tZ72Bascula::customEvent(QEvent* event)
{
    // This check is what makes the static cast below valid: other event types go to QObject.
    if (event->type() != QEvent::Type(QEvent::User + WM_LecturaBascula))
        return QObject::customEvent(event);
    if (static_cast<EsdevenimentLectura*>(event)->LParam == 0)
        IniciaLecturaPes();
    else
        EsperaLecturaPes();
}

void tZ72Bascula::IniciaLecturaPes()
{
    TZ72TPVEstructuraEscapes* e = EstructuraEscapes();
    if (!e || SemaforEsperantLecturaBascula)
        return;
    // Set until EsperaLecturaPes ends. That step processes events, so a second request can arrive
    // in the middle of it, and this flag makes it be ignored.
    SemaforEsperantLecturaBascula = true;
    e->BasculaCaractersRebuts.clear();
    DemanaPes();
    QCoreApplication::postEvent(this, new EsdevenimentLectura(1));
}

// Polls until weight text appears or the steps run out. With the defaults a slow scale gets 11
// steps of 150 ms, about 1.65 s, and any other 101 steps of 10 ms, about 1 s. The escape structure
// is fetched again after each round of events, as a handler may have changed it.
void tZ72Bascula::EsperaLecturaPes()
{
    TZ72TPVEstructuraEscapes* e = EstructuraEscapes();
    const bool lenta = BasculaLenta();
    const int retard = lenta ? RetardBasculaLenta : 10;
    const int passos = lenta ? ReintentsBasculaLenta + 1 : 101;
    for (int i = 0; i < passos; ++i) {
        QThread::msleep(retard);
        QCoreApplication::processEvents();
        e = EstructuraEscapes();
        if (!e || !e->BasculaCadenaAPosarABufferTeclat.isEmpty())
            break;
    }
    // One more pause after the first text, so that characters still arriving join the same weight
    // before it is typed.
    QCoreApplication::processEvents();
    QThread::msleep(lenta ? 2 * retard : 20);
    QCoreApplication::processEvents();
    e = EstructuraEscapes();
    if (e && !e->BasculaCadenaAPosarABufferTeclat.isEmpty()) {
        // The buffer is emptied before typing, so the same weight cannot be typed twice if the
        // hook processes events.
        const QString pes = std::exchange(e->BasculaCadenaAPosarABufferTeclat, QString());
        if (HooksDispositius().TeclejaText)
            HooksDispositius().TeclejaText(pes);
    }
    // Released before the signal, so a slot connected to it can start the next reading straight
    // away.
    SemaforEsperantLecturaBascula = false;
    emit LecturaAcabada();
}

void tZ72Bascula::DemanaPes() { EnviaEscapeDispositiu(tpvBascula, D_EXPA_ON); }

// Looks in the same escape the serial scale would send. For the network drivers the marker acts as
// a switch: without it they request no weight.
bool tZ72Bascula::ModelAmbMarca(const char* parMarca)
{
    const TZ72TPVEstructuraEscapes* e = EstructuraEscapes();
    return e && e->Escapes[tpvBascula][D_EXPA_ON].contains(parMarca);
}

// Adds a line end after the weight, which is typed along with it. A blank weight adds nothing, so
// the waiting step runs to its limit and types nothing.
void tZ72Bascula::AfegeixPes(const QString& parPes)
{
    TZ72TPVEstructuraEscapes* e = EstructuraEscapes();
    if (e && !parPes.trimmed().isEmpty())
        e->BasculaCadenaAPosarABufferTeclat += parPes + QStringLiteral("\r\n");
}

// Splits "host:port:time-out", where missing parts take defaults. "balanza::500" gives host
// balanza, the driver's default port and 500 ms; an empty text gives the local machine, that port
// and 1000 ms.
void tZ72Bascula::LlegeixConfiguracioXarxa(const QString& parConfiguracio, const QString& parPortDefecte)
{
    const QStringList parts = parConfiguracio.split(QLatin1Char(':'));
    const QString host = parts.value(0).trimmed();
    const QString port = parts.value(1).trimmed();
    const QString temps = parts.value(2).trimmed();
    fHost = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
    fPort = quint16((port.isEmpty() ? parPortDefecte : port).toUInt());
    fTempsConnexio = (temps.isEmpty() ? QStringLiteral("1000") : temps).toInt();
    if (fTempsConnexio <= 0)
        fTempsConnexio = 1000;
}

bool tZ72Bascula::Connectat() const
{
    return TCPIP_Bascula && TCPIP_Bascula->state() == QAbstractSocket::ConnectedState;
}

void tZ72Bascula::Connecta()
{
    TCPIP_Bascula = std::make_unique<QTcpSocket>();
    TCPIP_Bascula->connectToHost(fHost, fPort);
    // A failure is ignored: every command then does nothing.
    TCPIP_Bascula->waitForConnected(fTempsConnexio);
}

void tZ72Bascula::Desconnecta()
{
    if (Connectat()) {
        TCPIP_Bascula->disconnectFromHost();
        // The socket may already be closed at this point when nothing was left to send; waiting is
        // only meaningful while it is still closing.
        if (TCPIP_Bascula->state() != QAbstractSocket::UnconnectedState)
            TCPIP_Bascula->waitForDisconnected(1000);
    }
    TCPIP_Bascula.reset();
}

// Decimals come from DecimalsQuantitat or, when negative, from the company setting under program
// "KD", and are 0 otherwise. With 3 decimals, 1.2346 becomes 1.235, written with the local decimal
// separator.
QString tZ72Bascula::FormataPes(double parPes) const
{
    int decimals = DecimalsQuantitat;
    if (decimals < 0) {
        decimals = 0;
        if (ExisteixGLOB() && GLOB().Programa2() == QLatin1String("KD") && GLOB().ThreadPrincipal)
            decimals = GLOB().ThreadPrincipal->ValorINI(QStringLiteral("I_DEC_CANT")).toInt();
    }
    decimals = std::clamp(decimals, 0, 6);
    const double factor = std::pow(10.0, decimals);
    const double arrodonit = std::round(parPes * factor) / factor;
    QString text = QString::number(arrodonit, 'f', decimals);
    return text.replace(QLatin1Char('.'), DonaSeparadorDecimal());
}

// ---- Epelsa ------------------------------------------------------------------------------------

tZ72BasculaEpelsaNixie::tZ72BasculaEpelsaNixie(QObject* parOwner, const QString& parConfiguracio)
    : tZ72Bascula(parOwner, parConfiguracio)
{
    LlegeixConfiguracioXarxa(parConfiguracio, QStringLiteral("1000"));
}

// The close has to be here: by the time the base destructor runs, the virtual call would reach the
// empty base version.
tZ72BasculaEpelsaNixie::~tZ72BasculaEpelsaNixie() { TancaConnexio(); }

void tZ72BasculaEpelsaNixie::ObreConnexio() { Connecta(); }
void tZ72BasculaEpelsaNixie::TancaConnexio() { Desconnecta(); }

QString tZ72BasculaEpelsaNixie::EnviaComanda(const QString& parComanda)
{
    if (!Connectat())
        return QString();
    EnviaLinia(*TCPIP_Bascula, parComanda);
    const QDeadlineTimer limit(EsperaResposta);
    // Stops at a full line, at the time limit or past the size limit. The wait is kept at 1 ms or
    // more because a negative time-out would mean waiting without end.
    while (!TCPIP_Bascula->canReadLine() && !limit.hasExpired() && TCPIP_Bascula->bytesAvailable() <= MidaMaximaResposta)
        if (!TCPIP_Bascula->waitForReadyRead(int(std::max<qint64>(1, limit.remainingTime()))))
            break;
    if (!TCPIP_Bascula->canReadLine()) {
        // No line in time or in bounds: what came is dropped, never kept growing.
        TCPIP_Bascula->readAll();
        return QString();
    }
    return QString::fromLatin1(TCPIP_Bascula->readLine(MidaMaximaResposta + 1)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

// Skips the answer's first 6 characters and takes the text up to the next blank. "000001 1,250 kg"
// leaves "1,250", read as 1.25. An answer with no blank after the weight, or with no number there,
// gives an empty text.
QString tZ72BasculaEpelsaNixie::LlegeixPes()
{
    if (!Connectat())
        return QString();
    const QString resposta = EnviaComanda(QStringLiteral("EPLCMD021") + QStringLiteral("01") + QStringLiteral("000001"));
    const QString resta = resposta.mid(6).trimmed();
    const int blanc = resta.indexOf(QLatin1Char(' '));
    if (blanc < 0)
        return QString();
    bool ok = false;
    const double pes = resta.left(blanc).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? FormataPes(pes) : QString();
}

void tZ72BasculaEpelsaNixie::DemanaPes()
{
    if (ModelAmbMarca("#EPLCMD#"))
        AfegeixPes(LlegeixPes());
}

// ---- Dibal -------------------------------------------------------------------------------------

tZ72BasculaDibalCmd::tZ72BasculaDibalCmd(QObject* parOwner, const QString& parConfiguracio)
    : tZ72Bascula(parOwner, parConfiguracio)
{
    LlegeixConfiguracioXarxa(parConfiguracio, QStringLiteral("9090"));
}

tZ72BasculaDibalCmd::~tZ72BasculaDibalCmd() { TancaConnexio(); }

// An open socket is not enough: the scale must also answer "#I#". If it stays silent the
// connection is dropped, so later commands return at once instead of each waiting for its
// time-out.
void tZ72BasculaDibalCmd::ObreConnexio()
{
    Connecta();
    if (Connectat()) {
        bool ok = false;
        EnviaComanda(QStringLiteral("#I#"), &ok);
        if (!ok)
            Desconnecta();
    }
}

void tZ72BasculaDibalCmd::TancaConnexio()
{
    if (Connectat()) {
        // Sent without waiting for an answer, so closing is not held up by a silent scale.
        EnviaLinia(*TCPIP_Bascula, QStringLiteral("#C#"));
    }
    Desconnecta();
}

QString tZ72BasculaDibalCmd::EnviaComanda(const QString& parComanda, bool* parOk)
{
    if (parOk)
        *parOk = false;
    if (!Connectat())
        return QString();
    TCPIP_Bascula->readAll();  // an answer that came late belongs to no command
    EnviaLinia(*TCPIP_Bascula, parComanda);
    // The scale has a bounded time to answer: a silent scale never holds the point of sale.
    if (TCPIP_Bascula->bytesAvailable() == 0 && !TCPIP_Bascula->waitForReadyRead(EsperaResposta))
        return QString();
    // What arrives with the first packet and right after it is the answer, up to a total time and size: a
    // scale that keeps talking never holds the point of sale.
    const QDeadlineTimer limit(EsperaResposta);
    // The answer has no end mark that is checked, so 50 ms of silence ends it. Each answered
    // command therefore costs at least that pause, unless the size or time limit comes first.
    while (TCPIP_Bascula->bytesAvailable() <= MidaMaximaResposta && !limit.hasExpired()
           && TCPIP_Bascula->waitForReadyRead(int(std::min<qint64>(50, std::max<qint64>(1, limit.remainingTime()))))) {
    }
    // Means only that something arrived; the content is left to the caller.
    if (parOk)
        *parOk = true;
    const QByteArray resposta = TCPIP_Bascula->read(MidaMaximaResposta);
    TCPIP_Bascula->readAll();  // past the maximum: dropped
    return QString::fromLatin1(resposta);
}

// Empty pieces are skipped so that the leading "#" does not shift the positions: "#WL#1250#" gives
// "WL" and "1250", and 1250 grams become 1.25. No answer leaves fewer than two pieces and gives an
// empty text.
QString tZ72BasculaDibalCmd::LlegeixPes()
{
    const QStringList peces = EnviaComanda(QStringLiteral("#WL#")).split(QLatin1Char('#'), Qt::SkipEmptyParts);
    if (peces.size() < 2)
        return QString();
    bool ok = false;
    const qint64 grams = peces[1].trimmed().toLongLong(&ok);
    return ok ? FormataPes(double(grams) / 1000.0) : QString();
}

void tZ72BasculaDibalCmd::EnviaArticle()
{
    if (!Connectat())
        return;
    EnviaComanda(QStringLiteral("#IN#NAME#").replace(QStringLiteral("NAME"), Descripcio.trimmed()));
    const QString preu = QString::number(PreuUnitari.toDouble() * 1000.0, 'f', 4);
    QString pla = preu;
    // Trims only while a decimal point remains, so whole zeros survive: a price of 2.5 becomes
    // "2500.0000" and then "2500", not "25".
    while (pla.contains(QLatin1Char('.')) && (pla.endsWith(QLatin1Char('0')) || pla.endsWith(QLatin1Char('.'))))
        pla.chop(1);
    EnviaComanda(QStringLiteral("#IP#PRICE#").replace(QStringLiteral("PRICE"), pla));
}

void tZ72BasculaDibalCmd::DemanaPes()
{
    if (!ModelAmbMarca("#DIBALCMD#"))
        return;
    // The weight is buffered before the article is sent, so a scale that does not answer the name
    // or price commands does not lose it.
    AfegeixPes(LlegeixPes());
    EnviaArticle();
}

void tZ72BasculaDibalCmd::Tara()
{
    if (ModelAmbMarca("#DIBALCMD#") && Connectat())
        EnviaComanda(QStringLiteral("#TF#"));
}

void tZ72BasculaDibalCmd::Destara()
{
    if (ModelAmbMarca("#DIBALCMD#") && Connectat())
        EnviaComanda(QStringLiteral("#TR#"));
}
