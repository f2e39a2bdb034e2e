#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

#include <QStringList>

#include <memory>

class TReportVariable;

// The budget plans of one cost centre for chosen years, or of all cost
// centres and years: a page per cost centre and year with the planned
// income and expenses and their result.
class TfdHaushaltplanung : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdHaushaltplanung(QObject *aOwner, int pKostenstelleNummer, std::unique_ptr<QStringList> pJahrList);

    void Init() override;

    // The years of the list that are whole numbers, written for SQL ("2023,2025").
    static QString jahrListe(const QStringList &aListe);

    int fBKontoNr = -1;
    std::unique_ptr<QStringList> iJahrList;
    TReportVariable *varEinnahme = nullptr;
    TReportVariable *varAusgabe = nullptr;
    TReportVariable *varErgebnis = nullptr;

private:
    void cdsDatenBeforeOpen();
    bool fNeueKostenstelle = false;
    void layoutAufbauen();
};
