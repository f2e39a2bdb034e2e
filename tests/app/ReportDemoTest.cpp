/*
 * Builds a grouped journal report in code, feeds it from a real database and checks it both in the
 * preview and in the text of an exported PDF. Rows travel from the query through provider, client
 * data set and data source to the pipeline that the report reads. SetUp fills the tables, connects
 * this chain and lays out the bands, but leaves the data set closed, since printing has to open
 * it. The bookings are chosen so that row count and group sums can be worked out by hand.
 */
#include "ReportPdfSupport.h"

#include "SchemaDatabase.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/report/ReportPreview.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Used both for the inserted rows and in the query; if the two differed, the report would be
// empty.
constexpr int kVerein = 7;

// A financial-account journal in the shape of the program's list reports
// (two passes, screen pixels, title on page 1, page header from page 2,
// footer "Seite n von m", one group per account with its sums) over the
// bookings of a club-year in a real database file.
class DemoJournal : public ::testing::Test
{
protected:
    // The bookings need their accounts, because the query joins both account numbers to KONTO. The
    // layout comes last, when the pipeline has its data source connected.
    void SetUp() override
    {
        kontoAnlegen(1, 100, QStringLiteral("Kasse"));
        kontoAnlegen(2, 110, QStringLiteral("Girokonto"));
        kontoAnlegen(3, 200, QStringLiteral("Mitgliedsbeiträge"));
        kontoAnlegen(4, 600, QStringLiteral("Bürobedarf"));
        QSqlDatabase con = db.database();
        // Puts the 101 bookings into one transaction instead of committing each by itself.
        ASSERT_TRUE(con.transaction());
        // Counts on across the blocks, so IDs stay unique. buchen() also uses it as the voucher
        // number, which makes the order within an account predictable.
        int id = 0;
        // Kasse: 50 fees of 10,00 and 10 purchases of 3,50
        for (int i = 0; i < 50; ++i)
            buchen(++id, 100, 200, 10.0, QStringLiteral("Beitrag %1").arg(i + 1), 0);
        // The empty text is intended: these rows make the report fall back to the name of the
        // counter account, here Bürobedarf.
        for (int i = 0; i < 10; ++i)
            buchen(++id, 100, 600, -3.5, QString(), 0);
        // Girokonto: 35 fees of 100,00 and 5 purchases of 45,20, one information booking
        for (int i = 0; i < 35; ++i)
            buchen(++id, 110, 200, 100.0, QStringLiteral("Jahresbeitrag"), 0);
        for (int i = 0; i < 5; ++i)
            buchen(++id, 110, 600, -45.2, QStringLiteral("Papier"), 0);
        // With 1 as its last argument the query must leave this row out. If it slipped in, the
        // record count would be 101 and the sums of account 110 would be off by 999.
        buchen(++id, 110, 600, -999.0, QStringLiteral("nur zur Information"), 1);
        ASSERT_TRUE(con.commit());

        query.setDatabase(db.database());
        provider.setDataSet(&query);
        cdsDaten.setProvider(&provider);
        dscDaten.setDataSet(&cdsDaten);
        // The statement is put together at the moment the data set opens. It is cleared first,
        // because add() appends and a second opening would otherwise double the text.
        cdsDaten.BeforeOpen = [this](TClientDataSet &) {
            query.sql().clear();
            query.add(QStringLiteral(" SELECT B.*, K1.BEZEICHNUNG AS FKONTOBEZ, K2.BEZEICHNUNG AS GKONTOBEZ "));
            query.add(QStringLiteral(" FROM BUCHUNG B "));
            // KONTO is joined twice, once for the name of the booking's own account and once for
            // that of the counter account. The club belongs in both conditions, as the same
            // account number may exist in another club.
            query.add(QStringLiteral(" JOIN KONTO K1 ON B.F_KONTO_NR = K1.NUMMER AND K1.VEREIN_ID = %1 ").arg(kVerein));
            query.add(QStringLiteral(" JOIN KONTO K2 ON B.G_KONTO_NR = K2.NUMMER AND K2.VEREIN_ID = %1 ").arg(kVerein));
            query.add(QStringLiteral(" WHERE B.VEREIN_ID = %1 ").arg(kVerein));
            // A missing mark counts as a normal booking, so NULL is allowed explicitly; a
            // comparison with 0 alone would drop such rows.
            query.add(QStringLiteral(" AND (B.IS_INFO IS NULL OR B.IS_INFO = 0) AND B.F_KONTO_NR > 99 "));
            // The report starts a new group whenever F_KONTO_NR changes, so rows must arrive
            // sorted by it; otherwise an account would appear in several groups with partial sums.
            query.add(QStringLiteral(" ORDER BY B.F_KONTO_NR, B.BELEG_NR, B.DATUM, B.G_KONTO_NR "));
        };
        layout();
    }

