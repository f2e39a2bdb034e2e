/*
 * Drives the club master-data window through its own widgets against a real database and checks
 * three things: what the window shows, what its message boxes say and what ends up stored. The
 * fixture builds folder, database, current club-year, certificate and window in that order and
 * takes them down again. A typical test enters edit mode with btnAendern, types or selects values,
 * and leaves with btnSpeichern or btnVerwerfen; a refused save leaves the window in edit mode.
 * QVRVerein, the data module, the PIN key path and the filing library binding are process-wide, so
 * a new test that changes one of them must leave it for TearDown to reset.
 */
#include "Pkcs12Fixture.h"
#include "ProgrammOrdner.h"
#include "VereinAnlegen.h"
#include "../ShellTestSupport.h"

#include "app/U_CustomGridDialog.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "bookkeeping/BO_Verein.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/system/PinProtection.h"
#include "tax/QO_Elster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A program folder with a level-32 database holding one club-year, the
// stand-in filing library bound and the PIN key kept in the folder.
class StammdatenTest : public ::testing::Test
{
protected:
    // The order matters: the folder must exist before the database and key path that use it, and
    // the club-year before the window that displays it. A failed ASSERT here ends SetUp early; the
    // test body is then skipped but TearDown still runs, so TearDown has to cope with a window
    // that was never created.
    void SetUp() override
    {
        QVRVerein.reset();
        ASSERT_TRUE(ordner.anlegen());
        ASSERT_TRUE(TDBXDAOFacotry::createInstance()->DataModuleCreate());
        PinProtection::setKeyFilePath(ordner.filePath(QStringLiteral("cfg/pin.key")));
        ElsterQO::freigeben();
        // QVR_PROGRAM_DIR must expand to a plain string literal, since it is joined to the file
        // name at compile time.
        ElsterQO::setBibliothekPfad(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
        QVRVerein = vereinAnlegen(151345678, 2015, QStringLiteral("Turnverein"));
        ASSERT_TRUE(QVRVerein);
        // 4711 is the PIN that opens this certificate. The tests rely on it as the right one and
        // use 0815 as the wrong one.
        ASSERT_TRUE(schreibePkcs12(zertifikat(), QStringLiteral("4711")));
        frm = std::make_unique<TfrmStammdaten>();
        frm->Aktualisieren();
        frm->show();
    }
    void TearDown() override
    {
        // The window goes first, while the club-year and the data module it was built on still
        // exist.
        frm.reset();
        QVRVerein.reset();
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QString());
        PinProtection::setKeyFilePath(QString());
        TDBXDAOFacotry::freeInstance();
    }

