#pragma once

#include "app/U_CustomDialog.h"

// Data hub: chooses backup, restore, takeover, import or CSV export; its
// modal result is the navigation code of the chosen dialog.
class TfrmDaten : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDaten(QWidget *parent = nullptr);
    static int DoIt();

    TQVRButton *btnSichern = nullptr;
    TQVRButton *btnZuruecksichern = nullptr;
    TQVRButton *btnUebernehmen = nullptr;
    TQVRButton *btnExport = nullptr;

protected:
    void btnOKClick() override;
};
