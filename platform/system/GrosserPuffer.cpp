#include "platform/system/GrosserPuffer.h"

#include <cstdint>

#include <sys/mman.h>

namespace {
constexpr std::size_t kGrosseSeite = std::size_t(2) << 20;
}

TGrosserPuffer::TGrosserPuffer(qsizetype pGroesse)
{
    if (pGroesse <= 0)
        return;
    // One large page more, so that the data can begin on a large page's boundary.
    fBereichGroesse = std::size_t(pGroesse) + kGrosseSeite;
    void *bereich = ::mmap(nullptr, fBereichGroesse, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bereich == MAP_FAILED) {
        fBereichGroesse = 0;
        return;
    }
    fBereich = bereich;
    const auto anfang = (reinterpret_cast<std::uintptr_t>(bereich) + kGrosseSeite - 1) & ~(kGrosseSeite - 1);
    fDaten = reinterpret_cast<char *>(anfang);
    fGroesse = pGroesse;
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the memory works all the same.
    ::madvise(fDaten, std::size_t(pGroesse), MADV_HUGEPAGE);
#endif
}

TGrosserPuffer::~TGrosserPuffer()
{
    if (fBereich)
        ::munmap(fBereich, fBereichGroesse);
}
