/*
 * Checks what the user meets in German dialogs: Qt's standard button texts once the translator is
 * loaded, the folder in which a file chooser opens, and the messages for a file that cannot be
 * opened. Replaceable handlers stand in for the chooser and for the system's open call. Handlers,
 * remembered folders and translator outlive a single test, so each test resets what it changed.
 */
#include "MessageBoxAnswerer.h"

#include "app/DeutscheDialoge.h"
#include "app/QVRDateiDialog.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/system/OpenForUser.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(DeutscheDialogeTest, QtsOwnButtonsSpeakGerman)
{
    QTranslator *uebersetzung = DeutscheDialoge::laden(*qApp);
    ASSERT_NE(uebersetzung, nullptr) << "Qt's German translations are missing (qt6-translations-l10n)";
    QDialogButtonBox knoepfe(QDialogButtonBox::Open | QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Save)->text(), QStringLiteral("Speichern"));
    EXPECT_EQ(knoepfe.button(QDialogButtonBox::Open)->text(), QStringLiteral("Öffnen"));
    // The test owns the translator that laden returned; it is taken out of the application so that
    // later tests see Qt's own texts again.
    QCoreApplication::removeTranslator(uebersetzung);
    delete uebersetzung;
}

TEST(DeutscheDialogeTest, FileChoosersOpenInTheFolderLastChosenForTheirKind)
{
    QVRDateiDialog::ordnerVergessen();
    QList<QVRDateiDialog::TAnfrage> anfragen;
    QString antwort;
    // The handler captures antwort by reference, so assigning the variable decides what the next
    // chooser returns.
    QVRDateiDialog::setAntwort([&](const QVRDateiDialog::TAnfrage &a) {
        anfragen << a;
        return antwort;
    });
    const QString sicherung = QStringLiteral("QVR Dorvo 2011 Datei (*.xqvr)|*.XQVR");
    const QString ruecksicherung = QStringLiteral("QVR Dorvo Datei 2011 (*.xqvr)|*.XQVR|QVR Datei (*.qvr)|*.QVR");
    const QString bild = QStringLiteral("JPG(*.jpg)|*.jpg");

    antwort = QStringLiteral("/srv/verein/sicherungen/tsv");
    // The answer has no extension, so speichern adds .xqvr; the folder remembered is the path
    // without its last part, /srv/verein/sicherungen.
    EXPECT_EQ(QVRDateiDialog::speichern(nullptr, sicherung, QStringLiteral("tsv"), QStringLiteral(".xqvr")),
              QStringLiteral("/srv/verein/sicherungen/tsv.xqvr"));
    antwort.clear();   // cancelled: the folder stays remembered
    // This filter text differs from the one used for saving, yet both start with *.xqvr and share
    // a remembered folder.
    QVRDateiDialog::oeffnen(nullptr, ruecksicherung);
    QVRDateiDialog::oeffnen(nullptr, ruecksicherung);
    QVRDateiDialog::oeffnen(nullptr, bild);
    // A folder passed by the caller wins over the remembered one.
    QVRDateiDialog::oeffnen(nullptr, ruecksicherung, QStringLiteral("/vorgegeben"));
    QVRDateiDialog::setAntwort({});

    ASSERT_EQ(anfragen.size(), 5);
    EXPECT_EQ(anfragen[0].ordner, QString());
    EXPECT_EQ(anfragen[1].ordner, QStringLiteral("/srv/verein/sicherungen"));
    EXPECT_EQ(anfragen[2].ordner, QStringLiteral("/srv/verein/sicherungen"));
    EXPECT_EQ(anfragen[3].ordner, QString());   // pictures are another kind
    EXPECT_EQ(anfragen[4].ordner, QStringLiteral("/vorgegeben"));
    // Nothing was chosen for this kind, so the fallback argument comes back.
    EXPECT_EQ(QVRDateiDialog::letzterOrdner(QStringLiteral("CSV Datei (*.csv)|*.CSV"), QStringLiteral("/home")),
              QStringLiteral("/home"));
    QVRDateiDialog::ordnerVergessen();
}

TEST(DeutscheDialogeTest, AFileNoProgramCanShowGetsAGermanMessage)
{
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("Kontenplan.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto alt = QVRSystem::setOpenHandler([](const QUrl &) { return false; });
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    EXPECT_FALSE(QVRUtils::OpenForUser(pdf));
    // This file was never created, which gives a different message from the existing file that no
    // program opens.
    EXPECT_FALSE(QVRUtils::OpenForUser(ordner.filePath(QStringLiteral("Hilfe/Qvr_Hilfe.htm"))));
    QVRSystem::setOpenHandler([](const QUrl &) { return true; });
    // A successful open adds no message, so the count below stays at two.
    EXPECT_TRUE(QVRUtils::OpenForUser(pdf));
    QVRSystem::setOpenHandler(alt);
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_TRUE(ok.texts[0].startsWith(QStringLiteral("\"") + pdf + QStringLiteral("\" konnte nicht geöffnet werden.")))
        << ok.texts[0].toStdString();
    EXPECT_TRUE(ok.texts[0].contains(QStringLiteral("PDF-Betrachter")));
    EXPECT_EQ(ok.texts[1], QStringLiteral("Die Datei \"") + ordner.filePath(QStringLiteral("Hilfe/Qvr_Hilfe.htm"))
                               + QStringLiteral("\" wurde nicht gefunden."));
}

} // namespace
