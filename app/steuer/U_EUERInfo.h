#pragma once

#include "app/U_CustomDialog.h"

class QCheckBox;

// The notice before the income-surplus statement, with the choice of the club
// areas the statement covers. A changed choice is stored and resets the lines.
class TfrmEUERInfo : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmEUERInfo(QWidget *parent = nullptr);
    static int DOIT();
    // The contact line of the notice; empty: not shown.
    static QString &kontakt();

    QCheckBox *chbIBereich = nullptr;
    QCheckBox *chbVBereich = nullptr;
    QCheckBox *chbZBereich = nullptr;
    QCheckBox *chbWBereich = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;

private:
    void boxenSetzen();
};
