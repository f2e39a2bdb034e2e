/*
 * Checks how ElsterQO binds the functions of a library loaded at run time, and which libraries it
 * refuses. The tests that load one create a TBibliothekGebunden with a path or library name first
 * and call getInstance() after it, which binds from that path or throws EElsterBibliothekFehlt.
 * Details of a refusal go to the log, so those tests set up a TestLog before the failing call. The
 * last test loads nothing and pins the record layout and flag values the program was compiled
 * with.
 */
#include "ElsterTestSupport.h"
#include "TestLog.h"

#include "tax/BO_Elster.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

TEST(ElsterQOTest, BindsEveryFunctionOfTheStandIn)
{
    TBibliothekGebunden gebunden(standInBibliothek());
    ElsterQO &qo = ElsterQO::getInstance();
    EXPECT_EQ(&qo, &ElsterQO::getInstance());
    // The casts bring functions of different signatures into one array for a single loop. A
    // function missing from this list is not checked.
    const void *felder[] = {
        reinterpret_cast<const void *>(qo.BearbeiteVorgang), reinterpret_cast<const void *>(qo.RueckgabepufferErzeugen),
        reinterpret_cast<const void *>(qo.RueckgabepufferFreigeben), reinterpret_cast<const void *>(qo.RueckgabepufferInhalt),
        reinterpret_cast<const void *>(qo.RueckgabepufferLaenge), reinterpret_cast<const void *>(qo.HoleFinanzamtLandNummern),
        reinterpret_cast<const void *>(qo.HoleFinanzaemter), reinterpret_cast<const void *>(qo.PruefeSteuernummer),
        reinterpret_cast<const void *>(qo.ChangePassword), reinterpret_cast<const void *>(qo.CloseHandleToCert),
        reinterpret_cast<const void *>(qo.CreateTH), reinterpret_cast<const void *>(qo.GetHandleToCert),
        reinterpret_cast<const void *>(qo.GetPinStatus), reinterpret_cast<const void *>(qo.GetPublicKey),
        reinterpret_cast<const void *>(qo.MakeElsterStnr)};
    for (const void *f : felder)
        EXPECT_NE(f, nullptr);
}

TEST(ElsterQOTest, MissingLibraryIsReportedAndTriedAgainNextTime)
{
    TestLog log;
    TBibliothekGebunden gebunden(QStringLiteral("/nirgends/libericapi.so"));
    try {
        ElsterQO::getInstance();
        FAIL() << "no exception";
    } catch (const EElsterBibliothekFehlt &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), ElsterQO::fehltMeldung());
    }
    // The exception carries only the general message of fehltMeldung(), so the path that failed is
    // looked for in the log.
    EXPECT_TRUE(log.text().contains(QStringLiteral("/nirgends/libericapi.so")));
    // The library installed meanwhile is picked up without a restart.
    ElsterQO::setBibliothekPfad(standInBibliothek());
    EXPECT_NE(ElsterQO::getInstance().CreateTH, nullptr);
}

TEST(ElsterQOTest, LibraryWithoutACalledFunctionIsRefusedAndNamed)
{
    TestLog log;
    TBibliothekGebunden gebunden(testBibliothek("ericapi_ohne_createth"));
    EXPECT_THROW(ElsterQO::getInstance(), EElsterBibliothekFehlt);
    // A missing file raises the same exception type, so only the log tells the two cases apart.
    EXPECT_TRUE(log.text().contains(QStringLiteral("EricCreateTH")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("libericapi_ohne_createth.so")));
}

TEST(ElsterQOTest, FunctionsNeverCalledMayBeMissing)
{
    TBibliothekGebunden gebunden(testBibliothek("ericapi_nur_aufgerufene"));
    ElsterQO &qo = ElsterQO::getInstance();
    // An optional function stays null instead of stopping the load, so its pointer needs a check
    // before a call.
    EXPECT_EQ(qo.RueckgabepufferLaenge, nullptr);
    EXPECT_EQ(qo.ChangePassword, nullptr);
    EXPECT_EQ(qo.GetPinStatus, nullptr);
    EXPECT_NE(qo.CreateTH, nullptr);
}

// Only the program's stand-in carries the marker: a library without it is
// taken for the tax authority's, whose accepted transmissions were sent.
TEST(ElsterQOTest, TheStandInIsToldFromAnyOtherLibrary)
{
    {
        // The inner block ends this binding before the second library is bound.
        TBibliothekGebunden gebunden(standInBibliothek());
        EXPECT_TRUE(ElsterQO::getInstance().istErsatzbibliothek());
        EXPECT_TRUE(ElsterBO::getInstance()->nurErsatzbibliothek());
    }
    TBibliothekGebunden gebunden(testBibliothek("ericapi_nur_aufgerufene"));
    EXPECT_FALSE(ElsterQO::getInstance().istErsatzbibliothek());
    EXPECT_FALSE(ElsterBO::getInstance()->nurErsatzbibliothek());
}

TEST(ElsterQOTest, LoadsOnlyFromAnAbsolutePath)
{
    TestLog log;
    // A bare name would leave the choice of file to the system's library search.
    TBibliothekGebunden gebunden(QStringLiteral("libericapi.so"));
    EXPECT_THROW(ElsterQO::getInstance(), EElsterBibliothekFehlt);
    EXPECT_TRUE(log.text().contains(QStringLiteral("nicht absolut")));
}

TEST(ElsterQOTest, RecordsKeepTheirFieldOrder)
{
    // The library reads these records by position, so swapped fields would still compile but hand
    // over wrong values.
    EXPECT_LT(offsetof(eric_druck_parameter_t, vorschau), offsetof(eric_druck_parameter_t, ersteSeite));
    EXPECT_LT(offsetof(eric_druck_parameter_t, ersteSeite), offsetof(eric_druck_parameter_t, pdfName));
    EXPECT_LT(offsetof(eric_druck_parameter_t, pdfName), offsetof(eric_druck_parameter_t, fussText));
    EXPECT_LT(offsetof(eric_verschluesselungs_parameter_t, zertifikatHandle),
              offsetof(eric_verschluesselungs_parameter_t, pin));
    EXPECT_LT(offsetof(eric_verschluesselungs_parameter_t, pin), offsetof(eric_verschluesselungs_parameter_t, abrufCode));
    EXPECT_EQ(ERIC_FLAGS_VORSCHAU, 0x22u);
    EXPECT_EQ(ERIC_FLAGS_SENDEN, 0x26u);
}

} // namespace
