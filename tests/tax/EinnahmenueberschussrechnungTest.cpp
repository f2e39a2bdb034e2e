// The income-surplus declaration as built for the stand-in library, its saved
// copy and the asset annex figures read back from it.
#include "ElsterGrenzenPruefung.h"
#include "ElsterTestSupport.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "common/QVRVariable.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "data/DTO_Vorsitzende.h"
#include "platform/format/QVRFormat.h"
#include "tax/BO_EUER.h"
#include "tax/ElsterEinstellungen.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"

#include <QDate>
#include <array>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr int kVerein = 15345678;

class EinnahmenueberschussrechnungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
        QVRVerein->VereinType->Bezeichnung = QStringLiteral("Gemeinnütziger Verein");
        StammdatenDTO &st = *QVRVerein->Stammdaten;
        st.ElsterSteuerNummer = QStringLiteral("2893081508152");
        st.RechtsformId = 83;
        st.Einkunftsart = 2;
        st.BetriebsInhaber = 1;
        st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;
        st.IProzent = 100;   // the statement covers all of the club's assets
        auto adr = std::make_shared<AdresseDTO>();
        adr->STRASSE = QStringLiteral("Hauptstraße");
        adr->HAUSENUMMER = QStringLiteral("7");
        adr->PLZ = QStringLiteral("12345");
        adr->ORT = QStringLiteral("Musterstadt");
        QVRVerein->Vorsetzende->Name = QStringLiteral("Müller");
        QVRVerein->Vorsetzende->Adresse = adr;
        EuerBO::getInstance()->refresh();
        x = EinnahmenueberschussrechnungXDBA::getInstance();
    }

    void TearDown() override
    {
        ElsterEinstellungen::setElsterHerstellerID(QStringLiteral("00000"));
        umgebung.reset();
    }

    void buchen(int konto, double betrag)
    {
        BuchungBO *b = BuchungBO::getInstance();
        auto d = std::make_shared<BuchungDTO>();
        d->ID = b->getNextBuchungID(kVerein);
        d->Datum = QVRFormat::fromQDate(QDate(2015, 5, 1));
        d->Betrag = betrag;
        d->GKontoNr = konto;
        d->FKontoNr = 100;
        d->SKontoNR = 925;
        d->IBetrag = betrag;
        d->FBuchungID = d->InventarID = d->SpendenQuittungID = -1;
        d->VereinID = kVerein;
        b->insertBuchung(d);
    }

    void anlage(int nummer, double anschaffung, double afa)
    {
        InventarBO *ib = InventarBO::getInstance();
        auto i = std::make_shared<InventarDTO>();
        i->ID = ib->getInventarID(kVerein);
        i->Nummer = nummer;
        i->TeilNr = 1;
        i->ABetrag = anschaffung;
        i->Abschreibung = afa;
        i->InventarAltID = -1;
        i->VereinID = kVerein;
        ib->insertInventar(i);
    }

    // The Feld elements of the built declaration as (nr, wert), in document order.
    QList<QPair<QString, QString>> felder(const QByteArray &transfer)
    {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(transfer));
        QList<QPair<QString, QString>> result;
        const QDomElement e = doc.documentElement()
                                  .firstChildElement(QStringLiteral("DatenTeil"))
                                  .firstChildElement(QStringLiteral("Nutzdatenblock"))
                                  .firstChildElement(QStringLiteral("Nutzdaten"))
                                  .firstChildElement(QStringLiteral("Jahressteuererklaerung"));
        for (QDomElement f = e.firstChildElement(QStringLiteral("Feld")); !f.isNull();
             f = f.nextSiblingElement(QStringLiteral("Feld")))
            result.append({f.attribute(QStringLiteral("nr")), f.attribute(QStringLiteral("wert"))});
        return result;
    }

    QString datei() const { return umgebung->filePath(QStringLiteral("data/2015_1_12-3456-78_EUER.xml")); }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    TBibliothekGebunden bibliothek{standInBibliothek()};
    EinnahmenueberschussrechnungXDBA *x = nullptr;
};

