#pragma once

#include "reports/U_JournalDruckForm.h"

#include <QMap>

class TReportSubReport;

// The input-tax journal: the bookings on the input-tax accounts 930 to 940
// (without 939) of a period, grouped by tax account, each with its
// deductible and non-deductible tax and share, and the compilation of the
// input tax per account.
class TfdVKontoJournal : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdVKontoJournal(QObject *aOwner, int aFKontoNr, int aZeitType, const QDate &aBeginnDatum, const QDate &aEndeDatum);
    ~TfdVKontoJournal() override;

    void Init() override;

    // Per tax account, in cents: gross amount, deductible and non-deductible tax.
    struct TSumme
    {
        qint64 brutto = 0, abzug = 0, nicht = 0;
        void add(const TSumme &s)
        {
            brutto += s.brutto;
            abzug += s.abzug;
            nicht += s.nicht;
        }
    };
    // The compilation: the accounts as summed from the journal's rows.
    QMap<int, TSumme> konten() const { return fKonten; }
    TSumme summeOhne933() const;   // "Summe " (without 933 and 940)
    TSumme summeMit933() const;    // "Summe"
    double betrag940() const { return euro(fBetrag940); }

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();
    void zusammenstellungAufbauen();
    void summenBilden();

    int fKontoNr = 0;
    int fZeitType = 0;
    QMap<int, TSumme> fKonten;
    TBereichsFelder fBereiche;
    qint64 fBetrag940 = 0;

    TClientDataSet cdsVKonto;
    TDataSource dscVKonto;
    TReportPipeline pppVKonto;
    TReportSubReport *srpVorsteuer = nullptr;
};
