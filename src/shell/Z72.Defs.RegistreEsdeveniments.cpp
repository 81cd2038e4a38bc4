#include "Z72.Defs.RegistreEsdeveniments.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Marcadors.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"

#include "Z72.Operacions.SeleccioEmpresa_B.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- State of the fatal-fault handlers ----
// The signal path may not allocate nor lock: everything it writes besides the time and the
// frames is prepared here beforehand.

constexpr size_t kMidaContext = 2048;
char gCapcalera[kMidaContext];  // "\r\n\r\n" + user, program, build date, company + time label
size_t gMidaCapcalera = 0;
char gPeu[kMidaContext];  // window, control, system lines and the empty line
size_t gMidaPeu = 0;
long gDesplacamentUtc = 0;
int gFdRegistre = -1;
volatile std::sig_atomic_t gDinsFallada = 0;
bool gInstallat = false;

constexpr int kSenyals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void CopiaText(char* desti, size_t& mida, const QString& text)
{
    const QByteArray b = text.toUtf8();
    mida = size_t(qMin<qsizetype>(b.size(), qsizetype(kMidaContext)));
    std::memcpy(desti, b.constData(), mida);
}

// Appends to a fixed buffer (signal path).
struct tBuffer {
    char dades[512];
    size_t mida = 0;
    void Afegeix(const char* s)
    {
        while (*s && mida < sizeof(dades))
            dades[mida++] = *s++;
    }
    void Dos(int n)
    {
        if (mida + 2 > sizeof(dades))
            return;
        dades[mida++] = char('0' + (n / 10) % 10);
        dades[mida++] = char('0' + n % 10);
    }
    void Numero(long n)
    {
        char tmp[24];
        int i = 0;
        if (n < 0) {
            Afegeix("-");
            n = -n;
        }
        do {
            tmp[i++] = char('0' + n % 10);
            n /= 10;
        } while (n > 0 && i < 23);
        while (i > 0 && mida < sizeof(dades))
            dades[mida++] = tmp[--i];
    }
};

// "dd/MM/yy hh:mm:ss" of the local time from the clock and the offset noted beforehand.
void AfegeixMoment(tBuffer& b)
{
    timespec ara{};
    clock_gettime(CLOCK_REALTIME, &ara);
    long long s = (long long)ara.tv_sec + gDesplacamentUtc;
    long long dies = s / 86400;
    long long resta = s % 86400;
    if (resta < 0) {
        resta += 86400;
        --dies;
    }
    // Civil date from a day count since 1970-01-01.
    dies += 719468;
    const long long era = (dies >= 0 ? dies : dies - 146096) / 146097;
    const long long doe = dies - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int dia = int(doy - (153 * mp + 2) / 5 + 1);
    const int mes = int(mp < 10 ? mp + 3 : mp - 9);
    const long long any = yoe + era * 400 + (mes <= 2 ? 1 : 0);
    b.Dos(dia);
    b.Afegeix("/");
    b.Dos(mes);
    b.Afegeix("/");
    b.Dos(int(any % 100));
    b.Afegeix(" ");
    b.Dos(int(resta / 3600));
    b.Afegeix(":");
    b.Dos(int(resta % 3600 / 60));
    b.Afegeix(":");
    b.Dos(int(resta % 60));
}

const char* NomSenyal(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    }
    return "?";
}

void RestauraSenyalsPerDefecte()
{
    for (int sig : kSenyals)
        std::signal(sig, SIG_DFL);
}

// The signal path: open(), write() and backtrace() only, then the default action.
void GestorSenyal(int sig, siginfo_t*, void*)
{
    if (gDinsFallada) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    gDinsFallada = 1;
    const int fd = gFdRegistre;
    if (fd >= 0) {
        EscriuTotRegistre(fd, gCapcalera, gMidaCapcalera);
        tBuffer b;
        AfegeixMoment(b);
        b.Afegeix("\r\n");
        EscriuTotRegistre(fd, b.dades, b.mida);
        EscriuTotRegistre(fd, gPeu, gMidaPeu);
        tBuffer m;
        m.Afegeix("Fallo grave del programa: señal ");
        m.Afegeix(NomSenyal(sig));
        m.Afegeix(" (");
        m.Numero(sig);
        m.Afegeix(")\r\n");
        EscriuTotRegistre(fd, m.dades, m.mida);
        void* marcs[128];
        const int n = backtrace(marcs, 128);
        backtrace_symbols_fd(marcs, n, fd);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// An exception nobody caught, or std::terminate called: the report with the full stack goes
// to the log, then the program aborts without passing through the signal handlers again.
void GestorTerminate()
{
    if (!gDinsFallada) {
        gDinsFallada = 1;
        QString missatge = QStringLiteral("Excepción no tratada");
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                missatge += QStringLiteral(": ") + QString::fromUtf8(ex.what());
            } catch (...) {
            }
        } else {
            missatge = QStringLiteral("Fin anormal del programa (terminate)");
        }
        try {
            GravaErrorRegistreEsdeveniments(RecullInformeError(missatge, PilaCridadesCompleta(1)));
        } catch (...) {
        }
    }
    RestauraSenyalsPerDefecte();
    std::abort();
}

