// The printed VAT pre-declaration over the fixture club-year; its figures
// worked out by hand and compared with the builder's document.
#include "BerichtVerein.h"
#include "GoldenBericht.h"
#include "SteuerBuchungen.h"

#include "reports/AmtlichesFormular.h"
#include "reports/UD_USteuerVoranmeldung.h"
#include "tax/QO_Elster.h"
#include "tax/XDBA_USTVoranmeldung.h"

#include <QDomDocument>
#include <QTemporaryDir>

namespace {

using UStVAKennzahlen::TQuelle;
using UStVAKennzahlen::TSumme;

class UStVoranmeldungFormularTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // first quarter 2024
        steuerBuchen(QDate(2024, 1, 2), 119.00, 500, 910, 19);     // tax 19,00, base 100
        steuerBuchen(QDate(2024, 1, 3), 107.00, 500, 911, 7);      // tax 7,00, base 100
        steuerBuchen(QDate(2024, 2, 15), -119.00, 600, 930, 19);   // input tax 19,00
        steuerBuchen(QDate(2024, 3, 20), -1000.00, 600, 944, 19);  // reverse charge: owed and deductible 190,00
        steuerBuchen(QDate(2024, 4, 5), 238.00, 500, 910, 19);     // April: outside the quarter
    }

    std::unique_ptr<TfdUSteuerVoranmeldung> formular(int art, int nr, QDate von, QDate bis, bool berichtigt = false)
    {
        return TfrmCustomDruckForm::Erstellen<TfdUSteuerVoranmeldung>(nullptr, berichtigt, art, nr, von, bis);
    }

    BerichtVerein verein;
};

QString pdfText(TReport &report)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ustva.pdf"));
    EXPECT_TRUE(report.exportPdf(pdf)) << report.errorString().toStdString();
    return GoldenBericht::seitenText(pdf).join(QLatin1Char('\f'));
}

} // namespace

