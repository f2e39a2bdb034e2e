#include "platform/eric/lib/EricDruck.h"

#include "platform/system/QVRSaveFile.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace EricDruck {

namespace {

constexpr int kZeilenJeSeite = 48;

// In points (1/72 inch) from the top left of an A4 page.
constexpr int kLinks = 56;
constexpr int kTitel = 42;
constexpr int kErsteZeile = 72;
constexpr int kZeilenAbstand = 14;
constexpr int kFuss = 812;

QFont schrift(int punkte, bool fett)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(punkte);
    f.setBold(fett);
    return f;
}

} // namespace

bool schreibePdf(const QString &pfad, const QString &titel, const QStringList &zeilen,
                 const QString &fussText, QString &fehler)
{
    // Fonts are measured and embedded by Qt's font system, which needs the program's application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        fehler = QStringLiteral("Der Ausdruck kann ohne die Anwendung des Programms nicht erstellt werden.");
        return false;
    }
    std::vector<QStringList> seiten;
    for (qsizetype i = 0; i < zeilen.size(); i += kZeilenJeSeite)
        seiten.push_back(zeilen.mid(i, kZeilenJeSeite));
    if (seiten.empty())
        seiten.emplace_back();
    const int anzahl = static_cast<int>(seiten.size());

    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&puffer);
        pdf.setTitle(titel);
        pdf.setCreator(QStringLiteral("lokale ELSTER-Ersatzbibliothek"));
        pdf.setResolution(72);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter maler;
        if (!maler.begin(&pdf)) {
            fehler = QStringLiteral("Der Ausdruck kann nicht erstellt werden.");
            return false;
        }
        for (int s = 0; s < anzahl; ++s) {
            if (s > 0)
                pdf.newPage();
            maler.setFont(schrift(14, true));
            maler.drawText(kLinks, kTitel, titel);
            maler.setFont(schrift(10, false));
            int y = kErsteZeile;
            for (const QString &z : seiten[static_cast<size_t>(s)]) {
                maler.drawText(kLinks, y, z);
                y += kZeilenAbstand;
            }
            maler.setFont(schrift(8, false));
            maler.drawText(kLinks, kFuss,
                           fussText + QStringLiteral("    Seite ") + QString::number(s + 1) + QStringLiteral(" von ")
                               + QString::number(anzahl));
        }
        maler.end();
    }
    if (const QString grund = QVRSaveFile::schreiben(pfad, puffer.data()); !grund.isEmpty()) {
        fehler = QStringLiteral("Der Ausdruck kann nicht nach ") + pfad + QStringLiteral(" geschrieben werden: ") + grund;
        return false;
    }
    return true;
}

} // namespace EricDruck
