// The windows on an X server without a window manager, where nobody but the
// program decides which window is on top and which one has the keyboard.
// The tests read both from the X server and click through it (XTest), so a
// click lands on whatever window is on top at that place.
#include "ProgrammUmgebung.h"
#include "SchemaDatabase.h"
#include "ShellTestSupport.h"
#include "VereinAnlegen.h"
#include "XSicht.h"

#include "app/QVRDateiDialog.h"
#include "app/U_BasicForm.h"
#include "app/spenden/U_Spend.h"
#include "app/spenden/U_SpenderList.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The program's main window, shown over the whole screen, and on top with the keyboard.
void hauptfensterZeigen(const XSicht &x, QMainWindow &haupt)
{
    haupt.setWindowTitle(QStringLiteral("Hauptmenue"));
    haupt.resize(1000, 700);
    haupt.show();
    haupt.activateWindow();
    ASSERT_TRUE(wartenBis([&] { return x.obenMitTastatur(&haupt); }));
}

} // namespace

// A working window opened from the main window opens a dialog, and a click
// closes the dialog: the working window is on top again and has the
// keyboard, for the program's own windows (the booking summary, the asset
// dialogs), its message box and its file chooser alike; and when the working
// window closes, the main window. Without that the keyboard went to the root
// window, so keys and clicks found different windows.
TEST(FensterAufXServer, AClickThatClosesADialogLeavesItsOpenerOnTopWithTheKeyboard)
{
    const XSicht x;
    QMainWindow haupt;
    hauptfensterZeigen(x, haupt);

    const struct
    {
        const char *dialog;
        std::function<void()> oeffnenUndZuklicken;
    } faelle[] = {
        {"window of the program", [&] {
             TfrmBasicForm info(QApplication::activeWindow());
             info.setWindowTitle(QStringLiteral("Buchung Information"));
             auto *buchen = new QPushButton(QStringLiteral("&Buchen"), &info);
             (new QVBoxLayout(&info))->addWidget(buchen);
             QObject::connect(buchen, &QPushButton::clicked, &info, &QDialog::accept);
             klickenSobaldOben(x, [&](QWidget *d) { return d == &info ? buchen : nullptr; });
             info.exec();
         }},
        {"message box", [&] {
             klickenSobaldOben(x, [](QWidget *d) {
                 return d == QVRMessageDialog ? d->findChild<TQVRButton *>() : nullptr;
             });
             QVRUtils::ShowMessageDialog(QStringLiteral("Datensichern wird erfolgreich durchgeführt"),
                                         QVRUtils::mtInformation, QVRUtils::mbOK);
         }},
        {"file chooser", [&] {
             klickenSobaldOben(x, [](QWidget *d) -> QWidget * {
                 auto *knoepfe = qobject_cast<QFileDialog *>(d) ? d->findChild<QDialogButtonBox *>() : nullptr;
                 return knoepfe ? knoepfe->button(QDialogButtonBox::Cancel) : nullptr;
             });
             QVRDateiDialog::speichern(QApplication::activeWindow(), QStringLiteral("PDF Datei (*.pdf)|*.PDF"),
                                       QStringLiteral("Journal"), QStringLiteral(".pdf"));
         }},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.dialog);
        // as the booking window opens: after the list of cash accounts, over
        // the window active then
        {
            TfrmBasicForm liste(&haupt);
            liste.setWindowTitle(QStringLiteral("Finanzkonten"));
            auto *ok = new QPushButton(QStringLiteral("&OK"), &liste);
            (new QVBoxLayout(&liste))->addWidget(ok);
            QObject::connect(ok, &QPushButton::clicked, &liste, &QDialog::accept);
            klickenSobaldOben(x, [&](QWidget *d) { return d == &liste ? ok : nullptr; });
            liste.exec();
        }
        TfrmBasicForm arbeit(QApplication::activeWindow());
        arbeit.setWindowTitle(QStringLiteral("Laufende Buchhaltung"));
        arbeit.resize(800, 560);
        auto *bemerkung = new QLineEdit(&arbeit);
        auto *speichern = new QPushButton(QStringLiteral("&Speichern"), &arbeit);
        auto *felder = new QVBoxLayout(&arbeit);
        felder->addWidget(bemerkung);
        felder->addWidget(speichern);
        // the dialog opens from a click, as the booking summary from Speichern
        bool gezeigt = false;
        QObject::connect(speichern, &QPushButton::clicked, &arbeit, [&] {
            gezeigt = true;
            f.oeffnenUndZuklicken();
        });
        bool geprueft = false;
        QTimer::singleShot(0, &arbeit, [&] {
            ASSERT_TRUE(wartenBis([&] { return x.obenMitTastatur(&arbeit); }));
            x.klicken(speichern);
            ASSERT_TRUE(wartenBis([&] { return gezeigt; }));
            EXPECT_TRUE(wartenBis([&] { return x.obenMitTastatur(&arbeit); }))
                << x.beschreibung({{&haupt, "main window"}, {&arbeit, "working window"}}).toStdString();
            geprueft = true;
            arbeit.reject();
        });
        arbeit.exec();
        EXPECT_TRUE(geprueft);
        EXPECT_TRUE(wartenBis([&] { return x.obenMitTastatur(&haupt); }))
            << x.beschreibung({{&haupt, "main window"}}).toStdString();
    }
}

