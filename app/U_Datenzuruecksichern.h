#pragma once

#include "app/U_CustomDialog.h"

class QProgressBar;

// Restores the current club-year from a backup or an older data file.
class TfrmDatenzuruecksichern : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDatenzuruecksichern(QWidget *parent = nullptr);
    static int DoIt();

    QProgressBar *gagZuruecksichern = nullptr;
    QString fileName;   // the last chosen backup file

protected:
    void btnOKClick() override;
};
