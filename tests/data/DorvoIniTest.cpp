/*
 * Checks how the program's INI file is read, filled with defaults and written back, using files in
 * temporary directories and texts parsed in memory. TIniFile holds the entries, DorvoIni::lesen
 * turns them into a TDorvoIniWerte, and DorvoIni::schreiben merges such a record into the file at
 * a path. The closing path works on shared state instead: merkeStart must run first to keep the
 * path and start values, and the QVR globals then supply the current ones. Since that state
 * outlives a test, the case using it clears it again at its end.
 */
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"
#include "data/IniFile.h"

#include "DateiGroesseGrenze.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A failed open is only noted with EXPECT_TRUE, because the ASSERT macros return without a value
// and so do not compile in a function that returns a QString; the caller then compares an empty
// text. The file is opened without QIODevice::Text, so line ends are compared as they are stored.
QString readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// A failed ASSERT_TRUE leaves this helper only, so the calling test runs on. The destructor of f
// closes the file, so the data is on its path before the caller opens it again.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

TEST(DorvoIni, MissingFileGivesTheDefaults)
{
    QTemporaryDir dir;
    TIniFile ini;
    // A file that does not exist still counts as loaded: load returns true and ini simply has no
    // entries, so each value below comes from its default.
    ASSERT_TRUE(ini.load(dir.filePath(QStringLiteral("fehlt.INI"))));
    const TDorvoIniWerte w = DorvoIni::lesen(ini);
    EXPECT_EQ(w.Jahr, 2015);
    EXPECT_EQ(w.Nummer, QStringLiteral("15156789"));
    EXPECT_EQ(w.Vereinstype, 1);
    EXPECT_EQ(w.Version, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(w.DateiVersion, 32);
    EXPECT_TRUE(w.HitergrundBilder);
    EXPECT_FALSE(w.SpendquittungManuellHacken);
    EXPECT_EQ(DorvoIni::datenbankBenutzer(ini), QStringLiteral("SYSDBA"));
    EXPECT_EQ(DorvoIni::datenbankPasswort(ini), QStringLiteral("plumtrove"));
}

TEST(DorvoIni, ReadsAFileWrittenByHand)
{
    TIniFile ini;
    // Windows line ends, other case in names, blanks around values.
    ini.parse(QStringLiteral("[qvr_dorvo]\r\nVersion = 0.9.1.0\r\nDateiVersion=20\r\n"
                             "HitergrundBilder=0\r\nSpendquittungManuellHacken=1\r\n"
                             "[Verein]\r\nJahr=2014\r\nNummer=0815\r\nVereinstype=2\r\n"
                             "[Datenbank]\r\nBenutzer=KASSE\r\nPasswort=geheim\r\n"));
    const TDorvoIniWerte w = DorvoIni::lesen(ini);
    EXPECT_EQ(w.Version, QStringLiteral("0.9.1.0"));
    EXPECT_EQ(w.DateiVersion, 20);
    EXPECT_FALSE(w.HitergrundBilder);
    EXPECT_TRUE(w.SpendquittungManuellHacken);
    EXPECT_EQ(w.Jahr, 2014);
    EXPECT_EQ(w.Nummer, QStringLiteral("0815")); // text, leading zero kept
    EXPECT_EQ(w.Vereinstype, 2);
    EXPECT_EQ(DorvoIni::datenbankBenutzer(ini), QStringLiteral("KASSE"));
    EXPECT_EQ(DorvoIni::datenbankPasswort(ini), QStringLiteral("geheim"));
}

TEST(DorvoIni, BooleansAreTrueForEveryValueButZero)
{
    // Where a value is given, the default is the opposite of the expected result, so a readBool
    // that merely returned its default would fail. An empty value counts as no value: there the
    // result follows the default both ways. Text that is no number, such as "ja", is true.
    const struct
    {
        const char *value;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"0", true, false}, {"1", false, true},  {"2", false, true},  {"-1", false, true},
        {"ja", false, true}, {"", true, true},   {"", false, false},
    };
    for (const auto &c : cases) {
        TIniFile ini;
        ini.parse(QStringLiteral("[S]\nK=") + QString::fromUtf8(c.value) + QLatin1Char('\n'));
        EXPECT_EQ(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), c.defaultValue), c.expected)
            << "value '" << c.value << "'";
    }
}

