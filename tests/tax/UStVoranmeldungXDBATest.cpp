// The VAT pre-declaration built from a club-year whose bookings are stored as
// the booking window stores them; every figure worked out by hand.
#include "ElsterGrenzenPruefung.h"
#include "ElsterTestSupport.h"
#include "ElsterVerein.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "bookkeeping/BuchungSpeichern.h"
#include "common/QVRVariable.h"
#include "data/DTO_VereinType.h"
#include "common/QVRUtils.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/UStVAKennzahlen.h"
#include "tax/XDBA_USTVoranmeldung.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using QVRFormat::TDateTime;

// Month comes before day, and the year is fixed at 2015 so that bookings made with it fall in the
// club's RegisterJahr. tag(3, 2) is the second of March.
TDateTime tag(int m, int t) { return QVRFormat::fromQDate(QDate(2015, m, t)); }

// Fixture that runs the path from a booking to the finished XML: SetUp registers a club, buchen
// stores bookings for it, bauen creates the declaration, and voranmeldung with kinder turn the
// bytes into a list that can be compared. The club and the install path are globals, so SetUp must
// fill them before a test builds anything and TearDown must put them back.
class UStVoranmeldungXDBATest : public ::testing::Test
{
protected:
    // The same number keys the club and its bookings; a booking stored under another one would be
    // missing from the sums read for this club.
    static constexpr int kVerein = 15345678;

    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        // The install path is a global of the program, so its old value is kept here for TearDown
        // to restore.
        altInstallpfad = QVRInstallpfad;
        // The trailing slash is needed because the paths below and in datei are formed by plain
        // concatenation.
        QVRInstallpfad = umgebung->pfad() + u'/';
        QDir().mkpath(QVRInstallpfad + QStringLiteral("data"));
        auto v = elsterVollstaendig();
        v->ID = kVerein;
        // The register year has to agree with the year of tag and of the periods passed to bauen.
        v->RegisterJahr = 2015;
        v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
        VereinBO::getInstance()->insertVerein(v);
        // The global holds the very object that was inserted. Tests that later change fields
        // through QVRVerein change this object in memory, not the stored row.
        QVRVerein = v;
    }
    void TearDown() override
    {
        // The global club is dropped and the path restored before the environment goes, because
        // QVRInstallpfad points into the environment's folder.
        QVRVerein.reset();
        QVRInstallpfad = altInstallpfad;
        umgebung.reset();
    }

    // Computed and saved as the booking window does it, with its generated tax booking.
    void buchen(TDateTime datum, double betrag, int g, int s, double p, std::array<double, 4> anteile = {0, 0, 0, 100},
                std::array<int, 3> abzug = {1, 1, 1})
    {
        // Fills a booking from the few values a test varies, lets BuchungBerechnung complete it
        // and stores it. A negative amount is an expense. By default the whole amount belongs to
        // the fourth share and the three deduction flags are set.
        auto b = std::make_shared<BuchungDTO>();
        b->ID = BuchungBO::getInstance()->getNextBuchungID(kVerein);
        b->BelegNr = b->ID;
        b->VereinID = kVerein;
        b->Datum = datum;
        b->Betrag = betrag;
        // The first account is the same for every booking here; the tests vary the counter account
        // g and the tax account s, and it is s that decides which Kennzahl a booking reaches.
        b->FKontoNr = 100;
        b->GKontoNr = g;
        b->SKontoNR = s;
        b->SProzent = p;
        // The shares are percentages in the order I, V, Z, W, so {50, 0, 0, 50} splits a booking
        // evenly between the first and the last.
        b->IAnteil = anteile[0];
        b->VAnteil = anteile[1];
        b->ZAnteil = anteile[2];
        b->WAnteil = anteile[3];
        // There are three flags for four shares: the W share has none, so {0, 0, 0} switches off
        // deduction for I, V and Z alone.
        b->ISIAbzugfaehig = abzug[0];
        b->ISVAbzugfaehig = abzug[1];
        b->ISZAbzugfaehig = abzug[2];
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->SpendenQuittungID = -1;
        // No tax amount has been set up to this point, so the calculation must run before the
        // booking is written; otherwise the stored row would lack the figures the declaration sums
        // up.
        BuchungBerechnung::berechnen(*b);
        TBuchungSpeicherAuftrag auftrag;
        auftrag.buchung = b;
        // ASSERT_TRUE requires a function returning void and leaves buchen only. A failed save
        // marks the test as failed, but the test body goes on with its next statement.
        ASSERT_TRUE(BuchungSpeichern::schreiben(auftrag));
    }

    // Parses the transfer into the member doc and returns the Umsatzsteuervoranmeldung element
    // inside it. Some tests ignore the result and call this just to have doc filled for their own
    // walk through the tree.
    QDomElement voranmeldung(const QByteArray &transfer)
    {
        doc = QDomDocument();
        EXPECT_TRUE(doc.setContent(transfer));
        QDomElement e = doc.documentElement();
        // A missing level yields a null element, and looking for a child of a null element yields
        // null again. A wrong structure therefore ends in an empty list from kinder and a failed
        // comparison, not in a crash.
        for (const char *t : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern", "Steuerfall",
                              "Umsatzsteuervoranmeldung"})
            e = e.firstChildElement(QLatin1String(t));
        return e;
    }
    // Lists the direct child elements in document order as "tag=text". Comparing the whole list
    // checks order, values and the absence of further elements in one step.
    static QStringList kinder(const QDomElement &e)
    {
        QStringList l;
        for (QDomElement k = e.firstChildElement(); !k.isNull(); k = k.nextSiblingElement())
            l << k.tagName() + u'=' + k.text();
        return l;
    }
    // art 1 is a month and art 2 a quarter, with nr counting within the year. The dates are passed
    // separately and nothing here ties them to nr, so a caller must keep both in step: (1, 3) goes
    // with 1 to 31 March.
    QByteArray bauen(int art, int nr, QDate von, QDate bis, bool berichtigt = false)
    {
        return USTVoranmeldungXDBA::newUStVoranmeldung(art, nr, berichtigt, QVRFormat::fromQDate(von),
                                                       QVRFormat::fromQDate(bis), QStringLiteral("700000004"));
    }
    // The stem is the same for every build of the fixture's club, so files of an earlier build in
    // the same test are still there when a later one is examined.
    QString datei(const char *endung) const
    {
        return QVRInstallpfad + QStringLiteral("data/2015_1_12-3456-78") + QLatin1String(endung);
    }

    // Members are destroyed in reverse order of declaration. The database stands first so that it
    // outlives the environment that was created on it.
    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    TBibliothekGebunden gebunden{standInBibliothek()};
    QString altInstallpfad;
    // Kept as a member because several tests go back to the root after voranmeldung to reach the
    // header or the data supplier.
    QDomDocument doc;
};

