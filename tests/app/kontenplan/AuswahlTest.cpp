// Account and cost-centre pickers, the chart chooser and the chart documents, driven through their widgets.
#include "KontenTestSupport.h"
#include "ReportPdfSupport.h"

#include "app/kontenplan/U_BKontoAuswaehlen.h"
#include "app/kontenplan/U_KontenplanPDF.h"
#include "app/kontenplan/U_Kontenauswaehlen.h"
#include "app/kontenplan/U_Kontenverwalten.h"
#include "app/kontenplan/U_KontoEroeffnen.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "common/ui/QVRButton.h"
#include "data/DTO_Kostenstelle.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/system/OpenForUser.h"
#include "platform/ui/DBControls.h"
#include "app/U_Grid.h"

#include <QFile>
#include <QUrl>

namespace {

// The fixture seeds a chart of accounts for the club and clears its cost centres, then the tests
// open the real dialogs through their static DoIt calls. A callback is handed to whenShown before
// each DoIt, because it has to read and close the dialog while DoIt is still running. What the
// callback saw goes into local variables, and the checks after DoIt compare these with the return
// value, the number handed back and the stored accounts.
class AuswahlTest : public KontenTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: it creates the business objects and the club and empties the
        // chart that the accounts below are added to.
        KontenTest::SetUp();
        // The chart mixes accounts a group should offer with ones it should leave out. Number 150
        // alone has a status, which makes it the unopened account, and 660, 939, 941 and 953
        // appear in none of the expected lists.
        for (const auto &[nummer, titel, status] : std::initializer_list<std::tuple<int, const char *, const char *>>{
                 {-1, "keine Steuer", ""}, {100, "Kasse", ""}, {150, "Sparbuch", "nicht eröffnet"},
                 {200, "Mitgliedsbeiträge", ""}, {650, "Miete", ""}, {660, "frei", ""}, {910, "USt 19 %", ""},
                 {925, "steuerfrei", ""}, {930, "VSt 19 %", ""}, {934, "VSt Ausland", ""}, {939, "keine VSt", ""},
                 {940, "VSt manuell", ""}, {941, "VSt falsch", ""}, {953, "USt falsch", ""}, {990, "Investitionen", ""}})
            konto(nummer, QString::fromUtf8(titel), QString::fromUtf8(status));
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        // The cost-centre test counts on an empty list at its start, where OK must be disabled.
        bw->deleteKostenstelle(kVerein);
    }
    void TearDown() override
    {
        KontenTest::TearDown();
    }

    // Walks the dataset from its first row, so the result keeps the order in which the rows are
    // shown. The cursor is left behind the last row, so a caller that needs a current row has to
    // locate one again.
    static QList<int> nummern(TClientDataSet *ds)
    {
        QList<int> liste;
        ds->first();
        while (!ds->eof()) {
            liste << ds->fieldByName(QStringLiteral("NUMMER"))->asInteger();
            ds->next();
        }
        return liste;
    }

    // Stores the cost centre directly through the business object. The ID is drawn separately from
    // the number the user sees, so the two need not be equal.
    static void kostenstelle(int nummer, const QString &titel)
    {
        BetriebWirtschaftBO *bw = BetriebWirtschaftBO::getInstance();
        auto k = std::make_shared<KostenstelleDTO>(bw->getNextKostenstelleID(kVerein), nummer, titel, 0, 0, -1, -1,
                                                   kVerein);
        bw->insertKostenstelle(k);
    }
};