// The text of a routine from a backtrace_symbols() line: module file name and demangled name
// with its offset; false when the frame has no routine name.
bool LlegeixMarc(const QString& linia, QString& modul, QString& rutina, QString& desplacament)
{
    const qsizetype obre = linia.indexOf(u'(');
    const qsizetype tanca = linia.indexOf(u')', obre + 1);
    if (obre < 0 || tanca < 0)
        return false;
    modul = linia.left(obre);
    modul = modul.mid(modul.lastIndexOf(u'/') + 1);
    const QString dins = linia.mid(obre + 1, tanca - obre - 1);
    const qsizetype mes = dins.lastIndexOf(u'+');
    const QString simbol = mes < 0 ? dins : dins.left(mes);
    desplacament = mes < 0 ? QString() : dins.mid(mes);
    if (simbol.isEmpty())
        return false;
    int estat = 0;
    const QByteArray mangled = simbol.toLatin1();
    char* net = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &estat);
    if (estat == 0 && net) {
        rutina = QString::fromLatin1(net);
        std::free(net);
    } else {
        std::free(net);
        rutina = simbol;
    }
    // The routine's name without its parameter list, classes joined with dots.
    rutina.replace(QStringLiteral("(anonymous namespace)"), QStringLiteral("{anon}"));
    const qsizetype params = rutina.indexOf(u'(');
    if (params > 0)
        rutina.truncate(params);
    rutina.replace(QStringLiteral("::"), QStringLiteral("."));
    return !rutina.isEmpty();
}

QString LiniaMarc(const QString& modul, const QString& rutina, const QString& desplacament)
{
    return modul + QStringLiteral(", ") + rutina + u'(' + desplacament + u')';
}

// Routines of the error handling itself, which a report never lists.
const char* const kRutinesPropies[] = {
    "TZ72FINESTRAERROR", "MOSTRAFINESTRAERROR",  "DONAPILACRIDADESERROR", "PILACRIDADESCOMPLETA",
    "NOTIFICAPROTEGIT",  "TZ72APLICACIO.NOTIFY", "FORMATAPILACRIDADES",
};

QStringList Simbols(void* const* marcs, int n, int saltar)
{
    QStringList r;
    if (n <= 0)
        return r;
    char** simbols = backtrace_symbols(marcs, n);
    if (!simbols)
        return r;
    for (int i = saltar; i < n; ++i)
        r << QString::fromLocal8Bit(simbols[i]);
    std::free(simbols);
    return r;
}

QStringList SimbolsPila(int saltar)
{
    void* marcs[1000];
    const int n = backtrace(marcs, 1000);
    return Simbols(marcs, n, saltar + 1);
}

// The stack where the last exception of this thread was thrown: noted by the throw itself
// once the error handlers are installed, so that a report shows where an error arose and not
// only where it was caught.
constexpr int kMarcsLlancament = 128;
thread_local void* tMarcsLlancament[kMarcsLlancament];
thread_local int tNumMarcsLlancament = 0;
std::atomic<bool> gAnotaLlancaments{false};

using tCxaThrow = void (*)(void*, void*, void (*)(void*));

}  // namespace

