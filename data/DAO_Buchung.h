#pragma once

#include "platform/format/QVRFormat.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_EuerKontoSumme.h"
#include "data/DTO_List.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

// Data access of the journal (table BUCHUNG): rows, balances of cash and bank
// accounts, and the sums that the tax declarations, the area evaluations and
// the EÜR take from it.
//
// Sums: every sum covers the club-year, the period (both dates inclusive) and
// financial accounts above 99; an empty sum is 0. Information bookings
// (IS_INFO = 1, the generated tax bookings) are left out of the balances, the
// area sums, the taxable turnover and the EÜR sums; the sums by tax account
// (BetragVonSKontoNr, getSteuerVonSKontoNr, AbzugsfaehigVorsteuerVonSKontoNr,
// the three figures of the VAT return) include them, since the deductible
// input tax of reverse-charge and flat-rate bookings lives only there. A null
// deductibility flag counts as 0 everywhere; area W counts as deductible.
// Area codes: 2 = I, 3 = V, 4 = Z, 5 = W; other codes raise EDatabaseError.
class BuchungDAO
{
public:
    using TDate = QVRFormat::TDateTime;

    // The tax-account sums of one period in one pass, per tax account and
    // rate class (19, 7, 0, -1 every other rate, -9 no rate), each with the
    // filters of the single sums below: betrag as BetragVonSKontoNr,
    // bemessung/ust/vst as the VAT-return figures, abzug as
    // AbzugsfaehigVorsteuerVonSKontoNr, umsatzSteuer/umsatzBetrag as
    // SteuerPflichtigUmsatz (counter accounts above 199, no information
    // bookings, rate not 0). jahrAbzug: the special prepayment's (940)
    // abzug over pJahrBeginn..pJahrEnde, in rows of its own.
    struct TSteuerkontoSumme
    {
        int konto = 0;
        int satz = 0;
        double betrag = 0;
        double bemessung = 0;
        double ust = 0;
        double vst = 0;
        double abzug = 0;
        double umsatzSteuer = 0;
        double umsatzBetrag = 0;
        double jahrAbzug = 0;
    };

    virtual ~BuchungDAO() = default;

    virtual void insert(const std::shared_ptr<BuchungDTO> &pBuchung) = 0;
    // One transaction; afterwards each club-year's generator stands at least
    // at its highest booking ID (never moved back).
    virtual void insert(const TDTOList<BuchungDTO> &pBuchungListe) = 0;
    // Bookings that arrive in batches (a restore), inside the running
    // transaction, through one statement prepared once. A batch is first
    // made ready (converted and checked as insert(list) checks it; this
    // touches no database and may run on another thread), then written.
    // The generators are moved afterwards by moveBuchungGenerator.
    class ListenSchreiber
    {
    public:
        class Stapel
        {
        public:
            virtual ~Stapel() = default;
        };
        virtual ~ListenSchreiber() = default;
        virtual std::unique_ptr<Stapel> vorbereiten(const TDTOList<BuchungDTO> &pBuchungListe) const = 0;
        virtual void schreiben(const Stapel &pStapel) = 0;
        void insert(const TDTOList<BuchungDTO> &pBuchungListe) { schreiben(*vorbereiten(pBuchungListe)); }
    };
    virtual std::unique_ptr<ListenSchreiber> listenSchreiber() = 0;
    // The club-year's generator at least at pHoechsteID, its highest booking
    // ID, known to the caller who wrote every booking of it (never moved back).
    virtual void moveBuchungGenerator(int pVereinID, qint64 pHoechsteID) = 0;
    virtual void update(const std::shared_ptr<BuchungDTO> &pBuchung) = 0;
    virtual void deleteBuchung(int pVereinID, int pID) = 0;
    virtual void deleteBuchung(int pVereinID) = 0;
    // Schema step for older data: nothing to do.
    virtual void updateBuchungTable(int pDateiVersion) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<BuchungDTO> getBuchung(int pVereinID, int pID) = 0;
    // Lists keyed by the booking's ID, in the database's order.
    virtual TDTOList<BuchungDTO> getBuchungListe(int pVereinID) = 0;
    virtual TDTOList<BuchungDTO> getBuchungListe(int pVereinID, int pFinanzKontoNr, int pGegenKontoNr) = 0;
    virtual TDTOList<BuchungDTO> getBuchungListeByInventarID(int pVereinID, int pInventarID) = 0;
    // Balance of a cash or bank account (information bookings left out).
    virtual double getFinanzKontoSaldo(int pVereinID, int pKontoNummer) = 0;
    // The same balance read on a connection of its own while the caller goes
    // on (TFirebirdSideRead): pGelesen runs on pKontext's thread with the
    // balance, nullopt when the read failed, unless pKontext or the returned
    // object is destroyed first. Neither the call nor the destruction waits.
    // nullptr where no such connection can be had or a transaction is
    // running on this one (the other would not see it).
    class SaldoNebenher
    {
    public:
        virtual ~SaldoNebenher() = default;
        // Waits for the balance and hands it to pGelesen now (benchmarks, tests).
        virtual void abwarten() = 0;
    };
    virtual std::unique_ptr<SaldoNebenher>
    getFinanzKontoSaldoNebenher(int pVereinID, int pKontoNummer, QObject *pKontext,
                                std::function<void(std::optional<double>)> pGelesen) = 0;
    // Running balance of the account over the bookings with ID <= pID.
    virtual double getLineSaldo(int pVereinID, int pFKontoNr, int pID) = 0;

