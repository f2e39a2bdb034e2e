#include "app/QVRApplication.h"
#include "app/SignalBeenden.h"
#include "app/U_HauptDialog.h"
#include "common/QVRLogger.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DAOFactory_DBX.h"
#include "platform/system/DateiSperre.h"
#include "platform/system/SingleInstance.h"
#include "tax/SteuerVereinsjahrTeile.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <memory>

#include <sys/stat.h>

// Program block: one instance, logging, main window, message loop.
int main(int argc, char *argv[])
{
    // Every file the program creates (log, INI, backups, data files, CSV)
    // holds club data: readable by its owner only.
    ::umask(077);

    TSingleInstance instanz(QStringLiteral("Rc_Vaejcq_Mdvehhezfer_Zwrfk_Pzyq"));
    if (!instanz.acquire()) {
        // Another instance runs: bring it to the front and end, writing nothing.
        instanz.sendActivation();
        return 0;
    }

    TQVRApplication app(argc, argv);
    instanz.listen();
    VereinsjahrTeile::alleRegistrieren();

    const QString programmVerzeichnis = QCoreApplication::applicationDirPath();

    // The database belongs to one program at a time, whatever its temporary
    // folder: the lock lies beside the database.
    const QString datenOrdner = programmVerzeichnis + QStringLiteral("/data");
    TDateiSperre datenbankSperre(datenOrdner + QStringLiteral("/VEREINSDATEN.FDB.lock"));
    if (QDir(datenOrdner).exists() && !datenbankSperre.sperren()) {
        const QString text = QStringLiteral("Die Datenbank \"") + datenOrdner
                             + QStringLiteral("/VEREINSDATEN.FDB\" wird bereits von einem anderen laufenden "
                                              "Programm verwendet.\r\rBitte beenden Sie zuerst das andere Programm.");
        qWarning().noquote() << text;
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
        return 0;
    }
    // The log configuration names its files relative to this folder.
    qputenv("QVR_LOG_DIR", QFile::encodeName(programmVerzeichnis + QStringLiteral("/log")));
    TLogger::configure(programmVerzeichnis + QStringLiteral("/log/log4korvan.properties"));
    TLogger &log = TLogger::getInstance();
    log.Info(QStringLiteral("****************************************************"));
    log.Info(QStringLiteral("**************<<Start QVR Dorvo>>*******************"));
    log.Info(QStringLiteral("****************************************************"));

    // Start-up errors of the data layer are shown in the program's message box.
    TDBXDAOFacotry::setMeldungsAnzeige([](const QString &text) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
    });

    // SIGTERM and SIGINT end the program as "Beenden" does; the main window
    // takes the request.
    TSignalBeenden signale;

    int exitCode = 0;
    auto frmHauptDialog = std::make_unique<TfrmHauptDialog>();
    if (frmHauptDialog->startErfolgreich()) {
        QObject::connect(&instanz, &TSingleInstance::activationRequested, frmHauptDialog.get(),
                         &TfrmHauptDialog::AppMessage);

        frmHauptDialog->showMaximized();
        exitCode = app.exec();
    } else {
        exitCode = frmHauptDialog->aufAnforderungBeendet() ? 0 : 1;
    }

    instanz.release();
    // The factory is destroyed before the main window, whose destruction
    // writes the INI file and the closing banner.
    TDBXDAOFacotry::freeInstance();
    frmHauptDialog.reset();
    return exitCode;
}