TEST(DorvoIni, IntegersFallBackToTheDefaultWhenNotANumber)
{
    TIniFile ini;
    // Two ways of holding no number: text and an empty value. Both must end at the default and not
    // at 0.
    ini.parse(QStringLiteral("[Verein]\nJahr=zweitausend\nVereinstype=\n"));
    const TDorvoIniWerte w = DorvoIni::lesen(ini);
    EXPECT_EQ(w.Jahr, 2015);
    EXPECT_EQ(w.Vereinstype, 1);
}

TEST(DorvoIni, FileVersionsOutsideTheKnownLevelsGiveTheDefault)
{
    // The values -1 and 33 lie just outside the accepted levels 0 to 32; the two large ones reach
    // towards the ends of the int range.
    for (const char *wert : {"-1", "-2000000000", "33", "2147483647"}) {
        TIniFile ini;
        ini.parse(QStringLiteral("[QVR_Dorvo]\nDateiVersion=") + QLatin1String(wert) + QLatin1Char('\n'));
        EXPECT_EQ(DorvoIni::lesen(ini).DateiVersion, 32) << wert;
    }
    TIniFile ini;
    // 0 is a level of its own and must not be taken for a missing entry, which would give 32.
    ini.parse(QStringLiteral("[QVR_Dorvo]\nDateiVersion=0\n"));
    EXPECT_EQ(DorvoIni::lesen(ini).DateiVersion, 0);
}

// Many keys of one section are all read and written back (how the time
// grows with them is measured in qvr_dateien_benchmark).
TEST(DorvoIni, ManyKeysAreReadAndWrittenBack)
{
    QTemporaryDir dir;
    constexpr int n = 20000;
    QByteArray text = "[QVR_Dorvo]\n";
    for (int i = 0; i < n; ++i)
        text += "Schluessel" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    const QString path = dir.filePath(QStringLiteral("viele.INI"));
    writeAll(path, text);
    TIniFile ini;
    ASSERT_TRUE(ini.load(path));
    // Section and key are asked for in another case than the file has them. The default is empty,
    // so a lost key cannot pass for "19999".
    EXPECT_EQ(ini.readString(QStringLiteral("qvr_dorvo"), QStringLiteral("SCHLUESSEL%1").arg(n - 1), {}),
              QString::number(n - 1));
    // schreiben gets the path and the record but not ini, so the 20000 foreign keys survive only
    // if it takes over what the file already holds.
    EXPECT_TRUE(DorvoIni::schreiben(path, DorvoIni::lesen(ini)));
    TIniFile wieder;
    ASSERT_TRUE(wieder.load(path));
    EXPECT_EQ(wieder.readString(QStringLiteral("QVR_Dorvo"), QStringLiteral("Schluessel%1").arg(n - 1), {}),
              QString::number(n - 1));
}