    QString zertifikat() const { return ordner.filePath(QStringLiteral("verein.pfx")); }
    // Gives null when no TDBEdit has that object name; tippe turns this into a test failure
    // instead of a crash.
    TDBEdit *edit(const QString &name) const { return frm->findChild<TDBEdit *>(name); }
    // Replaces the content of a field the way a user would, so that key handling and input limits
    // of the field take part. An ASSERT in this helper leaves only the helper, not the calling
    // test, which carries on with the field unchanged.
    void tippe(TDBEdit *e, const QString &text)
    {
        ASSERT_TRUE(e);
        e->setFocus();
        // With everything selected the first key replaces the old text. An empty text sends no key
        // at all, so this helper cannot clear a field.
        e->selectAll();
        // Typed key by key; umlauts come as text of an unknown key, as a keyboard layout sends them.
        for (const QChar c : text) {
            // The loop runs over UTF-16 units: "ü" or "☃" is one unit and arrives as one key
            // event, but a character beyond U+FFFF would arrive as two halves.
            if (c.unicode() < 0x80)
                QTest::keyClick(e, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Selects an entry by its full text, number included. findText gives -1 for a text not in the
    // list, which fails here rather than silently clearing the selection.
    void waehle(QComboBox *c, const QString &text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    // Stuttgart I with a computed tax number, a chairman and the certificate.
    void stammdatenEingeben(const QString &pin)
    {
        frm->btnAendern->click();
        ASSERT_TRUE(frm->editing);
        waehle(frm->cmbBundesLand, QStringLiteral("28 Baden-Württemberg"));
        // The offices offered depend on the state, so the state has to be selected first; without
        // a known state this list is empty and the lookup fails.
        waehle(frm->cmbFinanzamt, QStringLiteral("2893 Stuttgart I"));
        tippe(frm->editSteuerNummer, QStringLiteral("93815/08152"));
        frm->btnSteuerNummer->click();
        tippe(edit(QStringLiteral("dbeNAME_V")), QStringLiteral("Müßig"));
        // Hands over the path directly, as no file dialog can be operated here.
        frm->zertifikatGewaehlt(zertifikat());
        frm->chkPinSpeichern->setChecked(true);
        frm->editZertifikatPin->setText(pin);
    }
    // Reads the first column of the first row by plain SQL, past the business objects, so a test
    // sees the raw column. No row, a NULL and an empty text all come back as an empty string; a
    // failing statement does too, but is also recorded as a test failure.
    QString gespeichert(const QString &sql)
    {
        QSqlQuery q(TfrmCustomGridDialog::mainConnection());
        EXPECT_TRUE(q.exec(sql));
        return q.next() ? q.value(0).toString() : QString();
    }

    TProgrammOrdner ordner;
    // Declared after the folder, so that even without TearDown the window would be destroyed
    // before the folder its files lie in.
    std::unique_ptr<TfrmStammdaten> frm;
};

// Ändern and Verwerfen keep the page where the treasurer left it, at the top
// and scrolled down: neither the focus they hand on nor the buttons and date
// fields they show move it.
TEST_F(StammdatenTest, AendernAndVerwerfenKeepThePageWhereItIs)
{
    // Keyboard focus only really moves inside an active window, and the focus change is one of the
    // things that could scroll the page.
    QApplication::setActiveWindow(frm.get());
    auto *seite = frm->findChild<QScrollArea *>(QStringLiteral("sbxSeite"));
    ASSERT_TRUE(seite);
    QScrollBar *bar = seite->verticalScrollBar();
    // Layout requests are posted events; until they are delivered the scroll range is not final.
    QCoreApplication::sendPostedEvents();
    // setValue cuts off at the maximum, so position 200 can only be tested on a page that scrolls
    // further than that.
    ASSERT_GT(bar->maximum(), 200) << "the page does not scroll";
    for (const int stelle : {0, 200}) {
        SCOPED_TRACE(stelle);
        bar->setValue(stelle);
        QTest::mouseClick(frm->btnAendern, Qt::LeftButton);
        ASSERT_TRUE(frm->editing);
        // Lets any deferred layout or scrolling happen before the position is read; otherwise a
        // later jump would go unnoticed.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(bar->value(), stelle);
        QTest::mouseClick(frm->btnVerwerfen, Qt::LeftButton);
        ASSERT_FALSE(frm->editing);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(bar->value(), stelle);
    }
}

TEST_F(StammdatenTest, SavesStateOfficeTaxNumberAndProvenPin)
{
    ASSERT_EQ(frm->cmbBundesLand->count(), 16);
    EXPECT_EQ(frm->cmbBundesLand->currentIndex(), -1);
    stammdatenEingeben(QStringLiteral("4711"));
    // The typed number 93815/08152 splits into 93, 815 and 08152. The state's 28 goes in front and
    // a 0 is put after the office part: 28 93 0 815 08152 gives the 13 digits 2893081508152.
    EXPECT_EQ(frm->editElsterSteuerNummer->text(), QStringLiteral("2893081508152"));
    // Nothing reaches the current club-year before the save.
    EXPECT_TRUE(QVRVerein->Finanzamt->Nummer.isEmpty());
    // Must exist before the click, because a message box opens and is answered while click() is
    // still running. Here the save should raise none, and the collected texts are printed if it
    // does.
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    frm->btnSpeichern->click();
    ASSERT_TRUE(ok.texts.isEmpty()) << ok.texts.join(QStringLiteral(" | ")).toStdString();
    ASSERT_FALSE(frm->editing);

    // Fetched anew rather than taken from QVRVerein, so these checks cover what was saved; whether
    // the current club-year was brought up to date is checked separately further down.
    const auto v = VereinBO::getInstance()->getVerein(151345678);
    EXPECT_EQ(v->Finanzamt->Nummer, QStringLiteral("2893"));
    EXPECT_EQ(v->Finanzamt->Bezeichnung, QStringLiteral("Stuttgart I"));
    EXPECT_EQ(v->Finanzamt->LandNummer, QStringLiteral("28"));
    EXPECT_EQ(v->Finanzamt->LandName, QStringLiteral("Baden-Württemberg"));
    EXPECT_EQ(v->Stammdaten->ElsterSteuerNummer, QStringLiteral("2893081508152"));
    EXPECT_EQ(v->Stammdaten->SteuerNummer, QStringLiteral("93815/08152"));
    EXPECT_EQ(v->Stammdaten->ElsterZertifikatPfad, zertifikat());
    EXPECT_EQ(v->Stammdaten->IsZertifikatPinSpeihert, 1);
    EXPECT_EQ(v->Stammdaten->ElsterZertifikatPasswort, QStringLiteral("4711"));
    EXPECT_EQ(v->Vorsetzende->Name, QStringLiteral("Müßig"));
    // The stored PIN is protected, never the clear text.
    const QString roh = gespeichert(QStringLiteral("SELECT ZERTIFIKAT_PASSWORT FROM STAMMDATEN WHERE VEREIN_ID = 151345678"));
    // Needed beside the next check: an empty column would also differ from 4711 and let the
    // comparison pass although no PIN was stored.
    EXPECT_FALSE(roh.isEmpty());
    EXPECT_NE(roh, QStringLiteral("4711"));
    EXPECT_EQ(QVRVerein->Finanzamt->Nummer, QStringLiteral("2893"));
    // Shown again as stored.
    EXPECT_EQ(frm->cmbFinanzamt->currentText(), QStringLiteral("2893 Stuttgart I"));
    EXPECT_EQ(frm->editZertifikatName->text(), QStringLiteral("verein.pfx"));
}

// The chairman's texts go into the declarations: what they cannot carry, and a
// ";" in the sender's header fields, stops the save with the field named.
TEST_F(StammdatenTest, ChairmanTextsTheDeclarationsCannotCarryStopTheSave)
{
    frm->btnAendern->click();
    ASSERT_TRUE(frm->editing);
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    tippe(edit(QStringLiteral("dbeSTRASSE_V")), QStringLiteral("Hauptstr. 1; Hinterhaus"));
    frm->btnSpeichern->click();
    EXPECT_TRUE(frm->editing);
    // The texts pile up over the whole test, so the count tells that each refused save raised
    // exactly one further message, and the newest one has the highest index.
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].startsWith(QStringLiteral("Im Feld \"Straße des Vorsitzenden\" ist das Semikolon")))
        << ok.texts[0].toStdString();
    // focusWidget() is the window's own record of its focused child, so the check does not depend
    // on the window being active.
    EXPECT_EQ(frm->focusWidget(), edit(QStringLiteral("dbeSTRASSE_V")));

    tippe(edit(QStringLiteral("dbeSTRASSE_V")), QStringLiteral("Hauptstr. 1"));
    // The street is put right first, so that the place is the only thing left to complain about.
    tippe(edit(QStringLiteral("dbeORT_V")), QStringLiteral("Köln ☃"));
    frm->btnSpeichern->click();
    EXPECT_TRUE(frm->editing);
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_TRUE(ok.texts[1].startsWith(QStringLiteral("Im Feld \"Ort des Vorsitzenden\" steht das Zeichen \"☃\" (U+2603)")))
        << ok.texts[1].toStdString();
    // Looks for the street in the table itself: two refused saves must not have left a part of the
    // address behind.
    EXPECT_TRUE(gespeichert(QStringLiteral("SELECT A.STRASSE FROM VORSITZENDE V, ADRESSE A WHERE A.ID = V.ADRESSE_ID "
                                           "AND A.VEREIN_ID = V.VEREIN_ID AND V.VEREIN_ID = 151345678"))
                    .isEmpty());

    // A dash pasted from a word processor passes and is kept as typed.
    tippe(edit(QStringLiteral("dbeORT_V")), QStringLiteral("Köln – Süd"));
    frm->btnSpeichern->click();
    EXPECT_FALSE(frm->editing) << ok.texts.join(u'|').toStdString();
    EXPECT_EQ(VereinBO::getInstance()->getVerein(151345678)->Vorsetzende->Adresse->ORT, QStringLiteral("Köln – Süd"));
}

// The schema's limits hold at entry: the chairman delivers the data (the club
// has no adviser), so street, number and suffix are checked as one text.
TEST_F(StammdatenTest, ChairmanTextsLongerThanTheDeclarationsAdmitStopTheSave)
{
    frm->btnAendern->click();
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    // The three parts are joined with blanks: 28 characters of street, a blank and 123, a blank
    // and a make 28 + 4 + 2 = 34, above the limit of 30. The street alone would fit.
    tippe(edit(QStringLiteral("dbeSTRASSE_V")), QStringLiteral("Bürgermeister-Schmidt-Straße"));
    tippe(edit(QStringLiteral("dbeHAUSENUMMER_V")), QStringLiteral("123"));
    tippe(edit(QStringLiteral("dbeHAUSENUMMER_ZUSATZ_V")), QStringLiteral("a"));
    frm->btnSpeichern->click();
    EXPECT_TRUE(frm->editing);
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts[0], QStringLiteral("In den Feldern \"Straße, Hausnummer und Hausnummer-Zusatz des Vorsitzenden\" "
                                          "steht zusammen \"Bürgermeister-Schmidt-Straße 123 a\" (34 Zeichen); die "
                                          "elektronische Steuererklärung erlaubt dort höchstens 30 Zeichen. Bitte ändern "
                                          "Sie die Angabe; es wurde nichts gesendet oder gespeichert."));
    EXPECT_EQ(frm->focusWidget(), edit(QStringLiteral("dbeSTRASSE_V")));

    tippe(edit(QStringLiteral("dbeSTRASSE_V")), QStringLiteral("Bgm.-Schmidt-Str."));
    // The suffix a is still in its own field, so the joined text is 17 + 5 + 2 = 24 characters and
    // passes the length check. That leaves the house number itself as the reason to stop.
    tippe(edit(QStringLiteral("dbeHAUSENUMMER_V")), QStringLiteral("123a"));
    frm->btnSpeichern->click();
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_TRUE(ok.texts[1].startsWith(QStringLiteral("Im Feld \"Hausnummer des Vorsitzenden\" steht \"123a\"; die "
                                                      "elektronische Steuererklärung erlaubt dort nur eine Hausnummer "
                                                      "aus 1 bis 9 Ziffern")))
        << ok.texts[1].toStdString();
    EXPECT_EQ(frm->focusWidget(), edit(QStringLiteral("dbeHAUSENUMMER_V")));

    tippe(edit(QStringLiteral("dbeHAUSENUMMER_V")), QStringLiteral("123"));
    tippe(edit(QStringLiteral("dbeORT_V")), QStringLiteral("Hellschen-Heringsand-Unterschaar"));
    frm->btnSpeichern->click();
    ASSERT_EQ(ok.texts.size(), 3);
    EXPECT_TRUE(ok.texts[2].startsWith(QStringLiteral("Im Feld \"Ort des Vorsitzenden\" steht "
                                                      "\"Hellschen-Heringsand-Unterschaar\" (32 Zeichen); die "
                                                      "elektronische Steuererklärung erlaubt dort höchstens 30 Zeichen.")))
        << ok.texts[2].toStdString();
    EXPECT_TRUE(gespeichert(QStringLiteral("SELECT A.STRASSE FROM VORSITZENDE V, ADRESSE A WHERE A.ID = V.ADRESSE_ID "
                                           "AND A.VEREIN_ID = V.VEREIN_ID AND V.VEREIN_ID = 151345678"))
                    .isEmpty());

    tippe(edit(QStringLiteral("dbeORT_V")), QStringLiteral("Hellschen"));
    frm->btnSpeichern->click();
    EXPECT_FALSE(frm->editing) << ok.texts.join(u'|').toStdString();
    EXPECT_EQ(VereinBO::getInstance()->getVerein(151345678)->Vorsetzende->Adresse->STRASSE,
              QStringLiteral("Bgm.-Schmidt-Str."));
}

TEST_F(StammdatenTest, WrongPinStopsTheSave)
{
    stammdatenEingeben(QStringLiteral("0815"));
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    frm->btnSpeichern->click();
    EXPECT_TRUE(frm->editing);
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_EQ(ok.texts[0], QStringLiteral("Zertifikat Pin ist nicht richtig."));
    // State and office were entered correctly, yet neither may be stored: the PIN has to be proven
    // before anything is written.
    EXPECT_TRUE(VereinBO::getInstance()->getVerein(151345678)->Finanzamt->Nummer.isEmpty());

    // A PIN with a control character is refused before the library sees it,
    // though the part before it is the right PIN.
    frm->editZertifikatPin->setText(QStringLiteral("4711") + QChar(0) + QStringLiteral("9"));
    frm->btnSpeichern->click();
    EXPECT_TRUE(frm->editing);
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_EQ(ok.texts[1], QStringLiteral("Die Zertifikat-Pin darf keine Steuerzeichen enthalten."));
    EXPECT_TRUE(VereinBO::getInstance()->getVerein(151345678)->Finanzamt->Nummer.isEmpty());
    // Drops the message just checked, so that the next one is again the second and the index below
    // stays 1.
    ok.texts.removeLast();
    // The PIN is wrong again on purpose: the message expected below is about the file all the
    // same.
    frm->editZertifikatPin->setText(QStringLiteral("0815"));

    // A file that is no certificate is reported as such.
    QFile f(ordner.filePath(QStringLiteral("kein.pfx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Zertifikat");
    f.close();
    frm->zertifikatGewaehlt(f.fileName());
    frm->btnSpeichern->click();
    EXPECT_TRUE(frm->editing);
    ASSERT_EQ(ok.texts.size(), 2);
    EXPECT_TRUE(ok.texts[1].startsWith(QStringLiteral("Authentifizierungsdatei für Elster kann nicht gefunden werden.")));
}

// A restored backup may carry any path: devices, pipes and huge files are
// refused with the reason, and the window stays usable.
TEST_F(StammdatenTest, CertificatePathOfADevicePipeOrHugeFileIsRefused)
{
    const QString fifo = ordner.filePath(QStringLiteral("pipe.pfx"));
    // Opening a pipe for reading waits until someone writes to it, and nobody does here. A save
    // that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString gross = ordner.filePath(QStringLiteral("gross.pfx"));
    QFile g(gross);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // qint64 comes first so that the product is computed in 64 bits: 3221225472 does not fit a
    // 32-bit int. resize only sets the length; on common Linux file systems the file takes up
    // hardly any disk space.
    ASSERT_TRUE(g.resize(qint64(3) * 1024 * 1024 * 1024));
    g.close();
    for (const QString &pfad : {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), fifo, gross}) {
        // The path is written straight into the table, because the window itself refuses such a
        // file when it is chosen, as the end of the loop shows.
        QSqlQuery q(TfrmCustomGridDialog::mainConnection());
        q.prepare(QStringLiteral("UPDATE STAMMDATEN SET ZERTIFIKAT_PFAD = ?, IS_ZERTIFIKAT_PIN_SPEICHERT = 1 "
                                 "WHERE VEREIN_ID = 151345678"));
        q.addBindValue(pfad);
        ASSERT_TRUE(q.exec());
        frm->Aktualisieren();
        // The tooltip carries the full path, whereas the field shows only the file name; the
        // tooltip is therefore what tells whether the path changed.
        EXPECT_EQ(frm->editZertifikatName->toolTip(), pfad);
        frm->btnAendern->click();
        ASSERT_TRUE(frm->editing);
        MessageBoxAnswerer ok(QStringLiteral("OK"));
        frm->btnSpeichern->click();
        EXPECT_TRUE(frm->editing) << pfad.toStdString();
        ASSERT_EQ(ok.texts.size(), 1) << pfad.toStdString();
        EXPECT_TRUE(ok.texts[0].startsWith(QStringLiteral("Die Zertifikatsdatei \"") + pfad)) << ok.texts[0].toStdString();
        // chosen in the file dialog it does not replace the stored path either
        frm->zertifikatGewaehlt(pfad == fifo ? gross : fifo);
        ASSERT_EQ(ok.texts.size(), 2);
        EXPECT_EQ(frm->editZertifikatName->toolTip(), pfad);
        // Leaves edit mode, so that the next pass can load its path and press btnAendern again.
        frm->btnVerwerfen->click();
        EXPECT_FALSE(frm->editing);
    }
}

TEST_F(StammdatenTest, TaxNumberErrorIsShownAndEmptiesTheNumber)
{
    frm->btnAendern->click();
    waehle(frm->cmbBundesLand, QStringLiteral("28 Baden-Württemberg"));
    waehle(frm->cmbFinanzamt, QStringLiteral("2893 Stuttgart I"));
    // Filled beforehand so that the emptying can be seen; 93815 has only 5 of the 10 digits the
    // calculation asks for.
    tippe(frm->editElsterSteuerNummer, QStringLiteral("2893081508152"));
    tippe(frm->editSteuerNummer, QStringLiteral("93815"));
    MessageBoxAnswerer ok(QStringLiteral("OK"));
    frm->btnSteuerNummer->click();
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts[0].contains(QStringLiteral("10 Ziffern")));
    EXPECT_TRUE(frm->editElsterSteuerNummer->text().isEmpty());
}

TEST_F(StammdatenTest, DiscardKeepsClubYearAndLogoFile)
{
    QImage rot(20, 10, QImage::Format_RGB32);
    rot.fill(Qt::red);
    ASSERT_TRUE(rot.save(TfrmStammdaten::logoDatei(), "JPG"));
    frm->Aktualisieren();
    // isVisibleTo asks whether the picture would show if the window did, so the result does not
    // depend on the state of the window on screen.
    EXPECT_TRUE(frm->imgLogo->isVisibleTo(frm.get()));

    frm->btnAendern->click();
    waehle(frm->cmbBundesLand, QStringLiteral("91 Bayern"));
    // Only hides the picture. The file stays until a save, which is why discarding can bring the
    // logo back.
    frm->btnLogoLoeschenClick();
    EXPECT_FALSE(frm->imgLogo->isVisibleTo(frm.get()));
    frm->btnVerwerfen->click();
    EXPECT_TRUE(QFile::exists(TfrmStammdaten::logoDatei()));
    EXPECT_TRUE(frm->imgLogo->isVisibleTo(frm.get()));
    EXPECT_TRUE(QVRVerein->Finanzamt->LandNummer.isEmpty());
    EXPECT_EQ(frm->cmbBundesLand->currentIndex(), -1);

    // A new logo is written by the save, a removed one deleted by it.
    const QString neu = ordner.filePath(QStringLiteral("neu.jpg"));
    QImage blau(40, 30, QImage::Format_RGB32);
    blau.fill(Qt::blue);
    ASSERT_TRUE(blau.save(neu, "JPG"));
    frm->btnAendern->click();
    frm->logoGewaehlt(neu);
    frm->btnSpeichern->click();
    // The first logo measured 20 x 10, so the size alone tells that the file was replaced. Pixels
    // are not compared because JPEG does not keep them exactly.
    EXPECT_EQ(QImage(TfrmStammdaten::logoDatei()).size(), QSize(40, 30));
    frm->btnAendern->click();
    frm->btnLogoLoeschenClick();
    EXPECT_TRUE(QFile::exists(TfrmStammdaten::logoDatei()));
    frm->btnSpeichern->click();
    EXPECT_FALSE(QFile::exists(TfrmStammdaten::logoDatei()));
}

// The zero date stands for "no date": no field shows 30.12.1899.
TEST_F(StammdatenTest, DatesNotGivenShowEmpty)
{
    QSqlQuery q(TfrmCustomGridDialog::mainConnection());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE STAMMDATEN SET FREISTELLUNG_ERSTELLT_AM = '30.12.1899', "
                                      "ERSTELLT_AM = '30.12.1899' WHERE VEREIN_ID = 151345678")));
    frm->Aktualisieren();
    // Counts the fields bound to a date column, so that the test cannot pass merely because the
    // loop met no date field. At least the two columns set above must be on the page.
    int datumsfelder = 0;
    for (QLineEdit *e : frm->findChildren<QLineEdit *>()) {
        EXPECT_FALSE(e->text().contains(QStringLiteral("1899"))) << e->objectName().toStdString();
        if (auto *db = qobject_cast<TDBEdit *>(e); db && db->field() && db->field()->dataType() == TFieldType::Date)
            ++datumsfelder;
    }
    EXPECT_GE(datumsfelder, 2);
}

