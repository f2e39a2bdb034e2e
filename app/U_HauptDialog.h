#pragma once

#include "app/SectionNavigator.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class TAfterFirstPaint;
class TFirebirdEarlyStart;
class QFrame;
class QLabel;
class QProgressBar;
class TQVRButton;
class TQVRSpeedButton;
class TStatusLeiste;
class UpdateInfoDTO;

// The main window: background picture, club-year selector, the section
// buttons around a centre panel, the version panel and the status bar.
// Its creation starts the data layer; its destruction writes the INI file
// and the closing banner.
class TfrmHauptDialog : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmHauptDialog(QWidget *parent = nullptr);
    // pVorstart: the engine started ahead on the program's database, handed
    // to the data layer's start-up (see TDBXDAOFacotry::setVorstart).
    explicit TfrmHauptDialog(std::unique_ptr<TFirebirdEarlyStart> pVorstart, QWidget *parent = nullptr);
    ~TfrmHauptDialog() override;

    // False when start-up failed, or the user cancelled the new-club dialog of
    // a start without club-years: the program ends without a window.
    bool startErfolgreich() const { return fStartErfolgreich && !fBeendet; }
    bool beendet() const { return fBeendet; }
    // Ends the program as "Beenden" does, without the question: writes the
    // automatic data file (errors only logged) and leaves every event loop;
    // the destruction then writes the INI file and the closing banner.
    void beendenOhneFrage();
    bool aufAnforderungBeendet() const { return fAufAnforderungBeendet; }

    // Club list, current club-year, captions and status.
    void aktualisieren();

    TSectionNavigator &navigator() { return fNavigator; }
    // Enables the section buttons whose windows are registered in the navigator.
    void abschnitteFreigeben();

    QString FormCaption;
    int kommvon = 0;

    // Components.
    QWidget *panHaupt = nullptr;
    QLabel *imgHinterground = nullptr;
    QLabel *lblVerein = nullptr;
    QComboBox *cmbVerein = nullptr;
    QLabel *lblVereinsType = nullptr;
    TQVRSpeedButton *btnupdate = nullptr;
    QLabel *imglogo = nullptr;
    TQVRSpeedButton *btnBuchhaltung = nullptr;
    TQVRSpeedButton *btnInventar = nullptr;
    TQVRSpeedButton *btnAbrechnung = nullptr;
    TQVRSpeedButton *btnSpend = nullptr;
    TQVRSpeedButton *btnAuswertung = nullptr;
    TQVRSpeedButton *btnStammdaten = nullptr;
    TQVRSpeedButton *btnQVR = nullptr;
    TQVRSpeedButton *btnJahrverwalten = nullptr;
    TQVRSpeedButton *btnSicherung = nullptr;
    TQVRSpeedButton *btnKontenplaene = nullptr;
    TQVRSpeedButton *btnElster = nullptr;
    TQVRSpeedButton *btnInfo = nullptr;
    TQVRSpeedButton *btnHilfe = nullptr;
    TQVRSpeedButton *btnBeenden = nullptr;
    QFrame *bvlCenterOld = nullptr;
    QLabel *lblVereinsdorvo = nullptr;
    QFrame *bvlCenter = nullptr;
    TQVRButton *btnClose = nullptr;
    QLabel *lblKalenderJahrVersion = nullptr;
    QLabel *lblAktuelleVersion = nullptr;
    QLabel *lblNeuVersion = nullptr;
    TQVRButton *btnupdate1 = nullptr;
    QLabel *lblWeb = nullptr;
    QLabel *lblMail = nullptr;
    TStatusLeiste *stbHauptmenue = nullptr;
    QProgressBar *gagHauptDialog = nullptr;

public slots:
    // A second start asked for this window: restore it and bring it to the front.
    void AppMessage();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(std::unique_ptr<TFirebirdEarlyStart> pVorstart);
    // pIniDatei: the program's INI file (its contact lines).
    void komponentenErzeugen(const QString &pIniDatei);
    // Paints the next of its controls (fVorzuwaermen) once into an image,
    // unseen: the fonts, glyphs and pictures of the style it paints with are
    // loaded then, not when the window is first shown. False when none is left.
    bool vorwaermen();
    bool FormCloseQuery();
    void FormResize();
    // Lowest edge of the header row (selector, club type, update button, logo).
    int kopfUnten() const;
    void FormDestroy();
    void cmbVereinChange(int index);
    void btnJahrverwaltenClick();
    void btnQVRClick();
    void btnupdateClick(bool byClick);
    void btnHilfeClick();
    void btnBeendenClick();
    void abschnitteEintragen();
    // Writes the current club-year's automatic data file (when it still exists).
    void datenDateiSchreiben();
    void vereinWechseln(int id, const QString &laden, const QString &geladen);
    void vereinImComboWaehlen();
    // Runs a section; errors reach the program's error box and the window stays.
    void abschnitt(const std::function<void()> &aufruf);

    bool fStartErfolgreich = false;
    bool fBeendet = false;
    bool fAufAnforderungBeendet = false;
    bool fInAktualisieren = false;
    bool fResize = false;
    TSectionNavigator fNavigator{kommvon};
    QList<QWidget *> fButtonList;
    QList<QPoint> fButtonPos;
    QPoint fCenterPos;
    std::shared_ptr<UpdateInfoDTO> fUpdateInfo;
    QList<QPointer<QWidget>> fVorzuwaermen;
    // says the engine started ahead whether it reads ahead
    std::unique_ptr<TAfterFirstPaint> fVorlesenStart;
};
