#pragma once

#include <QString>

class QIODevice;
class QSaveFile;

// Writing a file so that it is either whole or not there: the content goes
// to a QSaveFile, and only festschreiben() puts it in place of the old file.
namespace QVRSaveFile {

// Why the last write to pGeraet failed, in words for the user.
QString schreibGrund(const QIODevice &pGeraet);

// Puts the written content in place. The buffered rest is flushed and
// checked first, since commit() alone can put a file cut short in place when
// that last write fails. Empty when done; otherwise the reason, and the
// previous file stays unchanged.
QString festschreiben(QSaveFile &pDatei);

} // namespace QVRSaveFile