TEST_F(AuswahlTest, EachGroupOffersItsAccountsAndCancellingHandsBackMinusOne)
{
    // Numbers 934 and 940 belong to both tax groups, while 910 and 925 are offered only for group
    // 7 and 930 only for group 8. Group 12 is group 11 without 100 and 150. The lists are compared
    // in order, not as sets.
    const struct
    {
        int gruppe;
        QList<int> konten;
        const char *titel;
    } faelle[] = {
        {7, {-1, 910, 925, 934, 940}, "USt Konto"},
        {8, {-1, 930, 934, 940}, "VSt Konto"},
        {11, {100, 150, 200, 650, 990}, "Gegenkonto"},
        {12, {200, 650, 990}, "Gegenkonto"},
    };
    for (const auto &f : faelle) {
        QList<int> gezeigt;
        QString titel;
        whenShown<TfrmKontenauswaehlen>([&](TfrmKontenauswaehlen *dlg) {
            gezeigt = nummern(dlg->cdsDaten);
            // The title is looked up with the group the dialog itself holds, so a group lost on
            // the way through DoIt would show here.
            titel = TfrmKontenauswaehlen::suchTitel(dlg->iKontoGroup);
            dlg->btnAbbrechen->click();
        });
        // Starts on a real account, so that the -1 expected below can only come from the cancelled
        // dialog.
        int nummer = 650;
        EXPECT_EQ(TfrmKontenauswaehlen::DoIt(f.gruppe, nummer), 2);
        EXPECT_EQ(nummer, -1);
        EXPECT_EQ(gezeigt, f.konten) << "Gruppe " << f.gruppe;
        EXPECT_EQ(titel, QString::fromUtf8(f.titel));
    }
}

TEST_F(AuswahlTest, AnUnopenedAccountIsReturnedWhateverTheAnswer)
{
    // No: returned unopened.
    MessageBoxFolge antworten({QStringLiteral("&Nein"), QStringLiteral("&Ja")});
    // The two answers are used up in order over both DoIt calls below: Nein in the first, Ja in
    // the second. Adding another question in between would shift them.
    bool eroeffnenAn = false;
    whenShown<TfrmKontenauswaehlen>([&](TfrmKontenauswaehlen *dlg) {
        // The button follows the current row: off for the opened account 100, on for the unopened
        // 150. Its state is kept in a variable so that the check after DoIt also proves that the
        // callback ran.
        dlg->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(100));
        EXPECT_FALSE(dlg->btnEroeffnen->isEnabled());
        dlg->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(150));
        eroeffnenAn = dlg->btnEroeffnen->isEnabled();
        dlg->btnOK->click();
    });
    int nummer = -1;
    EXPECT_EQ(TfrmKontenauswaehlen::DoIt(11, nummer), 1);
    EXPECT_EQ(nummer, 150);
    EXPECT_TRUE(eroeffnenAn);
    // Has to stop the test when no question came, since the next line reads the first text.
    ASSERT_EQ(antworten.texts.size(), 1);
    // Line feeds are turned into carriage returns before comparing, so the check does not depend
    // on which of the two the message uses.
    EXPECT_EQ(QString(antworten.texts[0]).replace(u'\n', u'\r'), QStringLiteral("Es können nur eröffnete Konten bebucht werden! \rDas Konto 150 ist "
                                                 "bisher nicht eröffnet.\r\rWollen Sie nun es eröffnen ?"));
    // A status that is not empty means the account is still unopened, although its number was
    // handed back.
    EXPECT_FALSE(BuchungBO::getInstance()->getKontoByNummer(kVerein, 150)->Status.isEmpty());

    // Yes: opened with its balance first, then returned.
    whenShown<TfrmKontenauswaehlen>([&](TfrmKontenauswaehlen *dlg) {
        dlg->cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(150));
        // Armed before the double click, because the Ja to the question opens this second dialog
        // while the picker is still waiting.
        whenShown<TfrmKontoEroeffnen>([](TfrmKontoEroeffnen *e) {
            showActive(*e);
            eingeben(e, e->editSaldo, QStringLiteral("75,10"));
            e->btnOK->click();
        });
        // A double click on a row has to take the same way as OK, including the question about the
        // unopened account.
        emit dlg->fraGrid->dbgDaten->rowDoubleClicked();
    });
    // The first call left 150 here; without the reset the check below would hold even if nothing
    // were handed back.
    nummer = -1;
    EXPECT_EQ(TfrmKontenauswaehlen::DoIt(11, nummer), 1);
    EXPECT_EQ(nummer, 150);
    EXPECT_TRUE(BuchungBO::getInstance()->getKontoByNummer(kVerein, 150)->Status.isEmpty());
    // The typed "75,10" becomes 75.1 in the booking and is compared as 7510 whole cents.
    EXPECT_EQ(cent(BuchungBO::getInstance()->getEroeffenungsbuchung(kVerein, 150)->Betrag), 7510);
}

