/*
 * Charges cash, and refunds it where the driver can, through one of three kinds of machine: files
 * left in exchange folders, text commands to a local TCP port, or calls on a server object.
 * RetornaClasseCaixoAUsar tests the drivers in turn, keeps the first that starts and hands out
 * that same one until Finalitza. The drivers have no fields; folders, port and server object live
 * in statics that Finalitza clears. Cobra does its device work inside ExecutaOperacioDispositiu,
 * whose false answer becomes the user-cancelled result.
 */
#include "Z72.TPV.CaixoEfectiu.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

namespace {

// Owns the machine in use. The pointers handed out by RetornaClasseCaixoAUsar and CaixoEnUs are
// borrowed from here and dangle once Finalitza has reset it.
std::unique_ptr<tZ72CaixoEfectiu>& CaixoEfectiuActiu()
{
    static std::unique_ptr<tZ72CaixoEfectiu> caixo;
    return caixo;
}

// True once the folder file has been looked for, found or not, so a missing file is not looked for
// again at each call.
bool gCarpetesLlegides = false;
QString gCarpetaPeticio, gCarpetaResposta;
int gTempsEsperaCashLogy = 300000;
std::unique_ptr<tZ72ServidorCashKeepers> gCashKeepersObjecte;

QString UsuariConnectat() { return ExisteixGLOB() ? GLOB().LUsuari().trimmed() : QString(); }

// Line n (from 0) of a text file of the install root; false when it cannot be read.
bool LlegeixLinies(const QString& parNom, QStringList& parLinies)
{
    QFile f(LocalPath(parNom));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Cleared only after the file has opened, so a failed read leaves the caller's list as it was.
    // A text ending in a line break gives one more, empty, entry; callers use value(n), which is
    // empty past the end.
    parLinies.clear();
    for (const QByteArray& l : f.readAll().split('\n'))
        parLinies << QString::fromLatin1(l).remove(u'\r');
    return true;
}

// A folder of the settings made absolute and ending in "/".
QString CarpetaAbsoluta(const QString& parCarpeta)
{
    QString c = parCarpeta.trimmed();
    // An empty setting has to stay empty: the steps below would make it a path ending in "/", and
    // TestInstalat would take the folder as configured.
    if (c.isEmpty())
        return QString();
    c = LocalPath(c);
    if (!c.endsWith(u'/'))
        c += u'/';
    return c;
}

// A user code safe as part of a file name.
bool CodiSegurPerFitxer(const QString& parCodi)
{
    return !parCodi.isEmpty() && !parCodi.contains(u'/') && !parCodi.contains(u'\\') && !parCodi.contains(QLatin1String(".."));
}

QString FitxerCashLogyUsuari(const QString& parUsuari)
{
    // A rejected code gives an empty name, which callers must test before building a path. "T1"
    // gives "Z72CASHLOGY_T1.TXT".
    return CodiSegurPerFitxer(parUsuari) ? QStringLiteral("Z72CASHLOGY_") + parUsuari + QStringLiteral(".TXT") : QString();
}

// Reads an amount written in cents, with an optional decimal part, into Money units of a hundredth
// of a cent. "1234.5" gives 1234 * 100 + 50 = 123450 units, shown as 12.35 or 12.34 only when
// rounded for display. Text with no whole number before the point gives zero.
Money DeCentims(const QString& parText)
{
    const QString t = parText.trimmed();
    const qsizetype punt = t.indexOf(u'.');
    bool ok = false;
    const qint64 enter = (punt < 0 ? t : t.left(punt)).toLongLong(&ok);
    if (!ok)
        return Money();
    qint64 frac = 0;
    if (punt >= 0)
        frac = (t.mid(punt + 1) + QStringLiteral("00")).left(2).toLongLong();
    // The sign is also looked for in the text because "-0.5" has a whole part of 0, which has lost
    // it: the result is -50 units, not 50.
    const qint64 unitats = enter * 100 + (enter < 0 || t.startsWith(u'-') ? -frac : frac);
    return Money::fromUnits(unitats);
}

QString TextImport(Money parImport) { return QString::number(parImport.toDouble(), 'f', 2); }

}  // namespace

