#include "tax/SteuerVereinsjahrTeile.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The club-year parts of every layer, as at the program's start.
    VereinsjahrTeile::alleRegistrieren();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
