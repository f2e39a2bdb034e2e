#pragma once

#include "app/U_BasicForm.h"

class QFrame;
class QLabel;
class QVBoxLayout;
class TQVRButton;
class TQVRSpeedButton;

// Dialog frame: a left panel with help button, title and explanation, the
// content area panRight, and OK (result 1) and Abbrechen (result 2) below.
class TfrmCustomDialog : public TfrmBasicForm
{
    Q_OBJECT
public:
    explicit TfrmCustomDialog(QWidget *parent = nullptr);

    QFrame *panLeft = nullptr;
    TQVRSpeedButton *sbtHilfe = nullptr;
    QLabel *lblTitel = nullptr;
    QLabel *lblInhalt = nullptr;
    QFrame *panRight = nullptr;
    QVBoxLayout *panRightLayout = nullptr;   // subclasses add their controls here
    QFrame *panBottom = nullptr;
    TQVRButton *btnOK = nullptr;
    TQVRButton *btnAbbrechen = nullptr;

    // The close box and Escape answer like Abbrechen.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // Stores what the window's protocols still edit, then closes with 1; a
    // refused store keeps the window open with what was typed.
    virtual void btnOKClick();
    // Asks before typed work goes (eingabeVerlassen), then closes with 2.
    virtual void btnAbbrechenClick();
    void sbtHilfeClick();
    // The left panel's width when its texts need no more (160 by default).
    void setLinkeSpalteBreite(int pBreite) { fLinksBreite = pBreite; }

private:
    void linkeSpalteAnpassen();

    int fLinksBreite;
};