QString TextEtiquetaError(int parId)
{
    QString reserva;
    switch (parId) {
    case 3459: reserva = QStringLiteral("Complemento"); break;
    case 3460: reserva = QStringLiteral(" del "); break;
    case 3462: reserva = QStringLiteral("  Empresa : "); break;
    case 3463: reserva = QStringLiteral("  Fecha/Hora del error : "); break;
    case 3464: reserva = QStringLiteral(" Ventana     : "); break;
    case 3465: reserva = QStringLiteral(" Control     : "); break;
    case 3466: reserva = QStringLiteral(" Sistema     : "); break;
    case 3467: reserva = QStringLiteral(" Descripción : "); break;
    case 3470: reserva = QStringLiteral(" Empresa Número : "); break;
    default: return QString();
    }
    return TextIdiomaOReserva(parId, reserva).left(300);
}

tZ72InformeError RecullInformeError(const QString& parMissatge, const QStringList& parPila,
                                    const QString& parFinestraActiva, bool parEsFinestraPrincipal,
                                    const QString& parControlActiu)
{
    tZ72InformeError r;
    if (ExisteixGLOB()) {
        tZ72GLOB& g = GLOB();
        r.Programa = g.Programa();
        r.Revisio = g.RevisioPrograma();
        r.DataCompilacio = g.DataCompilacioPrograma;
        r.Usuari = g.LUsuari();
        if (g.ThreadPrincipal) {
            r.NumEmpresa = g.ThreadPrincipal->NumEmpresa();
            r.Exercici = g.ThreadPrincipal->Exercici();
        }
    }
    r.Moment = QDateTime::currentDateTime();
    r.FinestraActiva = parFinestraActiva;
    r.EsFinestraPrincipal = parEsFinestraPrincipal;
    r.ControlActiu = parControlActiu;
    r.Sistema = DonaNomWindows();
    r.Missatge = parMissatge;
    r.Pila = parPila;
    return r;
}

namespace {

QString SenseBlancsInicials(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isSpace())
        ++n;
    return text.mid(n);
}

}  // namespace

QStringList LiniesInformeError(const tZ72InformeError& i)
{
    // The text is a format with two markers: the window, then the control.
    const QString finestraControl = OmpleMarcadors(TextIdiomaOReserva(3473, QStringLiteral("Ventana: %s   Control: %s")),
                                                   {i.FinestraActiva, i.ControlActiu});
    QStringList r{
        i.Programa + u' ' + TextIdiomaOReserva(3476, QStringLiteral("Revisión ")) + i.Revisio + u' '
            + TextIdiomaOReserva(3477, QStringLiteral("Compilado el ")) + i.DataCompilacio,
        SenseBlancsInicials(TextEtiquetaError(3462)) + i.NumEmpresa + u'/' + i.Exercici,
        SenseBlancsInicials(TextIdiomaOReserva(3471, QStringLiteral("Usuario : "))) + i.Usuari,
        SenseBlancsInicials(TextEtiquetaError(3463)) + i.Moment.toString(QStringLiteral("dd/MM/yyyy")) + u' '
            + i.Moment.toString(QStringLiteral("hh:mm:ss")),
        finestraControl,
        TextIdiomaOReserva(3474, QStringLiteral("Sistema : ")) + i.Sistema,
        QString(),
        i.Missatge,
    };
    r += i.Pila;
    return r;
}

void GravaErrorRegistreEsdeveniments(const tZ72InformeError& i)
{
    QStringList linies{
        QString(),
        QString(),
        i.Usuari + u' ' + i.Programa + TextEtiquetaError(3460) + i.DataCompilacio + u' ' + TextEtiquetaError(3470)
            + i.NumEmpresa + u'/' + i.Exercici + TextEtiquetaError(3463) + i.Moment.toString(QStringLiteral("dd/MM/yy"))
            + u' ' + i.Moment.toString(QStringLiteral("hh:mm:ss")),
        TextEtiquetaError(3464) + (i.EsFinestraPrincipal ? i.Programa : i.FinestraActiva.trimmed()),
        TextEtiquetaError(3465) + i.ControlActiu,
        TextEtiquetaError(3466) + i.Sistema,
        QString(),
        i.Missatge,
    };
    linies += i.Pila;
    AfegeixRegistreEsdeveniments(FitxerRegistreEsdeveniments(), linies);
}

QStringList PilaCridadesCompleta(int parSaltar)
{
    QStringList r;
    for (const QString& s : SimbolsPila(parSaltar + 1)) {
        QString modul, rutina, desplacament;
        if (LlegeixMarc(s, modul, rutina, desplacament))
            r << LiniaMarc(modul, rutina, desplacament);
        else
            r << s;
    }
    return r;
}