tZ72CaixoEfectiu* tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(const QString& parUsuari)
{
    auto& actiu = CaixoEfectiuActiu();
    if (actiu)
        return actiu.get();
    std::unique_ptr<tZ72CaixoEfectiu> candidats[] = {std::make_unique<tZ72CaixoEfectiuCashDro>(),
                                                     std::make_unique<tZ72CaixoEfectiuCashLogy>(),
                                                     std::make_unique<tZ72CaixoEfectiuCashKeepers>()};
    for (auto& c : candidats) {
        // TestInstalat goes first so that a driver without settings is never started. A driver
        // that fails to start is dropped with the array, and when none starts nothing is kept, so
        // the next call tries them again.
        if (c->TestInstalat(parUsuari) && c->Inicialitza(parUsuari)) {
            actiu = std::move(c);
            break;
        }
    }
    return actiu.get();
}

tZ72CaixoEfectiu* tZ72CaixoEfectiu::CaixoEnUs()
{
    return CaixoEfectiuActiu().get();
}

// Drops the machine and puts the settings state back to unread, so the next
// RetornaClasseCaixoAUsar starts from the files. Pointers obtained earlier must not be used
// afterwards. The answer time set for TCP commands is kept.
void tZ72CaixoEfectiu::Finalitza()
{
    CaixoEfectiuActiu().reset();
    gCarpetesLlegides = false;
    gCarpetaPeticio.clear();
    gCarpetaResposta.clear();
    tZ72CaixoEfectiuCashLogy::PortCashLogy() = 0;
    gCashKeepersObjecte.reset();
}

// ---- File exchange ----

bool tZ72CaixoEfectiuCashDro::TestInstalat(const QString&)
{
    if (!gCarpetesLlegides) {
        // Set before reading, so the outcome holds for later calls even when the file is missing;
        // a changed file is seen only after Finalitza.
        gCarpetesLlegides = true;
        QStringList linies;
        if (LlegeixLinies(QStringLiteral("Z72CASHDRO.TXT"), linies)) {
            gCarpetaPeticio = CarpetaAbsoluta(linies.value(0));
            gCarpetaResposta = CarpetaAbsoluta(linies.value(1));
        }
    }
    // Both folders are needed: one line alone in the file counts as not installed.
    return !gCarpetaPeticio.isEmpty() && !gCarpetaResposta.isEmpty();
}

QString tZ72CaixoEfectiuCashDro::CarpetaPeticio() { return gCarpetaPeticio; }
QString tZ72CaixoEfectiuCashDro::CarpetaResposta() { return gCarpetaResposta; }

