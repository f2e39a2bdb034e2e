#include "platform/system/HeapVorrat.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

} // namespace

// The heap grows into memory advised for large pages, and goes on working as before.
TEST(HeapVorrat, HeapWaechstInGrosseSeiten)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Der Speicher des AddressSanitizers liegt nicht im Heap.";
#endif
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "Das System kennt keine großen Seiten.";
    ASSERT_TRUE(HeapVorrat::anlegen());
    EXPECT_TRUE(HeapVorrat::anlegen());   // a second call keeps the reserve

    // Blocks as a journal's rows allocate them, more than the freed memory
    // below the heap's top can take: the highest ones are new heap.
    const struct mallinfo2 frei = mallinfo2();
    const std::size_t menge = frei.fordblks - frei.keepcost + (std::size_t(4) << 20);
    std::vector<void *> bloecke;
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
    // The advised memory reaches up to the last large page below the heap's end:
    // the heap goes on growing into it.
    const auto ende = reinterpret_cast<std::uintptr_t>(sbrk(0));
    EXPECT_GE(ende, b.bis);
    EXPECT_LT(ende - b.bis, std::uintptr_t(2) << 20);
    for (void *p : bloecke)
        std::free(p);
}
