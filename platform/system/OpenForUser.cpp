#include "platform/system/OpenForUser.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>

namespace QVRSystem {

namespace {
bool desktopOpen(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

OpenHandler &currentHandler()
{
    static OpenHandler handler = desktopOpen;
    return handler;
}
} // namespace

QUrl urlForUser(const QString &pathOrUrl)
{
    // A scheme of two or more letters; a single letter would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(pathOrUrl).hasMatch())
        return QUrl(pathOrUrl, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::fromNativeSeparators(pathOrUrl)));
}

bool openForUser(const QString &pathOrUrl)
{
    if (pathOrUrl.trimmed().isEmpty())
        return false;
    const QUrl url = urlForUser(pathOrUrl);
    return url.isValid() && currentHandler()(url);
}

OpenHandler setOpenHandler(OpenHandler handler)
{
    OpenHandler previous = currentHandler();
    currentHandler() = handler ? std::move(handler) : OpenHandler(desktopOpen);
    return previous;
}

} // namespace QVRSystem
