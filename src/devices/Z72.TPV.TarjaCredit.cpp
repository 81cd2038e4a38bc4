#include "Z72.TPV.TarjaCredit.h"

#include "Z72.Core.Glob.h"
#include "Z72.Util.Opcions.h"
#include "Z72.TPV.Sermepa.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace {

std::unique_ptr<tZ72TarjaCredit>& PasarelaTarjaActiva()
{
    static std::unique_ptr<tZ72TarjaCredit> pasarela;
    return pasarela;
}

QByteArray Camp(const QString& parText, int parLongitud)
{
    QByteArray b = parText.left(parLongitud).toLatin1();
    return b + QByteArray(parLongitud - b.size(), ' ');
}

}  // namespace

tZ72TarjaCredit* tZ72TarjaCredit::RetornaClassePasarelaAUsar()
{
    auto& activa = PasarelaTarjaActiva();
    if (!activa) {
        tZ72TarjaCreditSermepa sermepa;
        if (sermepa.TestInstalat() == tNo_Inicialitzat && sermepa.UsuariActivat()) {
            auto p = std::make_unique<tZ72TarjaCreditSermepa>();
            if (p->Inicialitza())
                activa = std::move(p);
        }
    }
    if (!activa) {
        tZ72TarjaCreditPayTef paytef;
        if (paytef.TestInstalat() == tNo_Inicialitzat && paytef.UsuariActivat()) {
            auto p = std::make_unique<tZ72TarjaCreditPayTef>();
            if (p->Inicialitza())
                activa = std::move(p);
        }
    }
    return activa.get();
}

std::unique_ptr<tZ72TarjaCredit> tZ72TarjaCredit::EnumeraClassePasarela(int parNumero)
{
    switch (parNumero) {
    case 0: return std::make_unique<tZ72TarjaCreditSermepa>();
    case 1: return std::make_unique<tZ72TarjaCreditPayTef>();
    default: return nullptr;
    }
}

void tZ72TarjaCredit::Finalitza()
{
    PasarelaTarjaActiva().reset();
    tZ72TarjaCreditPayTef::Estat() = tNo_Inicialitzat;
    tZ72TarjaCreditSermepa::Finalitza();
}

tZ72TarjaCreditResultatCobrament tZ72TarjaCredit::CobraAmbOpEnpro(Money parImport, Money parTotal,
                                                                   const QString& parReferencia,
                                                                   QString& parAutoritzacio)
{
    parAutoritzacio.clear();
    fImport = parImport;
    fTotal = parTotal;
    fReferencia = parReferencia;
    fAutoritzacio.clear();
    fResultatCobro = tZ72tcrc_Error;
    ExecutaOperacioDispositiu(QVariant(LangTitolNomTarjeta()), QVariant(6890), true, [this](tZ72ProgresDispositiu&) {
        fResultatCobro = CobraTarja(fImport, fTotal, fReferencia, fAutoritzacio);
    });
    parAutoritzacio = fAutoritzacio;
    return fResultatCobro;
}

void DonaImpressoraTiquet(int& parImpressora, int& parSafata)
{
    parImpressora = 1;
    parSafata = 0;
    if (!ExisteixGLOB())
        return;
    const QString modul = GLOB().Programa2();
    QString impressora, safata;
    if (modul == QLatin1String("KD")) {
        impressora = ValorUsuariDispositiu(QStringLiteral("U_FVETK_I"));
        safata = ValorUsuariDispositiu(QStringLiteral("U_FVETK_B"));
    } else if (modul == QLatin1String("YF")) {
        impressora = ValorUsuariDispositiu(QStringLiteral("U_FTICK_I"));
        safata = ValorUsuariDispositiu(QStringLiteral("U_FTICK_B"));
    } else {
        return;
    }
    const int n = impressora.trimmed().toInt();
    parImpressora = (n == 2 || n == 3) ? n : 1;
    parSafata = safata.trimmed().toInt();
}

// ---- The TCP card service ----

tZ72ConfiguracioPayTef InterpretaConfiguracioPayTef(const QString& parText)
{
    tZ72ConfiguracioPayTef c;
    const QStringList camps = parText.split(u',');
    auto camp = [&camps](int i) { return i < camps.size() ? camps[i].trimmed() : QString(); };
    if (!camp(0).isEmpty())
        c.CodigoLector = camp(0);
    if (!camp(1).isEmpty())
        c.TCOD = camp(1);
    if (!camp(2).isEmpty())
        c.Imprimir = camp(2).toUpper() != QLatin1String("N");
    if (!camp(3).isEmpty())
        c.IP = camp(3);
    bool ok = false;
    const int port = camp(4).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        c.Port = port;
    return c;
}

QByteArray ComandaPayTef(const tZ72ConfiguracioPayTef& parConfiguracio, Money parImport, const QString& parReferencia)
{
    const qint64 centims = CentimsArrodonits(parImport);
    QByteArray r("#EMV01#");
    r += centims < 0 ? 'D' : 'V';
    r += Camp(parConfiguracio.CodigoLector, 10);
    r += QByteArray(134, ' ');
    r += QByteArray::number(centims < 0 ? -centims : centims).rightJustified(10, '0');
    r += Camp(parReferencia, 84);
    r += Camp(parConfiguracio.TCOD, 10);
    return r;
}

