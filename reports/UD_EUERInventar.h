#pragma once

#include "reports/U_CustomDruckForm.h"

#include <QHash>

// The asset annex of the income-surplus statement (Anlage AVEÜR) on one
// landscape page: the club's name and tax number and the asset figures the
// statement builder holds (computed from the register or as last declared;
// the evaluation window prepares them). A figure of 0 leaves its field empty.
class TfrmEUERInventar : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    explicit TfrmEUERInventar(QObject *aOwner = nullptr);

    void Init() override;

    // The texts of the last generation by variable name ("Edit6007013" ...).
    const QHash<QString, QString> &werte() const { return fWerte; }

private:
    void layoutAufbauen();
    void ppbDetailBeforeGenerate();

    QHash<QString, QString> fWerte;
};
