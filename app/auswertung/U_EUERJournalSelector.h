#pragma once

#include "app/U_CustomDialog.h"

class QButtonGroup;
class QGroupBox;

// Which EÜR journal to print: net income (2) or net expenses (4).
class TfrmEuerJournalSelector : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmEuerJournalSelector(QWidget *parent = nullptr);

    // 1 with the choice in pEuerJournal; 2 after Abbrechen (pEuerJournal unchanged).
    static int DoIt(int &pEuerJournal);

    int iEuerJounal = 4;
    QGroupBox *rdgEuerJournalSelector = nullptr;
    QButtonGroup *fEintraege = nullptr;

protected:
    void btnOKClick() override;
};