QString CampRespostaPayTef(const QByteArray& parResposta, int parPosicio, int parLongitud)
{
    return QString::fromLatin1(parResposta.mid(parPosicio - 1, parLongitud));
}

void tZ72Paytef::FerCobro(Money parImport, const QString& parReferencia, tZ72ProgresDispositiu* parProgres)
{
    auto cancelat = [parProgres] { return parProgres && parProgres->Cancelat(); };
    if (parProgres)
        parProgres->PosaTexte(TexteDispositiu(6911));
    fLastComanda = ComandaPayTef(fConfiguracio, parImport, parReferencia);
    fLastResultTxt.clear();
    QTcpSocket socket;
    auto error = [this, &socket] {
        fLastResult = tZ72tcrc_Error;
        MissatgeDispositiu(TexteDispositiu(6922).replace(QLatin1String("%s"), socket.errorString()), tmdError,
                           BotoDispositiuOK, QVariant(6921));
        socket.abort();
    };
    socket.connectToHost(fConfiguracio.IP, quint16(fConfiguracio.Port));
    QElapsedTimer rellotge;
    rellotge.start();
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.state() == QAbstractSocket::UnconnectedState || rellotge.elapsed() > fConfiguracio.TimeOut) {
            error();
            return;
        }
        if (cancelat()) {
            socket.abort();
            fLastResult = tZ72tcrc_UsuariHaCancelat;
            return;
        }
        socket.waitForConnected(50);
        ProcessaEsdevenimentsDispositiu();
    }
    if (parProgres)
        parProgres->PosaTexte(TexteDispositiu(6923));
    rellotge.restart();
    socket.write(fLastComanda);
    socket.flush();
    bool tempsEsgotat = false;
    int passos = 0;
    while (!cancelat()) {
        if (socket.bytesAvailable() > 0)
            fLastResultTxt += socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState) {
            break;
        }
        if (rellotge.elapsed() > fConfiguracio.TimeOut) {
            tempsEsgotat = true;
            break;
        }
        if (!socket.waitForReadyRead(20) && socket.error() != QAbstractSocket::SocketTimeoutError
            && socket.error() != QAbstractSocket::RemoteHostClosedError) {
            error();
            return;
        }
        if (++passos % 20 == 0)
            ProcessaEsdevenimentsDispositiu();
    }
    fLastResultTxt += socket.readAll();
    socket.abort();
    const QString resultat = CampRespostaPayTef(fLastResultTxt, 51, 1);
    if (resultat == QLatin1String("A"))
        fLastResult = tZ72tcrc_Autoritzada;
    else if (resultat == QLatin1String("D"))
        fLastResult = tZ72tcrc_Denegada;
    else if (resultat == QLatin1String("F"))
        fLastResult = tZ72tcrc_Fallida;
    else
        // The request went out but no result came back (time-out, Cancel, a closed connection or
        // an answer without one): whether the terminal charged the card is not known here.
        fLastResult = tZ72tcrc_ResultatIndefinit;
    Q_UNUSED(tempsEsgotat);
}

tZ72TarjaCreditTestInstalat& tZ72TarjaCreditPayTef::Estat()
{
    static tZ72TarjaCreditTestInstalat estat = tNo_Inicialitzat;
    return estat;
}

tZ72TarjaCreditTestInstalat tZ72TarjaCreditPayTef::TestInstalat()
{
    if (Estat() == tInicialitzat)
        Estat() = tInstalat;
    return Estat();
}

bool tZ72TarjaCreditPayTef::Inicialitza()
{
    Estat() = tInicialitzat;
    TestInstalat();
    return true;
}

bool tZ72TarjaCreditPayTef::UsuariActivat() const
{
    return ValorUsuariDispositiu(QStringLiteral("U_LTC_COD")).trimmed().toUpper() == QLatin1String("MPAYTEF");
}

tZ72TarjaCreditResultatCobrament tZ72TarjaCreditPayTef::CobraTarja(Money parImport, Money parTotal,
                                                                    const QString& parReferencia,
                                                                    QString& parAutoritzacio)
{
    Q_UNUSED(parTotal);
    parAutoritzacio.clear();
    tZ72ProgresDispositiu* progres = ProgresActiu();
    if (progres && progres->Cancelat())
        return tZ72tcrc_Error;
    tZ72ConfiguracioPayTef configuracio;
    if (UsuariActivat())
        configuracio = InterpretaConfiguracioPayTef(LlegeixConfiguracioSecreta(QStringLiteral("U_LTC_CFG")));
    configuracio.TimeOut = TempsEsperaPayTef();
    tZ72Paytef paytef(configuracio);
    paytef.FerCobro(parImport, parReferencia, progres);
    if (progres)
        progres->Mostra(false);
    const QByteArray& resposta = paytef.fLastResultTxt;
    switch (paytef.fLastResult) {
    case tZ72tcrc_Autoritzada:
        parAutoritzacio = CampRespostaPayTef(resposta, 62, 10).trimmed();
        if (configuracio.Imprimir) {
            int boto = RespostaOK;
            do {
                if (progres)
                    progres->Mostra(true);
                ImprimeixReciboPayTef(resposta);
                if (progres)
                    progres->Mostra(false);
                boto = MissatgeDispositiu(TexteDispositiu(6914).replace(QLatin1String("%s"), parAutoritzacio),
                                          tmdInformacio, BotoDispositiuOK | BotoDispositiuReintentar, QVariant(6921));
            } while (boto == RespostaReintentar);
        }
        break;
    case tZ72tcrc_Fallida:
        // The service's own words on why it failed.
        MissatgeDispositiu(TexteDispositiu(6924).replace(QLatin1String("%s"),
                                                         CampRespostaPayTef(resposta, 123, 50).trimmed()),
                           tmdError, BotoDispositiuOK, QVariant(6921));
        break;
    default:
        break;
    }
    return paytef.fLastResult;
}

