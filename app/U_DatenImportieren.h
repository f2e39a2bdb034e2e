#pragma once

#include "app/U_CustomDialog.h"

class QListWidget;
class TStatusLeiste;

// Imports earlier years, found in the earlier installation or chosen as a
// backup file, as club-years of their own.
class TfrmDatenImportieren : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDatenImportieren(QWidget *parent = nullptr);
    static int DoIt();

    QListWidget *lbxJahre = nullptr;
    TQVRButton *btnSuchen = nullptr;
    TQVRButton *btnSicherung = nullptr;
    TStatusLeiste *stbStatus = nullptr;
    QString pfad;   // folder in which the listed years were found

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnSuchenClick();
    void btnSicherungClick();

private:
    // The automatic data file of a year in pfad for the current club.
    QString jahrDatei(int jahr) const;
    void jahreEinlesen(int vonJahr);
    // Imports one file and shows the outcome.
    void importieren(const QString &datei);
};
