// A stand-in card-terminal library for the tests: the eight entry points the program binds,
// answering a scripted XML, and in asynchronous mode calling the event callback from a thread
// of its own. The test scripts it through fake_tpvpc_* (reached by dlopen on the same path).
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Callback = void (*)(int);

// Held whenever gXml or gCrides is read or changed. It is not recursive, so Anota and
// CopiaResposta must be called without it.
std::mutex gMutex;
std::string gXml;
// Zero also makes the synchronous operations fill the caller's buffer.
int gResultatOperacio = 0;
int gResultatInici = 0;
Callback gCallback = nullptr;
std::string gCrides;
// Joined before a new thread is assigned, since assigning over a joinable std::thread ends the
// process.
std::thread gFil;

void Anota(const std::string& s)
{
    std::lock_guard<std::mutex> g(gMutex);
    gCrides += s + "\n";
}

// A null argument is logged as "(nil)", which tells it apart from an empty string; std::string
// cannot be built from null.
std::string T(const char* s) { return s ? s : "(nil)"; }

void CopiaResposta(char* buffer, int darrerIndex, int mida)
{
    std::lock_guard<std::mutex> g(gMutex);
    // The caller must pass the buffer's last index along with its size, such as 4095 with 4096. On
    // a mismatch the buffer stays untouched, yet the operation still returns its scripted result.
    if (!buffer || mida <= 0 || darrerIndex != mida - 1)
        return;
    // A longer XML is cut to leave room for the terminator: with mida 5, four characters are
    // copied and the zero goes to index 4.
    const size_t n = std::min(gXml.size(), size_t(mida - 1));
    std::memcpy(buffer, gXml.data(), n);
    buffer[n] = '\0';
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void fake_tpvpc_guio(const char* xml, int resultatOperacio, int resultatInici)
{
    // Joined before locking: a callback still running may call an entry point that logs, and would
    // wait forever for a mutex held here.
    if (gFil.joinable())
        gFil.join();
    std::lock_guard<std::mutex> g(gMutex);
    gXml = xml ? xml : "";
    gResultatOperacio = resultatOperacio;
    gResultatInici = resultatInici;
    // The log starts afresh with each script, but a registered callback stays.
    gCrides.clear();
}

// The calls made so far, one per line.
__attribute__((visibility("default"))) int fake_tpvpc_crides(char* buffer, int mida)
{
    // Waiting for the thread lets calls made from its callbacks reach the log before it is copied.
    if (gFil.joinable())
        gFil.join();
    std::lock_guard<std::mutex> g(gMutex);
    // mida must be at least 1. With mida 4 and the log "Para\n", the buffer gets "Par" and the
    // result is 3.
    const size_t n = std::min(gCrides.size(), size_t(mida - 1));
    std::memcpy(buffer, gCrides.data(), n);
    buffer[n] = '\0';
    return int(n);
}

__attribute__((visibility("default"))) int fnDllIniTpvpcLatente(const char* comercio, const char* terminal,
                                                                const char* clave, const char* puerto,
                                                                const char* version)
{
    Anota("Ini(" + T(comercio) + "," + T(terminal) + "," + T(clave) + "," + T(puerto) + "," + T(version) + ")");
    return gResultatInici;
}

__attribute__((visibility("default"))) int fnDllIniTpvpcLatenteExt(const char* usr, const char* clave, const char* modo)
{
    Anota("IniExt(" + T(usr) + "," + T(clave) + "," + T(modo) + ")");
    return gResultatInici;
}

__attribute__((visibility("default"))) int fnDllParaTpvpcLatente()
{
    Anota("Para");
    return 0;
}

// Registration is not logged, so it does not show among the calls.
__attribute__((visibility("default"))) int fnDLLFuncionEvento(Callback cb)
{
    gCallback = cb;
    return 0;
}

__attribute__((visibility("default"))) int fnDllOperPinPad(const char* importe, const char* factura, const char* tipo,
                                                           char* buffer, int darrerIndex, int mida)
{
    Anota("OperPinPad(" + T(importe) + "," + T(factura) + "," + T(tipo) + "," + std::to_string(darrerIndex) + ","
          + std::to_string(mida) + ")");
    if (gResultatOperacio == 0)
        CopiaResposta(buffer, darrerIndex, mida);
    return gResultatOperacio;
}

// Returns 0 at once, whatever result is scripted; the progress comes only through the callback. It
// must not be called from that callback, which runs on the thread joined here.
__attribute__((visibility("default"))) int fnDllOperPinPadExt(const char* importe, const char* referencia,
                                                              const char* operacion)
{
    Anota("OperPinPadExt(" + T(importe) + "," + T(referencia) + "," + T(operacion) + ")");
    // Copied before the thread starts, so a later registration does not affect a sequence under
    // way.
    Callback cb = gCallback;
    if (gFil.joinable())
        gFil.join();
    // The terminal's progress reaches the program from the library's own thread.
    gFil = std::thread([cb] {
        // The events arrive in this order at roughly 60, 120 and 180 ms.
        for (int e : {1, 4, 3}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            if (cb)
                cb(e);
        }
    });
    return 0;
}

// Only logs the call; a running sequence still delivers its remaining events.
__attribute__((visibility("default"))) int fnDllCancelaOperPinPad()
{
    Anota("Cancela");
    return 0;
}

__attribute__((visibility("default"))) int fnDllOperConsulta(const char* pedido, const char* rts, const char* factura,
                                                             const char* desde, const char* hasta, const char* tipo,
                                                             const char* resultado, const char* pagina, char* buffer,
                                                             int darrerIndex, int mida)
{
    // desde and hasta are logged by length alone, so the line is the same for any values of equal
    // length; null counts as 0.
    Anota("OperConsulta(" + T(pedido) + "," + T(rts) + "," + T(factura) + "," + std::to_string(std::strlen(desde ? desde : ""))
          + "," + std::to_string(std::strlen(hasta ? hasta : "")) + "," + T(tipo) + "," + T(resultado) + "," + T(pagina)
          + ")");
    if (gResultatOperacio == 0)
        CopiaResposta(buffer, darrerIndex, mida);
    return gResultatOperacio;
}
}
