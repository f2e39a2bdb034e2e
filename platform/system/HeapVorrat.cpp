#include "platform/system/HeapVorrat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if __GLIBC_PREREQ(2, 33) && defined(MADV_HUGEPAGE)
#define QVR_HEAP_VORRAT 1
#endif
#endif

namespace HeapVorrat {

namespace {

#ifdef QVR_HEAP_VORRAT
// Enough for the journal of a large account with what the windows need
// beside it.
constexpr std::size_t kVorrat = std::size_t(32) << 20;
constexpr std::uintptr_t kGrosseSeite = std::uintptr_t(2) << 20;
// A block whose freeing raises the allocator's mapping threshold to its size
// and the trim threshold to twice that: blocks up to it come from the heaps,
// and a heap keeps at most twice it free at its end. Larger blocks raise the
// thresholds further, as the allocator adapts on its own.
constexpr std::size_t kAnpassung = (std::size_t(8) << 20) - 8192;
// The reserve is taken in pieces below that threshold.
constexpr std::size_t kTeil = std::size_t(4) << 20;
constexpr int kTeile = int(kVorrat / kTeil);

bool einrichten()
{
    // No mallopt: set by hand, the thresholds would no longer adapt, and a
    // block of the fixed size or more would be mapped and unmapped each time.
    // (volatile: the compiler would drop the pair)
    void *volatile anpassung = std::malloc(kAnpassung);
    std::free(anpassung);
    void *teile[kTeile] = {};
    bool folgen = true;
    for (int i = 0; i < kTeile && folgen; ++i) {
        teile[i] = std::malloc(kTeil);
        folgen = teile[i] && (i == 0 || teile[i] > teile[i - 1]);
    }
    // Right behind them, a block that stays: the heap cannot shrink below it.
    void *riegel = folgen ? std::malloc(kGrosseSeite) : nullptr;
    const auto anfang = reinterpret_cast<std::uintptr_t>(teile[0]);
    const auto ende = reinterpret_cast<std::uintptr_t>(riegel);
    const auto heapEnde = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only where all came from the heap's end, one after the other.
    const bool imHeap = riegel && teile[kTeile - 1] < riegel && ende < heapEnde && ende - anfang >= kVorrat;
    const std::uintptr_t von = (anfang + kGrosseSeite - 1) & ~(kGrosseSeite - 1);
    const std::uintptr_t bis = ende & ~(kGrosseSeite - 1);
    const bool ok = imHeap && bis > von && madvise(reinterpret_cast<void *>(von), bis - von, MADV_HUGEPAGE) == 0;
    for (void *teil : teile)
        std::free(teil);
    if (!ok) {
        std::free(riegel);
        return false;
    }
    // It shrinks in place to a few bytes, and is never freed.
    return reinterpret_cast<std::uintptr_t>(std::realloc(riegel, 16)) == ende;
}
#else
bool einrichten()
{
    return false;
}
#endif

} // namespace

bool eingeschaltet()
{
    const char *wert = std::getenv("QVR_HEAPVORRAT");
    return !wert || std::strcmp(wert, "0") != 0;
}

bool anlegen()
{
    static std::once_flag einmal;
    static bool angelegt = false;
    std::call_once(einmal, [] { angelegt = eingeschaltet() && einrichten(); });
    return angelegt;
}

void zurueckgeben()
{
#if defined(__GLIBC__)
    if (eingeschaltet())
        malloc_trim(0);
#endif
}

} // namespace HeapVorrat
