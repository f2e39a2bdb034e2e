#pragma once

#include "app/U_CustomDialog.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

// Search dialog of the pick lists: by number or by title.
class TfrmSuchen : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmSuchen(QWidget *parent = nullptr);

    static int DoIt(const QString &aUeberschrift, bool &aNachKontoNr, bool &aNachKontoBez, int &aKontoNr,
                    QString &aKontobez);

    QGroupBox *grbSuchen = nullptr;
    QLineEdit *editKontoNr = nullptr;
    QLineEdit *editKontoBez = nullptr;
    QRadioButton *rbtKontoNr = nullptr;
    QRadioButton *rbtKontoBez = nullptr;

    bool fNachKontoNr = false;
    bool fNachKontoBez = false;
    int fKontoNr = 0;
    QString fKontoBez;
    QString fUeberschrift;

protected:
    void btnOKClick() override;
    void FormShow() override;
};
