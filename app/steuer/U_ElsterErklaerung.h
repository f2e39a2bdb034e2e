#pragma once

#include "app/U_CustomDialog.h"
#include "tax/ElsterUebermittlung.h"

class QFrame;
class TQVRButton;

// Base of the two small declaration windows of the VAT family: Test, Send,
// Seitenansicht through the submission procedure, Drucken for the printed
// form, OK and Abbrechen. Both keep the base form's caption.
class TfrmElsterErklaerung : public TfrmCustomDialog
{
    Q_OBJECT
public:
    TfrmElsterErklaerung(QWidget *parent, ElsterUebermittlung::TErklaerung pErklaerung, const QString &pTestCaption);

    QFrame *panWarten = nullptr;
    TQVRButton *btnSeitenansicht = nullptr;
    TQVRButton *BtnTest = nullptr;
    TQVRButton *btnSend = nullptr;
    TQVRButton *btnDrucken = nullptr;

protected:
    // The transfer document the procedure passes to the library.
    virtual QByteArray bauen(const QString &pTestmerker) = 0;
    // The window's file written for OK and before printing.
    virtual void speichern() = 0;
    void btnOKClick() override;

private:
    void uebermitteln(ElsterUebermittlung::TVorgang pVorgang);
    void btnDruckenClick();

    ElsterUebermittlung::TErklaerung fErklaerung;
};

// The application for the permanent filing extension.
class TfrmElsterDauerfristverlaengerung : public TfrmElsterErklaerung
{
    Q_OBJECT
public:
    explicit TfrmElsterDauerfristverlaengerung(QWidget *parent = nullptr);
    static int DoIt();

protected:
    QByteArray bauen(const QString &pTestmerker) override;
    void speichern() override;
};
