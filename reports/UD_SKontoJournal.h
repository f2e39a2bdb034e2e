#pragma once

#include "reports/BereichsZahlen.h"
#include "reports/KontenVerzeichnis.h"
#include "reports/U_JournalDruckForm.h"

#include <array>

class TReportDBCalc;
class TReportRegion;

// The journal of the Sachkonten 200 to 899 (and 990): the bookings of one
// account or of all, grouped by account, "ohne Zuteilung" one line per
// booking, "mit Zuteilung" each booking with its split over the four areas
// and the tax; the journal of all accounts ends with the area totals.
class TfdSKontoJournal : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdSKontoJournal(QObject *aOwner, int aKontoNr, bool aMitZuteilung, const QDate &aBeginnDatum,
                     const QDate &aEndeDatum);

    void Init() override;
    void FormCreate() override;

    // The figures of one booking the allocation region prints.
    struct TBuchungZeile
    {
        double betrag = 0;
        int sKonto = 0;
        double sBetrag = 0, sProzent = 0;
        SteuerAufteilung::TBereiche bereiche;          // I, V, Z, W in cents, the flags of I, V, Z
        double verknuepft = 0;                         // INVENTAR_BETRAG of the linked booking, 0 without one
    };
    // The texts the allocation region prints for one booking.
    struct TZuteilungTexte
    {
        QString ustVstName, bmgText, prozentText;
        QString nichtAbzugText, abzugText;             // "+#,##0.00;-#,##0.00;0.00"
        std::array<QString, 4> marke;
        std::array<QString, 4> steuerText;             // empty when the area's tax does not print
        std::array<bool, 4> kursiv{};
    };
    static TZuteilungTexte zuteilung(const TBuchungZeile &aZeile);

    int fKontoNr = 0;
    bool fMitZuteilung = false;
    double fEinnamhe = 0, fAusgabe = 0;
    double fIEinnamhe = 0, fVEinnamhe = 0, fZEinnamhe = 0, fWEinnamhe = 0;
    double fIAusgabe = 0, fVAusgabe = 0, fZAusgabe = 0, fWAusgabe = 0;
    double fIUSteuer = 0, fVUSteuer = 0, fZUSteuer = 0, fWUSteuer = 0;
    double fIVSteuer = 0, fVVSteuer = 0, fZVSteuer = 0, fWVSteuer = 0;

protected:
    void ppbDetailBeforeGenerate() override;

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    // Whether the row prints (see cdsDatenBeforeOpen).
    bool gedruckt() const;
    // The area totals of the journal of all accounts, from its rows; of one
    // account's journal, from the grouped sums over the account list.
    TBereichsZahlen::TKonto zeilenSumme();
    TBereichsZahlen::TKonto kontenSumme();
    void layoutAufbauen();
    void zuteilungAufbauen();
    void summenAufbauen();
    TBuchungZeile zeile() const;

    TBereichsZahlen fZahlen;
    TKontenVerzeichnis fKonten;
    TReportRegion *regDZuteilung = nullptr;
    TReportComponent *dbtDBelegNr = nullptr;
    TReportComponent *dbtDBetrag = nullptr;
    TReportDBCalc *dbcSEinnahmen = nullptr;
    TReportDBCalc *dbcSAusgaben = nullptr;
    TZuteilungTexte fZeile;       // of the row being printed
    TBereichsFelder fBereiche;    // only with the allocation
    // the fields the handlers read on every row (only with the allocation: the tax fields)
    struct
    {
        TField *betrag = nullptr, *einnahme = nullptr, *ausgabe = nullptr, *gKonto = nullptr, *gKontoBez = nullptr;
        TField *sKonto = nullptr, *sBetrag = nullptr, *sProzent = nullptr, *verknuepft = nullptr;
    } fFelder;
};