QString tZ72CaixoEfectiuCashDro::NomIntercanvi(const QString& parUsuari)
{
    QString nom = QStringLiteral("V");
    // Upper-casing comes first, so small letters are kept as capitals: "a-7b" gives "VA-7B". Other
    // characters, such as path separators, drop out, which keeps the name inside the exchange
    // folder.
    for (QChar c : parUsuari.toUpper())
        if (c == u'-' || (c >= u'1' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            nom += c;
    return nom;
}

tZ72RespostaKOCashDro LlegeixRespostaKOCashDro(const QByteArray& parText)
{
    QString text = QString::fromLatin1(parText);
    // Line breaks go first, so a tag or value split over two lines is still found whole.
    text.remove(u'\r').remove(u'\n');
    auto valor = [&text](const QString& parEtiqueta) {
        const QString obre = u'<' + parEtiqueta + u'>';
        const qsizetype i = text.indexOf(obre, 0, Qt::CaseInsensitive);
        if (i < 0)
            return QString();
        const qsizetype inici = i + obre.size();
        const qsizetype fi = text.indexOf(u'<', inici);
        // A value ends at the next "<", whichever tag that opens; with none, it runs to the end of
        // the text. A missing tag gives an empty string, which DeCentims turns into zero.
        return text.mid(inici, fi < 0 ? -1 : fi - inici);
    };
    tZ72RespostaKOCashDro r;
    r.ImportTransaccio = DeCentims(valor(QStringLiteral("importetransaccion")));
    r.ImportCobrat = DeCentims(valor(QStringLiteral("importecobrado")));
    r.ImportCanvi = DeCentims(valor(QStringLiteral("importecambio")));
    r.MissatgeError = valor(QStringLiteral("mensajeerror")).trimmed();
    return r;
}

// Writes a request file and polls for an answer file of the same base name. Amounts of zero or
// less send no request and end as not OK, so this driver makes no refunds.
tZ72CaixoEfectiuResultatCobrament tZ72CaixoEfectiuCashDro::Cobra(Money parImport)
{
    if (!TestInstalat(QString()))
        return tZ72cerc_NoOk;
    tZ72CaixoEfectiuResultatCobrament resultat = tZ72cerc_NoOk;
    const bool fet = ExecutaOperacioDispositiu(QVariant(6801), QVariant(6802), true, [&](tZ72ProgresDispositiu& progres) {
        if (parImport <= Money())
            return;
        const QString nom = NomIntercanvi(UsuariConnectat());
        const QString ok = gCarpetaResposta + nom + QStringLiteral(".OK");
        const QString ko = gCarpetaResposta + nom + QStringLiteral(".KO");
        const QString peticio = gCarpetaPeticio + nom + QStringLiteral(".txt");
        // Old answers must go before the request is written: a ".OK" left from an earlier sale
        // would be read as the answer to this one.
        QFile::remove(ok);
        QFile::remove(ko);
        // The machine takes a request as soon as its name appears: it gets its name only whole.
        if (!EscriuFitxerSencer(peticio, QByteArray::number(CentimsTruncats(parImport)) + "\r\n0\r\n")) {
            RegistraDispositiu(QStringLiteral("Cajón de efectivo: no se puede escribir ") + peticio);
            return;
        }
        QByteArray respostaKO;
        bool esOK = false, esKO = false;
        // No time limit applies: the loop ends on cancel, ".OK" or ".KO". An answer that exists
        // but cannot be opened yet is tried again on the next round, and ".OK" is looked at before
        // ".KO".
        for (;;) {
            if (progres.Cancelat()) {
                // A request the machine has not taken yet is withdrawn, so it never charges later.
                QFile::remove(peticio);
                return;
            }
            if (QFile f(ok); f.exists() && f.open(QIODevice::ReadOnly)) {
                esOK = true;
                break;
            }
            if (QFile f(ko); f.exists() && f.open(QIODevice::ReadOnly)) {
                respostaKO = f.readAll();
                esKO = true;
                break;
            }
            QThread::msleep(100);
            // Lets the window handle a press on Cancel, which the next round then sees; without it
            // Cancelat could not change while this loop holds the thread.
            ProcessaEsdevenimentsDispositiu();
        }
        if (esOK) {
            resultat = tZ72cerc_Ok;
        } else if (esKO) {
            const tZ72RespostaKOCashDro ko = LlegeixRespostaKOCashDro(respostaKO);
            // Compares the amount due with what stayed in the machine. With 2000 due, 2500 taken
            // and 500 given back, both sides are 2000 and the machine's own error text is shown.
            // With 1000 taken and nothing back, 2000 differs from 1000 and the partial message
            // appears.
            if (ko.ImportCobrat > Money() && ko.ImportTransaccio != ko.ImportCobrat - ko.ImportCanvi) {
                // Part of the amount was taken: the cashier sees how much, and the payment is not
                // complete.
                MissatgeDispositiu(TexteDispositiu(6804)
                                       .replace(QLatin1String("%1"), TextImport(ko.ImportCobrat))
                                       .replace(QLatin1String("%2"),
                                                TextImport(ko.ImportCobrat - ko.ImportTransaccio - ko.ImportCanvi)),
                                   tmdAvis, BotoDispositiuOK, QVariant(6801));
            } else {
                MissatgeDispositiu(TexteDispositiu(6805).replace(QLatin1String("%s"), ko.MissatgeError), tmdAvis,
                                   BotoDispositiuOK, QVariant(6801));
            }
        }
        QFile::remove(gCarpetaResposta + nom + QStringLiteral(".txt"));
    });
    // Cancel is tested before the result, so a cashier who cancelled does not get the failure
    // question as well.
    if (!fet)
        return tZ72cerc_UsuariHaCancelat;
    // Only a failure asks whether to retry. The retry is left to the caller, who gets
    // tZ72cerc_Reintentar; nothing is sent again here.
    if (resultat != tZ72cerc_Ok
        && MissatgeDispositiu(TexteDispositiu(6803), tmdError, BotoDispositiuOK | BotoDispositiuReintentar, QVariant(6801))
               == RespostaReintentar)
        return tZ72cerc_Reintentar;
    return resultat;
}

// ---- TCP text commands ----

void SetTempsEsperaCashLogy(int parMs) { gTempsEsperaCashLogy = parMs > 0 ? parMs : 300000; }

// The value is also the state of the settings: 0 is not read yet, -1 is unreadable or not a valid
// port, and above 0 is the port to connect to.
int& tZ72CaixoEfectiuCashLogy::PortCashLogy()
{
    static int port = 0;
    return port;
}

bool tZ72CaixoEfectiuCashLogy::TestInstalat(const QString& parUsuari)
{
    const QString usuari = parUsuari.trimmed().isEmpty() ? UsuariConnectat() : parUsuari.trimmed();
    const QString propi = FitxerCashLogyUsuari(usuari);
    const bool installat = (!propi.isEmpty() && QFileInfo::exists(LocalPath(propi)))
                           || QFileInfo::exists(LocalPath(QStringLiteral("Z72CASHLOGY.TXT")));
    // Back to 0 so that settings added later are read afresh, instead of meeting a remembered port
    // or a remembered -1.
    if (!installat)
        PortCashLogy() = 0;
    return installat;
}

bool tZ72CaixoEfectiuCashLogy::Inicialitza(const QString& parUsuari)
{
    // With an explicit user nothing is read or sent. The port stays as it is, and EnviaComanda
    // reads the settings of the signed-in user when it first needs them.
    if (!parUsuari.trimmed().isEmpty())
        return true;
    if (PortCashLogy() != 0)
        return PortCashLogy() > 0;
    const QString propi = FitxerCashLogyUsuari(UsuariConnectat());
    QStringList linies;
    // The user's own file wins; the common one is used when that file is absent or cannot be read.
    const bool llegit = (!propi.isEmpty() && QFileInfo::exists(LocalPath(propi)) && LlegeixLinies(propi, linies))
                        || LlegeixLinies(QStringLiteral("Z72CASHLOGY.TXT"), linies);
    if (!llegit) {
        PortCashLogy() = -1;
        return false;
    }
    // A blank file counts as started but leaves the port at 0, so it is read again at the next
    // call. Until it holds a port, EnviaComanda answers not OK without connecting.
    if (linies.join(QString()).trimmed().isEmpty())
        return true;
    bool ok = false;
    const int port = linies.value(0).trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535) {
        PortCashLogy() = -1;
        return false;
    }
    // Must be set before the start command is sent: EnviaComanda calls Inicialitza when the port
    // is 0, and the two would call each other without end.
    PortCashLogy() = port;
    tZ72CaixoEfectiuResultatCobrament r = tZ72cerc_NoOk;
    if (!ExecutaOperacioDispositiu(QVariant(6821), QVariant(6827), false,
                                   [&r](tZ72ProgresDispositiu&) { r = EnviaComanda("#I#"); }))
        return false;
    return r == tZ72cerc_Ok;
}

// The amount goes out in cents and without sign, since the command itself tells charge from
// refund. 12.34 gives "#C#00001#1#1234#0#0#0#0#1#1#1#1" and -5.00 gives "#P#500#1#1#0".
QByteArray tZ72CaixoEfectiuCashLogy::ComandaCobrament(Money parImport)
{
    if (parImport.isZero())
        return QByteArray();
    if (parImport > Money())
        return "#C#00001#1#" + CentimsText(parImport).toLatin1() + "#0#0#0#0#1#1#1#1";
    return "#P#" + CentimsText(-parImport).toLatin1() + "#1#1#0";
}

tZ72CaixoEfectiuResultatCobrament tZ72CaixoEfectiuCashLogy::EnviaComanda(const QByteArray& parComanda)
{
    // A temporary driver is enough to reach the virtual methods, because the port they set is
    // static and shared.
    tZ72CaixoEfectiuCashLogy caixo;
    if (PortCashLogy() == 0 && caixo.TestInstalat(QString()))
        caixo.Inicialitza(QString());
    if (PortCashLogy() <= 0)
        return tZ72cerc_NoOk;
    // Null when no operation is running, hence the tests before each use below.
    tZ72ProgresDispositiu* progres = ProgresActiu();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(PortCashLogy()));
    if (!socket.waitForConnected(5000)) {
        MissatgeDispositiu(TexteDispositiu(6824).replace(QLatin1String("%s"), socket.errorString()), tmdError,
                           BotoDispositiuOK, QVariant(6821));
        return tZ72cerc_NoOk;
    }
    socket.write(parComanda);
    socket.flush();
    QByteArray resposta;
    QElapsedTimer rellotge;
    rellotge.start();
    int passos = 0;
    bool interromput = false;
    while (socket.state() == QAbstractSocket::ConnectedState) {
        if (progres && progres->Cancelat()) {
            interromput = true;
            break;
        }
        if (rellotge.elapsed() > gTempsEsperaCashLogy) {
            interromput = true;
            break;
        }
        // The answer has no length or end mark that is checked here, so silence ends it: once
        // bytes have arrived, a gap of 50 ms closes the answer. Before the first byte the waits
        // are 20 ms, to notice cancel and the time limit soon.
        const bool arribat = socket.waitForReadyRead(resposta.isEmpty() ? 20 : 50);
        if (arribat) {
            resposta += socket.readAll();
        } else if (!resposta.isEmpty()) {
            break;  // nothing more is waiting: the answer is complete
        } else if (socket.error() != QAbstractSocket::SocketTimeoutError
                   && socket.error() != QAbstractSocket::RemoteHostClosedError) {
            MissatgeDispositiu(TexteDispositiu(6824).replace(QLatin1String("%s"), socket.errorString()), tmdError,
                               BotoDispositiuOK, QVariant(6821));
            return tZ72cerc_NoOk;
        }
        // While no answer comes, 20 waits of 20 ms make events run about every 400 ms.
        if (++passos % 20 == 0)
            ProcessaEsdevenimentsDispositiu();
    }
    // Collects what was still buffered when the loop ended, for example because the service closed
    // the connection right after answering.
    resposta += socket.readAll();
    socket.abort();
    if (interromput || resposta.isEmpty())
        return tZ72cerc_NoOk;
    // The level warning has to be matched before the general "#WR" test below, which would
    // otherwise turn a completed command into an error.
    if (resposta.startsWith("#0#") || resposta.startsWith("#WR:LEVEL"))
        return tZ72cerc_Ok;
    if (resposta.startsWith("#WR")) {
        MissatgeDispositiu(TexteDispositiu(6825).replace(QLatin1String("%s"), QString::fromLatin1(resposta.mid(3, 4))),
                           tmdError, BotoDispositiuOK, QVariant(6821));
        return tZ72cerc_NoOk;
    }
    MissatgeDispositiu(TexteDispositiu(6826), tmdError, BotoDispositiuOK, QVariant(6821));
    // Marks the running operation as cancelled, so Cobra returns the cancelled result and does not
    // add its own failure message to the one just shown.
    if (progres)
        progres->Cancela();
    return tZ72cerc_UsuariHaCancelat;
}

