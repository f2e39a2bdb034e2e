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

} // namespace

// The main thread's blocks come from a reserve advised for large pages,
// without the heap growing.
TEST(HeapVorrat, HauptheapHatSeinenVorratInGrossenSeiten)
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

// Another thread's heap (as the painting of PDF pages uses it) gives its
// memory back when it is freed: it keeps no reserve of its own.
TEST(HeapVorrat, AndererThreadGibtSeinenSpeicherZurueck)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Der Speicher des AddressSanitizers liegt nicht im Heap.";
#endif
    HeapVorrat::anlegen();
    const long long vorher = residentKb();
    std::thread maler([] {
        // page images, one after the other
        for (int i = 0; i < 8; ++i) {
            void *bild = std::malloc(std::size_t(4) << 20);
            ASSERT_NE(bild, nullptr);
            std::memset(bild, i, std::size_t(4) << 20);
            std::free(bild);
        }
        // and the many smaller blocks of laid-out pages, 48 MB
        std::vector<void *> bloecke;
        for (int i = 0; i < 768; ++i) {
            bloecke.push_back(std::malloc(std::size_t(64) << 10));
            ASSERT_NE(bloecke.back(), nullptr);
            std::memset(bloecke.back(), i, std::size_t(64) << 10);
        }
        for (void *p : bloecke)
            std::free(p);
    });
    maler.join();
    const long long nachher = residentKb();
    ASSERT_GT(vorher, 0);
    EXPECT_LT(nachher - vorher, 8 * 1024) << vorher << " KB vorher, " << nachher << " KB nachher";
}