// Kz83 is the tax owed less the input tax: 19.00 + 7.00 + 190.00 + 9.50 = 225.50, less 19.00 +
// 9.50 + 190.00 = 218.50, leaves 7.00.
TEST_F(UStVoranmeldungXDBATest, MarchFromTheBooksWithReverseChargeAndAcquisition)
{
    buchen(tag(3, 2), 119.00, 510, 910, 19);       // tax 19.00, base 100
    buchen(tag(3, 3), 107.00, 510, 911, 7);        // tax 7.00, base 100
    buchen(tag(3, 4), -119.00, 620, 930, 19);      // input tax 19.00
    // Here and in the acquisition below the amount is the net base, so the tax is added on top:
    // 1000 x 19 % = 190.00. In the bookings above the tax is contained in the amount: 119.00 x 19
    // / 119 = 19.00.
    buchen(tag(3, 5), -1000.00, 620, 944, 19);     // reverse charge: owed 190.00, deductible 190.00
    buchen(tag(3, 6), -50.00, 620, 913, 19);       // acquisition: tax 9.50, input tax 9.50
    // If the end of the period were ignored, this booking would add 200 to Kz81 and 38.00 to Kz83.
    buchen(tag(4, 1), 238.00, 510, 910, 19);       // April: outside the period

    const QByteArray transfer = bauen(1, 3, QDate(2015, 3, 1), QDate(2015, 3, 31));
    const QStringList k = kinder(voranmeldung(transfer));
    // The expected order is that of the document, which is not numeric: Kz89 stands before Kz46,
    // and Kz83 closes the list.
    EXPECT_EQ(k, (QStringList{"Jahr=2015", "Zeitraum=03", "Steuernummer=2893081508152", "Kz09=00000", "Kz81=100",
                              "Kz86=100", "Kz89=50", "Kz46=1000", "Kz47=190.00", "Kz66=19.00", "Kz61=9.50",
                              "Kz67=190.00", "Kz83=7.00"}));
    // Both files kept; the stand-in accepts the document.
    EXPECT_TRUE(QFile::exists(datei("_UStVoranmeldung_original.xml")));
    QFile f(datei("_UStVoranmeldung.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), transfer);
    EXPECT_TRUE(transfer.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\""));
    // A return value of 0 means that the document was accepted.
    EXPECT_EQ(ElsterBO::getInstance()->print(transfer, QStringLiteral("UStVA_2015")), 0);
}

TEST_F(UStVoranmeldungXDBATest, ReverseChargeOfANonDeductibleAreaOwesTheTaxWithoutDeduction)
{
    // The ideeller Bereich, not deductible: the whole tax is owed, nothing comes back.
    buchen(tag(3, 5), -1000.00, 620, 944, 19, {100, 0, 0, 0}, {0, 0, 0});
    const QStringList k = kinder(voranmeldung(bauen(1, 3, QDate(2015, 3, 1), QDate(2015, 3, 31))));
    EXPECT_TRUE(k.contains("Kz47=190.00"));
    // contains on the list would match whole entries including the value. Joining the entries
    // first makes this a search for the tag, whatever amount it might carry.
    EXPECT_FALSE(k.join(u' ').contains("Kz67"));
    EXPECT_EQ(k.last(), QStringLiteral("Kz83=190.00"));
}

TEST_F(UStVoranmeldungXDBATest, EmptyPeriodCorrectedAndSpecialPrepaymentInDecember)
{
    // The rate is 0, so the full 500.00 counts as prepayment and no tax is split off.
    buchen(tag(2, 10), -500.00, 620, 940, 0);      // special prepayment paid in February
    // The corrected flag adds Kz10=1. The February prepayment lies in the same year but must not
    // show up in May, so an empty month still ends with Kz83=0.00.
    EXPECT_EQ(kinder(voranmeldung(bauen(1, 5, QDate(2015, 5, 1), QDate(2015, 5, 31), true))),
              (QStringList{"Jahr=2015", "Zeitraum=05", "Steuernummer=2893081508152", "Kz09=00000", "Kz10=1",
                           "Kz83=0.00"}));
    // December of a monthly filer credits the year's prepayment; the fourth quarter does not.
    const QStringList dezember = kinder(voranmeldung(bauen(1, 12, QDate(2015, 12, 1), QDate(2015, 12, 31))));
    EXPECT_TRUE(dezember.contains("Kz39=500.00"));
    // December has no bookings of its own, so the total is 0 - 500.00.
    EXPECT_EQ(dezember.last(), QStringLiteral("Kz83=-500.00"));
    // This period also contains December; what keeps Kz39 out is the kind of period, not its
    // dates. Code 44 is 40 plus quarter 4.
    const QStringList quartal = kinder(voranmeldung(bauen(2, 4, QDate(2015, 10, 1), QDate(2015, 12, 31))));
    EXPECT_TRUE(quartal.contains("Zeitraum=44"));
    EXPECT_FALSE(quartal.join(u' ').contains("Kz39"));
}

// The one query of the declaration gives what each single sum of the booking object gives.
TEST_F(UStVoranmeldungXDBATest, GroupedSumsEqualTheSingleSums)
{
    buchen(tag(1, 2), 119.00, 510, 910, 19);
    buchen(tag(1, 3), 107.00, 510, 911, 7);
    buchen(tag(1, 4), 211.00, 510, 909, 5.5);
    buchen(tag(1, 5), -119.00, 620, 930, 19);
    buchen(tag(1, 6), -1000.00, 620, 944, 19, {50, 0, 0, 50}, {0, 0, 0});
    buchen(tag(1, 7), -50.00, 620, 913, 19);
    buchen(tag(1, 8), -80.00, 620, 915, 10);
    buchen(tag(1, 9), 60.00, 150, 910, 19);        // counter account below 200: no taxable turnover
    buchen(tag(1, 10), 300.00, 510, 918, 0);
    // Lies outside January on purpose: the sum over the year has to include it while the sums over
    // the period must not.
    buchen(tag(2, 10), -500.00, 620, 940, 0);
    buchen(tag(1, 11), 119.00, 510, 917, 19);
    const TDateTime von = tag(1, 1);
    const TDateTime bis = tag(1, 31);
    // The period bounds serve the ordinary sums, the year serves those that run over the whole of
    // 2015.
    const UStVAKennzahlen::TSummen summen = UStVAKennzahlen::lesen(kVerein, von, bis, 2015);
    BuchungBO *bo = BuchungBO::getInstance();
    using S = UStVAKennzahlen::TSumme;
    int verglichen = 0;
    // Walks the declaration's own list of sources, so a new source of a known kind is compared
    // without a change here. A new kind of sum needs its own case below, otherwise einzeln stays
    // 0.
    for (const UStVAKennzahlen::TQuelle &q : UStVAKennzahlen::quellen()) {
        double einzeln = 0;
        double betrag = 0;
        double steuer = 0;
        switch (q.summe) {
        case S::Betrag: einzeln = bo->BetragVonSKontoNr(kVerein, q.konto, von, bis); break;
        case S::UmsatzBetrag:
        case S::UmsatzSteuer:
            // One call delivers both base and tax through its last two arguments; the kind of sum
            // decides which of them is compared.
            bo->SteuerPflichtigUmsatz(kVerein, q.konto, q.satz, von, bis, betrag, steuer);
            einzeln = q.summe == S::UmsatzBetrag ? betrag : steuer;
            break;
        case S::UStBetrag: einzeln = bo->getUSTBetragVonSKontoNr(kVerein, q.konto, q.satz, von, bis); break;
        case S::VStBetrag: einzeln = bo->getVSTBetragVonSKontoNr(kVerein, q.konto, q.satz, von, bis); break;
        case S::Bemessung: einzeln = bo->getBemessungsGrundlageVonSKontoNr(kVerein, q.konto, q.satz, von, bis); break;
        case S::AbzugVorsteuer: einzeln = bo->AbzugsfaehigVorsteuerVonSKontoNr(kVerein, q.konto, von, bis); break;
        case S::AbzugVorsteuerJahr:
            // Uses the whole year instead of von and bis, as this kind of sum is defined.
            einzeln = bo->AbzugsfaehigVorsteuerVonSKontoNr(kVerein, q.konto, tag(1, 1), tag(12, 31));
            break;
        }
        // Compared in whole cents, because adding doubles in a different order may change the last
        // digits. A sum without any booking counts as 0 on both sides.
        EXPECT_EQ(QVRFormat::roundHalfEven(summen.value(q) * 100), QVRFormat::roundHalfEven(einzeln * 100))
            << int(q.summe) << " " << q.konto << " " << q.satz;
        // Adds 1 for each sum that is not zero. Without this count the test would also pass if
        // both ways returned nothing but zeros.
        verglichen += einzeln != 0;
    }
    // The fixture reaches a good part of the sums.
    EXPECT_GE(verglichen, 15);
}

TEST_F(UStVoranmeldungXDBATest, PeriodCodes)
{
    // Months give two digits, quarters 40 plus the number, and kind 3 gives "00". The unknown kind
    // 4 gives an empty code.
    const struct
    {
        int art, nr;
        const char *code;
    } faelle[] = {{1, 1, "01"}, {1, 9, "09"}, {1, 10, "10"}, {1, 12, "12"}, {2, 1, "41"}, {2, 3, "43"},
                  {3, 0, "00"}, {4, 1, ""}};
    for (const auto &f : faelle)
        EXPECT_EQ(USTVoranmeldungXDBA::zeitraum(f.art, f.nr), QLatin1String(f.code)) << f.art << "/" << f.nr;
}

TEST_F(UStVoranmeldungXDBATest, DataSupplierFromAdviserOrChairman)
{
    // Area code and number are stored apart. The data supplier joins them with a slash, the
    // Berater element without one, and both forms are checked below.
    QVRVerein->Berater->Adresse->TELEFON_VORWAHL = QStringLiteral("0711");
    QVRVerein->Berater->Adresse->TELEFON_NUMMER = QStringLiteral("123");
    voranmeldung(bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31)));
    // The walk stops one level above the one in voranmeldung, because DatenLieferant is a sibling
    // of Steuerfall.
    QDomElement anmeldung = doc.documentElement();
    for (const char *t : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern"})
        anmeldung = anmeldung.firstChildElement(QLatin1String(t));
    EXPECT_EQ(kinder(anmeldung.firstChildElement("DatenLieferant")),
              (QStringList{"Name=Bernd Klug", "Strasse=Hauptstraße 1", "PLZ=70173", "Ort=Stuttgart",
                           "Telefon=0711/123"}));

    // An adviser without first name does not deliver; the chairman does, without
    // telephone and e-mail elements when there are none.
    QVRVerein->Berater->Vorname = QStringLiteral("  ");
    // The two blanks set above count as no first name. The document has to be built and parsed
    // again, and anmeldung fetched anew, since the old element still belongs to the previous tree.
    voranmeldung(bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31)));
    anmeldung = doc.documentElement();
    for (const char *t : {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern"})
        anmeldung = anmeldung.firstChildElement(QLatin1String(t));
    EXPECT_EQ(kinder(anmeldung.firstChildElement("DatenLieferant")),
              (QStringList{"Name=Anna Müßig", "Strasse=Hauptstraße 1", "PLZ=70173", "Ort=Stuttgart"}));
    const QDomElement fall = anmeldung.firstChildElement("Steuerfall");
    // The adviser stays in the tax case even when the chairman supplies the data, here with the
    // surname alone.
    EXPECT_EQ(kinder(fall.firstChildElement("Berater")).first(), QStringLiteral("Name=Klug"));
    EXPECT_TRUE(kinder(fall.firstChildElement("Berater")).contains("Telefon=0711123"));
    EXPECT_EQ(kinder(fall.firstChildElement("Mandant")), QStringList{"Name=Turnverein Müßig e.V."});
    EXPECT_EQ(kinder(fall.firstChildElement("Unternehmer")).mid(0, 3),
              (QStringList{"Bezeichnung=Turnverein Müßig e.V.", "Name=Müßig", "Vorname=Anna"}));
}

// A name pasted from a word processor reaches the document and the sender's
// header in plain Latin-9; an emoji or a ";" in the header stops the build
// before either file is written.
TEST_F(UStVoranmeldungXDBATest, PastedTypographyIsMappedAndOtherCharactersStopBeforeAnyFile)
{
    // Contains four characters that Latin-9 lacks: both quotation marks, the dash and the
    // ellipsis. The ellipsis becomes three dots, so the text grows by two characters.
    QVRVerein->Name = QStringLiteral("„Fest“ – Verein…");
    QVRVerein->Vorsetzende->Adresse->STRASSE = QStringLiteral("Haupt–straße");
    const QByteArray transfer = bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31));
    // A character left unmapped could appear as a numeric reference; none may remain.
    EXPECT_FALSE(transfer.contains("&#x"));
    voranmeldung(transfer);
    const QDomElement fall = doc.documentElement()
                                 .firstChildElement("DatenTeil")
                                 .firstChildElement("Nutzdatenblock")
                                 .firstChildElement("Nutzdaten")
                                 .firstChildElement("Anmeldungssteuern")
                                 .firstChildElement("Steuerfall");
    EXPECT_EQ(fall.firstChildElement("Mandant").firstChildElement("Name").text(), QStringLiteral("\"Fest\" - Verein..."));
    const QString kopf = doc.documentElement().firstChildElement("TransferHeader").firstChildElement("DatenLieferant").text();
    EXPECT_TRUE(kopf.contains(QStringLiteral("; Haupt-straße; "))) << kopf.toStdString();
    // The header packs its fields into one text separated by semicolons. Eight separators make
    // nine fields, and a semicolon inside a field would shift those after it, which is why such
    // input is refused.
    EXPECT_EQ(kopf.count(u';'), 8);

    // The successful build above left both files behind. They must go, or the checks in verweigert
    // would find them and fail.
    for (const char *endung : {"_UStVoranmeldung_original.xml", "_UStVoranmeldung.xml"})
        ASSERT_TRUE(QFile::remove(datei(endung)));
    // Expects a build to stop with a message starting as given and to leave neither file. An
    // exception of a type other than std::runtime_error is not caught here and fails the test.
    const auto verweigert = [&](const QString &meldung) {
        try {
            bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31));
            ADD_FAILURE() << "built";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(meldung)) << e.what();
        }
        for (const char *endung : {"_UStVoranmeldung_original.xml", "_UStVoranmeldung.xml"})
            EXPECT_FALSE(QFile::exists(datei(endung))) << endung;
    };
    // The emoji lies beyond U+FFFF and takes two QChar units in a QString; the message has to name
    // it as one character with its full code.
    QVRVerein->Name = QStringLiteral("Fest 🎉");
    verweigert(QStringLiteral("Im Feld \"Name des Vereins\" steht das Zeichen \"🎉\" (U+1F389)"));
    // The name must be valid again so that the street is what stops the next build.
    QVRVerein->Name = QStringLiteral("Fest");
    QVRVerein->Vorsetzende->Adresse->STRASSE = QStringLiteral("Hauptstr. 1; Hinterhaus");
    verweigert(QStringLiteral("Im Feld \"Straße des Vorsitzenden\" ist das Semikolon"));
}