TEST_F(EinnahmenueberschussrechnungTest, DeclarationFieldsInOrderWithTheirAmounts)
{
    buchen(650, -1234.50);   // advertising, line 6004304
    buchen(678, -20.00);     // interest, line 6004303
    anlage(125, 1000.00, 0); // land: 6007013
    EuerBO::getInstance()->refresh();
    QString fehler;
    const QByteArray transfer = x->newEinnahmenueberschussrechnung(QStringLiteral("700000004"), &fehler);
    ASSERT_FALSE(transfer.isEmpty()) << fehler.toStdString();
    EXPECT_TRUE(transfer.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"));
    EXPECT_TRUE(transfer.contains("<Testmerker>700000004</Testmerker>"));
    EXPECT_TRUE(transfer.contains("<Zeitraum>2015</Zeitraum>"));
    EXPECT_TRUE(transfer.contains("<AbsStr>Hauptstra\xdf" "e</AbsStr>"));

    const auto f = felder(transfer);
    const QList<QPair<QString, QString>> stamm{
        {"6000602", "83"},          {"6000603", "2"},
        {"6000604", "1"},           {"6000016", "Turnverein Süd"},
        {"6000011", "Turnverein Süd"}, {"6000023", "Hauptstraße 7"},
        {"6000024", "12345"},       {"6000025", "Musterstadt"},
        {"6000026", "2893081508152"}, {"6000017", "Gemeinnütziger Verein"},
        {"6000302", "01.01.2015"},  {"6000303", "31.12.2015"},
        {"6000019", "2"},           {"6000021", "X"}};
    ASSERT_GE(f.size(), stamm.size());
    EXPECT_EQ(f.mid(0, stamm.size()), stamm);

    // The lines in ascending Kennzahl order, none of them 0, no SZE line.
    const auto zeilen = f.mid(stamm.size());
    for (int i = 1; i < zeilen.size(); ++i)
        EXPECT_LT(zeilen[i - 1].first, zeilen[i].first);
    QHash<QString, QString> wert;
    for (const auto &[nr, w] : zeilen) {
        wert.insert(nr, w);
        EXPECT_NE(w, QStringLiteral("0,00")) << nr.toStdString();
        EXPECT_FALSE(nr.startsWith(QStringLiteral("6012")) || nr.startsWith(QStringLiteral("6013")))
            << nr.toStdString();
    }
    EXPECT_EQ(wert.value("6004304"), QStringLiteral("1234,50"));
    EXPECT_EQ(wert.value("6004303"), QStringLiteral("20,00"));
    EXPECT_EQ(wert.value("6005301"), QStringLiteral("1254,50"));
    EXPECT_EQ(wert.value("6006801"), QStringLiteral("-1254,50"));
    EXPECT_EQ(wert.value("6007013"), QStringLiteral("1000,00"));
    EXPECT_FALSE(wert.contains("6007102"));

    // The saved copy is the transfer document; the asset figure reads back.
    QFile gespeichert(datei());
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(gespeichert.readAll(), transfer);
    EXPECT_TRUE(x->hasManuell());
    ASSERT_TRUE(x->load());
    EXPECT_DOUBLE_EQ(x->get6007013(), 1000.00);
    EXPECT_EQ(x->get6007023(), 0.0);
}

// Amounts are written in cents, half to even on their decimal value, the
// asset annex figures too; a line that rounds to 0,00 is not declared.
TEST_F(EinnahmenueberschussrechnungTest, AmountsAreWrittenInCentsByTheMoneyRule)
{
    struct Fall
    {
        double betrag;
        const char *text;
    };
    const Fall faelle[] = {{0.015, "0,02"},   {2.675, "2,68"},     {-0.005, "0,00"},
                           {-2.675, "-2,68"}, {0.025, "0,02"},     {1234.5, "1234,50"},
                           {-12, "-12,00"},   {9999999999999.99, "9999999999999,99"}};
    for (const Fall &f : faelle)
        EXPECT_EQ(EinnahmenueberschussrechnungXDBA::betragText(f.betrag), QLatin1String(f.text)) << f.betrag;

    TDTOList<InventarDTO> register_;
    auto grund = std::make_shared<InventarDTO>();
    grund->Nummer = 125;
    grund->ABetrag = 0.015;
    grund->Abschreibung = 2.675;
    register_.add(QStringLiteral("1"), grund);
    const auto figuren = EinnahmenueberschussrechnungXDBA::aveuerFiguren(register_, {100, 0, 0, 0}, {true, false, false, false});
    EXPECT_EQ(EinnahmenueberschussrechnungXDBA::betragText(figuren.value("6007013")), QStringLiteral("0,02"));
    EXPECT_EQ(EinnahmenueberschussrechnungXDBA::betragText(figuren.value("6007071")), QStringLiteral("2,68"));

    EuerBO *bo = EuerBO::getInstance();
    for (const auto &[k, b] : {std::pair{"6006401", 2.675}, std::pair{"6006601", 0.015}, std::pair{"6006701", -0.005}})
        bo->betragSpeichern(QLatin1String(k), b);
    QHash<QString, QString> wert;
    for (const auto &[nr, w] : felder(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"))))
        wert.insert(nr, w);
    EXPECT_EQ(wert.value("6006401"), QStringLiteral("2,68"));
    EXPECT_EQ(wert.value("6006601"), QStringLiteral("0,02"));
    EXPECT_FALSE(wert.contains("6006701"));
    // 6006801 is 6006401 alone here
    EXPECT_EQ(wert.value("6006801"), QStringLiteral("2,68"));
}

TEST_F(EinnahmenueberschussrechnungTest, PartnershipsDeclareTheSzeLines)
{
    QVRVerein->Stammdaten->RechtsformId = 27;
    const auto f = felder(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000")));
    QHash<QString, QString> wert;
    for (const auto &[nr, w] : f)
        wert.insert(nr, w);
    EXPECT_EQ(wert.value("6013901"), QStringLiteral("0,00"));
    EXPECT_EQ(wert.value("6012302"), QStringLiteral("0,00"));
    EXPECT_FALSE(wert.contains("6012602"));
    EXPECT_EQ(wert.value("6007102"), QStringLiteral("0,00"));
    EXPECT_FALSE(wert.contains("6006801"));
}

TEST_F(EinnahmenueberschussrechnungTest, RefusedDocumentKeepsTheLastGoodFile)
{
    const QByteArray erste = x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"));
    ASSERT_FALSE(erste.isEmpty());
    // Without a manufacturer ID the library refuses the transfer header.
    ElsterEinstellungen::setElsterHerstellerID(QString());
    QString fehler;
    EXPECT_TRUE(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"), &fehler).isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("nicht angenommen"))) << fehler.toStdString();
    QFile gespeichert(datei());
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(gespeichert.readAll(), erste);
}

// Pasted typography reaches the declaration as its plain Latin-9 equivalent;
// any other character outside Latin-9 stops the build and keeps the last file.
TEST_F(EinnahmenueberschussrechnungTest, TextsAreMappedOrRefusedBeforeTheDeclarationIsBuilt)
{
    QVRVerein->Name = QStringLiteral("„TV“ – Süd…");
    const QByteArray erste = x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"));
    ASSERT_FALSE(erste.isEmpty());
    EXPECT_FALSE(erste.contains("&#x"));
    EXPECT_TRUE(felder(erste).contains(qMakePair(QStringLiteral("6000016"), QStringLiteral("\"TV\" - Süd..."))));

    QVRVerein->Vorsetzende->Adresse->ORT = QStringLiteral("Köln ☃");
    QString fehler;
    EXPECT_TRUE(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"), &fehler).isEmpty());
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Im Feld \"Ort des Vorsitzenden\" steht das Zeichen \"☃\"")))
        << fehler.toStdString();
    QFile gespeichert(datei());
    ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
    EXPECT_EQ(gespeichert.readAll(), erste);
}

// No text element or field is written empty: a chairman without address
// leaves the sender's address and the address fields out; the limits of the
// VAT family (an adviser's long profession) do not stop the annual document.
TEST_F(EinnahmenueberschussrechnungTest, EmptyTextsAreLeftOutAndTheVatLimitsDoNotApply)
{
    *QVRVerein->Vorsetzende->Adresse = AdresseDTO();
    QVRVerein->Berater->BerufBezeichnung = QStringLiteral("Steuerbevollmächtigter");
    const QByteArray transfer = x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"));
    ASSERT_FALSE(transfer.isEmpty());
    EXPECT_EQ(elsterGrenzenVerletzt(transfer), QStringList());
    for (const char *element : {"<AbsStr", "<AbsPlz", "<AbsOrt", "nr=\"6000023\"", "nr=\"6000024\"", "nr=\"6000025\""})
        EXPECT_FALSE(transfer.contains(element)) << element;
    EXPECT_TRUE(transfer.contains("<AbsName>"));
}

// Nothing typed is left out of the declaration: the address field carries
// street, house number and its suffix; without a suffix it stays as it was.
TEST_F(EinnahmenueberschussrechnungTest, TheAddressFieldKeepsTheHouseNumberSuffix)
{
    AdresseDTO &a = *QVRVerein->Vorsetzende->Adresse;
    const std::vector<std::tuple<QString, QString, QString, QString>> faelle = {
        {"Hauptstraße", "5", "a", "Hauptstraße 5 a"},
        {"Hauptstraße", "5", "", "Hauptstraße 5"},
        {"Am Markt", "12", "Hinterhaus", "Am Markt 12 Hinterhaus"},
    };
    for (const auto &[strasse, nummer, zusatz, erwartet] : faelle) {
        a.STRASSE = strasse;
        a.HAUSENUMMER = nummer;
        a.HAUSENUMMER_ZUSATZ = zusatz;
        QString fehler;
        const QByteArray transfer = x->newEinnahmenueberschussrechnung(QStringLiteral("700000004"), &fehler);
        ASSERT_FALSE(transfer.isEmpty()) << fehler.toStdString();
        QString wert;
        for (const auto &[nr, w] : felder(transfer)) {
            if (nr == QLatin1String("6000023"))
                wert = w;
        }
        EXPECT_EQ(wert, erwartet);
    }
}

TEST_F(EinnahmenueberschussrechnungTest, ClubNumberNeverLeadsOutOfTheDataFolder)
{
    for (const char *nummer : {"../../boese", "a/b", "..\\x"}) {
        QVRVerein->Nummer = QLatin1String(nummer);
        QString fehler;
        EXPECT_TRUE(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"), &fehler).isEmpty()) << nummer;
        EXPECT_TRUE(fehler.contains(QStringLiteral("Vereinsnummer"))) << nummer;
        EXPECT_FALSE(x->hasManuell()) << nummer;
    }
    EXPECT_TRUE(QDir(umgebung->pfad()).entryList({QStringLiteral("*EUER*")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(umgebung->pfad() + QStringLiteral("/../boese_EUER.xml")));
}

// The asset annex declares the share of the register the statement's asset
// lines take: a movable asset (number 500) bought for 366,60 with 73,32
// depreciation, the club's assets half in area I, half in area W.
TEST_F(EinnahmenueberschussrechnungTest, AssetAnnexAndItsLinesTakeTheSameShare)
{
    anlage(500, 366.60, 73.32);
    StammdatenDTO &st = *QVRVerein->Stammdaten;
    const struct
    {
        const char *name;
        double iProzent, wProzent;
        std::array<int, 4> bereiche;
        const char *afa, *anschaffung; // line 33 and the annex's depreciation; acquisition cost
    } faelle[] = {
        // all assets in area I, the statement covers W only: nothing of them
        {"assets in I, statement of W", 100, 0, {0, 0, 0, 1}, nullptr, nullptr},
        {"half of them", 50, 50, {0, 0, 0, 1}, "36,66", "183,30"},
        {"all areas", 50, 50, {1, 1, 1, 1}, "73,32", "366,60"},
    };
    for (const auto &f : faelle) {
        st.IProzent = f.iProzent;
        st.WProzent = f.wProzent;
        st.IsEuerIZugeordnet = f.bereiche[0];
        st.IsEuerVZugeordnet = f.bereiche[1];
        st.IsEuerZZugeordnet = f.bereiche[2];
        st.IsEuerWZugeordnet = f.bereiche[3];
        EuerBO::getInstance()->refresh();
        x->initAVEUER();
        const auto text = [](double w) { return EinnahmenueberschussrechnungXDBA::betragText(w); };
        const QString afa = f.afa ? QLatin1String(f.afa) : QStringLiteral("0,00");
        EXPECT_EQ(text(EuerBO::getInstance()->getEuerSumme(QStringLiteral("6002101"))), afa) << f.name;
        EXPECT_EQ(text(x->get6007361()), afa) << f.name;
        EXPECT_EQ(text(x->get6007372()), afa) << f.name;
        EXPECT_EQ(text(x->get6007353()), f.anschaffung ? QLatin1String(f.anschaffung) : QStringLiteral("0,00")) << f.name;
        // the declaration carries the same figures, or neither
        QHash<QString, QString> wert;
        for (const auto &[nr, w] : felder(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"))))
            wert.insert(nr, w);
        EXPECT_EQ(wert.value("6002101"), wert.value("6007361")) << f.name;
        EXPECT_EQ(wert.value("6007361"), f.afa ? QLatin1String(f.afa) : QString()) << f.name;
    }
}

// A notebook (220, other movable assets) bought this year for 1.047,50, with
// 122,21 depreciation and 925,29 left, at 25 % in each area: every column is
// split by the distribution rule, four rounded shares and what they leave to
// W, and the end value follows from the row's rounded figures.
TEST_F(EinnahmenueberschussrechnungTest, AnnexRowsAddUpFromTheAreasRoundedShares)
{
    InventarBO *ib = InventarBO::getInstance();
    auto i = std::make_shared<InventarDTO>();
    i->ID = ib->getInventarID(kVerein);
    i->Nummer = 220;
    i->TeilNr = 1;
    i->ABetrag = i->ZBetrag = 1047.50;
    i->Abschreibung = 122.21;
    i->EBetrag = 925.29;
    i->InventarAltID = -1;
    i->VereinID = kVerein;
    ib->insertInventar(i);
    StammdatenDTO &st = *QVRVerein->Stammdaten;
    st.IProzent = st.VProzent = st.ZProzent = st.WProzent = 25;
    const struct
    {
        const char *name;
        std::array<int, 4> bereiche;
        const char *anschaffung, *afa, *ende;
    } faelle[] = {
        // 261,875 rounds to 261,88 four times, 2 cents too many: W takes 261,86; 30,5525: 30,55 and W 30,56
        {"statement of W", {0, 0, 0, 1}, "261,86", "30,56", "231,30"},
        {"statement of I", {1, 0, 0, 0}, "261,88", "30,55", "231,33"},
        {"statement of V and W", {0, 1, 0, 1}, "523,74", "61,11", "462,63"},
        {"all areas", {1, 1, 1, 1}, "1047,50", "122,21", "925,29"},
    };
    for (const auto &f : faelle) {
        st.IsEuerIZugeordnet = f.bereiche[0];
        st.IsEuerVZugeordnet = f.bereiche[1];
        st.IsEuerZZugeordnet = f.bereiche[2];
        st.IsEuerWZugeordnet = f.bereiche[3];
        EuerBO::getInstance()->refresh();
        x->initAVEUER();
        const auto text = [](double w) { return EinnahmenueberschussrechnungXDBA::betragText(w); };
        EXPECT_EQ(text(x->get6007353()), QLatin1String(f.anschaffung)) << f.name;
        EXPECT_EQ(text(x->get6007357()), QLatin1String(f.anschaffung)) << f.name;
        EXPECT_EQ(text(x->get6007361()), QLatin1String(f.afa)) << f.name;
        EXPECT_EQ(text(x->get6007372()), QLatin1String(f.afa)) << f.name;
        EXPECT_EQ(text(x->get6007365()), QLatin1String(f.ende)) << f.name;
        EXPECT_EQ(QVRFormat::cents(x->get6007355() + x->get6007357() - x->get6007359() - x->get6007361()
                                   - x->get6007363()),
                  QVRFormat::cents(x->get6007365()))
            << f.name;
        QHash<QString, QString> wert;
        for (const auto &[nr, w] : felder(x->newEinnahmenueberschussrechnung(QStringLiteral("000000000"))))
            wert.insert(nr, w);
        EXPECT_EQ(wert.value("6007353"), QLatin1String(f.anschaffung)) << f.name;
        EXPECT_EQ(wert.value("6007361"), QLatin1String(f.afa)) << f.name;
        EXPECT_EQ(wert.value("6007365"), QLatin1String(f.ende)) << f.name;
        EXPECT_EQ(wert.value("6002101"), QLatin1String(f.afa)) << f.name;
    }
}

TEST_F(EinnahmenueberschussrechnungTest, ReadingBackTheAssetFigures)
{
    anlage(125, 1000.00, 40.00);
    anlage(115, 300.00, 0);
    anlage(5005, 77.00, 0);
    anlage(50, 88.00, 0);
    x->initAVEUER();
    EXPECT_DOUBLE_EQ(x->get6007013(), 1000.00);
    EXPECT_DOUBLE_EQ(x->get6007071(), 40.00);
    EXPECT_DOUBLE_EQ(x->get6007413(), 300.00);
    EXPECT_DOUBLE_EQ(x->get6007513(), 300.00);
    double summe = 0;
    for (const QString &k : EinnahmenueberschussrechnungXDBA::aveuerKennzahlen())
        if (k.endsWith(QStringLiteral("13")) || k == QStringLiteral("6007224"))
            summe += x->getFigur(k);
    EXPECT_DOUBLE_EQ(summe, 1600.00); // 5005 and 50 count nowhere

    // Nothing saved: load leaves the computed figures.
    EXPECT_FALSE(x->load());
    EXPECT_DOUBLE_EQ(x->get6007013(), 1000.00);

    const auto schreiben = [this](const QByteArray &felder) {
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><Elster><DatenTeil><Nutzdatenblock><Nutzdaten><Jahressteuererklaerung>"
                + felder + "</Jahressteuererklaerung></Nutzdaten></Nutzdatenblock></DatenTeil></Elster>");
    };
    schreiben("<Vorsatz/><Feld nr=\"6007013\" wert=\"1500,00\"/><Feld nr=\"6000101\" wert=\"9,00\"/>"
              "<Feld nr=\"6007517\" wert=\"1,00\"/><Feld nr=\"6007517\" wert=\"2,50\"/>");
    ASSERT_TRUE(x->load());
    EXPECT_DOUBLE_EQ(x->get6007013(), 1500.00);
    EXPECT_DOUBLE_EQ(x->get6007517(), 2.50);
    EXPECT_EQ(x->get6007413(), 0.0);

    // A value that is no number changes nothing and says why.
    schreiben("<Feld nr=\"6007013\" wert=\"7,00\"/><Feld nr=\"6007015\" wert=\"viel\"/>");
    QString fehler;
    EXPECT_FALSE(x->load(&fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("viel"))) << fehler.toStdString();
    EXPECT_DOUBLE_EQ(x->get6007013(), 1500.00);
    schreiben("<kaputt");
    EXPECT_FALSE(x->load(&fehler));
    EXPECT_DOUBLE_EQ(x->get6007013(), 1500.00);
}

} // namespace
