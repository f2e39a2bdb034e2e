#include "CaptionCheck.h"
#include "ProgrammUmgebung.h"
#include "VereinAnlegen.h"
#include "SchemaDatabase.h"
#include "ShellTestSupport.h"
#include "buchung/BuchungTestSupport.h"

#include "app/U_DatenSichern.h"
#include "app/SectionNavigator.h"
#include "app/U_Grid.h"
#include "app/buchung/U_Buchung.h"
#include "app/inventar/U_Inventar.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/format/QVRFormat.h"
#include "platform/system/Uhr.h"
#include "common/QVRVariable.h"
#include "data/DTO_Inventar.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FirebirdPages.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QScrollArea>
#include <QScreen>
#include <QLayout>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr int kVerein = 15345678;

QVRFormat::TDateTime tag(int m, int t) { return QVRFormat::fromQDate(QDate(2015, m, t)); }

void click(TQVRButton *button)
{
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

class BuchungFensterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        umgebung = std::make_unique<TProgrammUmgebung>(db.database());
        QVRVerein = vereinAnlegen(kVerein, 2015, QStringLiteral("Turnverein Süd"));
        bo = BuchungBO::getInstance();
        for (int nummer : {110, 120}) {
            auto konto = bo->getKontoByNummer(kVerein, nummer);
            konto->Status.clear();
            bo->updateKonto(konto);
        }
        eroeffnung(110, 1000.00);
        TfrmBuchung::dialoge() = {};
        TfrmBuchung::dialoge().BuchungInfo = [this](int, const QString &, double) {
            ++bestaetigungen;
            return infoAntwort;
        };
    }

    void TearDown() override
    {
        TfrmBuchung::dialoge() = {};
        umgebung.reset();
    }

    void eroeffnung(int konto, double betrag)
    {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        b->Datum = tag(1, 1);
        b->Betrag = betrag;
        b->GKontoNr = 999;
        b->FKontoNr = konto;
        b->SKontoNR = 0;
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
    }

    std::unique_ptr<TfrmBuchung> fenster(int konto = 110)
    {
        auto f = std::make_unique<TfrmBuchung>();
        f->iFKonto = bo->getKontoByNummer(kVerein, konto);
        showActive(*f);
        return f;
    }

    // The bookings of the club-year on one cash or bank account (information bookings too).
    QList<std::shared_ptr<BuchungDTO>> buchungen(int fKonto = -1, bool mitInfo = true)
    {
        QList<std::shared_ptr<BuchungDTO>> result;
        const TDTOList<BuchungDTO> liste = bo->getBuchungList(kVerein);
        for (int i = 0; i < liste.count(); ++i) {
            const auto &b = liste.object(i);
            if ((fKonto == -1 || b->FKontoNr == fKonto) && (mitInfo || b->IsInfo != 1))
                result << b;
        }
        std::sort(result.begin(), result.end(), [](const auto &x, const auto &y) { return x->ID < y->ID; });
        return result;
    }

    // After the opening 1.000,00: 600 bookings on account 110, fees of 1,25
    // and expenses of 0,50 alternating, each with its number as remark. The
    // ID of the first.
    int langesJournal(int pFKonto = 110)
    {
        TDTOList<BuchungDTO> liste;
        const int erste = bo->getNextBuchungID(kVerein);
        for (int i = 0; i < 600; ++i) {
            auto b = std::make_shared<BuchungDTO>();
            b->ID = erste + i;
            b->BelegNr = i + 1;
            b->Datum = tag(2, 1);
            b->Betrag = i % 2 ? -0.50 : 1.25;
            b->FKontoNr = pFKonto;
            b->GKontoNr = 200;
            b->SKontoNR = 0;
            b->IAnteil = 100;
            b->IBetrag = b->Betrag;
            b->FBuchungID = -1;
            b->InventarID = -1;
            b->InventarZweck = -1;
            b->SpendenQuittungID = -1;
            b->VereinID = kVerein;
            b->Bemerkung = QStringLiteral("Buchung %1").arg(i + 1);
            liste.add(QString::number(i), b);
        }
        bo->insertBuchungList(liste);
        return erste;
    }

    SchemaDatabase db;
    std::unique_ptr<TProgrammUmgebung> umgebung;
    BuchungBO *bo = nullptr;
    int infoAntwort = 1;
    int bestaetigungen = 0;
};

// --- the treasurer's first bookings ----------------------------------------------

TEST_F(BuchungFensterTest, FeeDonationSplitExpenseAndTransferGiveTheHandComputedFigures)
{
    Antworten antworten;
    auto f = fenster();
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 1.000,00"));

    // Membership fee: area I, tax-free (I not deductible): 925 at 0 %.
    neueBuchung(*f, "1", "1501", "60", "200");
    click(f->btnSpeichern);
    // A public grant.
    neueBuchung(*f, "2", "0302", "100", "205");
    click(f->btnSpeichern);
    // 119,00 rent with 19 % input tax over the four areas (Z deductible by the master data).
    neueBuchung(*f, "3", "1003", "-119", "620");
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 930);
    click(f->btnSpeichern);
    // Transfer to the savings account.
    neueBuchung(*f, "4", "2003", "-200", "120");
    click(f->btnSpeichern);
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
    EXPECT_EQ(bestaetigungen, 4);

    const auto zeilen = buchungen(110);
    ASSERT_EQ(zeilen.size(), 5);
    const BuchungDTO &beitrag = *zeilen[1];
    EXPECT_EQ(beitrag.BelegNr, 1);
    EXPECT_EQ(beitrag.Datum, tag(1, 15));
    EXPECT_EQ(QVRFormat::cents(beitrag.Betrag), 6000);
    EXPECT_EQ(beitrag.SKontoNR, 925);
    EXPECT_EQ(QVRFormat::cents(beitrag.IAnteil), 10000);
    EXPECT_EQ(QVRFormat::cents(beitrag.IBetrag), 6000);
    EXPECT_EQ(QVRFormat::cents(beitrag.BemessungsGrundlage), 6000);
    EXPECT_EQ(QVRFormat::cents(zeilen[2]->Betrag), 10000);
    EXPECT_EQ(zeilen[2]->GKontoNr, 205);

    // -119 x 25 % = -29.75 per area; tax -19.00, -4.75 per area; W and Z
    // deductible: 50 % of -19.00 = -9.50 input tax, base -100.00.
    const BuchungDTO &miete = *zeilen[3];
    EXPECT_EQ(miete.SKontoNR, 930);
    EXPECT_EQ(QVRFormat::cents(miete.SProzent), 1900);
    EXPECT_EQ(QVRFormat::cents(miete.SBetrag), -1900);
    for (double x : {miete.IBetrag, miete.VBetrag, miete.ZBetrag, miete.WBetrag})
        EXPECT_EQ(QVRFormat::cents(x), -2975);
    for (double x : {miete.ISteuer, miete.VSteuer, miete.ZSteuer, miete.WSteuer})
        EXPECT_EQ(QVRFormat::cents(x), -475);
    EXPECT_EQ(QVRFormat::cents(miete.BemessungsGrundlage), -10000);
    EXPECT_EQ(QVRFormat::cents(miete.VSTBetrag), -950);
    EXPECT_EQ(miete.FBuchungID, -1);

    // The transfer and its counter booking, linked both ways.
    const BuchungDTO &umbuchung = *zeilen[4];
    const auto gegen = buchungen(120);
    ASSERT_EQ(gegen.size(), 1);
    EXPECT_EQ(QVRFormat::cents(umbuchung.Betrag), -20000);
    EXPECT_EQ(QVRFormat::cents(gegen[0]->Betrag), 20000);
    EXPECT_EQ(gegen[0]->GKontoNr, 110);
    EXPECT_EQ(gegen[0]->BelegNr, 4);
    EXPECT_EQ(umbuchung.FBuchungID, gegen[0]->ID);
    EXPECT_EQ(gegen[0]->FBuchungID, umbuchung.ID);

    // 1000 + 60 + 100 - 119 - 200 = 841.
    EXPECT_EQ(f->cdsDaten->recordCount(), 5);
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 841,00"));
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 841,00"));
    f->cdsDaten->setRecNo(2);
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 1.060,00"));

    // The data layer's VAT sums of the quarter.
    const auto von = tag(1, 1);
    const auto bis = tag(3, 31);
    EXPECT_EQ(QVRFormat::cents(bo->getVSTBetragVonSKontoNr(kVerein, 930, -2, von, bis)), -950);
    EXPECT_EQ(QVRFormat::cents(bo->getBemessungsGrundlageVonSKontoNr(kVerein, 930, -2, von, bis)), -10000);
    EXPECT_EQ(QVRFormat::cents(bo->getBemessungsGrundlageVonSKontoNr(kVerein, 925, -2, von, bis)), 16000);
    EXPECT_EQ(QVRFormat::cents(bo->AbzugsfaehigVorsteuerVonSKontoNr(kVerein, 930, von, bis)), -950);
    EXPECT_EQ(QVRFormat::cents(bo->getGesamteSaldo(kVerein, 120)), 20000);
    // The accounts in use are marked.
    EXPECT_EQ(bo->getKontoByNummer(kVerein, 620)->SollDrucken, 1);
    EXPECT_EQ(bo->getKontoByNummer(kVerein, 930)->SollDrucken, 1);
}