    // Accounts differ in ID, number and name; they share one account group and the club of the
    // test.
    void kontoAnlegen(int id, int nummer, const QString &name)
    {
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("INSERT INTO KONTO (ID, NUMMER, BEZEICHNUNG, KONTO_GROUP_ID, VEREIN_ID) "
                                 "VALUES (?, ?, ?, 1, ?)"));
        q.addBindValue(id);
        q.addBindValue(nummer);
        q.addBindValue(name);
        q.addBindValue(kVerein);
        ASSERT_TRUE(q.exec());
    }

    // Stores one booking. The sign of the amount decides between income and expense, and a nonzero
    // info marks the row as one the journal skips.
    void buchen(int id, int fKonto, int gKonto, double betrag, const QString &text, int info)
    {
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("INSERT INTO BUCHUNG (ID, BELEG_NR, DATUM, BETRAG, G_KONTO_NR, F_KONTO_NR, "
                                 "S_KONTO_NR, BEMERKUNG, FBUCHUNG_ID, INVENTAR_ID, SPENDQUITTUNG_ID, VEREIN_ID, IS_INFO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, ?, ?)"));
        // The order must follow the placeholders, not the parameters: id fills both ID and voucher
        // number, and the counter account comes before the account. The day is 1 + id % 28, so id
        // 27 gives 28 March and id 28 gives 1 March again, always a valid date.
        for (const QVariant &v : QVariantList{id, id, QDate(2024, 3, 1 + id % 28), betrag, gKonto, fKonto, text,
                                              kVerein, info})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    void layout()
    {
        pprReport.setPipeline(&pppDaten);
        // The footer prints the total number of pages on page 1 already, which is known only after
        // a first pass over the data.
        pprReport.setTwoPass(true);
        pprReport.setUnits(TReportUnits::ScreenPixels);
        TReportPageSetup &page = pprReport.pageSetup();
        page.marginLeft = 14.552;
        page.marginRight = 7.938;
        pprReport.setPdfTitle(QStringLiteral("Journal Finanzkonten"));

        TReportBand *title = pprReport.titleBand();
        title->setHeight(60);
        auto *lblTitel = title->add<TReportLabel>(QStringLiteral("lblTitel"));
        lblTitel->setCaption(QStringLiteral("Journal Finanzkonten 100 bis 199"));
        lblTitel->setGeometry(0, 20, 700, 20);
        lblTitel->setFontSize(12);
        lblTitel->setBold(true);
        lblTitel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto *lintitel = title->add<TReportLine>(QStringLiteral("lintitel"));
        lintitel->setGeometry(0, 16, 700, 2);
        lintitel->setStyle(TLineStyle::Double);

        TReportBand *header = pprReport.headerBand();
        header->setHeight(24);
        // Page 1 carries the title band with the same wording, so the header begins on page 2.
        header->setPrintOnFirstPage(false);
        auto *lblHeaderTitel = header->add<TReportLabel>(QStringLiteral("lblHeaderTitel"));
        lblHeaderTitel->setCaption(QStringLiteral("Journal Finanzkonten 100 bis 199"));
        lblHeaderTitel->setGeometry(0, 2, 400, 16);

        // Its header prints number and name of the account, its footer the three sums; both read
        // fields of the same rows as the detail band.
        TReportGroup *konto = pprReport.addGroup(QStringLiteral("F_KONTO_NR"));
        konto->header()->setHeight(18);
        auto *kopf = konto->header()->add<TReportDBText>(QStringLiteral("dbtKonto"));
        kopf->setDataField(QStringLiteral("F_KONTO_NR"));
        kopf->setGeometry(0, 2, 60, 14);
        kopf->setBold(true);
        auto *name = konto->header()->add<TReportDBText>(QStringLiteral("dbtKontoBez"));
        name->setDataField(QStringLiteral("FKONTOBEZ"));
        name->setGeometry(70, 2, 200, 14);
        name->setBold(true);

        TReportBand *detail = pprReport.detailBand();
        detail->setHeight(17);
        auto *beleg = detail->add<TReportDBText>(QStringLiteral("dbtBelegNr"));
        beleg->setDataField(QStringLiteral("BELEG_NR"));
        beleg->setGeometry(0, 1, 50, 14);
        auto *datum = detail->add<TReportDBText>(QStringLiteral("dbtDatum"));
        datum->setDataField(QStringLiteral("DATUM"));
        datum->setDisplayFormat(QStringLiteral("dd.mm.yy"));
        datum->setGeometry(55, 1, 60, 14);
        auto *text = detail->add<TReportDBText>(QStringLiteral("dbtBuchungstext"));
        text->setDataField(QStringLiteral("BEMERKUNG"));
        text->setGeometry(120, 1, 250, 14);
        // Called for each row while the pipeline stands on it, so GKONTOBEZ belongs to the booking
        // being printed. A text that is present passes unchanged.
        text->OnGetText = [this](TReportTextComponent &, QString &t) {
            if (t.isEmpty())
                t = pppDaten.value(QStringLiteral("GKONTOBEZ")).toString();
        };
        auto *betrag = detail->add<TReportDBText>(QStringLiteral("dbtBetrag"));
        betrag->setDataField(QStringLiteral("BETRAG"));
        // The part after the semicolon applies to negative amounts and has no minus sign, so -3.5
        // is shown as 3,50.
        betrag->setDisplayFormat(QStringLiteral("#,##0.00;#,##0.00"));
        betrag->setAlignment(Qt::AlignRight | Qt::AlignTop);
        betrag->setGeometry(380, 1, 90, 14);
        // One loop makes the left and right border. Both are given height 0 and take the height of
        // the band instead.
        for (TLinePosition side : {TLinePosition::Left, TLinePosition::Right}) {
            auto *line = detail->add<TReportLine>(side == TLinePosition::Left ? QStringLiteral("linLinks")
                                                                               : QStringLiteral("linRechts"));
            line->setPosition(side);
            line->setGeometry(0, 0, 700, 0);
            line->setParentHeight(true);
        }

        konto->footer()->setHeight(20);
        auto *einnahme = konto->footer()->add<TReportDBCalc>(QStringLiteral("dbcEinnahme"));
        auto *ausgabe = konto->footer()->add<TReportDBCalc>(QStringLiteral("dbcAusgabe"));
        auto *saldo = konto->footer()->add<TReportDBCalc>(QStringLiteral("dbcSaldo"));
        // Resetting on the account group makes each sum begin at zero for the next account;
        // without it Girokonto would include the amounts of Kasse.
        for (TReportDBCalc *calc : {einnahme, ausgabe, saldo}) {
            calc->setResetGroup(konto);
            calc->setDisplayFormat(QStringLiteral("#,##0.00"));
            calc->setBold(true);
        }
        einnahme->setGeometry(380, 2, 90, 14);
        ausgabe->setGeometry(480, 2, 90, 14);
        saldo->setGeometry(580, 2, 90, 14);
        // The balance adds up the field itself and needs no handler: 500,00 - 35,00 = 465,00 for
        // Kasse.
        saldo->setDataField(QStringLiteral("BETRAG"));
        auto betragDerZeile = [this] { return pppDaten.value(QStringLiteral("BETRAG")).toDouble(); };
        // Splits the amounts by sign. A fee of 10,00 adds 10 here and 0 to the expenses; a
        // purchase of -3,50 adds 0 here and 3,50 there. Both sums are therefore never negative.
        einnahme->OnCalc = [=](TReportDBCalc &, double &sum) { sum += std::max(0.0, betragDerZeile()); };
        ausgabe->OnCalc = [=](TReportDBCalc &, double &sum) { sum += std::max(0.0, -betragDerZeile()); };
        // As both sums carry no sign of their own, it is put in front of the finished text, giving
        // +500,00 and -35,00.
        einnahme->OnGetText = [](TReportTextComponent &, QString &t) { t = QStringLiteral("+") + t; };
        ausgabe->OnGetText = [](TReportTextComponent &, QString &t) { t = QStringLiteral("-") + t; };

        TReportBand *footer = pprReport.footerBand();
        footer->setHeight(30);
        auto *psvPage = footer->add<TReportSystemVariable>(QStringLiteral("psvPage"));
        psvPage->setKind(TSystemVariableKind::PageNo);
        psvPage->setGeometry(550, 8, 150, 14);
        psvPage->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *psvPageCount = footer->add<TReportSystemVariable>(QStringLiteral("psvPageCount"));
        psvPageCount->setKind(TSystemVariableKind::PageCount);
        // Not printed by itself; it merely supplies the total that the handler of psvPage reads.
        psvPageCount->setVisible(false);
        // Captures the pointer to the component, not its text, so the number is read when the
        // footer is printed. The component must exist as long as the report does.
        psvPage->OnGetText = [psvPageCount](TReportTextComponent &, QString &t) {
            t = QStringLiteral("Seite ") + t + QStringLiteral(" von ") + psvPageCount->text();
        };
        auto *psvZeit = footer->add<TReportSystemVariable>(QStringLiteral("psvZeit"));
        psvZeit->setKind(TSystemVariableKind::DateTime);
        psvZeit->setGeometry(300, 8, 200, 14);
    }

    // The order matters: each member refers to earlier ones, and destruction runs backwards, so
    // the report and its pipeline go before the data sets, and the database goes last.
    SchemaDatabase db;
    TSQLQuery query;
    TDataSetProvider provider;
    TClientDataSet cdsDaten;
    TDataSource dscDaten;
    TReportPipeline pppDaten{&dscDaten, QStringLiteral("pppDaten")};
    TReport pprReport;
};

} // namespace