TEST_F(AuswahlTest, CostCentrePickerChoosesAndCreatesThroughTheEditor)
{
    // An empty list: nothing to choose.
    bool okAn = true;
    // The flag starts as true, so only a callback that really found the button disabled can turn
    // it to false.
    whenShown<TfrmBKontoAuswaehlen>([&](TfrmBKontoAuswaehlen *dlg) {
        okAn = dlg->btnOK->isEnabled();
        dlg->btnAbbrechen->click();
    });
    // Starts on 77 to show that cancelling overwrites the number. This picker hands back 0, where
    // the account picker hands back -1.
    int nummer = 77;
    EXPECT_EQ(TfrmBKontoAuswaehlen::DoIt(1, nummer), 2);
    EXPECT_FALSE(okAn);
    EXPECT_EQ(nummer, 0);

    // The editor creates cost centre 12; the list shows it and OK takes it.
    kostenstelle(5, QStringLiteral("Jugend"));
    // Starts on -2, which differs from the expected 0, so an editor that was not opened is
    // noticed.
    int editorMit = -2;
    QString gewaehlt;
    whenShown<TfrmBKontoAuswaehlen>([&](TfrmBKontoAuswaehlen *dlg) {
        EXPECT_TRUE(dlg->btnKontenplan->isVisibleTo(dlg));
        // Stands in for a user working in the editor: the cost centre is stored directly, its
        // number is set as the editor's result, and done(1) ends the editor as accepted. The
        // picker then has to reload its list to find 12.
        whenShown<TfrmKostenstellen>([&](TfrmKostenstellen *editor) {
            editorMit = editor->iKontoNr;
            kostenstelle(12, QStringLiteral("Sommerfest"));
            editor->iKontoNr = 12;
            editor->done(1);
        });
        dlg->btnKontenplan->click();
        EXPECT_TRUE(dlg->btnOK->isEnabled());
        // Read from the current row after the editor has closed. It must be Sommerfest (12) and
        // not Jugend (5), which was in the list before, so this proves that the picker moved to
        // the new row.
        gewaehlt = dlg->cdsDaten->fieldByName(QStringLiteral("BEZEICHNUNG"))->asString();
        dlg->btnOK->click();
    });
    EXPECT_EQ(TfrmBKontoAuswaehlen::DoIt(1, nummer), 1);
    // The variable nummer still holds the 0 of the cancelled call, and the editor is expected to
    // start with 0 as well.
    EXPECT_EQ(editorMit, 0);
    EXPECT_EQ(nummer, 12);
    EXPECT_EQ(gewaehlt, QStringLiteral("Sommerfest"));
}

TEST_F(AuswahlTest, ChartChooserHandsBackTheChosenChart)
{
    const struct
    {
        // The object name of the button. It is looked up with findChild, which returns null for an
        // unknown name, so renaming a button in the dialog means changing it here too.
        const char *knopf;
        int ergebnis, plan;
    } faelle[] = {{"btnKontenplan", 1, 105}, {"btnInventarkontenplan", 1, 109}, {"btnKostenstellenplan", 1, 115},
                  {"btnAbbrechen", 2, 0}};
    for (const auto &f : faelle) {
        QString titel;
        whenShown<TfrmKontenverwalten>([&](TfrmKontenverwalten *dlg) {
            titel = dlg->windowTitle();
            dlg->findChild<TQVRButton *>(QLatin1String(f.knopf))->click();
        });
        // Set back to 0 in each round, so that a plan number of the round before cannot satisfy
        // the check. Cancelling is expected to leave 0.
        int plan = 0;
        EXPECT_EQ(TfrmKontenverwalten::DoIt(plan), f.ergebnis) << f.knopf;
        EXPECT_EQ(plan, f.plan) << f.knopf;
        EXPECT_TRUE(titel.contains(QStringLiteral("Kontenpläne verwalten"))) << titel.toStdString();
    }
}

