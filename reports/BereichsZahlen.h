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

private:
    QHash<int, TBereiche> cdsEinnahme, cdsAusgabe, cdsUSteuer, cdsVSteuer;
    TBereiche fInvestitionVorsteuer{};
};
