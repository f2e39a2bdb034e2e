#pragma once

#include <QObject>
#include <QString>

// Writes kZeile to the log once, when the start is done and the program
// waits for the user: one of its windows is shown (the new-club dialog, a
// message or the main window) and the event loop is about to wait, with
// nothing left to do. A process that starts the program waits for this line.
class TStartBereit : public QObject
{
    Q_OBJECT
public:
    inline static const QString kZeile = QStringLiteral("Das Programm ist bereit.");

    explicit TStartBereit(QObject *parent = nullptr);

    // The start has failed and the program ends (its last message may still
    // wait for the user): the line is not written.
    void startEndet();

private:
    void pruefen();

    QMetaObject::Connection fWarten;
};