// The schema gives every text element at least one character: a chairman
// without first name, e-mail or telephone delivering the data leaves those
// elements out, in the data supplier and in the entrepreneur alike.
TEST_F(UStVoranmeldungXDBATest, NoEmptyTextElementAndEveryLimitKept)
{
    // Without the adviser's first name the chairman becomes the data supplier, so his blank fields
    // are the ones put to the test.
    QVRVerein->Berater->Vorname.clear();
    // A single blank has to be treated like an empty text, otherwise an element without content
    // would be written.
    QVRVerein->Vorsetzende->Vorname = QStringLiteral(" ");
    QVRVerein->Vorsetzende->Adresse->TELEFON_VORWAHL = QStringLiteral(" ");
    const QByteArray transfer = bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31));
    EXPECT_EQ(elsterGrenzenVerletzt(transfer), QStringList());
    voranmeldung(transfer);
    const QDomElement anmeldung = doc.documentElement()
                                      .firstChildElement("DatenTeil")
                                      .firstChildElement("Nutzdatenblock")
                                      .firstChildElement("Nutzdaten")
                                      .firstChildElement("Anmeldungssteuern");
    EXPECT_EQ(kinder(anmeldung.firstChildElement("DatenLieferant")),
              (QStringList{"Name=Müßig", "Strasse=Hauptstraße 1", "PLZ=70173", "Ort=Stuttgart"}));
    // Street and house number are separate elements here, while the data supplier carries them
    // joined as "Hauptstraße 1".
    EXPECT_EQ(kinder(anmeldung.firstChildElement("Steuerfall").firstChildElement("Unternehmer")),
              (QStringList{"Bezeichnung=Turnverein Müßig e.V.", "Name=Müßig", "Str=Hauptstraße", "Hausnummer=1",
                           "Ort=Stuttgart", "PLZ=70173"}));
    // The stand-in, which checks as the schema does, takes it.
    EXPECT_EQ(ElsterBO::getInstance()->print(transfer, QStringLiteral("UStVA_2015")), 0);

    // Texts at their limits pass the helper's element-by-element check.
    QVRVerein->Name = QString(50, u'V');
    QVRVerein->Vorsetzende->Adresse->STRASSE = QStringLiteral("Bürgermeister-Schmidt-Straße");
    QVRVerein->Vorsetzende->Adresse->ORT = QString(30, u'O');
    // With his first name back, the adviser delivers the data again, so his town of exactly 30
    // characters is measured in the data supplier.
    QVRVerein->Berater->Vorname = QStringLiteral("Bernd");
    QVRVerein->Berater->BerufBezeichnung = QString(20, u'B');
    QVRVerein->Berater->Adresse->ORT = QString(30, u'O');
    EXPECT_EQ(elsterGrenzenVerletzt(bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31))), QStringList());
}