TEST_F(BuchungFensterTest, NextBookingStartsWithTheSavedVoucherAndDate)
{
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "7", "0503", "10", "200");
    click(f->btnSpeichern);
    click(f->btnNeu);
    EXPECT_EQ(f->feld("BELEG_NR")->asInteger(), 7);
    EXPECT_EQ(f->feld("DATUM")->asDateTime(), tag(3, 5));
    click(f->btnVerwerfen);
}

// Paints of the widgets of one window, counted as the application delivers them.
class MalZaehler : public QObject
{
public:
    explicit MalZaehler(QWidget *pFenster) : fFenster(pFenster) { qApp->installEventFilter(this); }
    ~MalZaehler() override { qApp->removeEventFilter(this); }
    int anzahl = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget *>(o)->window() == fFenster)
            ++anzahl;
        return false;
    }

private:
    QWidget *fFenster;
};

TEST_F(BuchungFensterTest, TheWindowIsPaintedAfterTheSaveNotWhileItWrites)
{
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "7", "0503", "10", "200");
    QApplication::processEvents();
    MalZaehler malen(f.get());
    click(f->btnSpeichern);
    EXPECT_EQ(malen.anzahl, 0);
    EXPECT_FALSE(f->editing);
    QApplication::processEvents();
    EXPECT_GT(malen.anzahl, 0);
}

// The save's lookups (the accounts, the booking read back, its settlements)
// run in read-only transactions, which write no page and leave none for the
// commit to write: with forced writes each page written is a wait for the
// disk. What a save writes is its transaction's: the header page as it
// begins, then at its commit the booking's row and its three index entries
// and the transaction's state. The first save also marks its accounts as
// booked: the page of their rows and the table's page that notes a change
// on it. Each lookup that wrote, or ran inside the transaction, would add one.
TEST_F(BuchungFensterTest, ASaveWritesOnlyThePagesOfItsTransaction)
{
    Antworten antworten;
    auto f = fenster();
    std::vector<qint64> seiten;
    for (const char *beleg : {"7", "8"}) {
        neueBuchung(*f, beleg, "0503", "10", "200");
        QApplication::processEvents();
        const qint64 vorher = FirebirdPages::written(db.database());
        click(f->btnSpeichern);
        QApplication::processEvents();
        ASSERT_FALSE(f->editing);
        seiten.push_back(FirebirdPages::written(db.database()) - vorher);
    }
    EXPECT_EQ(seiten, (std::vector<qint64>{8, 6}));
}

TEST_F(BuchungFensterTest, TheFirstBookingIsDatedTodaysDayInTheClubYear)
{
    // The treasurer of the 2015 books at the end of the year, after the year change and on a leap day.
    const struct
    {
        QDate heute;
        QVRFormat::TDateTime erwartet;
    } faelle[] = {
        {QDate(2015, 12, 31), tag(12, 31)},
        {QDate(2016, 1, 1), tag(1, 1)},
        {QDate(2016, 2, 29), tag(2, 28)},
    };
    for (const auto &f : faelle) {
        const Uhr::Gestellt uhr(f.heute);
        auto fensterAmTag = fenster();
        click(fensterAmTag->btnNeu);
        EXPECT_EQ(QVRFormat::toQDate(fensterAmTag->feld("DATUM")->asDateTime()), QVRFormat::toQDate(f.erwartet))
            << f.heute.toString(Qt::ISODate).toStdString();
        click(fensterAmTag->btnVerwerfen);
    }
}

// --- field checks ---------------------------------------------------------------

TEST_F(BuchungFensterTest, FieldChecksMarkTheFieldWithTheirMessage)
{
    const QString dq = QStringLiteral("\"");
    struct Fall
    {
        const char *name;
        const char *betrag;
        const char *gegenkonto;
        const char *feld;      // typed last, then checked
        const char *eingabe;
        const char *markiert;  // field whose hint is checked
        QString meldung;
    };
    const Fall faelle[] = {
        // the voucher number takes digits only: the minus never arrives
        {"Beleg", "10", "200", "editBelegNr", "-1", "editBelegNr", QString()},
        {"Datum", "10", "200", "editDatum", "32.13.", "editDatum",
         QStringLiteral("Die Eingabe \"32.13.\" ist kein gültiges Datum. ")},
        {"Konto fehlt", "10", "200", "editGKonto", "777", "editGKonto",
         QStringLiteral("Das Konto \"777\" existiert noch nicht.")},
        {"kein Gegenkonto", "10", "200", "editGKonto", "909", "editGKonto",
         dq + QStringLiteral("909\" ist kein gültiges Konto.")},
        {"999 neu", "10", "200", "editGKonto", "999", "editGKonto",
         QStringLiteral("Das Konto 999 kann nicht manuell bebucht werden")},
        {"Finanzkonto nicht eröffnet", "10", "200", "editGKonto", "130", "editGKonto",
         QStringLiteral("Das Finanzkonto \"130\" ist noch nicht eröffnet.")},
        {"gleiches Konto", "10", "200", "editGKonto", "110", "editGKonto",
         QStringLiteral("Als Finanzkonto und Gegenkonto ist das selbe Konto eingegeben. \rEine solche Buchung kann "
                        "nicht durchgeführt werden.")},
        {"913 nur 19 %", "-50", "500", "editSKonto", "913", "editSProzent",
         QString()},   // 913 takes 19 % as its rate: no mark
        {"kein USt-Konto", "10", "500", "editSKonto", "200", "editSKonto",
         QStringLiteral("\"200\" ist kein gültiges USt Konto!\r\rÜber die Umsatzsteuerkonten wird die "
                        "Umsatzsteuererstattung berechnet.\rBitte verwenden Sie möglichst das vom Programm "
                        "vorgeschlagene Konto.")},
        {"kein VSt-Konto", "-10", "500", "editSKonto", "200", "editSKonto",
         QStringLiteral("\"200\" ist kein gültiges VSt Konto!\r\rÜber die Vorsteuerkonten wird die "
                        "Vorsteuererstattung berechnet.\rBitte verwenden Sie möglichst das vom Programm "
                        "vorgeschlagene Konto.")},
        {"Vorsteuerberichtigung", "10", "500", "editSKonto", "930", "editSKonto",
         QStringLiteral("\"930\" ist gerade als Vorsteuerberichtigungskonto verwendet!\rÜber diese Buchung wird die "
                        "Vorsteuer berichtigt.")},
        {"Satz 7 auf 913", "-50", "500", "editSProzent", "7", "editSKonto",
         QString()},   // the rate turns 913 into 914: passes
        {"Satz 10 auf 914", "-50", "500", "editSProzent", "10", "editSKonto",
         QString()},   // 914 becomes 915
    };
    Antworten antworten;
    auto f = fenster();
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        neueBuchung(*f, "1", "0101", QString::fromUtf8(fall.betrag), QString::fromUtf8(fall.gegenkonto));
        if (QByteArray(fall.name).startsWith("Satz"))
            tippen(f->editSKonto, QByteArray(fall.name).endsWith("913") ? "913" : "914");
        auto *feld = f->findChild<QLineEdit *>(QLatin1String(fall.feld));
        ASSERT_TRUE(feld);
        tippen(feld, QString::fromUtf8(fall.eingabe));
        auto *markiert = f->findChild<QLineEdit *>(QLatin1String(fall.markiert));
        EXPECT_EQ(markiert->toolTip(), fall.meldung);
        click(f->btnVerwerfen);
    }
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
}

