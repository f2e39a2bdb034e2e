#include "app/ProzessStart.h"
#include "app/QVRApplication.h"
#include "app/SignalBeenden.h"
#include "app/StartBereit.h"
#include "app/U_HauptDialog.h"
#include "common/QVRLogger.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DAOFactory_DBX.h"
#include "data/DatenbankFehler.h"
#include "platform/dataset/FirebirdEarlyStart.h"
#include "platform/system/DateiSperre.h"
#include "platform/ui/DBControls.h"
#include "platform/system/SingleInstance.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <memory>

// Program block: one instance, logging, main window, message loop.
int main(int argc, char *argv[])
{
    // Every file the program creates (log, INI, backups, data files, CSV)
    // holds club data: readable by its owner only.
    ProzessStart::vorDerAnwendung();

    TSingleInstance instanz(QStringLiteral("Rc_Vaejcq_Mdvehhezfer_Zwrfk_Pzyq"));
    if (!instanz.acquire()) {
        // Another instance runs for this user (whatever its folder or
        // display): it is brought to the front, and this start, which shows
        // no window, says so on its error channel; the running one logs it.
        const QByteArray text = (instanz.sendActivation()
                                     ? QStringLiteral("QVR Dorvo läuft für diesen Benutzer bereits: das laufende "
                                                      "Programm wurde nach vorn geholt.")
                                     : QStringLiteral("QVR Dorvo läuft für diesen Benutzer bereits, antwortet aber "
                                                      "nicht: es wurde nicht nach vorn geholt."))
                                    .toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
        return 0;
    }

    TQVRApplication app(argc, argv);
    ProzessStart::einrichten(app);
    QVRUtils::SetReadableDisabledColors(app);
    instanz.listen();

    const QString programmVerzeichnis = QCoreApplication::applicationDirPath();

    // The database belongs to one program at a time, whatever its temporary
    // folder and whatever link leads to its file: the lock is on the file.
    const QString datenbankDatei = programmVerzeichnis + QStringLiteral("/data/VEREINSDATEN.FDB");
    TDateiSperre datenbankSperre(datenbankDatei);
    if (QFileInfo::exists(datenbankDatei) && !datenbankSperre.sperren()) {
        // A file that cannot be opened for writing is named by its cause, not as taken by another program.
        const QString grund = datenbankSperre.oeffnenGrund();
        const QString text =
            grund.isEmpty()
                ? DatenbankFehler::inBenutzungMeldung(datenbankDatei)
                : QStringLiteral("Die Datenbank \"") + datenbankDatei + QStringLiteral("\" kann nicht geöffnet werden: ")
                      + grund + QStringLiteral("\r\rDas Programm wird beendet.");
        qWarning().noquote() << text;
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
        return 0;
    }
    // The database is ours: the engine starts on it while the main window is
    // being built, and the main window's start-up takes it over.
    std::unique_ptr<TFirebirdEarlyStart> vorstart;
    if (datenbankSperre.gesperrt())
        vorstart = TDBXDAOFacotry::vorstartBeginnen(programmVerzeichnis);
    ProzessStart::logEinrichten(programmVerzeichnis);
    TLogger &log = TLogger::getInstance();
    log.Info(QStringLiteral("****************************************************"));
    log.Info(QStringLiteral("**************<<Start QVR Dorvo>>*******************"));
    log.Info(QStringLiteral("****************************************************"));

    // A value a data-aware control cannot take is said in the program's message box.
    DBControls::setErrorHandler([](QWidget *, const QString &text) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
    });
    // The log says when the start is done and the program waits for the user.
    TStartBereit bereit;
    // Start-up errors of the data layer are shown in the program's message box;
    // one that ends the program leaves the start unready.
    TDBXDAOFacotry::setMeldungsAnzeige([&bereit](const QString &text, bool pStartEndet) {
        if (pStartEndet)
            bereit.startEndet();
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
    });

    // SIGTERM and SIGINT end the program as "Beenden" does; the main window
    // takes the request.
    TSignalBeenden signale;
    TDBXDAOFacotry::setEndeAngefordert([] { return TSignalBeenden::angefordert(); });

    // A second start brings this program to the front, also while its start
    // still asks something (its dialog then), and the log says so.
    std::unique_ptr<TfrmHauptDialog> frmHauptDialog;
    QObject::connect(&instanz, &TSingleInstance::activationRequested, &app, [&frmHauptDialog, &log] {
        log.Info(QStringLiteral("Ein weiterer Start hat das laufende Programm nach vorn geholt."));
        if (frmHauptDialog && frmHauptDialog->startErfolgreich()) {
            frmHauptDialog->AppMessage();
        } else if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialog->raise();
            dialog->activateWindow();
        }
    });

    int exitCode = 0;
    frmHauptDialog = std::make_unique<TfrmHauptDialog>(std::move(vorstart));
    if (frmHauptDialog->startErfolgreich()) {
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