// Checks the chain in its working order: printing to the preview opens the data and builds the
// pages, then the same report is exported and its text compared with the preview's page count.
TEST_F(DemoJournal, PreviewsAndPrintsToPdfWithPageCountAndGroupSums)
{
    ASSERT_FALSE(cdsDaten.active());             // the report opens its data
    TReportPreview preview;
    preview.resize(900, 700);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // The preview gets the report first; printToScreen() then runs it, which is what opens the
    // data set.
    preview.setReport(&pprReport);
    preview.printToScreen();
    ASSERT_TRUE(cdsDaten.active());
    // 60 bookings of Kasse and 40 of Girokonto.
    EXPECT_EQ(cdsDaten.recordCount(), 100);      // the information booking is left out
    const int pages = preview.pageCount();
    // At least two pages are needed, since the header is looked up on the second page below.
    ASSERT_GE(pages, 2);

    const TReportPage &first = pprReport.pages().front();
    EXPECT_EQ(first.textsOf("psvPage"), QStringList{QStringLiteral("Seite 1 von %1").arg(pages)});
    EXPECT_TRUE(first.textsOf("lblHeaderTitel").isEmpty());
    EXPECT_EQ(pprReport.pages()[1].textsOf("lblHeaderTitel").size(), 1);
    // a booking without text prints its counter account
    EXPECT_TRUE(first.textsOf("dbtBuchungstext").contains(QStringLiteral("Bürobedarf")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Journal.pdf"));
    ASSERT_TRUE(pprReport.exportPdf(file)) << pprReport.errorString().toStdString();
    const QStringList pdf = pdfPages(file);
    // The export must break pages just as the preview did, otherwise the expected "Seite n von m"
    // would not match either.
    ASSERT_EQ(pdf.size(), pages);
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("Journal Finanzkonten 100 bis 199")));
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("Seite 1 von %1").arg(pages)));
    EXPECT_TRUE(pdf.back().contains(QStringLiteral("Seite %1 von %1").arg(pages)));
    // The pages are joined because the sums may fall on any of them, depending on how the rows
    // break.
    const QString all = pdf.join(QString());
    // Kasse: +500,00 -35,00 = 465,00; Girokonto: +3.500,00 -226,00 = 3.274,00
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\+500,00\\s+-35,00\\s+465,00")))) << all.toStdString();
    // The balance column shows -226,00 already deducted, and the excluded 999,00 would be visible
    // in both the expenses and the balance.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("\\+3\\.500,00\\s+-226,00\\s+3\\.274,00"))));
    EXPECT_FALSE(all.contains(QStringLiteral("nur zur Information")));
}
