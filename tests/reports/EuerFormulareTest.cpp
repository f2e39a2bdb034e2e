// The income-surplus annexes and journal over a club-year with income of
// 1.000,00 on account 200, a purchase of 119,00 (19,00 deductible input tax)
// and one of 30,00 whose IS_INFO is NULL on account 650, and an information
// booking of 50,00 that counts nowhere; the line amounts worked out by hand:
// 6000101 and the income total 6001201 1.000,00, the expenses net 6004304
// 130,00, the input tax 6005001 19,00, the expense total 6005301 149,00, the
// profit 6006801 851,00.
#include "GoldenBericht.h"
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "VereinAnlegen.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "reports/UD_EUERAnlage.h"
#include "reports/UD_EUERInventar.h"
#include "reports/UD_EUERJournal.h"
#include "tax/BO_EUER.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kVerein = 15345678;

class EuerFormulareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRInstallpfad = umgebung->pfad() + u'/';
        QDir().mkpath(QVRInstallpfad + QStringLiteral("data"));
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
        StammdatenDTO &st = *QVRVerein->Stammdaten;
        st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = st.IsEuerWZugeordnet = 1;
        st.SteuerNummer = QStringLiteral("12/345/67890");
        VereinBO::getInstance()->updateVerein(QVRVerein);
        buchen(1, 200, 1000.00, 1000.00, 0, 0, QVariant(0));
        buchen(2, 650, -119.00, -119.00, -19.00, 1, QVariant(0));
        // an information booking is left out everywhere; one without the mark is an ordinary booking
        buchen(3, 650, -50.00, -50.00, 0, 0, QVariant(1));
        buchen(4, 650, -30.00, -30.00, 0, 0, QVariant());
        EuerBO::getInstance()->refresh();
    }
    void TearDown() override
    {
        QVRVerein.reset();
        umgebung.reset();
    }

    void buchen(int beleg, int konto, double betrag, double iBetrag, double iSteuer, int abzug, QVariant info)
    {
        BuchungBO *b = BuchungBO::getInstance();
        auto d = std::make_shared<BuchungDTO>();
        d->ID = b->getNextBuchungID(kVerein);
        d->BelegNr = beleg;
        d->Datum = QVRFormat::fromQDate(QDate(2015, 4, 1));
        d->Betrag = betrag;
        d->GKontoNr = konto;
        d->FKontoNr = 100;
        d->SKontoNR = 925;
        d->IAnteil = 100;
        d->IBetrag = iBetrag;
        d->ISteuer = iSteuer;
        d->ISIAbzugfaehig = abzug;
        d->FBuchungID = d->InventarID = d->SpendenQuittungID = -1;
        d->VereinID = kVerein;
        b->insertBuchung(d);
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("UPDATE BUCHUNG SET IS_INFO = ? WHERE VEREIN_ID = ? AND ID = ?"));
        q.addBindValue(info);
        q.addBindValue(kVerein);
        q.addBindValue(d->ID);
        ASSERT_TRUE(q.exec());
    }

    static QString text(TReport &r)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
        EXPECT_TRUE(r.exportPdf(pdf)) << r.errorString().toStdString();
        return GoldenBericht::seitenText(pdf).join(QLatin1Char('\f'));
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
};

} // namespace

TEST_F(EuerFormulareTest, AnnexPrintsTheComputedLinesOnThreePages)
{
    // the information booking is out, the one without the mark in: 100 + 30 net expenses
    auto f = TfrmCustomDruckForm::Erstellen<TfrmEUERAnlage>(nullptr);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*f->Report(), QStringLiteral("EUERAnlage/AnlageEUER")));
    ASSERT_EQ(f->Report()->pageCount(), 3);
    const QHash<QString, QString> &w = f->werte();
    EXPECT_EQ(w.value("Edit6000101"), "1.000,00");
    EXPECT_EQ(w.value("Edit6001201"), "1.000,00");
    EXPECT_EQ(w.value("Edit6004304"), "130,00");
    EXPECT_EQ(w.value("Edit6005001"), "19,00");
    EXPECT_EQ(w.value("Edit6005301"), "149,00");
    EXPECT_EQ(w.value("Edit6006801"), "851,00");
    // a line of 0 stays empty; the header as the club-year holds it
    EXPECT_FALSE(w.contains("Edit6000301"));
    EXPECT_EQ(w.value("EditBeginn"), "01.01.");
    EXPECT_EQ(w.value("EditEnde"), "31.12.2015");
    EXPECT_EQ(w.value("EditSteuernummer2"), "12/345/67890");
    EXPECT_EQ(w.value("EditVereinsname"), "Turnverein Süd");
    // every line the totals read has its field, 6007302 .. 6009102 on page 3 included
    for (const char *k : {"6007302", "6007402", "6007502", "6008906", "6009001", "6009102"})
        EXPECT_TRUE(f->Report()->findComponent(QStringLiteral("Edit") + QLatin1String(k))) << k;
    auto sze = TfrmCustomDruckForm::Erstellen<TfdEUERSZE>(nullptr);
    for (const char *k : {"6012202", "6012302", "6013801"})
        EXPECT_TRUE(sze->Report()->findComponent(QStringLiteral("Edit") + QLatin1String(k))) << k;
    EXPECT_TRUE(text(*sze->Report()).contains(QStringLiteral("Turnverein Süd")));
}

