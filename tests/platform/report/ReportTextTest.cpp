#include "ReportTestRows.h"

#include "platform/report/ReportText.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

struct ValueCase
{
    QVariant value;
    const char *format;
    const char *expected;
};

} // namespace

TEST(ReportText, NumbersAndDatesAsTheReportsPrintThem)
{
    const QDate d(2024, 3, 7);
    const ValueCase cases[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {-1234.5, "#,##0.00;#,##0.00", "1.234,50"},           // the column tells the sign
        {19.0, "+#,##0.00;-#,##0.00", "+19,00"},
        {-19.0, "+#,##0.00;-#,##0.00", "-19,00"},
        {0.0, "+#,##0.00;-#,##0.00", "+0,00"},
        {0.0, "+#,##0.00;-#,##0.00;0.00", "0,00"},
        {1234567.891, "#,0.00;#,0.00", "1.234.567,89"},
        {-87.0, "#,##0;-#,##0", "-87"},
        {7.0, "00", "07"},
        {2.5, "", "2,5"},
        {QVariant(42), "", "42"},
        {QString("Kasse"), "#,##0.00", "Kasse"},
        {QVariant(), "#,##0.00", ""},
        {d, "dd.mm.yy", "07.03.24"},
        {d, "dd.mm.yyyy", "07.03.2024"},
        {d, "dd.MM.yyyy", "07.03.2024"},                       // "mm" after "dd" is the month
        {d, "", "07.03.2024"},
        {QDate(1899, 12, 30), "dd.mm.yy", ""},                 // the zero date prints as nothing
        {QVariant(QMetaType(QMetaType::QDate)), "dd.mm.yyyy", ""},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(ReportText::formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " / " << c.format;
}

TEST(ReportText, DataTextsUseTheirFormatOrTheFieldsOwn)
{
    TestRows rows({{QStringLiteral("DATUM"), TFieldType::Date},
                   {QStringLiteral("BETRAG"), TFieldType::BCD},
                   {QStringLiteral("TEXT"), TFieldType::String}});
    rows.cds.fieldByName(QStringLiteral("BETRAG"))->setDisplayFormat(QStringLiteral("#,##0.00"));
    rows.add({QDate(2024, 12, 31), -50.0, QStringLiteral("Beitrag")});
    rows.add({QVRFormat::toQDate(0), QVariant(), QString()});
    TReport report;
    report.setPipeline(&rows.pipeline);
    report.detailBand()->setHeight(5);
    auto *datum = addDBText(report.detailBand(), QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), 0, 0);
    datum->setDisplayFormat(QStringLiteral("dd.mm.yy"));
    addDBText(report.detailBand(), QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG"), 40, 0);
    auto *ohne = addDBText(report.detailBand(), QStringLiteral("dbtOhneVorzeichen"), QStringLiteral("BETRAG"), 80, 0);
    ohne->setDisplayFormat(QStringLiteral("#,##0.00;#,##0.00"));
    auto *text = addDBText(report.detailBand(), QStringLiteral("dbtText"), QStringLiteral("TEXT"), 120, 0);
    text->OnGetText = [](TReportTextComponent &, QString &t) {
        if (t.isEmpty())
            t = QStringLiteral("Gegenkonto");
    };
    report.generate();
    const TReportPage &page = report.pages()[0];
    EXPECT_EQ(page.textsOf("dbtDatum"), QStringList{"31.12.24"});
    EXPECT_EQ(page.textsOf("dbtBetrag"), QStringList{"-50,00"});
    EXPECT_EQ(page.textsOf("dbtOhneVorzeichen"), QStringList{"50,00"});
    EXPECT_EQ(page.textsOf("dbtText"), (QStringList{"Beitrag", "Gegenkonto"}));
}

TEST(ReportText, ArialIsDrawnWithAMetricCompatibleFont)
{
    const QFont arial(QStringLiteral("Arial"), 9);
    const QFont drawn = ReportText::outputFont(arial);
    EXPECT_EQ(QFontInfo(drawn).family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(drawn.pointSizeF(), 9.0);
    // widths scale with the point size and do not depend on the screen
    const double w9 = ReportText::textWidthMM(arial, QStringLiteral("Kalenderjahr 2024"));
    const double w18 = ReportText::textWidthMM(QFont(QStringLiteral("Arial"), 18), QStringLiteral("Kalenderjahr 2024"));
    EXPECT_GT(w9, 20.0);
    EXPECT_LT(w9, 30.0);
    EXPECT_NEAR(w18, 2 * w9, 0.2);
}
