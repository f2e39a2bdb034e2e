#pragma once

#include <QDate>
#include <QHash>
#include <QSqlDatabase>

#include <array>

// The area figures of the Sachkonten (income, expenses, output and input
// tax per area I, V, Z, W), read once per report run with four grouped
// queries and the deductible input tax on investments, in cents.
class TBereichsZahlen
{
public:
    // The journal and the cost distribution differ in which tax accounts
    // and counter accounts their output and input tax take.
    enum class TArt { Journal, Kostenverteilung };
    using TBereiche = std::array<qint64, 4>;   // I, V, Z, W

    struct TKonto
    {
        TBereiche einnahme{}, ausgabe{}, usteuer{}, vsteuer{};
        qint64 einnahmeSumme() const { return einnahme[0] + einnahme[1] + einnahme[2] + einnahme[3]; }
        qint64 ausgabeSumme() const { return ausgabe[0] + ausgabe[1] + ausgabe[2] + ausgabe[3]; }
    };

    void lesen(const QSqlDatabase &aDb, int aVereinID, TArt aArt, const QDate &aBeginn, const QDate &aEnde);
    // Account 990 shows the deductible input tax on investments of each area
    // as its expenses and its input tax; any other account its grouped sums.
    TKonto konto(int aKontoNr) const;

    // Only the deductible input tax on investments of lesen().
    void investitionLesen(const QSqlDatabase &aDb, int aVereinID, const QDate &aBeginn, const QDate &aEnde);
    // The sum of konto() over the accounts of the journal of all Sachkonten,
    // added booking by booking from its rows (bookings that are no information
    // bookings, on a financial account, of the accounts of the income and
    // expense groups) with the filters of the journal's queries: one pass over
    // rows read anyway instead of four grouped queries. aSKonto is -1 without
    // tax account. zeilenSumme needs investitionLesen.
    void zeileAddieren(int aGKonto, qint64 aBetrag, int aSKonto, const TBereiche &aBetraege, const TBereiche &aSteuern);
    TKonto zeilenSumme() const;

private:
    QHash<int, TBereiche> cdsEinnahme, cdsAusgabe, cdsUSteuer, cdsVSteuer;
    TBereiche fInvestitionVorsteuer{};
    TKonto fZeilen;
    bool fZeilenMitInvestition = false;
};