TEST(DorvoIni, WritesTheKeysInTheirOrderAndKeepsForeignEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjQVRDorvo.INI"));
    // The old file has its sections in another order than the result, outdated values for Name,
    // Jahr and Version, and two entries the record does not know: UpdateServer and Benutzer.
    writeAll(path, "[Verein]\r\nName=alt\r\nJahr=2010\r\n"
                   "[Datenbank]\r\nBenutzer=KASSE\r\n"
                   "[QVR_Dorvo]\r\nUpdateServer=http://example.invalid\r\nVersion=0.1.0.0\r\n");
    TDorvoIniWerte w;
    w.Installpfad = QStringLiteral("/opt/qvr/");
    w.DateiVersion = 32;
    w.Version = QStringLiteral("1.0.0.0");
    w.HitergrundBilder = false;
    w.SpendquittungManuellHacken = true;
    w.Jahr = 2015;
    w.Nummer = QStringLiteral("15156789");
    w.Vereinstype = 1;
    w.Name = QStringLiteral("Turnverein Müllheim e.V.");
    w.VereinTypeName = QStringLiteral("gemeinnütziger Verein");
    QString error;
    ASSERT_TRUE(DorvoIni::schreiben(path, w, &error)) << error.toStdString();

    // The record's own keys come first in each section in a fixed order, and foreign keys follow
    // them, so UpdateServer moves behind SpendquittungManuellHacken. [Datenbank], which the record
    // does not fill, goes last. Old values are replaced in place of being doubled, and \r\n
    // becomes \n.
    EXPECT_EQ(readAll(path), QStringLiteral("[QVR_Dorvo]\n"
                                            "Installpfad=/opt/qvr/\n"
                                            "DateiVersion=32\n"
                                            "Version=1.0.0.0\n"
                                            "HitergrundBilder=0\n"
                                            "SpendquittungManuellHacken=1\n"
                                            "UpdateServer=http://example.invalid\n"
                                            "\n"
                                            "[Verein]\n"
                                            "Jahr=2015\n"
                                            "Nummer=15156789\n"
                                            "Vereinstype=1\n"
                                            "Name=Turnverein Müllheim e.V.\n"
                                            "VereinTypeName=gemeinnütziger Verein\n"
                                            "\n"
                                            "[Datenbank]\n"
                                            "Benutzer=KASSE\n"));

    // What was written reads back the same.
    TIniFile back;
    ASSERT_TRUE(back.load(path));
    const TDorvoIniWerte r = DorvoIni::lesen(back);
    // Both names hold umlauts, so this also shows that writing and reading agree on the encoding.
    EXPECT_EQ(r.Name, w.Name);
    EXPECT_EQ(r.VereinTypeName, w.VereinTypeName);
    EXPECT_FALSE(r.HitergrundBilder);
    EXPECT_TRUE(r.SpendquittungManuellHacken);
}

TEST(DorvoIni, AFailedWriteIsReported)
{
    QTemporaryDir dir;
    QString error;
    // The folder "fehlt" was never created in the new temporary directory, so the file cannot be
    // opened for writing there.
    EXPECT_FALSE(DorvoIni::schreiben(dir.filePath(QStringLiteral("fehlt/PrjQVRDorvo.INI")),
                                     TDorvoIniWerte{}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("kann nicht geschrieben werden"))) << error.toStdString();
}

