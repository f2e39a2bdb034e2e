#include "platform/system/IcuSuche.h"

#include <atomic>
#include <cstring>
#include <mutex>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#define QVR_ICU_SUCHE 1
#endif

namespace {

std::atomic<int> gBeantwortet{0};

#ifdef QVR_ICU_SUCHE
bool istIcuName(const char *pName)
{
    return pName && !std::strchr(pName, '/')
           && (std::strncmp(pName, "libicuuc.so.", 12) == 0 || std::strncmp(pName, "libicui18n.so.", 14) == 0);
}

const std::string &geladenerOrdner()
{
    static std::once_flag einmal;
    static std::string ordner;
    std::call_once(einmal, [] {
        dl_iterate_phdr(
            [](dl_phdr_info *pInfo, size_t, void *pZiel) {
                const char *name = pInfo->dlpi_name;
                const char *datei = name ? std::strrchr(name, '/') : nullptr;
                if (!datei || std::strncmp(datei + 1, "libicuuc.so.", 12) != 0)
                    return 0;
                static_cast<std::string *>(pZiel)->assign(name, std::size_t(datei + 1 - name));
                return 1;
            },
            &ordner);
    });
    return ordner;
}
#endif

} // namespace

namespace IcuSuche {

std::string ordner()
{
#ifdef QVR_ICU_SUCHE
    return geladenerOrdner();
#else
    return {};
#endif
}

int beantwortet()
{
    return gBeantwortet.load();
}

} // namespace IcuSuche

#ifdef QVR_ICU_SUCHE
// Takes the place of the C library's dlopen for the whole process (this
// library is loaded before it); everything but a bare ICU name goes on to it.
extern "C" void *dlopen(const char *pName, int pModus) noexcept
{
    using Oeffnen = void *(*)(const char *, int);
    static const Oeffnen weiter = reinterpret_cast<Oeffnen>(dlsym(RTLD_NEXT, "dlopen"));
    if (!weiter)
        return nullptr;
    if (istIcuName(pName)) {
        const std::string &ordner = geladenerOrdner();
        if (!ordner.empty()) {
            gBeantwortet.fetch_add(1);
            return weiter((ordner + pName).c_str(), pModus);
        }
    }
    return weiter(pName, pModus);
}
#endif