TEST_F(EuerFormulareTest, ManualAnnexPrintsTheDeclaredFiguresAndNegativeAmounts)
{
    QHash<QString, double> erklaert{{"6000101", 1234.5}, {"6006801", -300.0}, {"6000201", 0.0},
                                    {"6006401", 2.675},  {"6006601", -0.005}};
    auto f = TfrmCustomDruckForm::Erstellen<TfrmEUERAnlage>(nullptr, erklaert);
    const QString t = text(*f->Report());
    EXPECT_EQ(f->werte().value("Edit6000101"), "1.234,50");
    EXPECT_EQ(f->werte().value("Edit6006801"), "-300,00");
    // in cents, half to even on the decimal value, as the declaration writes them
    EXPECT_EQ(f->werte().value("Edit6006401"), "2,68");
    EXPECT_FALSE(f->werte().contains("Edit6006601"));
    // what the declaration lacks prints empty, whatever the books say now
    EXPECT_FALSE(f->werte().contains("Edit6001201"));
    EXPECT_FALSE(f->werte().contains("Edit6000201"));
    EXPECT_TRUE(t.contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("-300,00")));
}

TEST_F(EuerFormulareTest, DeclaredFiguresAreReadFromTheSavedDeclarationOrTheReasonIsGiven)
{
    EinnahmenueberschussrechnungXDBA *b = EinnahmenueberschussrechnungXDBA::getInstance();
    QHash<QString, double> felder;
    QString fehler;
    EXPECT_FALSE(b->erklaerteFelder({"6000101"}, felder, &fehler));
    EXPECT_EQ(fehler, "Für das Vereinsjahr ist noch keine Einnahmenüberschussrechnung gespeichert.");
    const QString datei = EinnahmenueberschussrechnungXDBA::gespeicherteDatei();
    const auto schreiben = [&datei](const QByteArray &inhalt) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    };
    const QByteArray kopf = "<?xml version=\"1.0\"?><Elster><DatenTeil><Nutzdatenblock><Nutzdaten>"
                            "<Jahressteuererklaerung>";
    const QByteArray fuss = "</Jahressteuererklaerung></Nutzdaten></Nutzdatenblock></DatenTeil></Elster>";
    schreiben(kopf + "<Feld nr=\"6000016\" wert=\"Turnverein\"/><Feld nr=\"6000101\" wert=\"1234,50\"/>" + fuss);
    ASSERT_TRUE(b->erklaerteFelder({"6000101", "6006801"}, felder, &fehler)) << fehler.toStdString();
    EXPECT_EQ(felder, (QHash<QString, double>{{"6000101", 1234.5}}));
    schreiben(kopf + "<Feld nr=\"6000101\" wert=\"12x\"/>" + fuss);
    EXPECT_FALSE(b->erklaerteFelder({"6000101"}, felder, &fehler));
    EXPECT_TRUE(fehler.contains(QStringLiteral("nicht lesbar"))) << fehler.toStdString();
    schreiben("kein XML");
    EXPECT_FALSE(b->erklaerteFelder({"6000101"}, felder, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    QFile::remove(datei);
}

TEST_F(EuerFormulareTest, AssetAnnexPrintsTheBuilderFiguresInTheirFields)
{
    EinnahmenueberschussrechnungXDBA *b = EinnahmenueberschussrechnungXDBA::getInstance();
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("Jahressteuererklaerung"));
    const auto feld = [&](const char *nr, const char *wert) {
        QDomElement f = doc.createElement(QStringLiteral("Feld"));
        f.setAttribute(QStringLiteral("nr"), QLatin1String(nr));
        f.setAttribute(QStringLiteral("wert"), QLatin1String(wert));
        e.appendChild(f);
    };
    feld("6007013", "1234,50");
    feld("6007151", "99,00");
    feld("6007361", "-300,00");
    b->loadEUER(e);
    auto f = TfrmCustomDruckForm::Erstellen<TfrmEUERInventar>(nullptr);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*f->Report(), QStringLiteral("EUERInventar/AnlageAVEUER")));
    EXPECT_EQ(f->werte().value("Edit6007013"), "1.234,50");
    EXPECT_EQ(f->werte().value("Edit6007361"), "-300,00");
    EXPECT_EQ(f->werte().size(), 2);   // 6007151 never prints, zeros stay empty
    EXPECT_FALSE(f->Report()->findComponent("Edit6007151"));
    EXPECT_EQ(f->Report()->pageSetup().orientation, TPageOrientation::Landscape);
    b->loadEUER(QDomElement(doc.createElement(QStringLiteral("Jahressteuererklaerung"))));
}

