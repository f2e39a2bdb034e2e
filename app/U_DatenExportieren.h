#pragma once

#include "app/U_CustomDialog.h"

// Exports the current club-year's bookings as the CSV file of a tax audit.
class TfrmDatenExportieren : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDatenExportieren(QWidget *parent = nullptr);
    static int DoIt();

protected:
    void btnOKClick() override;
};
