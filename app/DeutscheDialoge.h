#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts (file dialogs, standard buttons, context menus) in German:
// the German locale as default and Qt's German translations installed on
// the application. The translations come from the system's Qt translations
// folder (Debian package qt6-translations-l10n).
namespace DeutscheDialoge {

// The installed translation (owned by app), or nullptr when Qt's German
// translation was not found.
QTranslator *laden(QCoreApplication &app);

} // namespace DeutscheDialoge
