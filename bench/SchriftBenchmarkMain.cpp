// The fonts of our own PDF output: for each report face, taking its tables
// (the first time and at best), a copy of the taken face, the objects of a journal's glyphs and of a few
// hundred glyphs, and the width of a glyph. Exit code 0 when the objects of
// a few hundred glyphs take under 1 ms in every face, 2 otherwise.
#include "BenchProzess.h"

#include "platform/report/PdfFontSubset.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// The shortest of the runs in ms, so a busy machine counts as little as it can.
double kuerzesteDauer(int pLaeufe, const std::function<void()> &pLauf)
{
    qint64 beste = std::numeric_limits<qint64>::max();
    for (int i = 0; i < pLaeufe; ++i) {
        QElapsedTimer t;
        t.start();
        pLauf();
        beste = std::min(beste, t.nsecsElapsed());
    }
    return double(beste) / 1e6;
}

void zeigen(TPdfFontSubset &pSchrift, const QRawFont &pFont, const QString &pText)
{
    const QList<quint32> glyphen = pFont.glyphIndexesForString(pText);
    for (int i = 0; i < glyphen.size(); ++i)
        pSchrift.use(glyphen[i], QStringView(pText).mid(i, 1));
}

} // namespace

int main(int argc, char **argv)
{
    return benchmarkAusfuehren<QGuiApplication>(argc, argv, [] {
        QString journal = QStringLiteral("0123456789.,-+/:;()%€ ");
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            journal.append(QChar(c)).append(QChar(char16_t(c + 32)));
        journal += QStringLiteral("ÄÖÜäöüß");
        QString viele = journal;
        for (char16_t c = 0xA1; c <= 0x17F; ++c)
            viele += QChar(c);
        viele += QStringLiteral("–—‚‘’„“”•…‰‹›");

        struct TFlaeche
        {
            const char *familie;
            bool fett;
        };
        const TFlaeche flaechen[] = {{"Liberation Sans", false}, {"Liberation Sans", true}, {"Liberation Serif", false},
                                     {"Liberation Mono", false}, {"DejaVu Sans", false}};
        bool innerhalb = true;
        std::printf("%-22s %20s %9s %18s %18s %10s\n", "Schrift", "Tabellen (1./beste)", "Kopie", "Journal (Glyphen)",
                    "viele (Glyphen)", "Breite");
        for (const TFlaeche &f : flaechen) {
            QFont font(QString::fromLatin1(f.familie));
            font.setPixelSize(12);
            font.setBold(f.fett);
            const QRawFont raw = QRawFont::fromFont(font);
            QElapsedTimer erstes;
            erstes.start();
            const TPdfFontSubset leer(raw);
            const double tErstes = double(erstes.nsecsElapsed()) / 1e6;
            if (!leer.usable()) {
                std::fprintf(stderr, "Fehler: %s lässt sich nicht einbetten\n", f.familie);
                return 1;
            }
            const double tTabellen = kuerzesteDauer(20, [&] { TPdfFontSubset s(raw); });
            const double tKopie = kuerzesteDauer(20, [&] { TPdfFontSubset s(leer); });

            TPdfFontSubset fuerJournal(leer);
            zeigen(fuerJournal, raw, journal);
            TPdfFontSubset fuerViele(leer);
            zeigen(fuerViele, raw, viele);
            const int glyphenJournal = raw.glyphIndexesForString(journal).size();
            const int glyphenViele = raw.glyphIndexesForString(viele).size();
            QByteArray objekte;
            const double tJournal = kuerzesteDauer(200, [&] { objekte = fuerJournal.objects(10).bytes; });
            const double tViele = kuerzesteDauer(200, [&] { objekte = fuerViele.objects(10).bytes; });

            const QList<quint32> glyphen = raw.glyphIndexesForString(viele);
            double summe = 0;
            const int breiten = 1000000;
            const double tBreiten = kuerzesteDauer(3, [&] {
                for (int i = 0; i < breiten; ++i)
                    summe += fuerViele.width(glyphen[i % glyphen.size()]);
            });
            innerhalb = innerhalb && tViele < 1.0;
            std::printf("%-17s%5s %6.3f/%6.3f ms %6.1f µs %7.3f ms (%3d) %7.3f ms (%3d) %7.1f ns  %lld Bytes%s\n",
                        f.familie, f.fett ? "fett" : "", tErstes, tTabellen, tKopie * 1000, tJournal, glyphenJournal, tViele, glyphenViele,
                        tBreiten * 1e6 / breiten, static_cast<long long>(objekte.size()), summe > 0 ? "" : "?");
        }
        return innerhalb ? 0 : 2;
    });
}
