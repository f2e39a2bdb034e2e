// The main of every test program. QVR_TEST_SCHICHT is the layer under test
// (0 platform ... 6 app): it decides the application object (widgets only
// where the layer has them) and which club-year parts are registered.
#if QVR_TEST_SCHICHT >= 4
#include "tax/SteuerVereinsjahrTeile.h"
#elif QVR_TEST_SCHICHT == 3
#include "bookkeeping/VereinsjahrTeile.h"
#elif QVR_TEST_SCHICHT == 2
#include "data/DBX_DAO_Verein.h"
#endif

#if QVR_TEST_SCHICHT <= 1 || QVR_TEST_SCHICHT == 6
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#if QVR_TEST_SCHICHT >= 4
    VereinsjahrTeile::alleRegistrieren();
#elif QVR_TEST_SCHICHT == 3
    VereinsjahrTeile::buchhaltungRegistrieren();
    VereinsjahrTeile::einfrieren();
#elif QVR_TEST_SCHICHT == 2
    // Without the parts above: the tables with a generator of each club-year.
    TVereinDBXDAO::setGeneratorTabellen({"ADRESSE", "FINANZAMT", "ABRECHNUNG", "BUCHUNG", "INVENTAR", "INVENTAR_KONTO",
                                         "KONTO", "KOSTENSTELLE", "PLANUNG", "SPEND_QUITTUNG", "SPENDER",
                                         "VORSITZENDE", "STAMMDATEN", "BERATER"});
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
