// The printed filing-extension and special-prepayment forms over the fixture
// club-year: the header from its master data, the amounts from the holders.
#include "BerichtVerein.h"
#include "GoldenBericht.h"

#include "reports/UD_Dauerfristverlaengerung.h"
#include "tax/XDBA_Sondervorauszahlung.h"

namespace {

class UStFristFormularTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DauerfristverlaengerungXDBA::getInstance()->setKZ09(0);
        SondervorauszahlungXDBA *s = SondervorauszahlungXDBA::getInstance();
        s->setKZX(0);
        s->setKZ38(0);
        s->setKZ10(0);
        s->setKZ26(0);
        s->setKZ29(0);
    }

    BerichtVerein verein;
};

} // namespace

TEST_F(UStFristFormularTest, FilingExtensionAndSpecialPrepaymentPrintTheirHoldersAmounts)
{
    // the extension: the amount given, in whole euros (250,40 → 250)
    DauerfristverlaengerungXDBA::getInstance()->setKZ09(250.4);
    auto antrag = TfrmCustomDruckForm::Erstellen<TfdDauerfristverlaengerung>(nullptr);
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*antrag->Report(), QStringLiteral("Dauerfristverlaengerung/Antrag")));
    EXPECT_EQ(antrag->werte().value("EditKZ09"), "250");

    // the prepayment: last year's prepayments 12.345,00, one eleventh 1.122,27
    // prints 1122; corrected, the refund offset wanted
    SondervorauszahlungXDBA *s = SondervorauszahlungXDBA::getInstance();
    s->setKZX(12345.00);
    s->setKZ38(12345.00 / 11);
    s->setKZ10(1);
    s->setKZ29(1);
    auto svz = TfrmCustomDruckForm::Erstellen<TfdSondervorauszahlung>(nullptr);
    EXPECT_TRUE(
        GoldenBericht::stimmtMitGolden(*svz->Report(), QStringLiteral("Dauerfristverlaengerung/Sondervorauszahlung")));
    EXPECT_EQ(svz->werte().value("EditKZX"), "12345");
    EXPECT_EQ(svz->werte().value("EditKZ38"), "1122");
    EXPECT_EQ(svz->werte().value("EditKZ10"), "1");
    EXPECT_EQ(svz->werte().value("EditKZ29"), "1");
    EXPECT_FALSE(svz->werte().contains("EditKZ26"));
}