// Every short form of a date: day and month typed, the year always the club-year's.
TEST_F(BuchungFensterTest, EveryShortFormOfTheDateIsTakenWithoutAMark)
{
    const struct
    {
        const char *eingabe;
        int monat;
        int tag;
    } faelle[] = {{"0312", 12, 3},   {"0101", 1, 1},   {"3110", 10, 31},      {"03.12", 12, 3},
                  {"03.12.", 12, 3}, {"31.10.15", 10, 31}, {"03.12.2016", 12, 3}};
    Antworten antworten;
    auto f = fenster();
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.eingabe);
        neueBuchung(*f, "1", QString::fromLatin1(fall.eingabe), "10", "200");
        EXPECT_EQ(f->editDatum->toolTip(), QString());
        EXPECT_EQ(f->feld("DATUM")->asDateTime(), tag(fall.monat, fall.tag));
        EXPECT_EQ(f->editDatum->text(), QDate(2015, fall.monat, fall.tag).toString(QStringLiteral("dd.MM.yyyy")));
        click(f->btnVerwerfen);
    }
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
}

// The tax accounts that change the VAT figures warn on leaving the field
// and ask before an expense on them is saved.
TEST_F(BuchungFensterTest, TaxChangeWarningNamesTheSalesAndInputTaxCalculation)
{
    const QString warnung = QStringLiteral(
        "Achtung:  Änderungen in der Umsatz- Vorsteuerberechnung!!!\r\rMit dieser Buchung verändern Sie die "
        "Umsatz- bzw. Vorsteuerberechnung.\rÜberprüfen Sie die Änderungen!!\rSollten Sie nicht Sicher sein, "
        "besprechen Sie die Änderungen mit Ihrem Steuerberater \roder mit dem Finanzamt.");
    Antworten antworten([](const QString &) { return QStringLiteral("&Nein"); });
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-50", "500");
    tippen(f->editSKonto, "922");
    EXPECT_EQ(f->editSKonto->toolTip(), warnung);
    click(f->btnSpeichern);
    ASSERT_EQ(antworten.texte.size(), 1);
    EXPECT_EQ(antworten.texte[0],
              QString(warnung + QStringLiteral("\r\rWollen Sie diese Buchung speichern?")).replace(QLatin1Char('\r'),
                                                                                          QLatin1Char('\n')));
    EXPECT_TRUE(f->editing);
    EXPECT_EQ(buchungen().size(), 1);
    click(f->btnVerwerfen);
}

TEST_F(BuchungFensterTest, RateFollowsTheTaxAccountAndTheAccountFollowsTheRate)
{
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-50", "500");
    tippen(f->editSKonto, "913");
    EXPECT_EQ(QVRFormat::cents(f->feld("S_PROZENT")->asFloat()), 1900);
    EXPECT_EQ(QVRFormat::cents(f->feld("S_BETRAG")->asFloat()), 950);
    tippen(f->editSProzent, "7");
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 914);
    tippen(f->editSProzent, "10");
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 915);
    click(f->btnVerwerfen);

    // Income on 230 with I not deductible: 925 at 0 %; ticking I brings back the account's VAT.
    neueBuchung(*f, "1", "0101", "100", "266");
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 925);
    QTest::mouseClick(f->bereich[1].chkAbzug, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 910);
    EXPECT_EQ(QVRFormat::cents(f->feld("S_PROZENT")->asFloat()), 1900);
    // Changing the sign swaps to the input-tax account.
    tippen(f->editBetrag, "-100");
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 930);
    click(f->btnVerwerfen);

    // The date takes the club-year's year whatever is typed.
    neueBuchung(*f, "1", "03.12.2016", "10", "200");
    EXPECT_EQ(f->feld("DATUM")->asDateTime(), QVRFormat::fromQDate(QDate(2015, 12, 3)));
    click(f->btnVerwerfen);
}

TEST_F(BuchungFensterTest, SharesNotAddingUpRefuseTheSave)
{
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-10", "620");
    tippen(f->bereich[0].editAnteil, "50");
    EXPECT_EQ(f->pnlStatus[2]->text(), QStringLiteral("Die Verteilungsprozente 100 % wurden überschritten !"));
    click(f->btnSpeichern);
    ASSERT_EQ(antworten.texte.size(), 1);
    EXPECT_EQ(antworten.texte[0], QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 "
                                                 "Prozent!\nBitte berichtigen Sie die Verteilungsprozente!"));
    EXPECT_TRUE(f->editing);
    EXPECT_EQ(buchungen().size(), 1);
    click(f->btnVerwerfen);
}

// --- keyboard safety ------------------------------------------------------------------

// After a save and after Verwerfen (which disables itself by its own click)
// the focus goes to Neu, not on to Löschen, so the next Enter starts a
// booking and asks nothing.
TEST_F(BuchungFensterTest, AfterASaveOrVerwerfenTheNextEnterStartsANewBookingAndDeletesNothing)
{
    for (const bool verwerfen : {false, true}) {
        SCOPED_TRACE(verwerfen ? "Verwerfen" : "Speichern");
        Antworten antworten;
        auto f = fenster();
        const qsizetype vorher = buchungen(110).size();
        neueBuchung(*f, verwerfen ? "3" : "1", "1501", "60", "200");
        click(f->btnSpeichern);
        if (verwerfen) {
            neueBuchung(*f, "2", "1601", "70", "200");
            click(f->btnVerwerfen);
        }
        ASSERT_FALSE(f->editing);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->btnNeu));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(f->editing);
        EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
        click(f->btnVerwerfen);
        EXPECT_EQ(buchungen(110).size(), vorher + 1);
    }
}