// The annex form prints the figures as the builder splits them: a notebook of
// 1.047,50 bought this year, 122,21 depreciation, at 25 % per area with the
// statement covering W, which takes the cents the rounding leaves over.
TEST_F(EuerFormulareTest, AssetAnnexRowOfOneAreaAddsUpFromItsRoundedFigures)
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
    st.IsEuerIZugeordnet = st.IsEuerVZugeordnet = st.IsEuerZZugeordnet = 0;
    EinnahmenueberschussrechnungXDBA *b = EinnahmenueberschussrechnungXDBA::getInstance();
    b->init();
    auto f = TfrmCustomDruckForm::Erstellen<TfrmEUERInventar>(nullptr);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*f->Report(), QStringLiteral("EUERInventar/BereichW")));
    // 261,86 + 0 - 30,56 = 231,30
    EXPECT_EQ(f->werte(), (QHash<QString, QString>{{"Edit6007353", "261,86"},
                                                  {"Edit6007357", "261,86"},
                                                  {"Edit6007361", "30,56"},
                                                  {"Edit6007365", "231,30"},
                                                  {"Edit6007372", "30,56"}}));
    b->loadEUER(QDomDocument().createElement(QStringLiteral("Jahressteuererklaerung")));
}

TEST_F(EuerFormulareTest, JournalListsTheBookingsOfTheMappedAccountsWithTheirShare)
{
    auto ausgaben = TfrmCustomDruckForm::Erstellen<TfdEuerJournal>(nullptr, QStringLiteral("EÜR Journal"), 4);
    EXPECT_EQ(ausgaben->Titel(), "EÜR Ausgabe Netto Journal");
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*ausgaben->Report(), QStringLiteral("EUERJournal/Ausgaben")));
    const QString t = text(*ausgaben->Report());
    // 119,00 with 19,00 deductible: 100,00 net; the booking without IS_INFO is listed, the information booking not
    EXPECT_TRUE(t.contains(QStringLiteral("-100,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("-30,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("-50,00")));
    auto einnahmen = TfrmCustomDruckForm::Erstellen<TfdEuerJournal>(nullptr, QStringLiteral("EÜR Journal"), 2);
    EXPECT_EQ(einnahmen->Titel(), "EÜR Einnahme Netto Journal");
    const QString e = text(*einnahmen->Report());
    EXPECT_TRUE(e.contains(QStringLiteral("+1.000,00")));
    EXPECT_FALSE(e.contains(QStringLiteral("-100,00")));
    EXPECT_EQ(GoldenBericht::abgeschnitten(*ausgaben->Report()), QStringList());
}

// A line whose bookings take more than a page starts right below the column
// captions of the first page: 22 more contributions of 10,00 on account 200
// (mapped to 6004901 by default) besides the 1.000,00, 23 rows on two pages,
// 1.220,00 in the line.
TEST_F(EuerFormulareTest, IncomeJournalOfMoreThanAPageStartsOnItsFirstPage)
{
    for (int beleg = 10; beleg < 32; ++beleg)
        buchen(beleg, 200, 10.00, 10.00, 0, 0, QVariant(0));
    auto einnahmen = TfrmCustomDruckForm::Erstellen<TfdEuerJournal>(nullptr, QStringLiteral("EÜR Journal"), 2);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*einnahmen->Report(), QStringLiteral("EUERJournal/Einnahmen")));
    const QStringList seiten = text(*einnahmen->Report()).split(QLatin1Char('\f'));
    ASSERT_EQ(seiten.size(), 2);
    // rows on both pages, the first included, and the line's sum at the end
    for (const QString &seite : seiten)
        EXPECT_TRUE(seite.contains(QStringLiteral("+10,00"))) << seite.toStdString();
    EXPECT_TRUE(seiten.last().contains(QStringLiteral("+1.220,00")));
}