// A text longer than its element admits stops the build before either file is
// written, with the field, the limit and the text named; composed texts
// count as composed, and only where they are written.
TEST_F(UStVoranmeldungXDBATest, TextsBeyondTheSchemasLimitsStopBeforeAnyFile)
{
    // One case: a change to an otherwise complete club, and the beginning of the message that
    // change must lead to.
    struct TFall
    {
        std::function<void(VereinDTO &)> aendern;
        const char *meldung;
    };
    const TFall faelle[] = {
        {[](VereinDTO &v) {
             // Makes the chairman the data supplier, whose street is one composed text. 28
             // characters for the street, a blank, 3 for the number, a blank and 1 for the suffix
             // make 34. No single field is too long, so the message names all three.
             v.Berater->Vorname.clear();
             v.Vorsetzende->Adresse->STRASSE = QStringLiteral("Bürgermeister-Schmidt-Straße");
             v.Vorsetzende->Adresse->HAUSENUMMER = QStringLiteral("123");
             v.Vorsetzende->Adresse->HAUSENUMMER_ZUSATZ = QStringLiteral("a");
         },
         "In den Feldern \"Straße, Hausnummer und Hausnummer-Zusatz des Vorsitzenden\" steht zusammen "
         "\"Bürgermeister-Schmidt-Straße 123 a\" (34 Zeichen); die elektronische Steuererklärung erlaubt dort "
         "höchstens 30 Zeichen."},
        {[](VereinDTO &v) {
             // Again the chairman must deliver, because the limit of 30 belongs to the data
             // supplier's town; the last part of this test shows the same town passing when he
             // does not.
             v.Berater->Vorname.clear();
             v.Vorsetzende->Adresse->ORT = QStringLiteral("Hellschen-Heringsand-Unterschaar");
         },
         "Im Feld \"Ort des Vorsitzenden\" steht \"Hellschen-Heringsand-Unterschaar\" (32 Zeichen); die "
         "elektronische Steuererklärung erlaubt dort höchstens 30 Zeichen."},
        // measured as the document carries it: "…" goes as "...", the postcode trimmed
        {[](VereinDTO &v) { v.Name = QString(49, u'V') + QChar(0x2026); },
         "Im Feld \"Name des Vereins\" steht \"VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV…\", übertragen als "
         "\"VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV...\" (52 Zeichen); die elektronische Steuererklärung "
         "erlaubt dort höchstens 50 Zeichen."},
        {[](VereinDTO &v) { v.Berater->Adresse->ORT = QString(29, u'O') + QChar(0x2026); },
         "Im Feld \"Ort des Beraters\" steht \"OOOOOOOOOOOOOOOOOOOOOOOOOOOOO…\", übertragen als "
         "\"OOOOOOOOOOOOOOOOOOOOOOOOOOOOO...\" (32 Zeichen); die elektronische Steuererklärung erlaubt dort "
         "höchstens 30 Zeichen."},
        {[](VereinDTO &v) { v.Berater->Adresse->PLZ = QStringLiteral("1234 5"); },
         "Im Feld \"PLZ des Beraters\" steht \"1234 5\"; die elektronische Steuererklärung erlaubt dort nur eine "
         "Postleitzahl aus genau 5 Ziffern."},
        {[](VereinDTO &v) { v.Berater->Adresse->PLZ = QStringLiteral(" 7017A "); },
         "Im Feld \"PLZ des Beraters\" steht \"7017A\"; die elektronische Steuererklärung erlaubt dort nur eine "
         "Postleitzahl aus genau 5 Ziffern."},
        {[](VereinDTO &v) { v.Berater->Adresse->HAUSENUMMER = QStringLiteral("12a"); },
         "Im Feld \"Hausnummer des Beraters\" steht \"12a\"; die elektronische Steuererklärung erlaubt dort nur "
         "eine Hausnummer aus 1 bis 9 Ziffern"},
        {[](VereinDTO &v) { v.Vorsetzende->Adresse->PLZ = QStringLiteral("D-70173"); },
         "Im Feld \"PLZ des Vorsitzenden\" steht \"D-70173\"; die elektronische Steuererklärung erlaubt dort nur "
         "eine Postleitzahl aus genau 5 Ziffern."},
        {[](VereinDTO &v) { v.Name = QString(51, u'V'); },
         "Im Feld \"Name des Vereins\" steht \""},
    };
    for (const TFall &f : faelle) {
        // Every case starts from a fresh club, so that the change of one case cannot trigger the
        // message of the next.
        auto v = elsterVollstaendig();
        v->ID = kVerein;
        v->RegisterJahr = 2015;
        // Taken from the club of the previous round, so it must be read before QVRVerein is
        // replaced below.
        v->VereinType = QVRVerein->VereinType;
        f.aendern(*v);
        QVRVerein = v;
        try {
            bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31));
            ADD_FAILURE() << "built: " << f.meldung;
        } catch (const std::runtime_error &e) {
            // Comparing the beginning lets a case give just as much of the message as matters to
            // it; the common ending is checked separately.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(f.meldung))) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("es wurde nichts gesendet oder gespeichert.")));
        }
        // No build before this point in the test has succeeded, so there are no older files to
        // remove first.
        for (const char *endung : {"_UStVoranmeldung_original.xml", "_UStVoranmeldung.xml"})
            EXPECT_FALSE(QFile::exists(datei(endung))) << endung;
    }

    // The chairman's 32 characters fit the entrepreneur's Ort (34) while the adviser delivers.
    QVRVerein = elsterVollstaendig();
    QVRVerein->ID = kVerein;
    QVRVerein->RegisterJahr = 2015;
    QVRVerein->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
    QVRVerein->Vorsetzende->Adresse->ORT = QStringLiteral("Hellschen-Heringsand-Unterschaar");
    EXPECT_EQ(elsterGrenzenVerletzt(bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31))), QStringList());
}

