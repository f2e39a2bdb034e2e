/*
 * Checks which URL openForUser builds from a user's text, by swapping in a handler that records
 * URLs instead of launching anything. The previous handler is put back at the end.
 */
#include "platform/system/OpenForUser.h"

#include <gtest/gtest.h>

TEST(OpenForUser, HandsAddressesOnAsTheyAreAndPathsAsLocalFiles)
{
    const struct
    {
        const char *input;
        // Fully encoded form: the doubled slash in a path collapses to one and a space becomes
        // %20.
        const char *expected;
    } cases[] = {
        {"http://www.example.org/Down/", "http://www.example.org/Down/"},
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"mailto:kasse@example.org", "mailto:kasse@example.org"},
        {"/opt/qvr//Hilfe/Qvr_Hilfe.htm", "file:///opt/qvr/Hilfe/Qvr_Hilfe.htm"},
        {"/opt/qvr/kontenplan/Kontenplan Verein.pdf", "file:///opt/qvr/kontenplan/Kontenplan%20Verein.pdf"},
    };
    QList<QUrl> opened;
    const QVRSystem::OpenHandler previous = QVRSystem::setOpenHandler([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    for (const auto &c : cases) {
        EXPECT_TRUE(QVRSystem::openForUser(QString::fromUtf8(c.input))) << c.input;
        // takeLast needs a non-empty list; taking the entry also leaves the list empty for the
        // blank-input check below.
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(opened.takeLast().toString(QUrl::FullyEncoded).toStdString(), std::string(c.expected));
    }
    // Nothing to open: the handler is not called.
    EXPECT_FALSE(QVRSystem::openForUser(QStringLiteral("  ")));
    EXPECT_TRUE(opened.isEmpty());
    // The recording lambda refers to the local list, so it must not stay installed after this
    // test.
    QVRSystem::setOpenHandler(previous);
}
