#include "ShellTestSupport.h"

#include "app/U_UpdateCheck.h"
#include "common/QVRUtils.h"
#include "data/DTO_UpdateInfo.h"
#include "platform/system/OpenForUser.h"

#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Serves one fixed body for every GET on 127.0.0.1; silent = accept and never answer.
class UpdateServer
{
public:
    QByteArray body;
    bool silent = false;
    QByteArray lastRequest;

    UpdateServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    lastRequest += socket->readAll();
                    if (silent || !lastRequest.contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    QTcpServer server;
};

QByteArray updateXml(const QString &version, const QString &url = QStringLiteral("https://example.org/download"),
                     const QString &date = QStringLiteral("01.03.2015"))
{
    return QStringLiteral("<?xml version=\"1.0\"?><Update><Date>%1</Date><Version>%2</Version>"
                          "<Message>Neue Version verfügbar. Jetzt herunterladen?</Message>"
                          "<Caption>Update</Caption><url>%3</url></Update>")
        .arg(date, version, url)
        .toUtf8();
}

class UpdateCheckTest : public ::testing::Test
{
protected:
    UpdateServer server;
    QLabel lblNeuVersion, btnupdate1, lblAktuelleVersion;
    int currentShown = 0;
    QStringList opened;
    QVRSystem::OpenHandler previous;
    TUpdateView view;

    void SetUp() override
    {
        previous = QVRSystem::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        view.lblNeuVersion = &lblNeuVersion;
        view.btnupdate1 = &btnupdate1;
        view.lblAktuelleVersion = &lblAktuelleVersion;
        view.showCurrentVersion = [this] { ++currentShown; };
        lblNeuVersion.setVisible(false);
        btnupdate1.setVisible(false);
        lblAktuelleVersion.setVisible(true);
    }
    void TearDown() override { QVRSystem::setOpenHandler(previous); }
};

} // namespace

TEST_F(UpdateCheckTest, NewerVersionIsOfferedAndOpenedOnlyOnYes)
{
    ASSERT_EQ(QVRUtils::GetProgramVersion(), QStringLiteral("1.0.0.0"));
    server.body = updateXml(QStringLiteral("1.0.0.10"));
    TUpdateCheck check(server.address(), 3000);
    {
        MessageBoxAnswerer answer(QStringLiteral("&Nein"));
        EXPECT_EQ(check.btnupdateClick(false, view), TUpdateCheck::TResult::NewVersion);
        EXPECT_EQ(answer.texts, QStringList({QStringLiteral("Neue Version verfügbar. Jetzt herunterladen?")}));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(lblNeuVersion.isHidden());
    EXPECT_FALSE(btnupdate1.isHidden());
    EXPECT_TRUE(lblAktuelleVersion.isHidden());
    EXPECT_TRUE(server.lastRequest.startsWith("GET /Down/QVR_XA/2015/update.xml HTTP/1.1"));
    EXPECT_TRUE(server.lastRequest.contains("Accept: text/html, */*"));
    EXPECT_TRUE(QVRUpdateGestartet);
    EXPECT_EQ(QVRProgrammVersion, QStringLiteral("1.0.0.0"));

    MessageBoxAnswerer yes(QStringLiteral("&Ja"));
    check.btnupdateClick(true, view);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://example.org/download")}));
    EXPECT_EQ(currentShown, 0);
}

TEST_F(UpdateCheckTest, SameOrOlderVersionCountsAsCurrent)
{
    for (const QString &published : {QStringLiteral("1.0.0.0"), QStringLiteral("0.9.9.9"), QStringLiteral("1.0")}) {
        server.body = updateXml(published);
        TUpdateCheck check(server.address(), 3000);
        MessageBoxAnswerer answer(QStringLiteral("&Ja"));
        currentShown = 0;
        EXPECT_EQ(check.btnupdateClick(false, view), TUpdateCheck::TResult::Current) << published.toStdString();
        EXPECT_EQ(currentShown, 0) << "started at start-up: nothing shown";
        EXPECT_EQ(check.btnupdateClick(true, view), TUpdateCheck::TResult::Current);
        EXPECT_EQ(currentShown, 1) << "started by a click: the version dialog";
        EXPECT_TRUE(answer.texts.isEmpty());
        EXPECT_TRUE(lblNeuVersion.isHidden());
        EXPECT_FALSE(lblAktuelleVersion.isHidden());
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdateCheckTest, UnreadableFilesEndTheCheckSilently)
{
    const QByteArray cases[] = {
        "<Update><Version>2.0.0.0</Version",                          // not well-formed
        updateXml(QStringLiteral("2.0.0.0"), QStringLiteral("https://example.org"), QString()),   // no date
        updateXml(QStringLiteral("2.0.0.0"), QStringLiteral("https://example.org"), "32.13.2015"), // bad date
        updateXml(QStringLiteral("neu")),                             // no version number
        "",
    };
    for (const QByteArray &body : cases) {
        server.body = body;
        TUpdateCheck check(server.address(), 3000);
        MessageBoxAnswerer answer(QStringLiteral("&Ja"));
        EXPECT_EQ(check.btnupdateClick(true, view), TUpdateCheck::TResult::Failed) << body.toStdString();
        EXPECT_TRUE(answer.texts.isEmpty());
        EXPECT_EQ(currentShown, 0);
        EXPECT_TRUE(lblNeuVersion.isHidden());
        EXPECT_FALSE(lblAktuelleVersion.isHidden()) << "labels keep their state";
    }
}

TEST_F(UpdateCheckTest, SilentOrMissingServerDoesNotHangTheStart)
{
    server.silent = true;
    TUpdateCheck check(server.address(), 300);
    // Returns at all: a check that waited for the silent server would hang here.
    EXPECT_EQ(check.btnupdateClick(false, view), TUpdateCheck::TResult::Failed);

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    TUpdateCheck refused(QStringLiteral("http://127.0.0.1:%1").arg(port), 300);
    EXPECT_EQ(refused.btnupdateClick(true, view), TUpdateCheck::TResult::Failed);
    EXPECT_EQ(TUpdateCheck(QString()).btnupdateClick(true, view), TUpdateCheck::TResult::Failed);
    EXPECT_EQ(currentShown, 0);
}

TEST_F(UpdateCheckTest, OnlyWebAddressesAreOpened)
{
    for (const QString &url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("/usr/bin/xterm"),
                               QStringLiteral("cmd.exe /c del"), QStringLiteral("javascript:alert(1)"),
                               QStringLiteral("http://")}) {
        server.body = updateXml(QStringLiteral("3.0.0.0"), url);
        TUpdateCheck check(server.address(), 3000);
        MessageBoxAnswerer yes(QStringLiteral("&Ja"));
        EXPECT_EQ(check.btnupdateClick(true, view), TUpdateCheck::TResult::NewVersion);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST(UpdateCheck, VersionsCompareAsNumbers)
{
    EXPECT_TRUE(TUpdateCheck::isNewerVersion("10.0.0.0", "9.0.0.0"));
    EXPECT_TRUE(TUpdateCheck::isNewerVersion("1.0.0.1", "1.0.0.0"));
    EXPECT_FALSE(TUpdateCheck::isNewerVersion("1.0.0.0", "2.0.0.0"));
    EXPECT_FALSE(TUpdateCheck::isNewerVersion("1.0", "1.0.0.0"));
    EXPECT_FALSE(TUpdateCheck::isNewerVersion("2.0.0.0 beta", "1.0.0.0"));
}
