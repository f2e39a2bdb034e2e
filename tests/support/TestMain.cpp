// The main of every test program. QVR_TEST_SCHICHT is the layer under test
// (0 platform ... 6 app): it decides the application object (widgets only
// where the layer has them) and which club-year parts are registered.
#if QVR_TEST_SCHICHT >= 4
#include "tax/SteuerVereinsjahrTeile.h"
#elif QVR_TEST_SCHICHT == 3
#include "bookkeeping/VereinsjahrTeile.h"
#elif QVR_TEST_SCHICHT == 2
#include "SchemaDatabase.h"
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

#ifdef QVR_TEST_EIGENER_XSERVER
#include "tests/app/XServer.h"
#include "tests/xserver/Fenstermanager.h"

#include <cstdio>
#include <cstring>
#include <optional>
#endif

int main(int argc, char **argv)
{
#ifdef QVR_TEST_EIGENER_XSERVER
    // The windows on an X server of their own, without a window manager or,
    // with --fenstermanager, with openbox; listing the tests needs neither.
    bool liste = false;
    bool mitFenstermanager = false;
    int behalten = 1;
    for (int i = 1; i < argc; ++i) {
        liste = liste || std::strcmp(argv[i], "--gtest_list_tests") == 0;
        if (std::strcmp(argv[i], "--fenstermanager") == 0)
            mitFenstermanager = true;
        else
            argv[behalten++] = argv[i];
    }
    argc = behalten;
    argv[argc] = nullptr;
    std::optional<XServer> xserver;
    std::optional<Fenstermanager> fenstermanager;
    if (!liste) {
        xserver.emplace();
        if (!xserver->laeuft()) {
            std::fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        }
        qputenv("DISPLAY", xserver->name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (mitFenstermanager) {
            fenstermanager.emplace(xserver->name());
            if (!fenstermanager->laeuft()) {
                std::fprintf(stderr, "openbox could not be started\n");
                return 1;
            }
        }
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#if QVR_TEST_SCHICHT >= 4
    VereinsjahrTeile::alleRegistrieren();
#elif QVR_TEST_SCHICHT == 3
    // A copy of this program started without them checks what is handed out before registration ends.
    if (!qEnvironmentVariableIsSet("QVR_TEST_OHNE_ANMELDUNG")) {
        VereinsjahrTeile::buchhaltungRegistrieren();
        VereinsjahrTeile::einfrieren();
    }
#elif QVR_TEST_SCHICHT == 2
    // Without the parts above, the tables with a generator of each club-year come from the schema
    // (the tax layer's tests check that the parts name the same).
    TVereinDBXDAO::setGeneratorTabellen(SchemaDatabase::tabellenMitGenerator());
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
