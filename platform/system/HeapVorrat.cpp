#include "platform/system/HeapVorrat.h"

#include <cstdint>
#include <cstdlib>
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
// The allocator's own starting values. Kept fixed, they hold for the heap of
// every thread: larger blocks are mappings of their own, unmapped when freed,
// and a heap gives back what is free at its end beyond a little.
constexpr int kStandard = 128 << 10;

bool einrichten()
{
    // The reserve is one block at the main heap's end, taken while the
    // mapping threshold lies above it. Only its first page is touched, so
    // the advice holds for all of it.
    if (mallopt(M_MMAP_THRESHOLD, int(2 * kVorrat)) != 1)
        return false;
    void *block = std::malloc(kVorrat);
    // Right behind it, a block that stays: the heap cannot shrink below it.
    void *riegel = block ? std::malloc(kGrosseSeite) : nullptr;
    const bool standard = mallopt(M_MMAP_THRESHOLD, kStandard) == 1 && mallopt(M_TRIM_THRESHOLD, kStandard) == 1
                          && mallopt(M_TOP_PAD, kStandard) == 1;
    const auto anfang = reinterpret_cast<std::uintptr_t>(block);
    const auto ende = reinterpret_cast<std::uintptr_t>(riegel);
    const auto heapEnde = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only where both came from the heap's end, in this order.
    const bool imHeap = standard && block && riegel && anfang < ende && ende < heapEnde && ende - anfang >= kVorrat;
    const std::uintptr_t von = (anfang + kGrosseSeite - 1) & ~(kGrosseSeite - 1);
    const std::uintptr_t bis = ende & ~(kGrosseSeite - 1);
    const bool ok = imHeap && bis > von && madvise(reinterpret_cast<void *>(von), bis - von, MADV_HUGEPAGE) == 0;
    std::free(block);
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

bool anlegen()
{
    static std::once_flag einmal;
    static bool angelegt = false;
    std::call_once(einmal, [] { angelegt = einrichten(); });
    return angelegt;
}

} // namespace HeapVorrat
