#include "platform/system/HeapVorrat.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

struct Bereich
{
    std::uintptr_t von = 0;
    std::uintptr_t bis = 0;
    QStringList flags;
};

// The mapping of this process that holds pAdresse, from /proc/self/smaps.
Bereich bereichMit(std::uintptr_t pAdresse)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    Bereich aktuell;
    bool gefunden = false;
    for (const QByteArray &zeile : smaps.readAll().split('\n')) {
        // "von-bis rechte ..." opens a mapping, "Name: ..." lines describe it.
        const int strich = zeile.indexOf('-');
        const int leer = zeile.indexOf(' ');
        const int doppelpunkt = zeile.indexOf(':');
        if (strich > 0 && leer > strich && doppelpunkt > leer) {
            if (gefunden)
                break;
            bool ok1 = false, ok2 = false;
            aktuell = {};
            aktuell.von = zeile.left(strich).toULongLong(&ok1, 16);
            aktuell.bis = zeile.mid(strich + 1, leer - strich - 1).toULongLong(&ok2, 16);
            gefunden = ok1 && ok2 && aktuell.von <= pAdresse && pAdresse < aktuell.bis;
        } else if (gefunden && zeile.startsWith("VmFlags:")) {
            aktuell.flags = QString::fromLatin1(zeile.mid(8)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    return gefunden ? aktuell : Bereich{};
}

// Resident memory of the process in KB.
long long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A thread (a painter of PDF pages) lays out pages of 64 KB, each followed
// by a small block that stays (in pBleibt), and frees the pages: 48 MB free
// in between, which the heap cannot shrink away. The resident memory while
// they were held, in KB.
long long malerGibtFrei(std::vector<void *> &pBleibt)
{
    long long belegt = 0;
    std::thread maler([&] {
        std::vector<void *> seiten;
        for (int i = 0; i < 768; ++i) {
            seiten.push_back(std::malloc(std::size_t(64) << 10));
            pBleibt.push_back(std::malloc(64));
            if (!seiten.back())
                return;
            std::memset(seiten.back(), i, std::size_t(64) << 10);
        }
        belegt = residentKb();
        for (void *p : seiten)
            std::free(p);
    });
    maler.join();
    return belegt;
}

} // namespace

// The main thread's blocks come from a reserve advised for large pages,
// without the heap growing.
TEST(HeapVorrat, TheMainHeapKeepsItsReserveInLargePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Der Speicher des AddressSanitizers liegt nicht im Heap.";
#endif
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "Das System kennt keine großen Seiten.";
    ASSERT_TRUE(HeapVorrat::anlegen());
    EXPECT_TRUE(HeapVorrat::anlegen());   // a second call keeps the reserve

    // Blocks as a journal's rows allocate them, half the reserve more than
    // the free memory beside it: the highest ones come from the reserve.
    const struct mallinfo2 frei = mallinfo2();
    ASSERT_GT(frei.fordblks, std::size_t(32) << 20);
    const std::size_t menge = frei.fordblks - frei.keepcost - (std::size_t(16) << 20);
    const auto endeVorher = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::vector<void *> bloecke;
    bloecke.reserve(menge / 96);
    std::uintptr_t hoechster = 0;
    for (std::size_t summe = 0; summe < menge;) {
        const std::size_t groesse = 96 + bloecke.size() % 5 * 16;
        bloecke.push_back(std::malloc(groesse));
        ASSERT_NE(bloecke.back(), nullptr);
        hoechster = std::max(hoechster, reinterpret_cast<std::uintptr_t>(bloecke.back()));
        summe += groesse;
    }
    const Bereich b = bereichMit(hoechster);
    EXPECT_TRUE(b.flags.contains(QStringLiteral("hg"))) << b.flags.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sbrk(0)), endeVorher);
    for (void *p : bloecke)
        std::free(p);
}

// The allocator keeps adapting its thresholds: blocks of the sizes a PDF
// export frees and takes again (page images, large buffers) come from the
// heap, not from a mapping of their own each time; a larger one is mapped
// once, and after it is freed, a block of its size comes from the heap too.
TEST(HeapVorrat, LargeBlocksComeFromTheHeap)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Der Speicher des AddressSanitizers liegt nicht im Heap.";
#endif
    HeapVorrat::anlegen();
    const std::size_t groessen[] = {std::size_t(128) << 10, std::size_t(1) << 20, std::size_t(4) << 20,
                                    std::size_t(7) << 20};
    for (const std::size_t groesse : groessen) {
        const std::size_t abgebildetVorher = mallinfo2().hblks;
        void *block = std::malloc(groesse);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(mallinfo2().hblks, abgebildetVorher) << groesse << " Bytes als eigene Abbildung";
        std::free(block);
    }
    const std::size_t gross = std::size_t(24) << 20;
    void *volatile erster = std::malloc(gross);
    std::free(erster);
    const std::size_t abgebildetVorher = mallinfo2().hblks;
    void *zweiter = std::malloc(gross);
    ASSERT_NE(zweiter, nullptr);
    EXPECT_EQ(mallinfo2().hblks, abgebildetVorher) << "24 MB nach dem ersten Freigeben wieder abgebildet";
    std::free(zweiter);
}

// What another thread (a painter of PDF pages) frees stays with its heap
// while the thresholds adapt; once the export is done, zurueckgeben hands it
// back to the system.
TEST(HeapVorrat, FreedMemoryOfTheThreadsGoesBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Der Speicher des AddressSanitizers liegt nicht im Heap.";
#endif
    HeapVorrat::anlegen();
    std::vector<void *> bleibt;
    const long long belegt = malerGibtFrei(bleibt);
    ASSERT_GT(belegt, 0);
    HeapVorrat::zurueckgeben();
    const long long nachher = residentKb();
    EXPECT_LT(nachher, belegt - 40 * 1024) << belegt << " KB belegt, " << nachher << " KB danach";
    for (void *p : bleibt)
        std::free(p);
}

// QVR_HEAPVORRAT=0 switches the trim after an export off: what the thread
// freed stays with its heap.
TEST(HeapVorrat, SwitchedOffByTheEnvironmentNothingIsGivenBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Der Speicher des AddressSanitizers liegt nicht im Heap.";
#endif
    ASSERT_EQ(setenv("QVR_HEAPVORRAT", "0", 1), 0);
    EXPECT_FALSE(HeapVorrat::eingeschaltet());
    std::vector<void *> bleibt;
    const long long belegt = malerGibtFrei(bleibt);
    ASSERT_GT(belegt, 0);
    HeapVorrat::zurueckgeben();
    const long long nachher = residentKb();
    unsetenv("QVR_HEAPVORRAT");
    EXPECT_TRUE(HeapVorrat::eingeschaltet());
    EXPECT_GT(nachher, belegt - 8 * 1024) << belegt << " KB belegt, " << nachher << " KB danach";
    HeapVorrat::zurueckgeben();
    for (void *p : bleibt)
        std::free(p);
}