// Each document is held to the elements it writes: the VAT pre-declaration
// carries the adviser's profession only in Berater/Bezeichnung (50), not as
// the client's Bearbeiterkennzeichen (20), and writes the postcode trimmed.
TEST_F(UStVoranmeldungXDBATest, ItsOwnElementsDecideWhatPasses)
{
    // 22 characters: too long for a limit of 20, well within one of 50.
    QVRVerein->Berater->BerufBezeichnung = QStringLiteral("Steuerbevollmächtigter");
    // Blanks around the postcode are removed before it is checked, leaving five digits. A blank
    // inside, as in "1234 5" above, is refused.
    QVRVerein->Berater->Adresse->PLZ = QStringLiteral(" 12345 ");
    const QByteArray transfer = bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31));
    EXPECT_EQ(elsterGrenzenVerletzt(transfer), QStringList());
    EXPECT_EQ(ElsterBO::getInstance()->print(transfer, QStringLiteral("UStVA_2015")), 0);
    voranmeldung(transfer);
    const QDomElement anmeldung = doc.documentElement()
                                      .firstChildElement("DatenTeil")
                                      .firstChildElement("Nutzdatenblock")
                                      .firstChildElement("Nutzdaten")
                                      .firstChildElement("Anmeldungssteuern");
    const QDomElement berater = anmeldung.firstChildElement("Steuerfall").firstChildElement("Berater");
    EXPECT_EQ(berater.firstChildElement("Bezeichnung").text(), QStringLiteral("Steuerbevollmächtigter"));
    EXPECT_EQ(berater.firstChildElement("PLZ").text(), QStringLiteral("12345"));
    // The postcode is written in two places, and both must carry the trimmed form.
    EXPECT_EQ(anmeldung.firstChildElement("DatenLieferant").firstChildElement("PLZ").text(), QStringLiteral("12345"));
}