QStringList FormataPilaCridades(const QStringList& parSimbols)
{
    QStringList r;
    for (const QString& s : parSimbols) {
        QString modul, rutina, desplacament;
        if (!LlegeixMarc(s, modul, rutina, desplacament))
            continue;
        const QString linia = LiniaMarc(modul, rutina, desplacament);
        const QString majuscules = rutina.toUpper();
        bool propia = false;
        for (const char* p : kRutinesPropies)
            propia = propia || majuscules.contains(QLatin1String(p));
        if (propia)
            continue;
        // Only the program's own code: the framework, the commercial module, the product and
        // the report engine.
        const QString codi2 = ExisteixGLOB() ? GLOB().Programa2().toUpper() : QStringLiteral("KD");
        const QString codi2B = (ExisteixGLOB() ? GLOB().Programa2B() : QString()).toUpper();
        if (majuscules.contains(QLatin1String("Z72")) || (!codi2.isEmpty() && majuscules.contains(codi2))
            || (!codi2B.isEmpty() && majuscules.contains(codi2B)) || majuscules.contains(QLatin1String("LLISTATS")))
            r << linia;
    }
    return r;
}

void DonaPilaCridadesError(QStringList& parLinies)
{
    // Inside a handler, the stack of its exception's throw; else the stack of this call.
    if (std::current_exception() && tNumMarcsLlancament > 0)
        parLinies = FormataPilaCridades(Simbols(tMarcsLlancament, tNumMarcsLlancament, 1));
    else
        parLinies = FormataPilaCridades(SimbolsPila(1));
}

// Every C++ throw of the program passes here: the stack is noted (when the handlers are
// installed) and the run-time's own throw does the rest.
extern "C" void __cxa_throw(void* parObjecte, void* parTipus, void (*parDestructor)(void*))
{
    static const auto real = reinterpret_cast<tCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!real)
        std::abort();
    if (gAnotaLlancaments.load(std::memory_order_relaxed))
        tNumMarcsLlancament = backtrace(tMarcsLlancament, kMarcsLlancament);
    real(parObjecte, parTipus, parDestructor);
    std::abort();  // not reached: the run-time's throw does not return
}

void ActualitzaContextFallades()
{
    const tZ72InformeError i = RecullInformeError(QString(), {});
    CopiaText(gCapcalera, gMidaCapcalera,
              QStringLiteral("\r\n\r\n") + i.Usuari + u' ' + i.Programa + TextEtiquetaError(3460) + i.DataCompilacio
                  + u' ' + TextEtiquetaError(3470) + i.NumEmpresa + u'/' + i.Exercici + TextEtiquetaError(3463));
    CopiaText(gPeu, gMidaPeu,
              TextEtiquetaError(3464) + QStringLiteral("\r\n") + TextEtiquetaError(3465) + QStringLiteral("\r\n")
                  + TextEtiquetaError(3466) + i.Sistema + QStringLiteral("\r\n\r\n"));
    std::time_t ara = std::time(nullptr);
    std::tm local{};
    localtime_r(&ara, &local);
    gDesplacamentUtc = local.tm_gmtoff;
    // The log stays open for the signal path; a new product code or install root reopens it.
    const QByteArray nom = QFile::encodeName(FitxerRegistreEsdeveniments());
    const int fd = ::open(nom.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const int anterior = gFdRegistre;
        gFdRegistre = fd;
        if (anterior >= 0)
            ::close(anterior);
    }
}

void InstallaGestorsFallades()
{
    ActualitzaContextFallades();
    OnAfegeixEsdeveniment = [](int parTipus, const QString&, const QStringList& parLinies) {
        GravaRegistreEsdeveniments(parTipus, parLinies);
    };
    gAnotaLlancaments = true;
    if (gInstallat)
        return;
    gInstallat = true;
    // backtrace() loads its unwinder on first use: do it now, outside any signal handler.
    void* escalfa[4];
    backtrace(escalfa, 4);
    static char pilaAlternativa[1 << 16];
    stack_t pila{};
    pila.ss_sp = pilaAlternativa;
    pila.ss_size = sizeof(pilaAlternativa);
    sigaltstack(&pila, nullptr);
    struct sigaction accio{};
    accio.sa_sigaction = &GestorSenyal;
    accio.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&accio.sa_mask);
    for (int sig : kSenyals)
        sigaction(sig, &accio, nullptr);
    std::set_terminate(&GestorTerminate);
}