// The sign of the amount changed after the counter account brought its tax
// account: leaving the amount takes the counter account's account for the
// new direction, and the label names it. 551 brings 911 (VAT 7 %) for income
// and 930 (input tax 7 %) for a purchase.
TEST_F(BuchungFensterTest, ASignChangedAfterTheCounterAccountTakesItsTaxAccountAgain)
{
    Antworten antworten;
    auto f = fenster();
    const struct
    {
        const char *erst, *dann;
        int konto;
        const char *titel;
    } faelle[] = {
        {"107", "-107", 930, "Vorsteuer 19 % / 7 %"},
        {"", "-107", 930, "Vorsteuer 19 % / 7 %"},   // counter account first, amount still 0
        {"-107", "107", 911, "Umsatzsteuer 7 %"},
    };
    int beleg = 0;
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.erst) + " -> " + fall.dann);
        neueBuchung(*f, QString::number(++beleg), "0101", QString::fromLatin1(fall.erst), "551");
        tippen(f->editBetrag, QString::fromLatin1(fall.dann), f->editBemerkung);
        EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), fall.konto);
        EXPECT_EQ(QVRFormat::cents(f->feld("S_PROZENT")->asFloat()), 700);
        QTRY_COMPARE(f->lblSKontoBez->text(), QString::fromUtf8(fall.titel));
        // 107,00 with 7 % contained: 7,00 tax
        EXPECT_EQ(std::abs(QVRFormat::cents(f->feld("S_BETRAG")->asFloat())), 700);
        click(f->btnSpeichern);
        ASSERT_FALSE(f->editing);
        EXPECT_EQ(buchungen(110).last()->SKontoNR, fall.konto);
    }
    // An amount of 0 has no direction: the account it was taken for stays.
    click(f->btnAendern);
    tippen(f->editBetrag, "0", f->editBemerkung);
    tippen(f->editBetrag, "107", f->editBemerkung);
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 911);
    tippen(f->editBetrag, "0", f->editBemerkung);
    tippen(f->editBetrag, "-50", f->editBemerkung);
    EXPECT_EQ(f->feld("S_KONTO_NR")->asInteger(), 930);
    click(f->btnVerwerfen);
}

TEST_F(BuchungFensterTest, EscapeWhileEnteringAsksToSaveDiscardOrStay)
{
    struct Fall
    {
        QString antwort;
        bool offen;       // the window stays
        int buchungen;    // on 110 afterwards, the opening booking included
    };
    const Fall faelle[] = {
        {QStringLiteral("Abbrechen"), true, 1},
        {QStringLiteral("&Nein"), false, 1},
        {QStringLiteral("&Ja"), false, 2},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.antwort.toStdString());
        auto f = fenster();
        neueBuchung(*f, "1", "1501", "60", "200");
        MessageBoxAnswerer antwort(fall.antwort);
        QTest::keyClick(f->editBemerkung, Qt::Key_Escape);
        ASSERT_EQ(antwort.texts.size(), 1);
        EXPECT_EQ(antwort.texts.first(), QStringLiteral("Die Buchung ist noch nicht gespeichert.\n\n"
                                                         "Wollen Sie die Buchung speichern?"));
        EXPECT_EQ(f->isVisible(), fall.offen);
        EXPECT_EQ(buchungen(110).size(), fall.buchungen);
        if (fall.offen) {
            EXPECT_TRUE(f->editing);
            click(f->btnVerwerfen);
        }
    }
}

// --- small screens ------------------------------------------------------------------

// The cost-centre row keeps its room: showing it moves nothing above it.
TEST_F(BuchungFensterTest, TheEditorDoesNotJumpWhenTheCostCentreRowAppears)
{
    auto f = fenster();
    f->resize(1024, 768);
    f->layout()->activate();
    QApplication::processEvents();
    const int oben = f->grpBuchung->mapTo(f.get(), QPoint(0, 0)).y();
    const int journal = f->fraGrid->height();
    f->grpKostenstelle->setVisible(!f->grpKostenstelle->isVisible());
    f->layout()->activate();
    QApplication::processEvents();
    EXPECT_EQ(f->grpBuchung->mapTo(f.get(), QPoint(0, 0)).y(), oben);
    EXPECT_EQ(f->fraGrid->height(), journal);
}

// At 1024 x 768 the journal shows ten rows whole, the editor shows every
// control without scrolling (while browsing, and while a booking with a
// cost centre and the VAT figures is typed), and the cells show their values.
TEST_F(BuchungFensterTest, AtTenTwentyFourByJournalShowsTenRowsAndTheWholeEditor)
{
    for (int i = 1; i <= 14; ++i) {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        b->BelegNr = 1000 + i;
        b->Datum = tag(1, 20);
        b->Betrag = -12345.67;
        b->GKontoNr = 620;
        b->FKontoNr = 110;
        b->SKontoNR = 0;
        b->WAnteil = 100;
        b->Bemerkung = QStringLiteral("Übungsleiterpauschale für den Monat Januar");
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
    }
    auto f = fenster();
    f->resize(1024, 768);
    f->layout()->activate();
    QApplication::processEvents();
    ASSERT_EQ(f->size(), QSize(1024, 768));
    auto *journal = f->fraGrid->dbgDaten;
    EXPECT_GE(wholeRowsShown(journal), 10);
    EXPECT_TRUE(cutCells(journal).isEmpty()) << cutCells(journal).join(QLatin1Char('\n')).toStdString();
    const auto ganz = [&f](const char *zustand) {
        f->layout()->activate();
        QApplication::processEvents();
        QStringList problems = cutOffControls(f->panBottom);
        problems << cutOffControls(f->panMittel) << captionProblems(f.get());
        EXPECT_TRUE(problems.isEmpty()) << zustand << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    };
    ganz("browsing");
    EXPECT_TRUE(f->grpKostenstelle->isVisible());

    Antworten antworten;
    neueBuchung(*f, "1", "0101", "-50", "620");
    tippen(f->editSKonto, "913");
    ASSERT_TRUE(f->grpUStVA->isVisible());
    ASSERT_TRUE(f->grpKostenstelle->isVisible());
    ganz("typing a booking");
    EXPECT_GE(wholeRowsShown(journal), 10);
    click(f->btnVerwerfen);
}

// --- entry fields -------------------------------------------------------------------

TEST_F(BuchungFensterTest, EntryFieldsTypeOverAmountsTakeDigitsAsVoucherAndSayWhereTextEnds)
{
    Antworten antworten;
    auto f = fenster();
    click(f->btnNeu);
    QApplication::setActiveWindow(f.get());

    // A click into the amount selects "0,00": the typed amount replaces it.
    QTest::mouseClick(f->editBetrag, Qt::LeftButton);
    QTRY_VERIFY(f->editBetrag->hasSelectedText());
    QTest::keyClicks(f->editBetrag, "350,50");
    f->editBemerkung->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QVRFormat::cents(f->feld("BETRAG")->asFloat()), 35050);

    // The voucher number takes digits only.
    f->editBelegNr->setFocus();
    f->editBelegNr->selectAll();
    QTest::keyClicks(f->editBelegNr, "19gs");
    EXPECT_EQ(f->editBelegNr->text(), QStringLiteral("19"));

    // The remark stops at its column's 50 characters and says so.
    f->editBemerkung->setFocus();
    f->editBemerkung->selectAll();
    QTest::keyClicks(f->editBemerkung, QString(60, QLatin1Char('x')));
    EXPECT_EQ(f->editBemerkung->text().size(), 50);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Höchstens 50 Zeichen"));

    click(f->btnVerwerfen);
    EXPECT_FALSE(f->editing);
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
}

