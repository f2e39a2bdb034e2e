// Without a window manager nobody gives the window that opened a dialog its
// place back when the dialog closes; the window below (the main window) came
// up over it, and keys and clicks went to different windows.
#include "ShellTestSupport.h"

#include "app/QVRDateiDialog.h"
#include "app/U_BasicForm.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRUtilsUi.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act once as soon as the program's message box is shown.
void beiMeldung(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QDialog *box = QVRMessageDialog;
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

} // namespace

// When a dialog closes, the window that opened it is active again, also when
// the window below took the activation while the dialog was open: for the
// program's own windows (the booking summary, the asset dialogs), its
// message box and its file chooser alike.
TEST(FensterRueckkehr, TheWindowThatOpenedADialogIsActiveAgainWhenItCloses)
{
    TfrmBasicForm haupt;
    haupt.setWindowTitle(QStringLiteral("Hauptmenue"));
    haupt.resize(700, 500);
    showActive(haupt);
    TfrmBasicForm arbeit(&haupt);
    arbeit.setWindowTitle(QStringLiteral("Laufende Buchhaltung"));
    arbeit.resize(600, 400);

    const struct
    {
        const char *dialog;
        std::function<void()> oeffnen;
    } faelle[] = {
        {"window of the program", [&] {
             TfrmBasicForm info(QApplication::activeWindow());
             info.setWindowTitle(QStringLiteral("Buchung Information"));
             QTimer::singleShot(0, &info, [&] {
                 haupt.activateWindow();
                 info.accept();
             });
             info.exec();
         }},
        {"message box", [&] {
             beiMeldung([&](QDialog *box) {
                 haupt.activateWindow();
                 box->done(QVRUtils::mrOk);
             });
             QVRUtils::ShowMessageDialog(QStringLiteral("Datensichern wird erfolgreich durchgeführt"),
                                         QVRUtils::mtInformation, QVRUtils::mbOK);
         }},
        {"file chooser", [&] {
             QVRDateiDialog::setAntwort([&](const QVRDateiDialog::TAnfrage &) {
                 haupt.activateWindow();
                 EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &haupt; }));
                 return QString();
             });
             QVRDateiDialog::speichern(QApplication::activeWindow(), QStringLiteral("PDF Datei (*.pdf)|*.PDF"),
                                       QStringLiteral("Journal"), QStringLiteral(".pdf"));
             QVRDateiDialog::setAntwort({});
         }},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.dialog);
        showActive(arbeit);
        f.oeffnen();
        QTRY_COMPARE(QApplication::activeWindow(), &arbeit);
    }
}
