#pragma once

#include "app/U_CustomGridDialog.h"

#include <QStringList>

#include <memory>

class QListWidget;

// A cost centre with budget plans and the plan years to print.
class TfrmHaushaltplanungAuswahl : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmHaushaltplanungAuswahl(QWidget *parent = nullptr);

    // 1 with the cost centre and its chosen years, or -1 and no list after "A&lle"; 2 after Abbrechen.
    static int DoIt(int &pKostenstelleNummer, std::unique_ptr<QStringList> &pJahrList);

    int iKostenstelleNummer = -1;
    std::unique_ptr<QStringList> iJahrList;
    QListWidget *lstAuswaehlbar = nullptr;
    QListWidget *lstDrucken = nullptr;
    TQVRButton *btnHinzu = nullptr;
    TQVRButton *btnAlleHinzu = nullptr;
    TQVRButton *btnWeg = nullptr;
    TQVRButton *btnAlleWeg = nullptr;
    TQVRButton *btnAlle = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override {}

private:
    void kostenstelleGewechselt();
    static void verschieben(QListWidget *aVon, QListWidget *aNach);
};