// Neu puts the focus on the voucher number with the last one proposed; the
// first click into it keeps the number selected, so that the typed number
// replaces it ("11", not "911"); once typed, a click places the cursor.
TEST_F(BuchungFensterTest, AFirstClickIntoTheFocusedVoucherNumberTypesOverIt)
{
    Antworten antworten;
    auto f = fenster();
    f->iBelegNr = 9;
    click(f->btnNeu);
    QApplication::setActiveWindow(f.get());
    QTRY_VERIFY(f->editBelegNr->hasFocus());
    ASSERT_EQ(f->editBelegNr->text(), QStringLiteral("9"));
    QTest::mouseClick(f->editBelegNr, Qt::LeftButton, {}, QPoint(f->editBelegNr->width() - 4, f->editBelegNr->height() / 2));
    QTest::keyClicks(f->editBelegNr, "11");
    EXPECT_EQ(f->editBelegNr->text(), QStringLiteral("11"));
    QTest::mouseClick(f->editBelegNr, Qt::LeftButton, {}, QPoint(f->editBelegNr->width() - 4, f->editBelegNr->height() / 2));
    QTest::keyClicks(f->editBelegNr, "2");
    EXPECT_EQ(f->editBelegNr->text(), QStringLiteral("112"));
    click(f->btnVerwerfen);
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
}

// W's input tax is always deducted: its box says so, bold like a deducting
// area's, whatever the other areas' boxes say.
TEST_F(BuchungFensterTest, WsBoxLabelsItsTaxDeductible)
{
    auto f = fenster();
    const auto &w = f->bereich[3];
    EXPECT_EQ(w.lblSteuerText->text(), QStringLiteral("abzugsfähige USt / VSt"));
    EXPECT_TRUE(w.lblSteuer->font().bold());
    click(f->btnNeu);
    f->bereich[0].chkAbzug->click();
    EXPECT_EQ(w.lblSteuerText->text(), QStringLiteral("abzugsfähige USt / VSt"));
    click(f->btnVerwerfen);
}

// The date and the amount are typed over what they show, whether they take
// the focus by a click or by Tab.
TEST_F(BuchungFensterTest, DateAndAmountTypedReplaceWhatTheyShow)
{
    Antworten antworten;
    auto f = fenster();
    click(f->btnNeu);
    ASSERT_TRUE(f->editing);
    for (const FokusWeg weg : {FokusWeg::Klick, FokusWeg::Tab}) {
        SCOPED_TRACE(fokusWegName(weg));
        const bool klick = weg == FokusWeg::Klick;
        fokusUndTippen(f->editDatum, weg, klick ? QStringLiteral("15.03.2015") : QStringLiteral("16.04.2015"));
        EXPECT_EQ(QVRFormat::toQDate(f->feld("DATUM")->asDateTime()), klick ? QDate(2015, 3, 15) : QDate(2015, 4, 16));
        fokusUndTippen(f->editBetrag, weg, klick ? QStringLiteral("420,00") : QStringLiteral("421,50"));
        EXPECT_EQ(QVRFormat::cents(f->feld("BETRAG")->asFloat()), klick ? 42000 : 42150);
    }
    click(f->btnVerwerfen);
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();
}

// The section tool bar's backup opens the backup dialog over the window.
TEST_F(BuchungFensterTest, ToolBarBackupOpensTheBackupDialogAndTheWindowStays)
{
    auto f = fenster();
    bool geoeffnet = false;
    whenShown<TfrmDatenSichern>([&geoeffnet](TfrmDatenSichern *d) {
        geoeffnet = true;
        d->reject();
    });
    click(f->btnSicherung);
    EXPECT_TRUE(geoeffnet);
    EXPECT_TRUE(f->isVisible());
    // While a booking is entered the tool bar waits.
    Antworten antworten;
    neueBuchung(*f, "1", "1501", "60", "200");
    EXPECT_FALSE(f->btnSicherung->isEnabled() && f->tlbTop->isEnabled());
    click(f->btnVerwerfen);
}

// Greyed texts keep a contrast of 4.5:1 to what they are drawn on.
TEST_F(BuchungFensterTest, ASavedBookingsAreaSplitStaysReadable)
{
    for (const QColor grund : {QColor(Qt::white), QColor(239, 239, 239), QVRUtils::DelphiColor(QVRUtils::clQVRBackground)})
        EXPECT_GE(QVRUtils::ContrastRatio(QVRUtils::DisabledTextColor(), grund), 4.5) << grund.name().toStdString();

    const QPalette vorher = qApp->palette();
    QVRUtils::SetReadableDisabledColors(*qApp);
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "3", "1003", "-119", "620");
    click(f->btnSpeichern);
    ASSERT_FALSE(f->editing);
    int geprueft = 0;
    for (const auto &b : f->bereich) {
        QList<QWidget *> teile = b.box->findChildren<QWidget *>();
        for (QWidget *w : teile) {
            const bool edit = qobject_cast<QLineEdit *>(w) != nullptr;
            if ((!edit && !qobject_cast<QLabel *>(w)) || !w->isVisibleTo(f.get()))
                continue;
            ++geprueft;
            const QPalette::ColorGroup gruppe = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
            const QPalette &p = w->palette();
            const QColor text = p.color(gruppe, edit ? QPalette::Text : QPalette::WindowText);
            const QColor grund = p.color(gruppe, edit ? QPalette::Base : QPalette::Window);
            EXPECT_GE(QVRUtils::ContrastRatio(text, grund), 4.5) << w->objectName().toStdString();
        }
    }
    EXPECT_GT(geprueft, 0);
    // and what the tool bar greys while a booking is entered
    const QPalette &app = qApp->palette();
    for (QPalette::ColorRole rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        EXPECT_GE(QVRUtils::ContrastRatio(app.color(QPalette::Disabled, rolle),
                                          QVRUtils::DelphiColor(QVRUtils::clQVRBackground)), 4.5);
    qApp->setPalette(vorher);
}

// Shares below 0 or above 100 are refused even where they add up to 100:
// -10 / 110 would turn an expense into an income of one area.
TEST_F(BuchungFensterTest, SharesOutsideZeroToHundredRefuseTheSave)
{
    for (const char *anteile : {"-10 110", "110 -10"}) {
        SCOPED_TRACE(anteile);
        Antworten antworten;
        auto f = fenster();
        neueBuchung(*f, "1", "0101", "-119", "620");
        const QStringList werte = QString::fromLatin1(anteile).split(QLatin1Char(' '));
        for (int i = 0; i < 4; ++i)
            tippen(f->bereich[i].editAnteil, i < 2 ? werte[i] : QStringLiteral("0"));
        click(f->btnSpeichern);
        ASSERT_EQ(antworten.texte.size(), 1);
        EXPECT_EQ(antworten.texte[0],
                  QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W muss zwischen 0 und 100 liegen!"));
        EXPECT_TRUE(f->editing);
        EXPECT_EQ(buchungen().size(), 1);
        click(f->btnVerwerfen);
    }
}

// A typed half cent is rounded once, half to even, as it enters: the stored
// amount and its areas add up (0,005 -> 0,00; 0,025 -> 0,02).
TEST_F(BuchungFensterTest, HalfCentsAreRoundedOnceSoAmountAndAreasAddUp)
{
    const struct
    {
        const char *eingabe;
        qint64 cents;
    } faelle[] = {{"0,025", 2}, {"-0,025", -2}, {"0,035", 4}, {"2,675", 268}};
    Antworten antworten;
    auto f = fenster();
    int beleg = 0;
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.eingabe);
        neueBuchung(*f, QString::number(++beleg), "0101", QString::fromLatin1(fall.eingabe), "200");
        click(f->btnSpeichern);
    }
    neueBuchung(*f, "9", "0101", "0,005", "200");
    EXPECT_EQ(QVRFormat::cents(f->feld("BETRAG")->asFloat()), 0);
    click(f->btnVerwerfen);
    EXPECT_TRUE(antworten.texte.isEmpty()) << antworten.texte.join("|").toStdString();

    const auto zeilen = buchungen(110);
    ASSERT_EQ(zeilen.size(), 1 + int(std::size(faelle)));
    for (size_t i = 0; i < std::size(faelle); ++i) {
        const BuchungDTO &b = *zeilen[int(i) + 1];
        SCOPED_TRACE(faelle[i].eingabe);
        EXPECT_EQ(QVRFormat::roundHalfEven(b.Betrag * 100.0), faelle[i].cents);
        EXPECT_DOUBLE_EQ(b.Betrag * 100.0, double(faelle[i].cents));
        EXPECT_EQ(QVRFormat::cents(b.IBetrag) + QVRFormat::cents(b.VBetrag) + QVRFormat::cents(b.ZBetrag) + QVRFormat::cents(b.WBetrag), faelle[i].cents);
    }
}