tZ72CaixoEfectiuResultatCobrament tZ72CaixoEfectiuCashLogy::Cobra(Money parImport)
{
    if (!TestInstalat(QString()))
        return tZ72cerc_NoOk;
    Inicialitza(QString());
    tZ72CaixoEfectiuResultatCobrament r = tZ72cerc_NoOk;
    const bool fet = ExecutaOperacioDispositiu(QVariant(6821), QVariant(6822), false, [&r, parImport](tZ72ProgresDispositiu&) {
        const QByteArray comanda = ComandaCobrament(parImport);
        // An empty command means a zero amount: there is nothing to move, so it counts as done
        // without contacting the machine.
        r = comanda.isEmpty() ? tZ72cerc_Ok : EnviaComanda(comanda);
    });
    if (!fet)
        return tZ72cerc_UsuariHaCancelat;
    if (r == tZ72cerc_NoOk)
        MissatgeDispositiu(TexteDispositiu(6823), tmdError, BotoDispositiuOK, QVariant(6821));
    return r;
}

void tZ72CaixoEfectiuCashLogy::CridaBackOfficeDispositiu()
{
    // The command's result is dropped: EnviaComanda shows connection errors and machine warnings
    // itself. It also reads the port when needed, so no charge has to come first.
    ExecutaOperacioDispositiu(QVariant(6821), QVariant(6828), false,
                              [](tZ72ProgresDispositiu&) { EnviaComanda("#G#1#1#0#1#1#0#1#1#1#0#0#1#0#"); });
}