// The program calls itself by its own version everywhere, not by the version
// the INI file names from the last start.
TEST_F(UStVoranmeldungXDBATest, TheDocumentCarriesTheProgramsVersion)
{
    const QString alt = QVRVersion;
    // A value that differs from the built-in version, so that a document taking its version from
    // this global would show it.
    QVRVersion = QStringLiteral("0.0.0.0");
    const QByteArray transfer = bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31));
    // Restored before the first assertion, since a failing ASSERT leaves the test at once and
    // would carry the changed global into later tests.
    QVRVersion = alt;
    ASSERT_EQ(QVRUtils::GetProgramVersion(), QStringLiteral(QVR_PROGRAM_VERSION));
    voranmeldung(transfer);
    const QDomElement kopf = doc.documentElement().firstChildElement("TransferHeader");
    // The header joins product name and version with a blank, whereas ProduktVersion below holds
    // the version alone.
    EXPECT_EQ(kopf.firstChildElement("VersionClient").text(),
              ElsterEinstellungen::ElsterProduktName() + u' ' + QStringLiteral(QVR_PROGRAM_VERSION));
    const QDomElement hersteller = doc.documentElement()
                                       .firstChildElement("DatenTeil")
                                       .firstChildElement("Nutzdatenblock")
                                       .firstChildElement("NutzdatenHeader")
                                       .firstChildElement("Hersteller");
    EXPECT_EQ(hersteller.firstChildElement("ProduktVersion").text(), QStringLiteral(QVR_PROGRAM_VERSION));
    // The manufacturer ID is the one the build was configured with.
    EXPECT_EQ(kopf.firstChildElement("HerstellerID").text(), QStringLiteral(QVR_ELSTER_HERSTELLER_ID));
    // The stand-in's transfer header keeps the required, empty transport key.
    const QDomElement schluessel = kopf.firstChildElement("Datei").firstChildElement("TransportSchluessel");
    // Both checks are needed: text() of a missing element is empty too, so the second alone could
    // not tell an empty element from none.
    EXPECT_FALSE(schluessel.isNull());
    EXPECT_TRUE(schluessel.text().isEmpty());
}

TEST_F(UStVoranmeldungXDBATest, ClubNumberNeverLeadsOutOfTheDataFolder)
{
    // The club's number becomes part of the file name, so path separators in it could lead to
    // another folder.
    QVRVerein->Nummer = QStringLiteral("../../raus");
    // This refusal is a std::invalid_argument, unlike the std::runtime_error for texts the
    // document cannot carry. A handler for the latter does not catch it.
    EXPECT_THROW(bauen(1, 1, QDate(2015, 1, 1), QDate(2015, 1, 31)), std::invalid_argument);
    EXPECT_TRUE(QDir(QVRInstallpfad).entryList({"*UStVoranmeldung*"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(QVRInstallpfad + QStringLiteral("../raus_UStVoranmeldung.xml")));
}

} // namespace