// An amount the number forms cannot carry exactly is refused as it is typed,
// once, naming the field and the text as typed; the amount before stays.
// The split's total is refused the same way.
TEST_F(BuchungFensterTest, AnAmountBeyondFifteenDigitsIsRefusedOnceAsItIsTyped)
{
    QStringList fehler;
    DBControls::setErrorHandler([&](QWidget *, const QString &m) { fehler << m; });
    Antworten antworten;
    auto f = fenster();
    const auto meldung = [](const char *wert) {
        return QStringLiteral("Der Wert %1 im Feld \"Betrag\" hat mehr als 15 Stellen und lässt sich nicht genau "
                              "speichern. Bitte geben Sie einen kleineren Betrag ein.")
            .arg(QString::fromLatin1(wert));
    };
    neueBuchung(*f, "1", "0101", "12345678901234,56", "200");
    EXPECT_EQ(fehler, QStringList{meldung("12345678901234,56")});
    EXPECT_EQ(QVRFormat::cents(f->feld("BETRAG")->asFloat()), 0);
    fehler.clear();
    tippen(f->editBetrag, "99.999.999.999.999,99", f->editBemerkung);
    EXPECT_EQ(fehler, QStringList{meldung("99.999.999.999.999,99")});
    // Saving the text refused goes back to the amount without saying it again.
    fehler.clear();
    click(f->btnSpeichern);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("|").toStdString();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(f->editBetrag));
    EXPECT_TRUE(f->editing);
    EXPECT_EQ(buchungen().size(), 1);
    tippen(f->editBetrag, "9999999999999,99", f->editBemerkung);
    EXPECT_EQ(QVRFormat::cents(f->feld("BETRAG")->asFloat()), 999999999999999);

    fehler.clear();
    tippen(f->editBetrag, "100", f->editBemerkung);
    click(f->btnSplitten);
    tippen(f->editSplitten, "99999999999999,99", f->editBetrag);
    EXPECT_EQ(fehler, QStringList{meldung("99999999999999,99")});
    EXPECT_EQ(QVRFormat::cents(f->splittenrest), 10000);
    DBControls::setErrorHandler(nullptr);
    click(f->btnVerwerfen);
    EXPECT_TRUE(fehler.size() == 1) << fehler.join("|").toStdString();
}

// --- refused and cancelled saves ---------------------------------------------------

TEST_F(BuchungFensterTest, ACancelledConfirmationWritesNothing)
{
    Antworten antworten;
    infoAntwort = 2;
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-100", "120");
    click(f->btnSpeichern);
    EXPECT_TRUE(f->editing);
    EXPECT_EQ(buchungen().size(), 1);
    click(f->btnVerwerfen);
}

TEST_F(BuchungFensterTest, RateQuestionOn911SavesOnNoAndRefusesOnYes)
{
    for (const QString &antwort : {QStringLiteral("&Ja"), QStringLiteral("&Nein")}) {
        SCOPED_TRACE(antwort.toStdString());
        Antworten antworten([&](const QString &) { return antwort; });
        auto f = fenster();
        const int vorher = buchungen().size();
        neueBuchung(*f, "1", "0101", "107", "280");
        tippen(f->editSKonto, "911");
        tippen(f->editSProzent, "19");   // turns 911 into 910 ...
        f->feld("S_KONTO_NR")->setAsInteger(911);   // ... so put 911 back with 19 %
        click(f->btnSpeichern);
        ASSERT_FALSE(antworten.texte.isEmpty());
        EXPECT_TRUE(antworten.texte.last().contains(QStringLiteral("darf der Steuersatz nur 7% betragen!")));
        EXPECT_EQ(buchungen().size(), antwort == QStringLiteral("&Nein") ? vorher + 1 : vorher);
        if (f->editing)
            click(f->btnVerwerfen);
    }
}

TEST_F(BuchungFensterTest, AFailingWriteRollsBackTheBookingAndItsTaxBooking)
{
    struct Fehler : TfrmBuchung::TAnhang
    {
        bool vorbereiten(TfrmBuchung &, TBuchungSpeicherAuftrag &a) override
        {
            a.verknuepfungen.push_back([](TBuchungSpeicherAuftrag &) {
                throw EDatabaseError(QStringLiteral("abgelehnt"));
            });
            return true;
        }
    };
    Antworten antworten;
    auto f = fenster();
    f->addAnhang(std::make_unique<Fehler>());
    neueBuchung(*f, "1", "0101", "-50", "500");
    tippen(f->editSKonto, "913");
    click(f->btnSpeichern);
    EXPECT_EQ(antworten.texte, QStringList{QStringLiteral("abgelehnt")});
    EXPECT_TRUE(f->editing);
    EXPECT_EQ(buchungen().size(), 1);   // neither the booking nor its tax booking on 931
    click(f->btnVerwerfen);
}

// --- generated tax booking, changing and deleting -------------------------------

TEST_F(BuchungFensterTest, ReverseChargeCreatesAnInformationTaxBookingReplacedOnEachSave)
{
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-50", "500");
    tippen(f->editSKonto, "913");
    click(f->btnSpeichern);
    auto alle = buchungen();
    ASSERT_EQ(alle.size(), 3);
    const BuchungDTO &b = *alle[1];
    const BuchungDTO &g = *alle[2];
    EXPECT_EQ(QVRFormat::cents(b.VSTBetrag), 950);
    EXPECT_EQ(g.IsInfo, 1);
    EXPECT_EQ(g.SKontoNR, 931);
    EXPECT_EQ(QVRFormat::cents(g.Betrag), -950);
    EXPECT_EQ(QVRFormat::cents(g.SBetrag), -950);
    EXPECT_EQ(QVRFormat::cents(g.WAnteil), 10000);
    EXPECT_EQ(g.FBuchungID, b.ID);
    EXPECT_EQ(b.FBuchungID, g.ID);
    EXPECT_EQ(g.Bemerkung, QStringLiteral("manuell erzeugt zu BMG -50 €"));
    EXPECT_EQ(f->cdsDaten->recordCount(), 2);   // not in the journal

    // Changing the booking replaces its tax booking.
    const int alteSteuerbuchung = g.ID;
    click(f->btnAendern);
    tippen(f->editBetrag, "-100");
    click(f->btnSpeichern);
    alle = buchungen();
    ASSERT_EQ(alle.size(), 3);
    EXPECT_EQ(QVRFormat::cents(alle[1]->VSTBetrag), 1900);
    EXPECT_EQ(QVRFormat::cents(alle[2]->Betrag), -1900);
    EXPECT_NE(alle[2]->ID, alteSteuerbuchung);
    EXPECT_EQ(alle[1]->FBuchungID, alle[2]->ID);
}

