#pragma once

#include "app/U_CustomDialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class TQVRSpeedButton;

// Creates the plans of further years of a cost centre in one step: each
// chosen year receives a copy of a club-year's settled amounts or of an
// existing plan year.
class TfrmPlanungHinzufuegen : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmPlanungHinzufuegen(QWidget *parent = nullptr);

    // 1 after OK (the plans were written), 2 when cancelled.
    static int DoIt(int pKostenstelleNummer);

    QLineEdit *editKostenstelle = nullptr;
    QRadioButton *rbtAbrechnung = nullptr;
    QRadioButton *rbtPlanung = nullptr;
    QComboBox *cmbJahre = nullptr;
    QListWidget *ListAvailableJahre = nullptr;
    QListWidget *ListUebnehmenPlanungen = nullptr;
    QListWidget *listActiveJahre = nullptr;
    TQVRSpeedButton *sbtAddOne = nullptr;
    TQVRSpeedButton *sbtAddAll = nullptr;
    TQVRSpeedButton *sbtRemoveOne = nullptr;
    TQVRSpeedButton *sbtRemoveAll = nullptr;
    TQVRSpeedButton *sbtRemoveFromAcitve = nullptr;
    TQVRSpeedButton *sbtRemoveAllFromActive = nullptr;

    int iKostenstelleNummer = 0;
    int iSourceJahr = 0;
    int iSource = 1;

protected:
    void FormShow() override;
    void btnOKClick() override;

private:
    void quelleWaehlen(int pSource);
    void jahrGewechselt();
    static void verschieben(QListWidget *pVon, QListWidget *pNach, bool pAlle);
    static QList<int> jahre(const QListWidget *pListe);

    QStringList fPlanJahre;   // the years that had a plan when the dialog opened
    bool fFuellen = false;
};