// After the donor picker closes, one click on Speichern saves the new
// receipt: the click lands on the receipt window, not on a window below
// that the program blocks.
TEST(FensterAufXServer, AfterTheDonorPickerClosesOneClickOnSpeichernSavesTheReceipt)
{
    constexpr int kVerein = 15222222;
    SchemaDatabase db;
    TProgrammUmgebung umgebung(db.database());
    DBControls::setErrorHandler(
        [](QWidget *, const QString &text) { ADD_FAILURE() << "Feldfehler: " << text.toStdString(); });
    vereinAnlegen(kVerein, 2015, QStringLiteral("Förderverein Grundschule"));
    QVRVerein = VereinBO::getInstance()->getVerein(kVerein);
    SpendBO *spenden = SpendBO::getInstance();
    spenderAnlegen(kVerein, 2015, QStringLiteral("Weber"));

    const XSicht x;
    QMainWindow haupt;
    hauptfensterZeigen(x, haupt);
    bool gespeichert = false;
    QStringList meldungen;
    whenShown<TfrmSpend>([&](TfrmSpend *w) {
        ASSERT_TRUE(wartenBis([&] { return x.obenMitTastatur(w); }));
        tippen(w->editSachBezeichnung, QStringLiteral("Drucker"), w->editBetrag);
        tippen(w->editBetrag, QStringLiteral("80,50"));
        w->cbEntnahme[1]->setChecked(true);
        klickenSobaldOben(x, [](QWidget *d) -> QWidget * {
            auto *liste = qobject_cast<TfrmSpenderListe *>(d);
            return liste && liste->cdsDaten->locate(QStringLiteral("NAME"), QStringLiteral("Weber")) ? liste->btnOK
                                                                                                   : nullptr;
        });
        x.klicken(w->btnSpender);
        // the picker has come and gone, with the donor
        ASSERT_TRUE(wartenBis([&] {
            return QApplication::activeModalWidget() == w
                   && w->cdsDaten->fieldByName(QStringLiteral("SPENDER_ID"))->asInteger() > 0;
        }));
        MessageBoxAnswerer keine([](const QString &) { return QStringLiteral("OK"); }, QStringLiteral("OK"));
        x.klicken(w->btnSpeichern);
        gespeichert = wartenBis([&] { return !w->editing; });
        meldungen = keine.texts;
        w->done(2);
    });
    int id = -1;
    TfrmSpend::DoID(id, 2, TDataSetState::Insert, false);
    EXPECT_TRUE(gespeichert) << x.beschreibung({{&haupt, "main window"}}).toStdString();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(spenden->getSpendQuittungListe(kVerein).count(), 1);
    QVRVerein.reset();
}
