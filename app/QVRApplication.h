#pragma once

#include "platform/system/FileVersion.h"

#include <QApplication>

#include <exception>
#include <functional>

// The program's application object: an exception that escapes an event
// handler is shown in a German error box and the program goes on.
class TQVRApplication : public QApplication
{
    Q_OBJECT
public:
    TQVRApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs `deliver`; an exception it throws is logged and shown, and the
    // result is false. Used by notify, and by anything that must not let an
    // exception leave a Qt callback.
    static bool deliverSafely(const std::function<bool()> &deliver);
    // The same for an action without a result: a button's click, a menu's
    // entry. The one wrapper for them.
    static void runSafely(const std::function<void()> &action);

    // The text shown for an exception.
    static QString errorText(std::exception_ptr error);

    // The program's name as the main window shows it; a window without a
    // title of its own takes it (TfrmBasicForm::FormShow).
    static QString programmName() { return QVRSystem::programName(); }
};