TEST_F(BuchungFensterTest, ChangingAndDeletingATransferKeepsTheCounterBookingInStep)
{
    Antworten antworten;
    auto f = fenster();
    neueBuchung(*f, "1", "0101", "-100", "120");
    click(f->btnSpeichern);
    click(f->btnAendern);
    tippen(f->editBetrag, "-80");
    click(f->btnSpeichern);
    auto gegen = buchungen(120);
    ASSERT_EQ(gegen.size(), 1);
    EXPECT_EQ(QVRFormat::cents(gegen[0]->Betrag), 8000);
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 920,00"));

    // Another counter account: the counter booking goes, the link with it.
    click(f->btnAendern);
    tippen(f->editGKonto, "690");
    click(f->btnSpeichern);
    EXPECT_TRUE(buchungen(120).isEmpty());
    EXPECT_EQ(buchungen(110).last()->GKontoNr, 690);
    EXPECT_EQ(buchungen(110).last()->FBuchungID, -1);

    // Back to a transfer, then deleted with its counter booking.
    click(f->btnAendern);
    tippen(f->editGKonto, "120");
    click(f->btnSpeichern);
    ASSERT_EQ(buchungen(120).size(), 1);
    click(f->btnLoeschen);
    EXPECT_EQ(antworten.texte.last(), QStringLiteral("Wollen Sie die gewählte Buchung löschen ?"));
    EXPECT_TRUE(buchungen(120).isEmpty());
    EXPECT_EQ(buchungen(110).size(), 1);
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 1.000,00"));
    EXPECT_FALSE(f->btnLoeschen->isEnabled());   // only the opening booking is left
}

TEST_F(BuchungFensterTest, TheOpeningBookingIsNotDeleted)
{
    Antworten antworten;
    auto f = fenster();
    eroeffnung(110, 5);   // a second row keeps the delete button enabled
    f->Aktualisieren();
    f->cdsDaten->first();
    click(f->btnLoeschen);
    ASSERT_EQ(antworten.texte.size(), 2);
    EXPECT_TRUE(antworten.texte[1].startsWith(QStringLiteral("Die Eröffnungsbuchung kann nicht gelöscht werden.")));
    EXPECT_EQ(buchungen().size(), 2);
}

TEST_F(BuchungFensterTest, DeletingAnAssetPurchaseAsksBeforeItsOtherBookingsGo)
{
    InventarBO *inventar = InventarBO::getInstance();
    auto gut = std::make_shared<InventarDTO>();
    gut->ID = inventar->getInventarID(kVerein);
    gut->Nummer = 150;
    gut->TeilNr = 1;
    gut->InventarAltID = -1;
    gut->VereinID = kVerein;
    inventar->insertInventar(gut);
    for (int zweck : {1, 2}) {
        auto b = std::make_shared<BuchungDTO>();
        b->ID = bo->getNextBuchungID(kVerein);
        b->Datum = tag(2, 1);
        b->Betrag = zweck == 1 ? -500 : -100;
        b->GKontoNr = 990;
        b->FKontoNr = 110;
        b->FBuchungID = -1;
        b->SpendenQuittungID = -1;
        b->InventarID = gut->ID;
        b->InventarZweck = zweck;
        b->InventarBetrag = b->Betrag;
        b->VereinID = kVerein;
        bo->insertBuchung(b);
    }
    for (const QString &antwort : {QStringLiteral("&Nein"), QStringLiteral("&Ja")}) {
        SCOPED_TRACE(antwort.toStdString());
        Antworten antworten([&](const QString &text) {
            return text.startsWith(QStringLiteral("Wollen Sie die gewählte")) ? QStringLiteral("&Ja") : antwort;
        });
        auto f = fenster();
        ASSERT_TRUE(f->cdsDaten->locate(QStringLiteral("INVENTAR_ZWECK"), 1));
        click(f->btnLoeschen);
        ASSERT_EQ(antworten.texte.size(), 2);
        EXPECT_EQ(antworten.texte[1], QStringLiteral("Mit dieser Buchung wird das Inventargut gelöscht, und mit ihm 1 "
                                                     "weitere Buchung des Inventargutes.\nWollen Sie fortfahren?"));
        const bool geloescht = antwort == QStringLiteral("&Ja");
        EXPECT_EQ(buchungen().size(), geloescht ? 1 : 3);
        EXPECT_EQ(inventar->getInventar(kVerein, gut->ID) == nullptr, geloescht);
    }
}

// Deleting the booking of an addition undoes the addition in the register in
// the same transaction; a cancelled asset window deletes nothing.
TEST_F(BuchungFensterTest, DeletingAnAssetAdditionTakesTheAdditionOutOfTheRegister)
{
    InventarBO *inventar = InventarBO::getInstance();
    auto gut = std::make_shared<InventarDTO>();
    gut->ID = inventar->getInventarID(kVerein);
    gut->Nummer = 220;
    gut->TeilNr = 1;
    gut->Beschreibung = QStringLiteral("Notebook");
    gut->AFA = 33.33;
    gut->Jahre = 3;
    gut->AbschreibungArt = 1;
    // Bought in July 2014 for 1200, carried into 2015 at 1000, 300 added in February.
    gut->ABetrag = 1500;
    gut->ADatum = QVRFormat::fromQDate(QDate(2014, 7, 1));
    gut->BBetrag = 1000;
    gut->BDatum = tag(1, 1);
    gut->ZBetrag = 300;
    gut->ZDatum = tag(2, 1);
    gut->EDatum = tag(12, 31);
    gut->InventarAltID = 4;
    gut->VereinID = kVerein;
    inventar->calculateInventar(gut, 2015);
    inventar->insertInventar(gut);
    auto zukauf = std::make_shared<BuchungDTO>();
    zukauf->ID = bo->getNextBuchungID(kVerein);
    zukauf->Datum = tag(2, 1);
    zukauf->Betrag = -300;
    zukauf->GKontoNr = 990;
    zukauf->FKontoNr = 110;
    zukauf->FBuchungID = -1;
    zukauf->SpendenQuittungID = -1;
    zukauf->InventarID = gut->ID;
    zukauf->InventarZweck = TfrmInventar::igZugang;
    zukauf->InventarBetrag = -300;
    zukauf->VereinID = kVerein;
    bo->insertBuchung(zukauf);

    for (const bool bestaetigt : {false, true}) {
        SCOPED_TRACE(bestaetigt);
        Antworten antworten;
        auto f = fenster();
        ASSERT_TRUE(f->cdsDaten->locate(QStringLiteral("INVENTAR_ZWECK"), TfrmInventar::igZugang));
        int gezeigt = 0;
        whenShown<TfrmInventar>([&](TfrmInventar *w) {
            ++gezeigt;
            EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("Z_BETRAG")->asFloat(), 0.0);
            EXPECT_DOUBLE_EQ(w->cdsDaten->fieldByName("A_BETRAG")->asFloat(), 1200.0);
            click(bestaetigt ? w->btnOK : w->btnAbbrechen);
        });
        click(f->btnLoeschen);
        EXPECT_EQ(gezeigt, 1);
        EXPECT_EQ(buchungen().size(), bestaetigt ? 1 : 2);
        const auto nachher = inventar->getInventar(kVerein, gut->ID);
        ASSERT_TRUE(nachher);
        EXPECT_DOUBLE_EQ(nachher->ABetrag, bestaetigt ? 1200.0 : 1500.0);
        EXPECT_DOUBLE_EQ(nachher->ZBetrag, bestaetigt ? 0.0 : 300.0);
    }
}

