#include "bookkeeping/VereinsjahrTeile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Run once as usual (the parts registered at start) and once in a copy of this
// program that starts without registering anything.
TEST(VereinsjahrTeileAnmeldung, ThePartsAreHandedOutOnlyOnceTheRegistrationHasEnded)
{
    if (qEnvironmentVariableIsSet("QVR_TEST_OHNE_ANMELDUNG")) {
        EXPECT_FALSE(VereinsjahrTeile::eingefroren());
        EXPECT_THROW(VereinsjahrTeile::alle(), std::logic_error);
        VereinsjahrTeile::buchhaltungRegistrieren();
        EXPECT_THROW(VereinsjahrTeile::alle(), std::logic_error);
        VereinsjahrTeile::einfrieren();
        EXPECT_EQ(VereinsjahrTeile::alle().size(), 6u);
        return;
    }
    EXPECT_EQ(VereinsjahrTeile::alle().size(), 6u);

    QProcess kopie;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("QVR_TEST_OHNE_ANMELDUNG"), QStringLiteral("1"));
    kopie.setProcessEnvironment(umgebung);
    kopie.setProcessChannelMode(QProcess::MergedChannels);
    kopie.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=VereinsjahrTeileAnmeldung.*")});
    ASSERT_TRUE(kopie.waitForFinished(120000)) << "the copy without registration did not end";
    const QString ausgabe = QString::fromLocal8Bit(kopie.readAll());
    EXPECT_EQ(kopie.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains(QStringLiteral("[  PASSED  ] 1 test"))) << ausgabe.toStdString();
}

} // namespace
