#include "common/QVRVariable.h"
#include "platform/eric/EricApi.h"
#include "tax/BO_Elster.h"
#include "tax/ElsterUebermittlung.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ElsterUebermittlung;

namespace {

struct TMarkerFall
{
    TErklaerung e;
    TVorgang v;
    const char *testmerker;
    const char *datenart;
};

} // namespace

// A wrong marker turns a test into a live transmission: every row is pinned here.
TEST(ElsterUebermittlungTabelle, EveryButtonHasItsTestMarkerAndDataType)
{
    using E = TErklaerung;
    using V = TVorgang;
    const std::vector<TMarkerFall> faelle = {
        {E::UStVoranmeldung, V::Test, "700000004", "UStVA_"},
        {E::UStVoranmeldung, V::Senden, "000000000", "UStVA_"},
        {E::UStVoranmeldung, V::Seitenansicht, "000000000", "UStVA_"},
        {E::Dauerfristverlaengerung, V::Test, "700000004", "UStVA_"},
        {E::Dauerfristverlaengerung, V::Senden, "000000000", "UStVA_"},
        {E::Dauerfristverlaengerung, V::Seitenansicht, "000000000", "UStVA_"},
        {E::Sondervorauszahlung, V::Test, "700000004", "UStVA_"},
        {E::Sondervorauszahlung, V::Senden, "000000000", "UStVA_"},
        {E::Sondervorauszahlung, V::Seitenansicht, "000000000", "UStVA_"},
        {E::EUER, V::Test, "700000004", "EUER_"},
        {E::EUER, V::Seitenansicht, "000000000", "EUER_"},
    };
    ASSERT_EQ(mitglieder().size(), static_cast<qsizetype>(faelle.size()));
    for (const TMarkerFall &f : faelle) {
        const TMitglied *m = mitglied(f.e, f.v);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->testmerker, QLatin1String(f.testmerker)) << int(f.e) << "/" << int(f.v);
        EXPECT_EQ(m->datenartPrefix, QLatin1String(f.datenart)) << int(f.e) << "/" << int(f.v);
        // Only the transmissions need the certificate; the preview never does.
        EXPECT_EQ(m->zertifikat, f.v != V::Seitenansicht);
    }
    EXPECT_EQ(mitglied(E::EUER, V::Senden), nullptr);
}

TEST(ElsterUebermittlungTabelle, StepsOfTheVatButtonsDifferFromTheOthers)
{
    const TMitglied &test = *mitglied(TErklaerung::UStVoranmeldung, TVorgang::Test);
    EXPECT_TRUE(test.eingabePruefen && test.stammdatenPruefen);
    const TMitglied &senden = *mitglied(TErklaerung::UStVoranmeldung, TVorgang::Senden);
    EXPECT_TRUE(senden.eingabePruefen && senden.stammdatenPruefen);
    const TMitglied &vorschau = *mitglied(TErklaerung::UStVoranmeldung, TVorgang::Seitenansicht);
    EXPECT_TRUE(vorschau.eingabePruefen && !vorschau.stammdatenPruefen);
    // The other declarations check the master data also for the preview, and have no entry step.
    for (TErklaerung e : {TErklaerung::Dauerfristverlaengerung, TErklaerung::Sondervorauszahlung, TErklaerung::EUER}) {
        const TMitglied &m = *mitglied(e, TVorgang::Seitenansicht);
        EXPECT_TRUE(m.stammdatenPruefen && !m.eingabePruefen);
    }
}