// A long journal shows its last rows before the others are read: meanwhile
// both balances come from the database's sums and are those of all rows, a
// row's running balance too (blank until the sum is read, not wrong); once
// every row is read they are the same, and a save leaves the cursor on the
// saved booking.
TEST_F(BuchungFensterTest, ALongJournalShowsItsLastRowsFirstWithTheBalancesOfAllRows)
{
    const int erste = langesJournal();

    // Checked as soon as the window is shown, before the event loop turns:
    // the rows behind are read from it, and on a busy machine waiting for the
    // window to become active gives them time to be read.
    auto f = std::make_unique<TfrmBuchung>();
    f->iFKonto = bo->getKontoByNummer(kVerein, 110);
    f->show();
    ASSERT_FALSE(f->cdsDaten->allRowsRead()) << "the journal was read whole before it was shown";
    EXPECT_EQ(f->feld("ID")->asInteger(), erste + 599);
    EXPECT_EQ(f->lblGesamtSaldo->text(), QString());
    EXPECT_EQ(f->lblZeilenSaldo->text(), QString());
    const QRect ohneSaldo = f->lblGesamtSaldo->geometry();
    f->saldenAbwarten();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(f->lblGesamtSaldo->geometry(), ohneSaldo) << "the header moved when the balances came";
    ASSERT_FALSE(f->cdsDaten->allRowsRead());
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 1.225,00"));
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 1.225,00"));
    f->cdsDaten->prior();
    f->cdsDaten->prior();
    ASSERT_FALSE(f->cdsDaten->allRowsRead());
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 1.224,25"));
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 1.225,00"));
    showActive(*f);

    ASSERT_TRUE(QTest::qWaitFor([&] { return f->cdsDaten->allRowsRead(); }, 60000));
    EXPECT_EQ(f->cdsDaten->recordCount(), 601);
    f->cdsDaten->next();
    f->cdsDaten->prior();
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 1.224,25"));
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 1.225,00"));

    neueBuchung(*f, QStringLiteral("700"), QStringLiteral("0302"), QStringLiteral("10"), QStringLiteral("200"));
    click(f->btnSpeichern);
    EXPECT_EQ(f->cdsDaten->recordCount(), 602);
    EXPECT_EQ(f->feld("BELEG_NR")->asInteger(), 700);
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 1.235,00"));
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 1.235,00"));
}


// A long journal first reads the rows its grid can show on the tallest
// screen, and one more: the rows the window shows are all there, and hardly
// more than a screenful waits for them.
TEST_F(BuchungFensterTest, ALongJournalFirstReadsTheRowsATallestScreenShows)
{
    langesJournal();
    auto f = std::make_unique<TfrmBuchung>();
    f->iFKonto = bo->getKontoByNummer(kVerein, 110);
    f->show();
    ASSERT_FALSE(f->cdsDaten->allRowsRead());
    const QTableView *raster = f->fraGrid->dbgDaten;
    const int zeile = raster->verticalHeader()->defaultSectionSize();
    int hoehe = 0;
    for (const QScreen *schirm : QGuiApplication::screens())
        hoehe = std::max(hoehe, schirm->geometry().height());
    EXPECT_LE(f->cdsDaten->viewRowCount(), hoehe / zeile + 1);
    EXPECT_GE(f->cdsDaten->viewRowCount() * zeile, raster->viewport()->height()) << "rows of the first screen missing";
}

// A part of the window that notes each row it is shown.
class TGezeigteZeilen : public TfrmBuchung::TAnhang
{
public:
    explicit TGezeigteZeilen(std::vector<int> &pIDs) : fIDs(pIDs) {}
    void zeileAnzeigen(TfrmBuchung &pFenster) override { fIDs.push_back(pFenster.feld("ID")->asInteger()); }

private:
    std::vector<int> &fIDs;
};

// A long journal is read from its end and opens on its last row: neither
// the window's controls nor its parts show the first row read on the way
// there (each would read that row's later columns and its parts).
TEST_F(BuchungFensterTest, AJournalOpensOnItsLastRowWithoutShowingAnotherOnTheWay)
{
    const int erste = langesJournal();
    auto f = std::make_unique<TfrmBuchung>();
    f->iFKonto = bo->getKontoByNummer(kVerein, 110);
    std::vector<int> teile;
    f->addAnhang(std::make_unique<TGezeigteZeilen>(teile));
    std::vector<std::string> bemerkungen;
    QObject::connect(f->editBemerkung, &QLineEdit::textChanged,
                     [&](const QString &text) { bemerkungen.push_back(text.toStdString()); });
    f->show();
    ASSERT_FALSE(f->cdsDaten->allRowsRead());
    EXPECT_EQ(f->feld("ID")->asInteger(), erste + 599);
    EXPECT_EQ(teile, std::vector<int>{erste + 599});
    EXPECT_EQ(bemerkungen, std::vector<std::string>{"Buchung 600"});
    f->saldenAbwarten();
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 1.225,00"));
}

// A long journal's sum is read beside the window. Another journal opened
// before that sum is shown shows its own sum, never the first one's; a window
// closed while its sum is read ends without it.
TEST_F(BuchungFensterTest, AJournalOpenedWhileASumIsReadShowsItsOwnSum)
{
    langesJournal(110);
    const int zweite = langesJournal(120);
    auto mehr = bo->getBuchung(kVerein, zweite + 599);
    ASSERT_TRUE(mehr);
    // 120 has no opening balance: 300 x 1,25 - 300 x 0,50 + 10,00
    mehr->ID = zweite + 600;
    mehr->Betrag = 10.0;
    mehr->IBetrag = 10.0;
    bo->insertBuchung(mehr);

    auto f = std::make_unique<TfrmBuchung>();
    f->iFKonto = bo->getKontoByNummer(kVerein, 110);
    f->show();
    ASSERT_FALSE(f->cdsDaten->allRowsRead());
    ASSERT_EQ(f->lblGesamtSaldo->text(), QString());
    TfrmBuchung::dialoge().Finanzkonten = [](int &nummer) {
        nummer = 120;
        return int(ncBuchung);
    };
    click(f->sbtFKonto);
    ASSERT_EQ(f->iFKonto->Nummer, 120);
    ASSERT_FALSE(f->cdsDaten->allRowsRead());
    EXPECT_EQ(f->lblGesamtSaldo->text(), QString());
    f->saldenAbwarten();
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 235,00"));
    EXPECT_EQ(f->lblZeilenSaldo->text(), QStringLiteral("+ 235,00"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(f->lblGesamtSaldo->text(), QStringLiteral("+ 235,00"));

    auto geschlossen = std::make_unique<TfrmBuchung>();
    geschlossen->iFKonto = f->iFKonto;
    geschlossen->show();
    EXPECT_EQ(geschlossen->lblGesamtSaldo->text(), QString());
    geschlossen.reset();
    QCoreApplication::sendPostedEvents();
}

} // namespace
