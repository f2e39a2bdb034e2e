#pragma once

#include "reports/U_JournalDruckForm.h"

#include <QMap>

#include <array>

class TReportSubReport;

// The output-tax journal: the bookings on the output-tax accounts 909 to
// 929 (without 925), 944 to 948 and 950 to 954 of a period, grouped by tax
// account, amount and tax in the column of their rate (7 %, 19 %, other),
// and the account summary with the compilation of the output tax.
class TfdUKontoJournal : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdUKontoJournal(QObject *aOwner, int aFKontoNr, int aZeitType, const QDate &aBeginnDatum, const QDate &aEndeDatum);
    ~TfdUKontoJournal() override;

    void Init() override;

    // Columns of the rates: 0 "7 %", 1 "19 %", 2 "andere %".
    struct TSumme
    {
        std::array<qint64, 3> brutto{}, steuer{};   // cents
        void add(const TSumme &s)
        {
            for (size_t i = 0; i < 3; ++i) {
                brutto[i] += s.brutto[i];
                steuer[i] += s.steuer[i];
            }
        }
        qint64 bruttoSumme() const { return brutto[0] + brutto[1] + brutto[2]; }
        qint64 steuerSumme() const { return steuer[0] + steuer[1] + steuer[2]; }
    };
    // The account summary's rows, summed from the journal's bookings.
    QMap<int, TSumme> konten() const { return fKonten; }
    // "Summen": the printed rows (without 915).
    TSumme summen() const;
    qint64 steuer926() const { return fSteuer926; }
    qint64 umsatz(int aSKonto) const { return fUmsatz.value(aSKonto); }

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();
    void zusammenstellungAufbauen();
    void summenBilden();

    int fKontoNr = 0;
    int fZeitType = 0;
    TBereichsFelder fBereiche;
    QMap<int, TSumme> fKonten;
    QMap<int, qint64> fUmsatz;    // 944 to 948 and 950 to 954: income of the account
    qint64 fSteuer926 = 0;

    TClientDataSet cdsUkonto;
    TDataSource dscUkonto;
    TReportPipeline pppUKonto;
    TReportSubReport *srpSummen = nullptr;
};