// What each window says after the library accepted its declaration: the
// result line (only a transmission has one) and the printout question; the
// program's own stand-in never claims to have sent anything.
TEST(ElsterUebermittlungTexte, ResultMessageOfEveryButtonWithTheAuthoritysLibraryAndWithTheStandIn)
{
    using E = TErklaerung;
    using V = TVorgang;
    struct TFall
    {
        E e;
        V v;
        const char *gesendet;   // with the tax authority's library
        const char *ersatz;     // with the stand-in
    };
    const char *ustFrage = "Wollen Sie die Elster Umsatzsteuervoranmeldung speichern?";
    const char *ustGesendet = "Umsatzsteuervoranmeldung wurde erfolgreich gesendet. \r\r"
                              "Wollen Sie die Elster Umsatzsteuervoranmeldung speichern?";
    const char *ustErsatz = "Die Umsatzsteuervoranmeldung wurde geprüft, aber nicht gesendet: Die mitgelieferte "
                            "Ersatzbibliothek sendet nichts an die Finanzverwaltung.\r\r"
                            "Wollen Sie die Elster Umsatzsteuervoranmeldung speichern?";
    const char *dfvFrage = "Wollen Sie die Elster Dauerfristverläungerung speichern?";
    const char *dfvGesendet = "Dauerfristverlängerung wurde erfolgreich gesendet. \r\r"
                              "Wollen Sie die Elster Dauerfristverläungerung speichern?";
    const char *dfvErsatz = "Der Antrag auf Dauerfristverlängerung wurde geprüft, aber nicht gesendet: Die "
                            "mitgelieferte Ersatzbibliothek sendet nichts an die Finanzverwaltung.\r\r"
                            "Wollen Sie die Elster Dauerfristverläungerung speichern?";
    const char *svzFrage = "Wollen Sie die Elster Sondervorauszahlung speichern?";
    const char *svzGesendet = "Sondervorauszahlung wurde erfolgreich gesendet. \r\r"
                              "Wollen Sie die Elster Sondervorauszahlung speichern?";
    const char *svzErsatz = "Die Anmeldung der Sondervorauszahlung wurde geprüft, aber nicht gesendet: Die "
                            "mitgelieferte Ersatzbibliothek sendet nichts an die Finanzverwaltung.\r\r"
                            "Wollen Sie die Elster Sondervorauszahlung speichern?";
    const char *euerFrage = "Wollen Sie die Elster Einnahmenüberschussrechnung speichern?";
    const char *euerGesendet = "Einnahmenüberschussrechnung wurde erfolgreich zum Test gesendet. \r\r"
                               "Wollen Sie die Elster Einnahmenüberschussrechnung speichern?";
    const char *euerErsatz = "Die Einnahmenüberschussrechnung wurde geprüft, aber nicht gesendet: Die "
                             "mitgelieferte Ersatzbibliothek sendet nichts an die Finanzverwaltung.\r\r"
                             "Wollen Sie die Elster Einnahmenüberschussrechnung speichern?";
    const TFall faelle[] = {
        {E::UStVoranmeldung, V::Test, ustGesendet, ustErsatz},
        {E::UStVoranmeldung, V::Senden, ustGesendet, ustErsatz},
        {E::UStVoranmeldung, V::Seitenansicht, ustFrage, ustFrage},
        {E::Dauerfristverlaengerung, V::Test, dfvGesendet, dfvErsatz},
        {E::Dauerfristverlaengerung, V::Senden, dfvGesendet, dfvErsatz},
        {E::Dauerfristverlaengerung, V::Seitenansicht, dfvFrage, dfvFrage},
        {E::Sondervorauszahlung, V::Test, svzGesendet, svzErsatz},
        {E::Sondervorauszahlung, V::Senden, svzGesendet, svzErsatz},
        {E::Sondervorauszahlung, V::Seitenansicht, svzFrage, svzFrage},
        {E::EUER, V::Test, euerGesendet, euerErsatz},
        {E::EUER, V::Seitenansicht, euerFrage, euerFrage},
    };
    for (const TFall &f : faelle) {
        const TMitglied &m = *mitglied(f.e, f.v);
        EXPECT_EQ(erfolgsMeldung(m, false), QString::fromUtf8(f.gesendet)) << int(f.e) << "/" << int(f.v);
        EXPECT_EQ(erfolgsMeldung(m, true), QString::fromUtf8(f.ersatz)) << int(f.e) << "/" << int(f.v);
    }
}

