// The executable's own dlopen, which the shared libraries it loads call in place of the C library's
// (the executable exports its symbols): the embedded database engine's tries at ICU libraries of
// another version than the program's are refused without a search of the library path; every other
// call goes on to the C library's dlopen unchanged. Neither the program nor the system libraries it
// loads carry a library search path of their own, so the search is the same from this caller.
#include "Quorva.MotorIcu.h"

#include <dlfcn.h>

#include <string>

namespace {

using tDlopen = void* (*)(const char*, int);

tDlopen DlopenSistema()
{
    static const tDlopen sistema = reinterpret_cast<tDlopen>(dlsym(RTLD_NEXT, "dlopen"));
    return sistema;
}

}  // namespace

extern "C" void* dlopen(const char* parNom, int parMode)
{
    const tDlopen sistema = DlopenSistema();
    if (parNom) {
        // Read once, on the first call that names a library: Qt's ICU is loaded with the program.
        static const std::string versio = VersioIcuDelProces();
        if (EsAltraVersioIcu(parNom, versio)) {
            // A name under a folder that cannot hold files fails at once, with the loader's own
            // error text for dlerror(), and no search.
            const std::string impossible = std::string("/dev/null/") + parNom;
            return sistema(impossible.c_str(), parMode);
        }
    }
    return sistema(parNom, parMode);
}
