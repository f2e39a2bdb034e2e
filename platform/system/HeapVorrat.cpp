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
// beside it; as much free heap may stay with the process after a large
// operation instead of going back to the system.
constexpr std::size_t kVorrat = std::size_t(32) << 20;
constexpr std::uintptr_t kGrosseSeite = std::uintptr_t(2) << 20;
// Blocks up to this size come from the heap, as the allocator's own
// adjustment would let them after freeing the first such block.
constexpr int kMmapAb = 32 << 20;

bool einrichten()
{
    // The heap grows by the whole reserve at once and keeps that much when
    // memory is freed, so the advice below stays on the memory it hands out.
    if (mallopt(M_MMAP_THRESHOLD, kMmapAb) != 1 || mallopt(M_TOP_PAD, int(kVorrat)) != 1)
        return false;
    // A block larger than all free heap together makes it grow now.
    const std::size_t groesse = mallinfo2().fordblks + 64;
    if (groesse >= std::size_t(kMmapAb))
        return false;
    void *block = std::malloc(groesse);
    if (!block)
        return false;
    const auto ende = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto anfang = (reinterpret_cast<std::uintptr_t>(block) + kGrosseSeite - 1) & ~(kGrosseSeite - 1);
    const std::uintptr_t bis = ende & ~(kGrosseSeite - 1);
    // Only where the block came from the heap's end (not a mapping of its own).
    const auto adresse = reinterpret_cast<std::uintptr_t>(block);
    const bool imHeap = adresse < ende && ende - adresse >= kVorrat;
    const bool ok =
        imHeap && bis > anfang && madvise(reinterpret_cast<void *>(anfang), bis - anfang, MADV_HUGEPAGE) == 0;
    std::free(block);
    return ok;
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