    // Whole amounts of the bookings whose counter account is in account
    // group aKontoGrpID (income > 0, expense < 0); aKontoNr > -1 narrows to one account.
    virtual double BereichKontoEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                        TDate aEndeDatum, int aKontoNr) = 0;
    virtual double BereichKontoAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                       TDate aEndeDatum, int aKontoNr) = 0;
    // Area amount by the sign of BETRAG on counter account aKontoNr, or for
    // -1 on the split accounts above 599 except 999.
    virtual double BereichZuteilenEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                           TDate aEndeDatum, int aKontoNr) = 0;
    virtual double BereichZuteilenAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                          TDate aEndeDatum, int aKontoNr) = 0;
    // Negative deductible area tax on the same accounts.
    virtual double BereichZuteilenAbzugfaehigVorsteuer(int pVereinID, int aKontoGrpID,
                                                       TDate aBeginnDatum, TDate aEndeDatum,
                                                       int aKontoNr) = 0;
    // Area amount by its own sign on counter account aKontoNr, or for -1 on
    // every counter account above 199 except 999.
    virtual double BereichEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                   TDate aEndeDatum, int aKontoNr) = 0;
    virtual double BereichAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                  TDate aEndeDatum, int aKontoNr) = 0;
    // Area amount (or area tax when isUSteuer) on tax account aKontoNr; rate
    // 19 or 7 that rate, any other value the rates other than 7 and 19.
    // isFrei: the non-deductible part (area W then 0).
    virtual double BereichBruttoSteuerVonSKontoUndSPozent(int pVereinID, int aKontoGrpID, int aKontoNr,
                                                          double aPozent, TDate aBeginnDatum,
                                                          TDate aEndeDatum, bool isUSteuer,
                                                          bool isFrei) = 0;
    // Deductible tax and the turnover derived from it (tax x 100 / rate) on
    // tax account aSKontoNr, or for -1 on 909 to 929; rate 19 or 7 that rate,
    // -1 the rates other than 19, 7 and 0, any other value every rate but 0.
    virtual void SteuerPflichtigUmsatz(int pVereinID, int aSKontoNr, double aSPozent, TDate aBeginnDatum,
                                       TDate aEndeDatum, double &aBetrag, double &aSteuer) = 0;
    virtual double BetragVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum, TDate aEndeDatum) = 0;
    // Rows over tax accounts 900 to 999 whose sums are not all 0; one query.
    virtual std::vector<TSteuerkontoSumme> getSteuerkontoSummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum,
                                                                TDate pJahrBeginn, TDate pJahrEnde) = 0;
    virtual double getSteuerVonSKontoNr(int pVereinID, int pSKontoNr, TDate aBeginnDatum,
                                        TDate aEndeDatum) = 0;
    // Deductible input tax on tax account aSKontoNr, or for -1 on 930 to 938 without 933.
    virtual double AbzugsfaehigVorsteuerVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum,
                                                    TDate aEndeDatum) = 0;
    // VAT-return figures on one tax account; rate 19 or 7 that rate, -1 the
    // rates other than 19, 7 and 0, any other value (-2) every rate.
    virtual double getUSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent,
                                           TDate pBeginnDatum, TDate pEndeDatum) = 0;
    virtual double getVSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent,
                                           TDate pBeginnDatum, TDate pEndeDatum) = 0;
    virtual double getBemessungsGrundlageVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent,
                                                     TDate pBeginnDatum, TDate pEndeDatum) = 0;
    // EÜR sums (in one pass) of the areas weighted 0/1 by the line's assignment, over the
    // counter accounts above 199 except 999. Tax-free and taxable bookings
    // are disjoint: a booking is tax-free on tax account 925, 0 or -1, at
    // rate 0 (or none) or with deductible share 0, taxable on 909 to 929 otherwise.
    virtual EuerBuchungssummen getEUERBuchungssummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum,
                                                     int pIZugeordnet, int pVZugeordnet, int pZZugeordnet,
                                                     int pWZugeordnet) = 0;
};