TEST_F(StammdatenTest, ShowsTheStoredOfficeAndMarksAWrongDate)
{
    auto v = std::make_shared<VereinDTO>(*QVRVerein);
    // A copied shared pointer still leads to the same office object, so the office gets a copy of
    // its own before its numbers are changed.
    v->Finanzamt = std::make_shared<FinanzamtDTO>(*QVRVerein->Finanzamt);
    v->Finanzamt->LandNummer = QStringLiteral("91");
    v->Finanzamt->Nummer = QStringLiteral("9171");
    QVRVerein = v;
    frm->Aktualisieren();
    EXPECT_EQ(frm->cmbBundesLand->currentText(), QStringLiteral("91 Bayern"));
    EXPECT_EQ(frm->cmbFinanzamt->currentText(), QStringLiteral("9171 Eichstätt"));

    // A state the list does not know shows no state and no offices.
    v->Finanzamt->LandNummer = QStringLiteral("77");
    frm->Aktualisieren();
    EXPECT_EQ(frm->cmbBundesLand->currentIndex(), -1);
    EXPECT_EQ(frm->cmbFinanzamt->count(), 0);

    frm->btnAendern->click();
    TField *freistellung = frm->cdsDaten->fieldByName(QStringLiteral("FREISTELLUNG_ERSTELLT_AM"));
    const QVariant vorher = freistellung->asVariant();
    // checkFocusedField works on the field that has the focus, so the focus must be set before it
    // is called.
    frm->medFreistellungAm->setFocus();
    // February 2015 has 28 days, so this date has the right form but does not exist; 28.02.2015
    // below is the last valid day of that month.
    frm->medFreistellungAm->setText(QStringLiteral("31.02.2015"));
    frm->checkFocusedField();
    EXPECT_EQ(frm->medFreistellungAm->toolTip(), QStringLiteral("Die Eingabe \"31.02.2015\" ist kein gültiges Datum. "));
    // The wrong date is not taken; a right one is.
    EXPECT_EQ(freistellung->asVariant(), vorher);
    frm->medFreistellungAm->setText(QStringLiteral("28.02.2015"));
    frm->checkFocusedField();
    EXPECT_TRUE(frm->medFreistellungAm->toolTip().isEmpty());
    EXPECT_EQ(freistellung->asDate(), QDate(2015, 2, 28));
}

} // namespace

