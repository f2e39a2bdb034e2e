/*
 * Checks that protect turns a PIN into stored text that unprotect can read back only with the same
 * key file. Each test gets its own key path in a temporary folder, set before any call. Unreadable
 * values yield nullopt, while unprotected text is passed through as the PIN.
 */
#include "platform/system/PinProtection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PinProtectionTest : public ::testing::Test
{
protected:
    // The cfg folder does not exist yet, so the first protect has to create it along with the key.
    void SetUp() override { PinProtection::setKeyFilePath(dir.filePath("cfg/pin.key")); }
    void TearDown() override { PinProtection::setKeyFilePath(QString()); }

    QTemporaryDir dir;
};

TEST_F(PinProtectionTest, RoundTripWithAKeyFileOnlyTheUserCanRead)
{
    const QString stored = PinProtection::protect(GuardedPin(QString("12345ä")));
    EXPECT_TRUE(PinProtection::isProtected(stored));
    EXPECT_FALSE(stored.contains("12345"));
    EXPECT_NE(PinProtection::protect(GuardedPin(QString("12345ä"))), stored); // fresh nonce each time
    EXPECT_EQ(PinProtection::unprotect(stored), QString("12345ä"));

    const QFileInfo key(PinProtection::keyFilePath());
    ASSERT_TRUE(key.exists());
    // The mask drops the owner's bits, so any remaining bit means group or others may read or
    // write.
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(PinProtection::protect(GuardedPin(QString(""))).isEmpty());
}

TEST_F(PinProtectionTest, ForeignOrDamagedValuesGiveNoPin)
{
    const QString stored = PinProtection::protect(GuardedPin(QString("4711")));
    QString tampered = stored;
    // The replacement always differs from the old character: A becomes B, anything else becomes A.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(PinProtection::unprotect(tampered), std::nullopt);
    EXPECT_EQ(PinProtection::unprotect("QVRPIN1:kein base64!"), std::nullopt);
    EXPECT_EQ(PinProtection::unprotect("QVRPIN1:"), std::nullopt);

    // Another user's key cannot open it, and no key file at all neither.
    QTemporaryDir other;
    // The stored value was made with the fixture's key; from here on the path names a file that
    // does not exist.
    PinProtection::setKeyFilePath(other.filePath("pin.key"));
    EXPECT_EQ(PinProtection::unprotect(stored), std::nullopt);
    EXPECT_FALSE(QFile::exists(other.filePath("pin.key"))); // reading creates no key
}

TEST_F(PinProtectionTest, ClearValuesOfEarlierVersionsAreThePin)
{
    EXPECT_EQ(PinProtection::unprotect("4711"), QString("4711"));
    // An empty value is an empty PIN, not nullopt, which stands for an unreadable one.
    EXPECT_EQ(PinProtection::unprotect(""), QString(""));
    EXPECT_FALSE(PinProtection::isProtected("4711"));
}