TEST(DorvoIni, CloseValuesComeFromTheGlobals)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjQVRDorvo.INI"));
    TIniFile ini;
    ini.parse(QStringLiteral("[QVR_Dorvo]\nVersion=0.5.0.0\nDateiVersion=20\n"
                             "[Verein]\nJahr=2013\nNummer=4711\nVereinstype=2\nName=Alt\n"));
    DorvoIni::merkeStart(path, DorvoIni::lesen(ini));
    QVRInstallpfad = QStringLiteral("/prog/");
    QVRVersion = QStringLiteral("0.5.0.0");
    QVRHitergrundBilder = false;
    QVRSpendquittungManuellHacken = true;

    // Without a current club-year the values read at start go back unchanged.
    QVRVerein.reset();
    TDorvoIniWerte w = DorvoIni::werteZumSchliessen();
    EXPECT_EQ(w.Installpfad, QStringLiteral("/prog/"));
    EXPECT_EQ(w.DateiVersion, 32);
    EXPECT_EQ(w.Version, QStringLiteral("1.0.0.0"));
    EXPECT_EQ(w.Jahr, 2013);
    EXPECT_EQ(w.Nummer, QStringLiteral("4711"));
    EXPECT_EQ(w.Name, QStringLiteral("Alt"));
    EXPECT_FALSE(w.HitergrundBilder);
    EXPECT_TRUE(w.SpendquittungManuellHacken);

    auto verein = std::make_shared<VereinDTO>();
    verein->RegisterJahr = 2015;
    verein->Nummer = QStringLiteral("15156789");
    verein->Name = QStringLiteral("Neu");
    verein->VereinType = std::make_shared<VereinTypeDTO>(1, QStringLiteral("Typ eins"));
    QVRVerein = verein;
    w = DorvoIni::werteZumSchliessen();
    // Each club value now differs from the one read at start (2013, 4711, 2, Alt), so a value left
    // over from merkeStart would show. Vereinstype and VereinTypeName come from the ID and the
    // name of the VereinType object.
    EXPECT_EQ(w.Jahr, 2015);
    EXPECT_EQ(w.Nummer, QStringLiteral("15156789"));
    EXPECT_EQ(w.Vereinstype, 1);
    EXPECT_EQ(w.Name, QStringLiteral("Neu"));
    EXPECT_EQ(w.VereinTypeName, QStringLiteral("Typ eins"));

    // An update that stopped at level 25 keeps the old version, so it runs again.
    DorvoIni::merkeSchemaUpdateAbgebrochen(25);
    w = DorvoIni::werteZumSchliessen();
    EXPECT_EQ(w.DateiVersion, 25);
    EXPECT_EQ(w.Version, QStringLiteral("0.5.0.0"));

    // Takes no arguments: the path is the one given to merkeStart, and the abort at level 25 noted
    // above still applies to the values written.
    ASSERT_TRUE(DorvoIni::schreibenZumSchliessen());
    EXPECT_TRUE(readAll(path).startsWith(QStringLiteral("[QVR_Dorvo]\nInstallpfad=/prog/\nDateiVersion=25\n")));

    DorvoIni::vergissStart();
    // The file is removed first, so that a write after vergissStart would show as a new file.
    // Having nothing to write counts as success.
    QFile::remove(path);
    EXPECT_TRUE(DorvoIni::schreibenZumSchliessen());
    EXPECT_FALSE(QFile::exists(path)); // nothing read at start, nothing written
    // QVRVerein is global and would otherwise carry this club into later tests of the same
    // process.
    QVRVerein.reset();
}

// A disk that fills up while the file is written: the save fails in words,
// the previous file stays and no temporary file is left beside it.
TEST(DorvoIni, WriteBeyondAFullDiskFailsAndKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjQVRDorvo.INI"));
    const QByteArray alt = "[Verein]\r\nJahr=2010\r\n";
    writeAll(path, alt);
    TIniFile ini;
    for (int i = 0; i < 420; ++i)
        ini.writeString(QStringLiteral("Verein"), QStringLiteral("Schluessel%1").arg(i), QStringLiteral("Wert %1").arg(i));
    // Makes sure the text is far larger than the limit of 1000 bytes set below; a line such as
    // "Schluessel419=Wert 419" takes 23 bytes with its line end, and there are 420 of them.
    ASSERT_GT(ini.toText().toUtf8().size(), 9000);

    QString fehler;
    {
        // grenze lives only inside this block, so it is gone before the checks below open files.
        // Without the check of gesetzt, a limit that never took hold would look like a fault of
        // save.
        const DateiGroesseGrenze grenze(1000);
        ASSERT_TRUE(grenze.gesetzt());
        EXPECT_FALSE(ini.save(path, &fehler));
    }
    // The message must go on after the colon, so the prefix alone, without a reason, does not
    // pass.
    const QString anfang = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: ").arg(path);
    EXPECT_TRUE(fehler.startsWith(anfang) && fehler.size() > anfang.size()) << fehler.toStdString();
    EXPECT_EQ(readAll(path).toUtf8(), alt);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("PrjQVRDorvo.INI")});
}
