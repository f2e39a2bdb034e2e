#include "app/U_UpdateCheck.h"

#include "platform/format/QVRFormat.h"
#include "common/QVRLogger.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_UpdateInfo.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>

TUpdateCheck::TUpdateCheck(const QString &server, int timeoutMs)
    : m_server(server.trimmed())
    , m_timeoutMs(timeoutMs)
{
}

QString TUpdateCheck::updatePath()
{
    return QStringLiteral("/Down/QVR_XA/") + QString::number(QVREditionYear) + QStringLiteral("/update.xml");
}

QUrl TUpdateCheck::updateUrl() const
{
    QString server = m_server;
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return QUrl(server + updatePath(), QUrl::StrictMode);
}

QByteArray TUpdateCheck::fetch(const QUrl &url, int timeoutMs, QString *error)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; QVR Dorvo)"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!reply->isFinished()) {
        reply->abort();
    }
    if (reply->error() != QNetworkReply::NoError) {
        if (error)
            *error = reply->errorString();
        return {};
    }
    const QByteArray data = reply->readAll();
    if (data.isEmpty() && error)
        *error = QStringLiteral("leere Antwort");
    return data;
}

std::shared_ptr<UpdateInfoDTO> TUpdateCheck::toUpdateInfoDTO(const QByteArray &data)
{
    QDomDocument doc;
    if (!doc.setContent(data))
        return nullptr;
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return nullptr;
    auto text = [&root](const char *name) { return root.firstChildElement(QLatin1String(name)).text(); };

    bool ok = false;
    const QString dateText = text("Date").trimmed();
    const QVRFormat::TDateTime date = QVRFormat::strToDateTime(dateText, &ok);
    if (dateText.isEmpty() || !ok)
        return nullptr;
    return std::make_shared<UpdateInfoDTO>(date, text("Version").trimmed(), text("Message"), text("Caption"),
                                           text("url").trimmed());
}

namespace {
bool parseVersion(const QString &text, QVersionNumber &version)
{
    qsizetype suffix = 0;
    version = QVersionNumber::fromString(text, &suffix);
    return !version.isNull() && suffix == text.size();
}
} // namespace

bool TUpdateCheck::isNewerVersion(const QString &published, const QString &running)
{
    QVersionNumber p, r;
    if (!parseVersion(published, p) || !parseVersion(running, r))
        return false;
    return QVersionNumber::compare(p.normalized(), r.normalized()) > 0;
}

bool TUpdateCheck::isWebAddress(const QString &url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !u.host().isEmpty();
}

namespace {
void setVisible(QWidget *w, bool visible)
{
    if (w)
        w->setVisible(visible);
}
} // namespace

TUpdateCheck::TResult TUpdateCheck::btnupdateClick(bool byClick, const TUpdateView &view)
{
    TLogger &log = TLogger::getInstance();
    QVRUpdateGestartet = true;
    if (m_server.isEmpty()) {
        log.Info(QStringLiteral("Update-Prüfung: kein Update-Server eingestellt"));
        return TResult::Failed;
    }
    const QUrl url = updateUrl();
    if (!url.isValid() || url.host().isEmpty()) {
        log.Error(QStringLiteral("Update-Prüfung: ungültige Server-Adresse ") + m_server);
        return TResult::Failed;
    }

    QString error;
    const QByteArray data = fetch(url, m_timeoutMs, &error);
    if (data.isEmpty()) {
        log.Info(QStringLiteral("Update-Prüfung: keine Antwort von ") + url.toString() + QStringLiteral(": ") + error);
        return TResult::Failed;
    }
    std::shared_ptr<UpdateInfoDTO> info = toUpdateInfoDTO(data);
    if (!info) {
        log.Error(QStringLiteral("Update-Prüfung: die Update-Datei ist nicht lesbar"));
        return TResult::Failed;
    }
    fUpdateInfo = info;
    QVRProgrammVersion = QVRUtils::GetProgramVersion();

    QVersionNumber published;
    if (!parseVersion(info->Version, published)) {
        log.Error(QStringLiteral("Update-Prüfung: keine gültige Versionsnummer: ") + info->Version);
        return TResult::Failed;
    }
    log.Info(QStringLiteral("Update-Prüfung: veröffentlicht ") + info->Version + QStringLiteral(", installiert ")
             + QVRProgrammVersion);

    if (isNewerVersion(info->Version, QVRProgrammVersion)) {
        setVisible(view.lblNeuVersion, true);
        setVisible(view.btnupdate1, true);
        setVisible(view.lblAktuelleVersion, false);
        if (QVRUtils::ShowMessageDialog(info->Message, QVRUtils::mtInformation, QVRUtils::mbYesNo) == QVRUtils::mrYes) {
            if (isWebAddress(info->url))
                QVRUtils::OpenForUser(info->url.trimmed());
            else
                log.Error(QStringLiteral("Update-Prüfung: keine Web-Adresse, nichts geöffnet: ") + info->url);
        }
        return TResult::NewVersion;
    }

    setVisible(view.lblNeuVersion, false);
    setVisible(view.btnupdate1, false);
    setVisible(view.lblAktuelleVersion, true);
    if (byClick && view.showCurrentVersion)
        view.showCurrentVersion();
    return TResult::Current;
}
