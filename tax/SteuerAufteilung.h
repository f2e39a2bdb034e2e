#pragma once

#include "data/Abzugsfaehigkeit.h"
#include "data/Kontenrollen.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The split of a booking's tax over the four areas of the club (I ideell,
// V Vermögensverwaltung, Z Zweckbetrieb, W wirtschaftlicher Geschäftsbetrieb)
// and the tax accounts the printed lists and journals treat on their own:
// the one place of these rules for every report form. Amounts are cents.
//
// An area I, V or Z deducts its input tax (and charges output tax on its
// income) exactly when its flag is 1; any other flag, a missing one included,
// does not. W always does. The rule itself is data/Abzugsfaehigkeit, which the
// booking sums of the data layer read too; the reports take it from here.
namespace SteuerAufteilung {

// The flag rule and its SQL fragments (aBereich "I", "V" or "Z").
using Abzugsfaehigkeit::sqlAbzugsfaehig;
using Abzugsfaehigkeit::sqlFaktor;
using Abzugsfaehigkeit::sqlNichtAbzugsfaehig;
constexpr bool flagAbzugsfaehig(int aFlag) { return Abzugsfaehigkeit::abzugsfaehig(aFlag); }

// The tax accounts' roles (909 to 929, 939, 940, ...) are data/Kontenrollen.

// The output-tax journal lists 909 to 929 without 925, 944 to 948 and 950 to 954.
bool imUmsatzsteuerJournal(int aSKonto);
// Its account summary: 909 to 929 without 925 and 926, and 944 to 948.
bool inUmsatzsteuerZusammenstellung(int aSKonto);

// The areas of one booking, I, V, Z, W: amounts, taxes and shares (in
// hundredths of a percent), signed as booked; the flags of I, V and Z.
struct TBereiche
{
    std::array<qint64, 4> betrag{};
    std::array<qint64, 4> steuer{};
    std::array<qint64, 4> anteil{};
    std::array<int, 3> abzug{};
    bool abzugsfaehig(size_t aBereich) const { return Abzugsfaehigkeit::bereichAbzugsfaehig(aBereich, abzug); }
};

// A part of the areas: their amount, tax and share added up.
struct TTeil
{
    qint64 betrag = 0;
    qint64 steuer = 0;
    qint64 anteil = 0;
    bool operator==(const TTeil &o) const { return betrag == o.betrag && steuer == o.steuer && anteil == o.anteil; }
};

// W and the flagged areas: deductible input tax, or taxable income with its output tax.
TTeil abzugsfaehig(const TBereiche &aBereiche);
// The areas I, V, Z without the flag: non-deductible input tax, or tax-free income.
TTeil nichtAbzugsfaehig(const TBereiche &aBereiche);

// Column of a rate in the output-tax journal: 0 for 7 %, 1 for 19 %, 2 for any other rate.
int satzSpalte(qint64 aProzent);

// A row of the output-tax journal: amount and tax in the column of their rate.
struct TUStZeile
{
    qint64 betrag = 0;
    qint64 steuer = 0;
    int spalte = 2;
    bool operator==(const TUStZeile &o) const { return betrag == o.betrag && steuer == o.steuer && spalte == o.spalte; }
};
// 944 to 948: base and tax as entered, under "andere %"; any other account
// the taxable areas by the booking's rate.
TUStZeile umsatzsteuerZeile(int aSKonto, qint64 aProzent, const TBereiche &aBereiche, qint64 aBemessung,
                            qint64 aUStBetrag);

// The tax-free list: 925 and 950 to 954 whole, any other booking its untaxed areas.
qint64 steuerfreieEinnahme(int aSKonto, qint64 aBetrag, const TBereiche &aBereiche);

// The non-deductible list: 939 the booking's tax at 100 %, any other booking its areas without the flag.
qint64 nichtAbzugsfaehigeSteuer(int aSKonto, qint64 aSBetrag, const TBereiche &aBereiche);
qint64 nichtAbzugsfaehigerAnteil(int aSKonto, const TBereiche &aBereiche);

// The two figures of the Sachkonten journal's allocation: the deductible tax
// (income: the output tax of the taxable areas), and beside it the
// non-deductible input tax of an expense or the net taxable income.
struct TZuteilungBetraege
{
    qint64 abzug = 0;
    qint64 nicht = 0;
    bool operator==(const TZuteilungBetraege &o) const { return abzug == o.abzug && nicht == o.nicht; }
};
// aEinnahme: the booking's amount is 0 or more. aVerknuepft: the asset
// amount of the booking a 944 to 947 booking belongs to.
TZuteilungBetraege zuteilung(int aSKonto, bool aEinnahme, qint64 aSBetrag, qint64 aVerknuepft, const TBereiche &aBereiche);

} // namespace SteuerAufteilung
