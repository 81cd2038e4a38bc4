/*
 * Charges card payments through a terminal library opened at run time from a path in the settings
 * file. One shared library object is created by Inicialitza or by the first charge, loads itself
 * in its constructor and stays until Finalitza or a failed load drops it. CobraTarja sends amount
 * and reference either in one call that fills the answer, or by starting the operation, waiting
 * for an event and then querying the outcome. Both ways yield an XML answer that
 * InterpretaRespostaSermepa turns into a result. That answer is also kept at file level and feeds
 * the receipt.
 */
#include "Z72.TPV.Sermepa.h"

#include "Z72.Util.Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <dlfcn.h>
#include <memory>

// Written by the library's event callback, possibly on another thread, and polled by the wait loop
// in CobraTarja, hence atomic.
std::atomic<bool> OperacioSermepaAcabada{false};

namespace {

// TestInstalat works out the installed state only while this holds tInicialitzat; afterwards it
// keeps the answer found.
tZ72TarjaCreditTestInstalat gEstatSermepa = tNo_Inicialitzat;
bool gRutaLlegida = false;
QString gRutaLlibreria;
// The one loaded library, shared by Inicialitza and CobraTarja. Both drop it again when loading
// failed, so the next attempt starts from a fresh object.
std::unique_ptr<tZ72TpvpcImplantado> gLlibreriaSermepaActiva;
// Raw XML of the last charge, emptied when a new charge starts, so it stays empty if the library
// call fails.
QByteArray gDarreraResposta;
bool gForcaAsinc = false;

constexpr int kMidaResposta = 8192;

// True if the command line holds one of the names in any letter case. Only the argument is
// upper-cased, so the names passed in must already be in capitals.
bool TeArgument(std::initializer_list<const char*> parNoms)
{
    // QCoreApplication::arguments() needs an application object; without one no switch counts as
    // given.
    if (!QCoreApplication::instance())
        return false;
    for (const QString& a : QCoreApplication::arguments())
        for (const char* n : parNoms)
            if (a.toUpper() == QLatin1String(n))
                return true;
    return false;
}

// The optional log of the library's calls; keys and passwords never reach it.
void Log(const QString& parText)
{
    // Without the switch nothing is written. The file is opened and closed for each line, so
    // earlier lines are on disk if the library brings the program down.
    if (!TeArgument({"/LOGSERMEPA"}))
        return;
    QFile f(LocalPath(QStringLiteral("SERMEPA.LOG")));
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    const QDateTime ara = QDateTime::currentDateTime();
    f.write((ara.toString(QStringLiteral("dd/MM/yy")) + u' ' + ara.toString(QStringLiteral("hh:mm")) + u' '
             + EmmascaraNumerosTarja(parText)
             + QStringLiteral("\r\n"))
                .toLatin1());
}

QString Emmascara(const QString& parSecret) { return QString(parSecret.size(), u'*'); }

// Maps events 1..7 to text ids 6903..6909, so event 3 gives 6905. Any other event gives 0, and the
// callback then shows text 6902 followed by the event number.
int TextEsdeveniment(int parEsdeveniment) { return parEsdeveniment >= 1 && parEsdeveniment <= 7 ? 6902 + parEsdeveniment : 0; }

// The library may call this from a thread of its own: it only sets the flag and queues the
// window update and the log line for the main thread.
extern "C" void EventTpvpcLatente(int parEsdeveniment)
{
    // Events 3 and 5 are the ones that end the wait in CobraTarja. This is set before the
    // application check, so it does not depend on the event loop.
    OperacioSermepaAcabada = parEsdeveniment == 3 || parEsdeveniment == 5;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The lambda copies the event number because it runs after the callback has returned. It runs
    // when the main thread handles its events, which during a charge is the
    // ProcessaEsdevenimentsDispositiu call in the wait loop.
    QMetaObject::invokeMethod(
        app,
        [parEsdeveniment] {
            // Looked up here and not in the callback, since the progress window may have closed
            // while the call was queued.
            tZ72ProgresDispositiu* progres = ProgresActiu();
            if (!progres)
                return;
            const int id = TextEsdeveniment(parEsdeveniment);
            const QString text = id ? TexteDispositiu(id)
                                    : TexteDispositiu(6902) + u' ' + QString::number(parEsdeveniment);
            Log(QStringLiteral("Captura evento TpvpcLatente = ") + QString::number(parEsdeveniment) + QStringLiteral(": ")
                + text);
            progres->PosaTexte(text);
        },
        Qt::QueuedConnection);
}

// Latin-1 bytes for the library's char parameters. When used inline as L1(x).constData(), the
// pointer is valid only until that full call expression ends.
QByteArray L1(const QString& s) { return s.toLatin1(); }

QString ElementText(const QDomElement& parPare, const QString& parNom)
{
    const QDomElement e = parPare.firstChildElement(parNom);
    return e.isNull() ? QString() : e.text();
}

}  // namespace

