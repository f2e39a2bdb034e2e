#pragma once

#include "app/U_CustomDialog.h"

#include <functional>

class QProgressBar;

// Takes the previous year over into the current club-year: from a backup
// file, from the earlier edition's automatic data file, or only its own
// chart of accounts.
class TfrmDatenUebernehmen : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDatenUebernehmen(QWidget *parent = nullptr);
    static int DoIt();

    TQVRButton *btnVereinsDorvo = nullptr;
    TQVRButton *btnKontoPlan = nullptr;
    QProgressBar *gagDatenUebernehmen = nullptr;

protected:
    void btnOKClick() override;
    void btnVereinsDorvoClick();
    void btnKontoPlanClick();

private:
    static bool ueberschreibenBestaetigt();
    // The previous year's automatic data file of the earlier installation,
    // searched with the user's help; empty when the user gave up.
    QString vorjahrDateiSuchen();
    void vorjahrUebernehmen(const std::function<QString(int, const QString &)> &uebernahme);
};
