#pragma once

#include "reports/KontenVerzeichnis.h"
#include "reports/U_JournalDruckForm.h"

#include <QHash>

// The journal of the cash and bank accounts 100 to 199: per account its
// carry-forward, the bookings of the period and the income and expense
// totals with the balance.
class TfdFKontoJournal : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdFKontoJournal(QObject *aOwner, int aFKontoNr, int aZeitType, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void Init() override;

    // Carry-forward of a financial account (0 without one).
    double vortrag(int aFKontoNr) const;
    // Balance of an account: carry-forward plus the period's bookings.
    double saldo(int aFKontoNr) const;

protected:
    void ppbDetailBeforeGenerate() override;

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void vortragLesen();
    void layoutAufbauen();
    // Whether the row's amount belongs to the period's totals: an opening
    // booking does not when the carry-forward already holds it.
    bool zaehlt() const;
    // The line of an account's carry-forward (it has no date).
    bool vortragsZeile() const;
    // Whether the row prints: its accounts exist (see cdsDatenBeforeOpen).
    bool gedruckt() const;

    int fKontoNr = 0;
    int fZeitType = 0;
    bool fVortragAusEroeffnung = false;
    TKontenVerzeichnis fKonten;
    QHash<int, qint64> fVortrag;         // cents per financial account
    QHash<int, qint64> fPeriode;         // the period's counted bookings, cents per account
    QList<TReportComponent *> fDetailTexte;
    // the fields the handlers read on every row
    TField *fBetrag = nullptr, *fGKontoNr = nullptr, *fFKontoNr = nullptr, *fBemerkung = nullptr, *fDatum = nullptr;
    TField *fFKontoBez = nullptr, *fGKontoBez = nullptr;
    TField *fEinnahme = nullptr, *fAusgabe = nullptr, *fDruckBemerkung = nullptr;
};
