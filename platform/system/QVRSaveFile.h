#pragma once

#include <QFileDevice>
#include <QString>

#include <cerrno>
#include <functional>

class QByteArray;
class QIODevice;
class QSaveFile;

// Every file of the program is put in place here, so that it is either whole
// or not there: the content goes to a QSaveFile, and only festschreiben()
// puts it in place of the old file.
namespace QVRSaveFile {

// Why the last write to a file device failed, in words for the user: taken
// from the name (a folder), the medium, the process's file-size limit and
// the system's error number of the failed call (errno as it stands right
// after that call, when not given). Another device gives its own words.
QString schreibGrund(const QIODevice &pGeraet, int pFehlernummer = errno);

// Puts the written content in place. The buffered rest is flushed and
// checked first, since commit() alone can put a file cut short in place when
// that last write fails. Empty when done; otherwise the reason, and the
// previous file stays unchanged.
QString festschreiben(QSaveFile &pDatei);

// Writes the content to the device; empty when done, otherwise the reason.
using Inhalt = std::function<QString(QIODevice &pZiel)>;

// Creates pDateiname from pInhalt and puts it in place; pRechte, when given,
// are set before anything is written. Empty when done; otherwise the reason,
// the previous file stays unchanged and no temporary file is left.
QString schreiben(const QString &pDateiname, const Inhalt &pInhalt, QFileDevice::Permissions pRechte = {});
QString schreiben(const QString &pDateiname, const QByteArray &pDaten, QFileDevice::Permissions pRechte = {});

} // namespace QVRSaveFile