// Reads the path once and caches it, including an empty result; a changed setting is picked up
// only after Finalitza clears the cache.
QString RutaLlibreriaTPVPC()
{
    if (!gRutaLlegida) {
        gRutaLlegida = true;
        QSettings ini(LocalPath(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        const QString ruta = ini.value(QStringLiteral("TarjaCredit/LlibreriaTPVPC")).toString().trimmed();
        // A relative path counts as no library at all, and the incident below is noted once per
        // reading of the settings. An absent setting stays silent.
        gRutaLlibreria = QDir::isAbsolutePath(ruta) ? ruta : QString();
        if (!ruta.isEmpty() && gRutaLlibreria.isEmpty())
            RegistraDispositiu(QStringLiteral("La librería del terminal de tarjetas debe indicarse con su ruta completa: ")
                               + ruta);
    }
    return gRutaLlibreria;
}

// Tells two forms apart by the third field. "123,1,abc" gives Comercio "123", Terminal "1" and
// ClaveFirma "abc"; "ana,pw" gives Usuari "ana" and Password "pw". An empty third field, as in
// "ana,pw,", also counts as the second form.
tZ72ConfiguracioSermepa InterpretaConfiguracioSermepa(const QString& parText)
{
    tZ72ConfiguracioSermepa c;
    const qsizetype coma = parText.indexOf(u',');
    const QString camp1 = coma < 0 ? parText : parText.left(coma);
    const QString resta = coma < 0 ? QString() : parText.mid(coma + 1);
    QString camp2 = resta, camp3;
    if (const qsizetype coma2 = resta.indexOf(u','); coma2 >= 0) {
        camp2 = resta.left(coma2);
        // Everything after the second comma belongs to the third field, further commas included,
        // cut to 100 characters.
        camp3 = resta.mid(coma2 + 1).left(100);
    }
    if (!camp3.isEmpty()) {
        c.Comercio = camp1;
        c.Terminal = camp2;
        c.ClaveFirma = camp3;
    } else {
        c.Usuari = camp1;
        c.Password = camp2;
    }
    return c;
}

// Loading can fail without any exception, so whoever creates the object must check Carregada()
// before calling a library function.
tZ72TpvpcImplantado::tZ72TpvpcImplantado()
{
    ExecutaOperacioDispositiu(QVariant(6901), QVariant(6890), false,
                              [this](tZ72ProgresDispositiu&) { CarregaLlibreria(); });
}

tZ72TpvpcImplantado::~tZ72TpvpcImplantado()
{
    // A load that failed has already unloaded the library, so there is nothing to stop.
    if (!fDLLHandle)
        return;
    // The stop call must come before Descarrega, while the library's code is still mapped. -9999
    // is a local mark for a missing function and is logged as "ERR".
    const int r = fnDllParaTpvpcLatente ? fnDllParaTpvpcLatente() : -9999;
    Log(QStringLiteral("fnDllParaTPVpcLatente = ") + (r == -9999 ? QStringLiteral("ERR") : QString::number(r)));
    Descarrega();
}

void tZ72TpvpcImplantado::Descarrega()
{
    if (fDLLHandle) {
        // The callback is withdrawn before dlclose, so the library is not left holding it while
        // being unloaded.
        if (fnDLLFuncionEvento)
            fnDLLFuncionEvento(nullptr);
        dlclose(fDLLHandle);
    }
    // Cleared so that the destructor does not stop or close the library a second time.
    fDLLHandle = nullptr;
}

// Opens the library, binds its functions, registers the event callback and initialises it.
// Whichever step fails, the handle ends up null.
void tZ72TpvpcImplantado::CarregaLlibreria()
{
    // The mode is fixed at load time: a later ForcaModusAsincSermepa takes effect only on the next
    // library object.
    EsModusAsinc = gForcaAsinc || TeArgument({"/ASYNC", "/ASINC"});
    const QString ruta = RutaLlibreriaTPVPC();
    if (ruta.isEmpty())
        return;
    // RTLD_NOW makes a library with unresolved symbols fail here and not in the middle of a
    // payment; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    fDLLHandle = dlopen(QFile::encodeName(ruta).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!fDLLHandle) {
        Log(QStringLiteral("Enlace a librería ") + ruta + QStringLiteral(" = ERR"));
        return;
    }
    bool ok = true;
    // Binds one function, casting the dlsym address to the member's own pointer type. A missing
    // name only clears ok, so the log lists each missing function and not just the first.
    auto enllaca = [this, &ok](auto& parFuncio, const char* parNom) {
        parFuncio = reinterpret_cast<std::remove_reference_t<decltype(parFuncio)>>(dlsym(fDLLHandle, parNom));
        if (!parFuncio) {
            Log(QStringLiteral("Enlace a función ") + QLatin1String(parNom) + QStringLiteral(" = ERR"));
            ok = false;
        }
    };
    enllaca(fnDllIniTpvpcLatente, "fnDllIniTpvpcLatente");
    enllaca(fnDllIniTpvpcLatenteExt, "fnDllIniTpvpcLatenteExt");
    enllaca(fnDllParaTpvpcLatente, "fnDllParaTpvpcLatente");
    enllaca(fnDLLFuncionEvento, "fnDLLFuncionEvento");
    enllaca(fnDllOperPinPad, "fnDllOperPinPad");
    enllaca(fnDllOperPinPadExt, "fnDllOperPinPadExt");
    enllaca(fnDllCancelaOperPinPad, "fnDllCancelaOperPinPad");
    enllaca(fnDllOperConsulta, "fnDllOperConsulta");
    if (!ok) {
        // The callback has not been registered yet, so the pointer is cleared to keep Descarrega
        // from calling into a partly bound library.
        fnDLLFuncionEvento = nullptr;
        Descarrega();
        Log(QStringLiteral("Enlace funciones librería ") + ruta + QStringLiteral(" = ERR"));
        return;
    }
    // Registered before initialising, so events raised during the initialisation already reach the
    // progress window.
    fLastResult = fnDLLFuncionEvento(&EventTpvpcLatente);
    const tZ72ConfiguracioSermepa c = InterpretaConfiguracioSermepa(LlegeixConfiguracioSecreta(QStringLiteral("U_LTC_CFG")));
    fComercio = c.Comercio;
    fTerminal = c.Terminal;
    fClaveFirma = c.ClaveFirma;
    fUsuari = c.Usuari;
    fPassword = c.Password;
    // A filled Comercio selects the initialisation with a signing key; otherwise the user and
    // password one is used, even when both are empty.
    if (!fComercio.isEmpty()) {
        fLastResult = fnDllIniTpvpcLatente(L1(fComercio).constData(), L1(fTerminal).constData(),
                                           L1(fClaveFirma).constData(), "", "");
        Log(QStringLiteral("fnDllIniTpvpcLatente(") + fComercio + u',' + fTerminal + u',' + Emmascara(fClaveFirma)
            + QStringLiteral(") = ") + QString::number(fLastResult));
    } else {
        fLastResult = fnDllIniTpvpcLatenteExt(L1(fUsuari).constData(), L1(fPassword).constData(), "1");
        Log(QStringLiteral("IniTpvpcLatenteEx(") + fUsuari + u',' + Emmascara(fPassword) + QStringLiteral(") = ")
            + QString::number(fLastResult));
    }
    // Any result but 0 unloads the library, and callers then see it as not loaded.
    if (fLastResult != 0)
        Descarrega();
}

// Before Inicialitza this returns tNo_Inicialitzat. Installed means only that an absolute path is
// configured; the library file itself is not tried here.
tZ72TarjaCreditTestInstalat tZ72TarjaCreditSermepa::TestInstalat()
{
    if (gEstatSermepa == tInicialitzat)
        gEstatSermepa = RutaLlibreriaTPVPC().isEmpty() ? tNo_Instalat : tInstalat;
    return gEstatSermepa;
}

bool tZ72TarjaCreditSermepa::Inicialitza()
{
    // Puts the state back to the value that makes TestInstalat evaluate the path again.
    gEstatSermepa = tInicialitzat;
    if (TestInstalat() != tInstalat)
        return false;
    if (!gLlibreriaSermepaActiva)
        gLlibreriaSermepaActiva = std::make_unique<tZ72TpvpcImplantado>();
    // The constructor has already tried to load. On failure the object is dropped before the
    // message, and the installed state stays tInstalat.
    if (!gLlibreriaSermepaActiva->Carregada()) {
        gLlibreriaSermepaActiva.reset();
        MissatgeDispositiu(TexteDispositiu(6918), tmdInformacio, BotoDispositiuOK, QVariant(6901));
        return false;
    }
    return true;
}

bool tZ72TarjaCreditSermepa::UsuariActivat() const
{
    return ValorUsuariDispositiu(QStringLiteral("U_LTC_COD")).trimmed().toUpper() == QLatin1String("MSERMEPA");
}

// Destroying the library object stops and unloads it. The path cache and state go too, so a later
// Inicialitza starts over; the forced asynchronous mode is kept.
void tZ72TarjaCreditSermepa::Finalitza()
{
    gLlibreriaSermepaActiva.reset();
    gEstatSermepa = tNo_Inicialitzat;
    gRutaLlegida = false;
    gRutaLlibreria.clear();
    gDarreraResposta.clear();
}

void ForcaModusAsincSermepa(bool parAsinc) { gForcaAsinc = parAsinc; }

QByteArray DarreraRespostaSermepa() { return gDarreraResposta; }

// Returns authorised or denied only for an answer that says so clearly; bad XML, absent elements
// and unknown words give tZ72tcrc_ResultatIndefinit. parAutoritzacio is filled whenever
// codigoRespuesta is present, so a filled code alone does not mean the payment was accepted.
tZ72TarjaCreditResultatCobrament InterpretaRespostaSermepa(const QByteArray& parXml, QString& parAutoritzacio)
{
    QDomDocument doc;
    if (!doc.setContent(parXml))
        return tZ72tcrc_ResultatIndefinit;
    // Operaciones may be the root element or a child of another root; both forms lead to its first
    // resultadoOperacion.
    const QDomElement operacio =
        doc.documentElement().tagName() == QLatin1String("Operaciones")
            ? doc.documentElement().firstChildElement(QStringLiteral("resultadoOperacion"))
            : doc.documentElement().firstChildElement(QStringLiteral("Operaciones")).firstChildElement(
                  QStringLiteral("resultadoOperacion"));
    if (operacio.isNull())
        return tZ72tcrc_ResultatIndefinit;
    const QDomElement estat = operacio.firstChildElement(QStringLiteral("estado"));
    const QDomElement resultat = operacio.firstChildElement(QStringLiteral("resultado"));
    const QDomElement codi = operacio.firstChildElement(QStringLiteral("codigoRespuesta"));
    if (!codi.isNull())
        parAutoritzacio = codi.text().trimmed();
    if (estat.isNull() || resultat.isNull()) {
        Log(QStringLiteral("Resultado Operación = ") + resultat.text() + QStringLiteral("/ Autorización = ")
            + parAutoritzacio);
        return tZ72tcrc_ResultatIndefinit;
    }
    Log(QStringLiteral("Resultado Operación = ") + resultat.text() + QStringLiteral("/ Autorización = ") + parAutoritzacio);
    const QString r = resultat.text().trimmed().toUpper();
    // Authorised needs both AUTORIZADA and state "F". AUTORIZADA with another state stays
    // undefined, whereas DENEGADA counts whatever the state holds.
    if (r == QLatin1String("AUTORIZADA") && estat.text().trimmed().toUpper() == QLatin1String("F"))
        return tZ72tcrc_Autoritzada;
    if (r == QLatin1String("DENEGADA"))
        return tZ72tcrc_Denegada;
    return tZ72tcrc_ResultatIndefinit;
}

// Runs one payment and returns its result. Outputs of an earlier charge are cleared first, so an
// early return cannot leave an old authorisation or answer behind.
tZ72TarjaCreditResultatCobrament tZ72TarjaCreditSermepa::CobraTarja(Money parImport, Money parTotal,
                                                                     const QString& parReferencia,
                                                                     QString& parAutoritzacio)
{
    Q_UNUSED(parTotal);
    parAutoritzacio.clear();
    gDarreraResposta.clear();
    // The first charge loads the library itself if Inicialitza has not done so.
    if (!gLlibreriaSermepaActiva)
        gLlibreriaSermepaActiva = std::make_unique<tZ72TpvpcImplantado>();
    tZ72TpvpcImplantado& lib = *gLlibreriaSermepaActiva;
    if (!lib.Carregada()) {
        gLlibreriaSermepaActiva.reset();
        return tZ72tcrc_Error;
    }
    tZ72ProgresDispositiu* progres = ProgresActiu();
    if (progres)
        progres->PosaTexte(TexteDispositiu(6911));
    const qint64 c = CentimsArrodonits(parImport);
    // Built from whole cents, with a point and two decimals: 1205 gives "12.05". The sign is
    // written apart because -5 / 100 is 0 and would lose it; -5 gives "-0.05".
    const QByteArray import = (QString(c < 0 ? QStringLiteral("-") : QString()) + QString::number((c < 0 ? -c : c) / 100)
                               + u'.' + QStringLiteral("%1").arg((c < 0 ? -c : c) % 100, 2, 10, QLatin1Char('0')))
                                  .toLatin1();
    const QByteArray referencia = L1(parReferencia);
    // Filled with zeros, so the end of the answer can be found by its first zero byte.
    QByteArray buffer(kMidaResposta, '\0');
    int resultat = 0;
    if (lib.EsModusAsinc) {
        // Must be cleared before the operation starts; an end left from the previous charge would
        // finish the wait at once, and clearing it later could erase a fast event.
        OperacioSermepaAcabada = false;
        resultat = lib.fnDllOperPinPadExt(import.constData(), referencia.constData(), "PAGO");
        // Polls every 100 ms until an end event or the user's cancel. Processing events in between
        // runs the queued text updates and lets the cancel be noticed. There is no time limit, and
        // without a progress window only an event ends the loop.
        while (!OperacioSermepaAcabada && !(progres && progres->Cancelat())) {
            QThread::msleep(100);
            ProcessaEsdevenimentsDispositiu();
        }
        // Called after an end event as well as after a cancel. The outcome is taken from the query
        // that follows, so a payment completed just before the cancel can still be found by its
        // reference.
        lib.fnDllCancelaOperPinPad();
        const QDateTime ara = QDateTime::currentDateTime();
        const QString format = QStringLiteral("yyyyMMdd hhmmss");
        // The query covers two hours either side of now: at 15:30:00 it runs from 133000 to 173000
        // of that day. Adding seconds to the full date and time carries the date over midnight.
        const QByteArray des = ara.addSecs(-7200).toString(format).toLatin1();
        const QByteArray fins = ara.addSecs(7200).toString(format).toLatin1();
        resultat = lib.fnDllOperConsulta(nullptr, nullptr, referencia.constData(), des.constData(), fins.constData(),
                                         "PAGO", nullptr, "0", buffer.data(), kMidaResposta - 1, kMidaResposta);
        Log(QStringLiteral("fnDllOperConsulta(nil,nil,") + parReferencia + u',' + QString::fromLatin1(des) + u','
            + QString::fromLatin1(fins) + QStringLiteral(",PAGO,nil,0,...8192)=") + QString::number(resultat));
    } else {
        resultat = lib.fnDllOperPinPad(import.constData(), referencia.constData(), "PAGO", buffer.data(),
                                       kMidaResposta - 1, kMidaResposta);
        Log(QStringLiteral("fnDLLOperPinPad(") + QString::fromLatin1(import) + u',' + parReferencia
            + QStringLiteral(",PAGO,...,8192) = ") + QString::number(resultat));
    }
    lib.fLastResult = resultat;
    tZ72TarjaCreditResultatCobrament r = tZ72tcrc_ResultatIndefinit;
    // Any other return value leaves the result undefined and the kept answer empty.
    if (resultat == 0) {
        const qsizetype zero = buffer.indexOf('\0');
        gDarreraResposta = zero < 0 ? buffer : buffer.left(zero);
        Log(QString::fromLatin1(gDarreraResposta));
        r = InterpretaRespostaSermepa(gDarreraResposta, parAutoritzacio);
    }
    // An answer that is not known reaches the collection routine, which asks the cashier; only a
    // known one is announced here.
    if (r == tZ72tcrc_Autoritzada) {
        if (lib.ModeComerc()) {
            int boto = RespostaOK;
            // Prints first and then asks; choosing retry prints the same answer again and does not
            // repeat the charge.
            do {
                if (progres)
                    progres->Mostra(true);
                ImprimeixReciboSermepa(gDarreraResposta);
                if (progres)
                    progres->Mostra(false);
                boto = MissatgeDispositiu(TexteDispositiu(6913).replace(QLatin1String("%s"), parAutoritzacio),
                                          tmdInformacio, BotoDispositiuOK | BotoDispositiuReintentar, QVariant(6901));
            } while (boto == RespostaReintentar);
        } else {
            MissatgeDispositiu(TexteDispositiu(6914).replace(QLatin1String("%s"), parAutoritzacio), tmdInformacio,
                               BotoDispositiuOK, QVariant(6901));
        }
    } else if (r == tZ72tcrc_Denegada) {
        MissatgeDispositiu(TexteDispositiu(6912), tmdInformacio, BotoDispositiuOK, QVariant(6901));
    }
    return r;
}

// Builds the print options from the answer. They come back empty when the XML cannot be read or
// has no resultadoOperacion, which ImprimeixReciboSermepa takes as nothing to print.
tZ72Opcions OpcionsReciboSermepa(const QByteArray& parXml, bool& parNomesClient)
{
    tZ72Opcions o;
    parNomesClient = false;
    QDomDocument doc;
    if (!doc.setContent(parXml))
        return o;
    QDomElement arrel = doc.documentElement();
    if (arrel.tagName() != QLatin1String("Operaciones"))
        arrel = arrel.firstChildElement(QStringLiteral("Operaciones"));
    const QDomElement operacio = arrel.firstChildElement(QStringLiteral("resultadoOperacion"));
    if (operacio.isNull())
        return o;
    int impressora = 1, safata = 0;
    DonaImpressoraTiquet(impressora, safata);
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TexteDispositiu(12409));
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("Z72PAPA01{NoPautado}"));
    o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("{NumeroImpresoraDefUsu}"), impressora);
    o.fPosaValorOpcio(QStringLiteral("{NumeroBandeja}"), safata);
    for (QDomElement e = operacio.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Only simple elements with text become options, each under its own tag name; nested ones
        // such as Literales are skipped.
        if (e.firstChildElement().isNull() && !e.text().isEmpty())
            // A card number never reaches paper whole, whatever the library sent.
            o.fPosaValorOpcio(e.tagName(), e.tagName().contains(QLatin1String("tarjeta"), Qt::CaseInsensitive)
                                               ? EmmascaraTarja(e.text())
                                               : e.text());
    }
    // Literales is nested and so was passed over by the loop; the one text needed from it is
    // fetched here.
    const QString pin = ElementText(operacio.firstChildElement(QStringLiteral("Literales")), QStringLiteral("autenticadoPorPin"));
    if (!pin.isEmpty())
        o.fPosaValorOpcio(QStringLiteral("<LITERATES>autentificadoPorPin"), pin);
    // Absent or any text other than TRUE means the receipt is not for the customer alone.
    parNomesClient = ElementText(operacio, QStringLiteral("ReciboSoloCliente")).trimmed().toUpper() == QLatin1String("TRUE");
    return o;
}

void ImprimeixReciboSermepa(const QByteArray& parXml)
{
    bool nomesClient = false;
    const tZ72Opcions o = OpcionsReciboSermepa(parXml, nomesClient);
    if (o.fOpcions.isEmpty())
        return;
    // The last argument is the reverse of the customer-only mark read from the answer.
    ImprimeixReciboTarja(QStringLiteral("tSermepaImpressio"), o, !nomesClient);
}