void tZ72CaixoEfectiuCashLogy::CridaDonarCanvi()
{
    ExecutaOperacioDispositiu(QVariant(6821), QVariant(6829), false, [](tZ72ProgresDispositiu&) { EnviaComanda("#H#1#"); });
}

void tZ72CaixoEfectiuCashLogy::CridaAfegirCanvis()
{
    ExecutaOperacioDispositiu(QVariant(6821), QVariant(6830), false, [](tZ72ProgresDispositiu&) { EnviaComanda("#A#1#"); });
}

// ---- Automation server ----

std::function<std::unique_ptr<tZ72ServidorCashKeepers>()>& CreaServidorCashKeepers()
{
    // A replacement must be in place before Inicialitza creates the object; the one created is
    // then reused until Finalitza.
    static std::function<std::unique_ptr<tZ72ServidorCashKeepers>()> crea = [] {
        return std::unique_ptr<tZ72ServidorCashKeepers>();
    };
    return crea;
}

QString tZ72CaixoEfectiuCashKeepers::Servidor()
{
    QStringList linies;
    // A file that cannot be read and one with a blank first line both mean the local host.
    if (!LlegeixLinies(QStringLiteral("Z72CASHKEEPERS.TXT"), linies))
        return QStringLiteral("localhost");
    const QString s = linies.value(0).trimmed();
    return s.isEmpty() ? QStringLiteral("localhost") : s;
}

