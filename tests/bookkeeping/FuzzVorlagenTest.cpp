#include "tests/fuzz/FuzzVorlagen.h"

#include "bookkeeping/OldVereinFileReader.h"
#include "bookkeeping/VereinBackupReader.h"
#include "bookkeeping/VereinBackupWriter.h"
#include "data/DTOA_Verein.h"
#include "data/DTO_VereinDaten.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace FuzzVorlagen;

namespace {

QByteArray vorlage(const char *pName)
{
    QFile f(QStringLiteral(QVR_FIXTURES_DIR "/files/") + QLatin1String(pName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data as a backup of this program writes it: equal bytes, equal data.
QByteArray alsSicherung(const std::unique_ptr<VereinDatenDTO> &pDaten)
{
    if (!pDaten)
        return "nicht gelesen";
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    const QString fehler = VereinBackupWriter::schreiben(*pDaten, b);
    return fehler.isEmpty() ? b.data() : fehler.toUtf8();
}

QByteArray sicherungLesen(QIODevice &pGeraet, qint64 pStueck = VereinBackupReader::StueckGroesse)
{
    try {
        return alsSicherung(VereinBackupReader::lesen(pGeraet, QStringLiteral("fall.xqvr"), pStueck));
    } catch (const EVereinDateiFehler &e) {
        return e.text().toUtf8();
    }
}

QByteArray sicherungLesen(const QByteArray &pDaten, qint64 pStueck = VereinBackupReader::StueckGroesse)
{
    QBuffer b;
    b.setData(pDaten);
    b.open(QIODevice::ReadOnly);
    return sicherungLesen(b, pStueck);
}

QByteArray altLesen(QIODevice &pGeraet)
{
    QString fehler;
    std::unique_ptr<VereinDatenDTO> d = OldVereinFileReader::lesen(pGeraet, &fehler);
    return d ? alsSicherung(d) : fehler.toUtf8();
}

// A version this program does not know, and the refusal that names it.
constexpr int kUnbekannt = VereinDTOA::DateiVersion + 1;
QByteArray unbekannteVersion()
{
    return QStringLiteral("Die Dateiversion %1 ist diesem Programm unbekannt (es liest die Versionen 0 bis %2).")
        .arg(kUnbekannt)
        .arg(VereinDTOA::DateiVersion)
        .toUtf8();
}

QByteArray altLesen(const QByteArray &pDaten)
{
    QBuffer b;
    b.setData(pDaten);
    b.open(QIODevice::ReadOnly);
    return altLesen(b);
}

} // namespace

// The fuzz driver's variants of the backup take the ways they are made for:
// the file version behind the lists (read once more with it known), a
// version this program does not know, a device of unknown size, and pieces
// so small that every token and character lies across their borders.
TEST(FuzzVorlagen, BackupVariantsReadAsTheOriginalOrAreRefusedForTheirVersion)
{
    const QByteArray original = vorlage("sicherung_2015.xqvr");
    const QByteArray gelesen = sicherungLesen(original);
    ASSERT_TRUE(gelesen.contains("<Buchung>")) << gelesen.toStdString();

    const QByteArray hinten = versionHinten(original);
    ASSERT_GT(hinten.indexOf("<DateiVersion>"), hinten.lastIndexOf("</Buchungs>"));
    EXPECT_EQ(sicherungLesen(hinten), gelesen);

    const QByteArray ablehnung = sicherungLesen(mitVersion(original, kUnbekannt));
    EXPECT_TRUE(ablehnung.endsWith(unbekannteVersion())) << ablehnung.toStdString();

    FolgeGeraet folge(original, 5);
    EXPECT_EQ(sicherungLesen(folge), gelesen);

    for (const qint64 stueck : {1, 2, 3, 7, 4096}) {
        SCOPED_TRACE(stueck);
        EXPECT_EQ(sicherungLesen(original, stueck), gelesen);
        EXPECT_EQ(sicherungLesen(hinten, stueck), gelesen);
    }
}

// The older file's variants: its sections after each byte-order mark read as
// the original, an unknown version is refused, and a device of unknown size
// gives the same.
TEST(FuzzVorlagen, OlderFileVariantsReadAsTheOriginalOrAreRefusedForTheirVersion)
{
    const QByteArray original = vorlage("verein_2009.qvr");
    std::vector<QByteArray> teile;
    ASSERT_TRUE(abschnitte(original, teile));
    ASSERT_EQ(teile.size(), 11u);
    EXPECT_EQ(zusammen(teile), original);
    const QByteArray gelesen = altLesen(original);
    ASSERT_TRUE(gelesen.contains("Münsterland")) << gelesen.toStdString();

    const char *marken[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (int art = 0; art < 3; ++art) {
        SCOPED_TRACE(art);
        const QByteArray bom = mitBom(teile, art);
        std::vector<QByteArray> bomTeile;
        ASSERT_TRUE(abschnitte(bom, bomTeile));
        ASSERT_EQ(bomTeile.size(), 11u);
        EXPECT_TRUE(bomTeile[2].startsWith(marken[art]));
        EXPECT_EQ(altLesen(bom), gelesen);
    }

    std::vector<QByteArray> unbekannt = teile;
    ASSERT_TRUE(kopfVersion(unbekannt, kUnbekannt));
    EXPECT_EQ(altLesen(zusammen(unbekannt)), unbekannteVersion());

    FolgeGeraet folge(original, 3);
    EXPECT_EQ(altLesen(folge), gelesen);
}
