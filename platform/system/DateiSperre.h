#pragma once

#include <QString>

// An exclusive lock on a file's identity (its device and inode), held while
// the object lives: a second holder, in this process or another, is refused
// whatever path or link it takes to the same file. The system drops the lock
// when the process ends, however it ends. The lock leaves the file's content
// and the locks of other programs on it alone. A missing file is created
// (readable by its owner only) and left in place.
class TDateiSperre
{
public:
    explicit TDateiSperre(const QString &pfad);
    ~TDateiSperre();
    TDateiSperre(const TDateiSperre &) = delete;
    TDateiSperre &operator=(const TDateiSperre &) = delete;

    // False when someone else holds the lock or the file cannot be opened.
    bool sperren();
    void freigeben();
    bool gesperrt() const { return fFd >= 0; }
    const QString &pfad() const { return fPfad; }

    // After a refused sperren(): why the file could not be opened for
    // writing, in German ("schreibgeschützt", "keine Berechtigung"); empty
    // when it was opened and someone else holds the lock.
    QString oeffnenGrund() const;

private:
    QString fPfad;
    int fFd = -1;
    int fOeffnenFehler = 0; // errno of the last refused open
};