bool tZ72CaixoEfectiuCashKeepers::TestInstalat(const QString&)
{
    return QFileInfo::exists(LocalPath(QStringLiteral("Z72CASHKEEPERS.TXT")));
}

bool tZ72CaixoEfectiuCashKeepers::Inicialitza(const QString&)
{
    bool creat = true;
    const QString servidor = Servidor();
    const bool fet = ExecutaOperacioDispositiu(QVariant(6841), QVariant(6847), false, [&](tZ72ProgresDispositiu&) {
        // An object from an earlier start is kept and only connected again.
        if (!gCashKeepersObjecte)
            gCashKeepersObjecte = CreaServidorCashKeepers()();
        if (!gCashKeepersObjecte) {
            creat = false;
            return;
        }
        gCashKeepersObjecte->Connecta(servidor);
    });
    if (!creat) {
        // This system has no automation server for the machine: it is not available here.
        MissatgeDispositiu(TexteDispositiu(6849), tmdError, BotoDispositiuOK, QVariant(6841));
        return false;
    }
    return fet;
}

tZ72CaixoEfectiuResultatCobrament tZ72CaixoEfectiuCashKeepers::Cobra(Money parImport)
{
    // The object exists only after Inicialitza has succeeded in creating it, so a driver that was
    // merely constructed answers not OK.
    if (!TestInstalat(QString()) || !gCashKeepersObjecte)
        return tZ72cerc_NoOk;
    tZ72CaixoEfectiuResultatCobrament r = tZ72cerc_Ok;
    const bool fet = ExecutaOperacioDispositiu(QVariant(6841), QVariant(6842), false, [&](tZ72ProgresDispositiu&) {
        const Money import = parImport > Money() ? parImport : -parImport;
        // A zero amount leaves r at its starting value, so it counts as collected.
        if (import <= Money())
            return;
        tZ72ServidorCashKeepers& s = *gCashKeepersObjecte;
        bool connectat = false, ok = false;
        // Two answers are checked: the return value says the call went through, the reference says
        // what the server replied. Here and below both must be true.
        if (s.Connectat(connectat) && connectat) {
            // The server takes positive cents and the method gives the direction: -5.00 becomes
            // Retorna(500). Fractions of a cent are rounded, not cut.
            const int centims = int(CentimsArrodonits(import));
            if (parImport > Money() ? s.Cobra(centims, ok) : s.Retorna(centims, ok))
                if (ok)
                    return;
        }
        QString text;
        s.TextError(text);
        r = tZ72cerc_NoOk;
        const QString missatge = text.trimmed().isEmpty() ? TexteDispositiu(6843)
                                                          : TexteDispositiu(6844).replace(QLatin1String("%s"), text.trimmed());
        if (MissatgeDispositiu(missatge, tmdError, BotoDispositiuOK | BotoDispositiuReintentar, QVariant(6841))
            == RespostaReintentar)
            r = tZ72cerc_Reintentar;
    });
    return fet ? r : tZ72cerc_UsuariHaCancelat;
}

void tZ72CaixoEfectiuCashKeepers::CridaBackOfficeDispositiu()
{
    ExecutaOperacioDispositiu(QVariant(6841), QVariant(6848), false, [](tZ72ProgresDispositiu&) {
        if (!gCashKeepersObjecte)
            return;
        tZ72ServidorCashKeepers& s = *gCashKeepersObjecte;
        bool connectat = false, ok = false;
        if (s.Connectat(connectat) && connectat && s.BackOffice(ok) && ok)
            return;
        // Starts at -1 so that a failed CodiError leaves a negative code, which selects the
        // message without a number.
        qint16 codi = -1;
        s.CodiError(codi);
        const QString missatge =
            codi >= 0 ? TexteDispositiu(6846).replace(QLatin1String("%s"), QString::number(codi)) : TexteDispositiu(6845);
        MissatgeDispositiu(missatge, tmdError, BotoDispositiuOK | BotoDispositiuReintentar, QVariant(6841));
    });
}