namespace {
int gTempsEsperaPayTef = 300000;
}
int TempsEsperaPayTef() { return gTempsEsperaPayTef; }
void SetTempsEsperaPayTef(int parMs) { gTempsEsperaPayTef = parMs > 0 ? parMs : 300000; }

tZ72Opcions OpcionsReciboPayTef(const QByteArray& parResposta)
{
    auto c = [&parResposta](int p, int l) { return CampRespostaPayTef(parResposta, p, l).trimmed(); };
    int impressora = 1, safata = 0;
    DonaImpressoraTiquet(impressora, safata);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TexteDispositiu(12409));
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("Z72PAPA11{NoPautado}"));
    o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("{NumeroImpresoraDefUsu}"), impressora);
    o.fPosaValorOpcio(QStringLiteral("{NumeroBandeja}"), safata);
    o.fPosaValorOpcio(QStringLiteral("comercio"), c(9, 20));
    o.fPosaValorOpcio(QStringLiteral("terminal"), c(29, 10));
    const QString mode = c(173, 1);
    o.fPosaValorOpcio(QStringLiteral("modoautorizacion"), mode == QLatin1String("O") ? QStringLiteral("ONLINE") : mode);
    o.fPosaValorOpcio(QStringLiteral("respuestaautorizacion"), c(174, 2));
    o.fPosaValorOpcio(QStringLiteral("modoentradadatos"), c(176, 1));
    o.fPosaValorOpcio(QStringLiteral("modoverificacion"), c(177, 1));
    o.fPosaValorOpcio(QStringLiteral("HCP"), c(178, 20));
    o.fPosaValorOpcio(QStringLiteral("etiquetaApp"), c(218, 20));
    o.fPosaValorOpcio(QStringLiteral("idapp"), c(198, 20));
    const QString data = CampRespostaPayTef(parResposta, 39, 8);
    o.fPosaValorOpcio(QStringLiteral("fechaoperacion"),
                      data.mid(0, 2) + u'.' + data.mid(2, 2) + u'.' + data.mid(6, 2));
    const QString hora = CampRespostaPayTef(parResposta, 47, 4);
    o.fPosaValorOpcio(QStringLiteral("horaoperacion"), hora.mid(0, 2) + u'.' + hora.mid(2, 2));
    o.fPosaValorOpcio(QStringLiteral("numeroautorizacion"), c(62, 10));
    o.fPosaValorOpcio(QStringLiteral("numerooperacion"), c(72, 10));
    const qint64 centims = c(92, 10).toLongLong();
    o.fPosaValorOpcio(QStringLiteral("importe"), QStringLiteral("%1,%2").arg(centims / 100).arg(centims % 100, 2, 10, QLatin1Char('0')));
    // The receipt shows the card number as the service printed it (already masked by the
    // service); it is masked again here so that no full number can reach paper or a log.
    o.fPosaValorOpcio(QStringLiteral("numerotarjeta"), EmmascaraTarja(c(102, 20)));
    o.fPosaValorOpcio(QStringLiteral("pedirfirma"), c(122, 1));
    return o;
}

void ImprimeixReciboPayTef(const QByteArray& parResposta)
{
    const tZ72Opcions opcions = OpcionsReciboPayTef(parResposta);
    ImprimeixReciboTarja(QStringLiteral("tPayTefImpressio"), opcions, true);
}

void ImprimeixReciboTarja(const QString& parDefinicio, const tZ72Opcions& parOpcions, bool parCopiaComerc)
{
    for (int copia = parCopiaComerc ? 0 : 1; copia < 2; ++copia) {
        tZ72Opcions o = parOpcions;
        o.fPosaValorOpcio(QStringLiteral("#EJEMPLAR#"), copia == 0 ? QStringLiteral("#COMERCIO#")
                                                                  : QStringLiteral("#CLIENTE#"));
        if (HooksCobrament().ImprimeixRebut)
            HooksCobrament().ImprimeixRebut(parDefinicio, o);
        else
            RegistraDispositiu(QStringLiteral("Recibo de tarjeta no impreso: la impresión de recibos aún no está disponible."));
    }
}
