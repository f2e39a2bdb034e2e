#pragma once

#include <QString>

#include <array>

// The roles of the account numbers of a club's chart: which numbers are cost
// centres, financial accounts, each area's own accounts, the accounts split
// over the areas, tax accounts and the roles of single tax accounts, the
// investments account and the opening-balance counter account. The one table
// of these ranges: the booking sums, the booking rules, the tax split, the
// reports and the windows ask it; no other file spells the numbers.
namespace Kontenrollen {

// A range of account numbers, both ends included.
struct TKonten
{
    int von;
    int bis;
    constexpr bool enthaelt(int aNummer) const { return aNummer >= von && aNummer <= bis; }
    // "von, von + 1, ..., bis" for an SQL IN list
    QString liste() const;
};

constexpr TKonten kKostenstellen{1, 99};
constexpr TKonten kFinanzkonten{100, 199};
// the own accounts of the areas I (ideell), V (Vermögensverwaltung),
// Z (Zweckbetrieb) and W (wirtschaftlicher Geschäftsbetrieb), in this order
constexpr std::array<TKonten, 4> kBereiche{{{200, 259}, {260, 279}, {280, 499}, {500, 599}}};
constexpr TKonten kSpenden{210, 214};                         // income of area I that may carry a donation receipt
constexpr TKonten kAufzuteilen{600, 899};                    // costs split over the four areas
constexpr TKonten kMischkosten{610, kAufzuteilen.bis};        // ... whose split the cost re-split changes
constexpr TKonten kSachkonten{kBereiche[0].von, kAufzuteilen.bis}; // income and expense accounts
constexpr TKonten kSteuerkonten{900, 989};                    // output-tax, input-tax and turnover accounts
constexpr int kSteuerfrei = 925;                              // tax-free turnover: untaxed area income
constexpr int kInvestition = 990;                             // investments, carried into the asset register
constexpr int kEroeffnung = 999;                              // counter account of the opening balances

// The roles of single tax accounts and their groups.
constexpr TKonten kUmsatzsteuer{909, 929};           // output-tax and turnover accounts
constexpr int kUStErwerb = 915;                      // output tax on intra-community acquisitions
constexpr int kUnberechtigt = 926;                   // tax shown without being owed
constexpr int kUStBerichtigung = 929;                // printed as "-/- 929"
constexpr TKonten kVorsteuer{930, 940};              // input-tax accounts of the journal
constexpr TKonten kAbziehbareVorsteuer{930, 938};    // ... without 939 and 940: the input tax proper
constexpr int kVStErwerb = 933;                      // input tax on intra-community acquisitions
constexpr int kVStBerichtigung = 934;                // printed as "-/- 934"
constexpr int kPauschal = 935;                       // flat-rate input tax
constexpr int kNichtAbzugsfaehig = 939;              // non-deductible input tax
constexpr int kSondervorauszahlung = 940;            // special prepayment of the filing extension
constexpr TKonten kEmpfaengerSteuer{944, 948};       // tax owed by the recipient (base and tax as entered)
constexpr TKonten kEmpfaengerVerknuepft{944, 947};   // ... whose booking is linked to the service's booking
constexpr TKonten kSonderumsatz{950, 954};           // special turnover without tax of its own
constexpr TKonten kSonderumsatzSachkonten{950, 952}; // the part the Sachkonten journal prints as 0,00

// The groups of the chart (KONTO_GROUP_ID, the table KONTO_GROUP).
constexpr int kGruppeFinanzkonten = 1;
constexpr int kGruppeBereiche = 2;       // 2 .. 5: the areas I .. W
constexpr int kGruppeAufzuteilen = 6;
constexpr int kGruppeInvestition = 7;
constexpr int kGruppeSteuerkonten = 8;
constexpr int kGruppeKostenstellen = 9;
// The groups whose accounts the Sachkonten journal, the cost distribution and
// the profit and loss statement list: the areas, the split costs and the tax
// accounts (the investments are not among them).
constexpr std::array<int, 6> kSachkontenGruppen{kGruppeBereiche,     kGruppeBereiche + 1, kGruppeBereiche + 2,
                                                kGruppeBereiche + 3, kGruppeAufzuteilen,  kGruppeSteuerkonten};
constexpr bool istSachkontenGruppe(int aGruppe)
{
    for (const int g : kSachkontenGruppen)
        if (g == aGruppe)
            return true;
    return false;
}

// A year's takeover carries an account of the old year (its name, whether it
// prints) into the new one when it lies below the output-tax accounts.
constexpr bool wirdUebernommen(int aNummer) { return aNummer < kUmsatzsteuer.von; }

// The tax accounts a line of the chart may name (0 and -1: none): as its
// output-tax account when the field is left and, stricter in places, when
// the line is saved; as its input-tax account.
bool istUStKontoBeimVerlassen(int aNummer);
bool istUStKontoBeimSpeichern(int aNummer);
bool istVStKonto(int aNummer);

// 0 .. 3 for an own account of the area I, V, Z or W, else -1.
int bereich(int aNummer);
// A Sachkonto the journals, plans and EÜR lines take: 200 to 899 and 990.
constexpr bool istSachkonto(int aNummer) { return kSachkonten.enthaelt(aNummer) || aNummer == kInvestition; }
// KONTO_GROUP_ID the number stands for: 9 cost centre (and 0), 1 financial
// account, 2 .. 5 the areas I .. W, 6 split costs, 7 investments; -1 for any other.
int gruppe(int aNummer);
// "aSpalte IN (2, 3, 4, 5, 6, 8)": an account of a Sachkonten group
QString sqlSachkontenGruppe(const QString &aSpalte = QStringLiteral("K.KONTO_GROUP_ID"));

// "(aSpalte >= von AND aSpalte <= bis)"; NUMMER is the chart's number column
QString sqlIn(const TKonten &aKonten, const QString &aSpalte = QStringLiteral("NUMMER"));
// "((aSpalte >= 200 AND aSpalte <= 899) OR aSpalte = 990)": a Sachkonto
QString sqlSachkonto(const QString &aSpalte);
// "aSpalte > 99": a booking on a financial account (or above)
QString sqlFinanzkonto(const QString &aSpalte = QStringLiteral("B.F_KONTO_NR"));
// "aSpalte > 199 AND aSpalte <> 999": a counter account of income or
// expense, no opening balance
QString sqlGegenkonto(const QString &aSpalte = QStringLiteral("B.G_KONTO_NR"));
// "aSpalte > 199": any counter account but a financial account or cost centre
QString sqlNachFinanzkonten(const QString &aSpalte = QStringLiteral("B.G_KONTO_NR"));
// "aSpalte > 599 AND aSpalte <> 999": a counter account from the split costs
// up, no opening balance
QString sqlAbAufzuteilen(const QString &aSpalte = QStringLiteral("B.G_KONTO_NR"));

} // namespace Kontenrollen
