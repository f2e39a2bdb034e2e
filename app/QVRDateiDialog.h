#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's file choosers. Filters are written as "Text (*.ext)|*.EXT"
// pairs; the answer is the chosen path or empty when cancelled. Tests put
// their own answerer in place of the platform dialog. A chooser given no
// folder opens in the one last chosen for its kind of file (the filter's
// first pattern: backups, CSV, pictures, ...).
namespace QVRDateiDialog {

struct TAnfrage
{
    bool speichern = false;     // save dialog (else open)
    QString titel;
    QString ordner;             // initial folder
    QString dateiName;          // proposed file name
    QString filter;             // "Text (*.ext)|*.EXT|..."
    QString standardEndung;     // ".xqvr": added when the typed name has none
};

using TAntwort = std::function<QString(const TAnfrage &)>;

QString oeffnen(QWidget *parent, const QString &filter, const QString &ordner = QString());
QString speichern(QWidget *parent, const QString &filter, const QString &dateiName,
                  const QString &standardEndung, const QString &ordner = QString());

// Adds standardEndung when the file name has no extension.
QString mitEndung(const QString &pfad, const QString &standardEndung);
// "Text (*.ext)|*.EXT" to the platform's "Text (*.ext *.EXT)" lines.
QString qtFilter(const QString &filter);

// The kind of file a filter is for: its first pattern without "*.", lower case.
QString dateiArt(const QString &filter);
// The folder last chosen for the filter's kind, else sonst.
QString letzterOrdner(const QString &filter, const QString &sonst = QString());
// Forgets the remembered folders.
void ordnerVergessen();

// Replaces the platform dialog (empty function: platform dialog again).
void setAntwort(TAntwort antwort);

} // namespace QVRDateiDialog