TEST_F(AuswahlTest, ChartDocumentsOpenTheFilesOfTheirExactNames)
{
    QList<QUrl> geoeffnet;
    // The handler collects the addresses instead of opening a viewer. It stays set after this test
    // unless it is put back and it refers to a local list, so the previous one is kept.
    const auto alt = QVRSystem::setOpenHandler([&](const QUrl &url) {
        geoeffnet << url;
        return true;
    });
    QStringList knoepfe;
    QString titel;
    whenShown<TfrmKontenplanPDF>([&](TfrmKontenplanPDF *dlg) {
        titel = dlg->windowTitle();
        for (TQVRButton *b : dlg->btnDokumente)
            knoepfe << b->caption();
        // Buttons 6 and 7 are the chart and the inventory of the same kind of club. Their file
        // names differ in spelling, "Handel-" and "Handels-", and the checks below expect exactly
        // that.
        dlg->btnDokumente[6]->click();
        dlg->btnDokumente[7]->click();
        dlg->btnAbbrechen->click();
    });
    // The window returns 1 even though it is closed with Abbrechen, unlike the pickers, which
    // return 2.
    EXPECT_EQ(TfrmKontenplanPDF::DoIt(), 1);
    // Put back before the ASSERT lines, which leave the test at once when they fail.
    QVRSystem::setOpenHandler(alt);
    EXPECT_TRUE(titel.contains(QStringLiteral("Inhaltsverzeichnis Kontenpläne Jahr 2015"))) << titel.toStdString();
    ASSERT_EQ(knoepfe.size(), 18);
    EXPECT_EQ(knoepfe.first(), QStringLiteral("Kontenplan Musikvereine"));
    EXPECT_EQ(knoepfe.last(), QStringLiteral("Inventar Kreis- Landesverbände"));
    ASSERT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet[0].toLocalFile(), QVRInstallpfad + QStringLiteral("kontenplan/Kontenplan Handel- und Gewerbevereine.pdf"));
    EXPECT_EQ(geoeffnet[1].toLocalFile(), QVRInstallpfad + QStringLiteral("kontenplan/Inventar Handels- und Gewerbevereine.pdf"));
}

// The first half lets two documents be produced and reads their text back; the second half puts a
// file in place first and expects its bytes to survive the same call.
TEST_F(AuswahlTest, AMissingDocumentIsMadeFromTheTemplatesAndAnExistingOneKept)
{
    const QString konten = TfrmKontenplanPDF::dokumentErstellen(QStringLiteral("Kontenplan Sportvereine"));
    EXPECT_EQ(konten, TfrmKontenplanPDF::datei(QStringLiteral("Kontenplan Sportvereine")));
    const QString text = pdfText(konten);
    EXPECT_TRUE(text.contains(QStringLiteral("Kontenplan Sportvereine"))) << text.left(400).toStdString();
    // Template rows of the charitable club kind, with their tax accounts.
    EXPECT_TRUE(text.contains(QStringLiteral("Bank Girokonto")));
    EXPECT_TRUE(text.contains(QStringLiteral("Mitgliedsbeiträge")));
    EXPECT_TRUE(text.contains(QStringLiteral("925")));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von ")));

    const QString inventar = TfrmKontenplanPDF::dokumentErstellen(QStringLiteral("Inventar Sportvereine"));
    const QString itext = pdfText(inventar);
    EXPECT_TRUE(itext.contains(QStringLiteral("Inventar Sportvereine")));
    EXPECT_TRUE(itext.contains(QStringLiteral("linear")));

    // A document the installation brings is opened as it is.
    QFile eigen(TfrmKontenplanPDF::datei(QStringLiteral("Kontenplan Gesangvereine")));
    ASSERT_TRUE(eigen.open(QIODevice::WriteOnly));
    eigen.write("%PDF-1.4 eigenes Dokument");
    // Closing flushes the text to disk before the form looks for the file, and lets the same
    // object be opened again for reading.
    eigen.close();
    EXPECT_EQ(TfrmKontenplanPDF::dokumentErstellen(QStringLiteral("Kontenplan Gesangvereine")), eigen.fileName());
    ASSERT_TRUE(eigen.open(QIODevice::ReadOnly));
    // Comparing the whole content shows that the file was not produced anew; the returned path
    // alone would be the same in both cases.
    EXPECT_EQ(eigen.readAll(), QByteArray("%PDF-1.4 eigenes Dokument"));
}

} // namespace
