#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening files and links for the user (help page, documents, PDFs, web
// pages, mail links) with the desktop's default application.
namespace QVRSystem {

using OpenHandler = std::function<bool(const QUrl &url)>;

// Opens a local path or an address with a scheme (http, https, mailto, file).
// False when nothing could be opened.
bool openForUser(const QString &pathOrUrl);

// The URL openForUser hands on: addresses with a scheme stay as they are,
// everything else is taken as a local file path.
QUrl urlForUser(const QString &pathOrUrl);

// Replaces the opener (tests install one that records the URL); an empty
// handler restores the desktop opener. Returns the previous handler.
OpenHandler setOpenHandler(OpenHandler handler);

} // namespace QVRSystem
