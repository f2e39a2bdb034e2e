#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;
class UpdateInfoDTO;

// What the main window shows of an update check.
struct TUpdateView {
    QWidget *lblNeuVersion = nullptr;
    QWidget *btnupdate1 = nullptr;
    QWidget *lblAktuelleVersion = nullptr;
    // The version dialog saying the program is current (only after a click).
    std::function<void()> showCurrentVersion;
};

// The check for a newer program version: fetches update.xml from the update
// server, compares its version with the running one and offers the download
// page. Every failure ends the check silently (it is only logged).
class TUpdateCheck
{
public:
    enum class TResult { Failed, Current, NewVersion };

    // server: scheme, host and port of the update server, e.g. "http://host:8080".
    explicit TUpdateCheck(const QString &server, int timeoutMs = 5000);

    // "/Down/QVR_XA/<edition year>/update.xml"
    static QString updatePath();
    QUrl updateUrl() const;

    // byClick: started by one of the update buttons, not by the start-up.
    TResult btnupdateClick(bool byClick, const TUpdateView &view);

    // The downloaded update file; nullptr when it is not a readable update file.
    static std::shared_ptr<UpdateInfoDTO> toUpdateInfoDTO(const QByteArray &data);
    // published > running as version numbers; false when either is not one.
    static bool isNewerVersion(const QString &published, const QString &running);
    // Only absolute http and https addresses are opened.
    static bool isWebAddress(const QString &url);

    // GET of url, waited for in the GUI thread at most timeoutMs; empty on failure.
    static QByteArray fetch(const QUrl &url, int timeoutMs, QString *error);

    std::shared_ptr<UpdateInfoDTO> fUpdateInfo;

private:
    QString m_server;
    int m_timeoutMs;
};