// Choosing the other VAT setting of an area asks first, with the warning text
// of that area; its first line ends with the area, the second begins with the
// area's own name. Abbrechen keeps the stored setting.
TEST_F(StammdatenTest, AreaVatChoiceAsksWithTheAreaWarningAndAbbrechenKeepsIt)
{
    // The expected texts are held as UTF-8 bytes and go through fromUtf8 when compared, or the
    // umlauts would not match. The column names are plain ASCII, for which QLatin1String is
    // enough.
    struct Fall
    {
        QGroupBox *gruppe;
        const char *feld, *ersteZeile, *zweiteZeile;
    };
    const Fall faelle[] = {
        {frm->rgIdeeller, "IS_I_ABZUGFAEHIG", "Achtung: Mit dieser Änderung wird zukünftig im ideellen Vereinsbereich",
         "Ideeller der Vorsteuerabzug und die Umsatzsteuerzahllast geändert."},
        {frm->rgVermoegen, "IS_V_ABZUGFAEHIG",
         "Achtung: Mit dieser Änderung werden zukünftig im Bereich Vermögensverwaltung",
         "Vermögensverwaltung der Vorsteuerabzug und die Umsatzsteuerzahllast geändert."},
        {frm->rgZweck, "IS_Z_ABZUGFAEHIG", "Achtung: Mit dieser Änderung werden zukünftig im Zweckbetriebsbereich",
         "Zweckbetrieb der Vorsteuerabzug und die Umsatzsteuerzahllast geändert."},
    };
    frm->btnAendern->click();
    ASSERT_TRUE(frm->editing);
    for (const Fall &f : faelle) {
        // The stored value is 0 or 1 and serves as the index of the checked button as well. With 0
        // stored, knoepfe[0] is checked and 1 - 0 picks knoepfe[1] as the other one. This relies
        // on the buttons being created in the order of their values.
        const int vorher = frm->cdsDaten->fieldByName(QLatin1String(f.feld))->asInteger();
        const QList<QRadioButton *> knoepfe = f.gruppe->findChildren<QRadioButton *>();
        ASSERT_EQ(knoepfe.size(), 2);
        // A new one for each area, so that the count starts at zero and exactly one question per
        // click can be demanded.
        MessageBoxAnswerer abbrechen(QStringLiteral("Abbrechen"));
        QRadioButton *anderer = knoepfe[1 - vorher];
        // on the round mark at the left: the button is as wide as the window
        QTest::mouseClick(anderer, Qt::LeftButton, {}, QPoint(6, anderer->height() / 2));
        ASSERT_EQ(abbrechen.texts.size(), 1) << f.feld;
        const QStringList zeilen = abbrechen.texts.front().split(QLatin1Char('\n'));
        // Has to stop the test when it fails, as the second line is accessed right after it.
        ASSERT_GE(zeilen.size(), 2);
        EXPECT_EQ(zeilen[0], QString::fromUtf8(f.ersteZeile));
        EXPECT_EQ(zeilen[1], QString::fromUtf8(f.zweiteZeile));
        // Both the data field and the checked button are examined, since a cancelled change could
        // be undone in one and remain in the other.
        EXPECT_EQ(frm->cdsDaten->fieldByName(QLatin1String(f.feld))->asInteger(), vorher);
        EXPECT_TRUE(knoepfe[vorher]->isChecked()) << f.feld;
    }
}