TEST_F(UStVoranmeldungFormularTest, QuarterPrintsTheHandWorkedKennzahlenOnTwoPages)
{
    auto f = formular(2, 1, QDate(2024, 1, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(f->fehlendeAngaben().isEmpty());
    EXPECT_TRUE(GoldenBericht::stimmtMitGolden(*f->Report(), QStringLiteral("USteuerVoranmeldung/Q1")));
    ASSERT_EQ(f->Report()->pageCount(), 2);
    const QHash<QString, QString> &w = f->werte();
    // 81: base 100, tax 19,00; 86: base 100, tax 7,00; the page-1 total 26,00
    EXPECT_EQ(w.value("Kz81"), "100");
    EXPECT_EQ(w.value("Kz81Steuer") + "," + w.value("Kz81SteuerCt"), "19,00");
    EXPECT_EQ(w.value("Kz86"), "100");
    EXPECT_EQ(w.value("Kz86Steuer") + "," + w.value("Kz86SteuerCt"), "7,00");
    EXPECT_EQ(w.value("Summe1") + "," + w.value("Summe1Ct"), "26,00");
    EXPECT_EQ(w.value("Uebertrag") + "," + w.value("UebertragCt"), "26,00");
    // reverse charge 46/47: 1.000 and 190,00, the tax due 216,00
    EXPECT_EQ(w.value("Kz46"), "1.000");
    EXPECT_EQ(w.value("Kz47") + "," + w.value("Kz47Ct"), "190,00");
    EXPECT_EQ(w.value("Summe2") + "," + w.value("Summe2Ct"), "216,00");
    // input tax 66 19,00 and 67 190,00 leave 7,00, which is Kz83
    EXPECT_EQ(w.value("Kz66") + "," + w.value("Kz66Ct"), "19,00");
    EXPECT_EQ(w.value("Kz67") + "," + w.value("Kz67Ct"), "190,00");
    EXPECT_EQ(w.value("Summe3") + "," + w.value("Summe3Ct"), "7,00");
    EXPECT_EQ(w.value("Summe4") + "," + w.value("Summe4Ct"), "7,00");
    EXPECT_EQ(w.value("Kz83") + "," + w.value("Kz83Ct"), "7,00");
    // the quarter is marked, no month; not corrected
    EXPECT_EQ(f->Report()->component<TReportLabel>("lblV1")->caption(), "X");
    EXPECT_EQ(f->Report()->component<TReportLabel>("lblM1")->caption(), "");
    EXPECT_EQ(f->Report()->component<TReportLabel>("lblBerichtigt")->caption(), "");
    EXPECT_FALSE(f->Report()->findComponent("Kz39")->visible());
}

// The builder's document for the same period carries exactly the Kennzahlen
// the form prints, with the same figures.
TEST_F(UStVoranmeldungFormularTest, FormAgreesWithTheTransmittedDocument)
{
    QVRInstallpfad = verein.programmPfad() + u'/';
    ElsterQO::freigeben();
    ElsterQO::setBibliothekPfad(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
    const QByteArray transfer = USTVoranmeldungXDBA::newUStVoranmeldung(
        2, 1, false, QVRFormat::fromQDate(QDate(2024, 1, 1)), QVRFormat::fromQDate(QDate(2024, 3, 31)),
        QStringLiteral("700000004"));
    ElsterQO::freigeben();
    ElsterQO::setBibliothekPfad(QString());
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(transfer));
    QDomElement e = doc.documentElement();
    for (const char *t :
         {"DatenTeil", "Nutzdatenblock", "Nutzdaten", "Anmeldungssteuern", "Steuerfall", "Umsatzsteuervoranmeldung"})
        e = e.firstChildElement(QLatin1String(t));
    QStringList dokument;
    for (QDomElement k = e.firstChildElement(); !k.isNull(); k = k.nextSiblingElement())
        if (k.tagName().startsWith(QLatin1String("Kz")) && k.tagName() != QLatin1String("Kz09"))
            dokument << k.tagName() + u'=' + k.text();
    EXPECT_EQ(dokument, (QStringList{"Kz81=100", "Kz86=100", "Kz46=1000", "Kz47=190.00", "Kz66=19.00", "Kz67=190.00",
                                     "Kz83=7.00"}));

    auto f = formular(2, 1, QDate(2024, 1, 1), QDate(2024, 3, 31));
    f->Report()->generate();
    QStringList gedruckt;
    for (const QString &d : dokument) {
        const QString kz = d.section(u'=', 0, 0);
        const QString wert = d.section(u'=', 1);
        QString euro = f->werte().value(kz);
        // bases whole euros; taxes euros and cents
        gedruckt << kz + u'='
                        + (wert.contains(u'.') ? euro.remove(u'.') + u'.' + f->werte().value(kz + QStringLiteral("Ct"))
                                               : euro.remove(u'.'));
    }
    EXPECT_EQ(gedruckt, dokument);
}

// Rounding and sign of the printed figures, from sums with fractions of cents.
TEST_F(UStVoranmeldungFormularTest, FiguresRoundToCentsBeforeSplittingAndKeepTheirSign)
{
    struct Fall
    {
        double steuer19;    // output tax at 19 %
        double vorsteuer;   // deductible input tax (booked negative)
        const char *kz81Steuer;
        const char *summe1;
        const char *kz83;
    };
    const Fall faelle[] = {
        {19.999, 0, "20,00", "20,00", "20,00"},          // rounded to cents first: 20 euros 00
        {0.10, 0, "0,10", "0,10", "0,10"},
        {0.25, -0.75, "0,25", "0,25", "-0,50"},          // a refund under one euro keeps its minus
        {1234.565, -2000.00, "1.234,56", "1.234,56", "-765,44"},   // half to even on the cent
        {0, -0.005, "", "0,00", "0,00"},                 // half a cent rounds to nothing
    };
    for (const Fall &f : faelle) {
        UStVAKennzahlen::TSummen s;
        s.insert(TQuelle{TSumme::UmsatzSteuer, 910, 19}, f.steuer19);
        s.insert(TQuelle{TSumme::UmsatzBetrag, 910, 19}, f.steuer19 / 0.19);
        s.insert(TQuelle{TSumme::AbzugVorsteuer, 930, 0}, f.vorsteuer);
        const QHash<QString, QString> w =
            TfdUSteuerVoranmeldung::boxWerte(UStVAKennzahlen::berechnen(s, false));
        const auto betrag = [&w](const char *n) {
            const QString name = QLatin1String(n);
            return w.contains(name) ? w.value(name) + u',' + w.value(name + QStringLiteral("Ct")) : QString();
        };
        EXPECT_EQ(betrag("Kz81Steuer"), QLatin1String(f.kz81Steuer)) << f.steuer19;
        EXPECT_EQ(betrag("Summe1"), QLatin1String(f.summe1)) << f.steuer19;
        EXPECT_EQ(betrag("Kz83"), QLatin1String(f.kz83)) << f.steuer19;
    }
    EXPECT_EQ(AmtlichesFormular::euroText(-50), "-0");
    EXPECT_EQ(AmtlichesFormular::centText(-50), "50");
    EXPECT_EQ(AmtlichesFormular::euroText(-123456), "-1.234");
    EXPECT_EQ(AmtlichesFormular::euroText(99), "0");
}

TEST_F(UStVoranmeldungFormularTest, MonthMarksAndDecemberSpecialPrepayment)
{
    steuerBuchen(QDate(2024, 2, 10), -500.00, 600, 940, 0);   // special prepayment paid in February
    auto dez = formular(1, 12, QDate(2024, 12, 1), QDate(2024, 12, 31), true);
    dez->Report()->generate();
    EXPECT_EQ(dez->Report()->component<TReportLabel>("lblM12")->caption(), "X");
    EXPECT_EQ(dez->Report()->component<TReportLabel>("lblBerichtigt")->caption(), "1");
    EXPECT_TRUE(dez->Report()->findComponent("Kz39")->visible());
    // the year's prepayment is credited in December: 500,00 off, a surplus of 500,00
    EXPECT_EQ(dez->werte().value("Kz39") + "," + dez->werte().value("Kz39Ct"), "500,00");
    EXPECT_EQ(dez->werte().value("Kz83") + "," + dez->werte().value("Kz83Ct"), "-500,00");
    // the fourth quarter neither shows nor counts it; without bookings every box is empty, the totals 0,00
    auto q4 = formular(2, 4, QDate(2024, 10, 1), QDate(2024, 12, 31));
    const QString text = pdfText(*q4->Report());
    EXPECT_FALSE(q4->Report()->findComponent("Kz39")->visible());
    EXPECT_FALSE(q4->werte().contains("Kz39"));
    EXPECT_EQ(q4->werte().value("Kz83") + "," + q4->werte().value("Kz83Ct"), "0,00");
    EXPECT_FALSE(q4->werte().contains("Kz81"));
    EXPECT_TRUE(text.contains(QStringLiteral("Turnverein Musterstadt e. V.")));
}

TEST_F(UStVoranmeldungFormularTest, MissingTaxOfficeOrChairmanIsReportedAndNullAddressPartsKeepTheLine)
{
    verein.db.exec(QStringLiteral("UPDATE ADRESSE SET HAUSENUMMER_ZUSATZ = NULL WHERE VEREIN_ID = %1").arg(BerichtVerein::kID));
    auto f = formular(1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(f->fehlendeAngaben().isEmpty());
    EXPECT_TRUE(pdfText(*f->Report()).contains(QStringLiteral("Hauptstraße 5\n")));

    verein.db.exec(QStringLiteral("DELETE FROM FINANZAMT WHERE VEREIN_ID = %1").arg(BerichtVerein::kID));
    auto ohneFa = formular(1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(ohneFa->fehlendeAngaben(),
              "Die Umsatzsteuervoranmeldung kann nicht gedruckt werden: Im Vereinsjahr fehlt das Finanzamt. "
              "Bitte ergänzen Sie die ELSTER-Stammdaten.");
    verein.db.exec(QStringLiteral("DELETE FROM VORSITZENDE WHERE VEREIN_ID = %1").arg(BerichtVerein::kID));
    auto ohneBeide = formular(1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(ohneBeide->fehlendeAngaben().contains(QStringLiteral("das Finanzamt und der Vorsitzende")));
}

// The form counts the tax office as missing exactly when the transmission does:
// by its number. A blank name prints blank, a name without a number is no office.
TEST_F(UStVoranmeldungFormularTest, TaxOfficeIsMissingByTheTransmissionsRule)
{
    const QString fehlt = QStringLiteral("Die Umsatzsteuervoranmeldung kann nicht gedruckt werden: Im Vereinsjahr "
                                         "fehlt das Finanzamt. Bitte ergänzen Sie die ELSTER-Stammdaten.");
    verein.db.exec(QStringLiteral("UPDATE FINANZAMT SET BEZEICHNUNG = '  ' WHERE VEREIN_ID = %1").arg(BerichtVerein::kID));
    EXPECT_TRUE(formular(1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31))->fehlendeAngaben().isEmpty());
    verein.db.exec(QStringLiteral("UPDATE FINANZAMT SET BEZEICHNUNG = 'Finanzamt Musterstadt', NUMMER = '' "
                                  "WHERE VEREIN_ID = %1")
                       .arg(BerichtVerein::kID));
    EXPECT_EQ(formular(1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31))->fehlendeAngaben(), fehlt);
    verein.db.exec(QStringLiteral("UPDATE FINANZAMT SET NUMMER = NULL WHERE VEREIN_ID = %1").arg(BerichtVerein::kID));
    EXPECT_EQ(formular(1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31))->fehlendeAngaben(), fehlt);
}