TEST(ElsterUebermittlungTexte, FileNameProposalPdfEndingAndMessages)
{
    const TMitglied &m = *mitglied(TErklaerung::UStVoranmeldung, TVorgang::Test);
    EXPECT_EQ(dateiVorschlag(m, 2015, QDateTime(QDate(2015, 3, 10), QTime(14, 22, 59))),
              QStringLiteral("UmsatzsteuerVoranmeldung_2015_20150310_1422"));
    EXPECT_EQ(dateiVorschlag(*mitglied(TErklaerung::EUER, TVorgang::Test), 2015,
                             QDateTime(QDate(2015, 12, 1), QTime(8, 5))),
              QStringLiteral("Einnahmenüberschussrechnung_2015_20151201_0805"));

    const std::vector<std::pair<QString, QString>> endungen = {
        {"/tmp/Ausdruck", "/tmp/Ausdruck.pdf"},
        {"/tmp/Ausdruck.pdf", "/tmp/Ausdruck.pdf"},
        {"/tmp/Ausdruck.PDF", "/tmp/Ausdruck.PDF"},
        {"/tmp/Ausdruck.pdf.alt", "/tmp/Ausdruck.pdf.alt.pdf"},
        {"/tmp/pdf", "/tmp/pdf.pdf"},
    };
    for (const auto &[gewaehlt, ziel] : endungen)
        EXPECT_EQ(pdfZiel(gewaehlt), ziel);

    EXPECT_EQ(ueberschreibenFrage(QStringLiteral("/tmp/a.pdf")),
              QStringLiteral("Die Datei \"/tmp/a.pdf\" existiert bereits.\rWollen Sie die Datei überschreiben?"));
    const QString fehler = fehlerMeldung(m, ERIC_GLOBAL_PRUEF_FEHLER);
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Es ist ein Fehler aufgetreten!!\rElster kann die Test Daten nicht versenden.\r\r")));
    EXPECT_FALSE(fehler.contains(QStringLiteral("nichts an die Finanzverwaltung")));
    EXPECT_TRUE(fehlerMeldung(m, ERIC_GLOBAL_NICHT_GESENDET).contains(QStringLiteral("nichts an die Finanzverwaltung gesendet")));
    // The reason the library named follows the member's line.
    EXPECT_TRUE(fehlerMeldung(m, ERIC_GLOBAL_PRUEF_FEHLER, QStringLiteral("Steuerfall/Berater/Str: zu lang"))
                    .startsWith(QStringLiteral("Es ist ein Fehler aufgetreten!!\rElster kann die Test Daten nicht "
                                               "versenden.\rGrund: Steuerfall/Berater/Str: zu lang\r\r")));
}

TEST(ElsterUebermittlungDruck, CopiesThePrintoutOrReportsWhyNot)
{
    QTemporaryDir dir;
    const QString alt = QVRInstallpfad;
    QVRInstallpfad = dir.path() + u'/';
    // No printout yet: reported, nothing written.
    const QString ziel = dir.filePath(QStringLiteral("kopie.pdf"));
    EXPECT_FALSE(druckKopieren(ziel).isEmpty());
    EXPECT_FALSE(QFile::exists(ziel));

    QFile druck(ElsterBO::druckDatei());
    ASSERT_TRUE(druck.open(QIODevice::WriteOnly));
    druck.write("%PDF-1.4 Ausdruck");
    druck.close();
    EXPECT_EQ(druckKopieren(ziel), QString());
    QFile kopie(ziel);
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopie.readAll(), QByteArray("%PDF-1.4 Ausdruck"));

    // A folder that does not exist: the reason, no file.
    const QString nirgends = dir.filePath(QStringLiteral("fehlt/kopie.pdf"));
    const QString grund = druckKopieren(nirgends);
    EXPECT_TRUE(grund.contains(nirgends)) << grund.toStdString();
    EXPECT_FALSE(QFile::exists(nirgends));
    QVRInstallpfad = alt;
}
