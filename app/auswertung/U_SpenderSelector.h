#pragma once

#include "app/U_CustomGridDialog.h"

#include <QStringList>

#include <memory>

// The donor of the collective certificate, or every donor ("A&lle").
class TfrmSpenderSelector : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmSpenderSelector(QWidget *parent = nullptr);

    // 1 with the chosen donor's ID in a list, or no list for all donors; 2 after Abbrechen.
    static int DoIt(std::unique_ptr<QStringList> &fSpenderListe);

    std::unique_ptr<QStringList> iSpenderListe;
    TQVRButton *btnAlle = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override { btnOKClick(); }
};
