#include "app/QVRApplication.h"

#include "common/QVRLogger.h"
#include "common/ui/QVRUtilsUi.h"

#include <stdexcept>

TQVRApplication::TQVRApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // No display name: the window system would append it to every title,
    // and the program's titles begin with its name. The application name
    // stays the executable's, by which the window system knows the program.
}

bool TQVRApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverSafely([&] { return QApplication::notify(receiver, event); });
}

QString TQVRApplication::errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        if (!text.trimmed().isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("Es ist ein unerwarteter Fehler aufgetreten.");
}

bool TQVRApplication::deliverSafely(const std::function<bool()> &deliver)
{
    // An error raised while the box of an earlier one is open is only logged.
    static bool showing = false;
    try {
        return deliver();
    } catch (...) {
        const QString text = errorText(std::current_exception());
        TLogger::getInstance().Error(QStringLiteral("Unbehandelter Fehler: ") + text);
        if (!showing) {
            showing = true;
            try {
                QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
            } catch (...) {
                TLogger::getInstance().Error(QStringLiteral("Fehlermeldung konnte nicht angezeigt werden"));
            }
            showing = false;
        }
        return false;
    }
}

void TQVRApplication::runSafely(const std::function<void()> &action)
{
    deliverSafely([&action] {
        action();
        return true;
    });
}
