#pragma once

#include "data/DTO_Konto.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The field checks of a booking being entered: pure functions from the
// typed values (and the chart rows they name) to findings. Each finding
// names its field, the hint the field is marked with, its kind, and the box
// shown instead when the booking is saved. The window decides whether to
// mark or to ask, and what an answer leads to.
namespace BuchungPruefung {

enum class TFeld { GKonto, SKonto, SProzent, UstIdNr, IAnteil, VAnteil, ZAnteil, WAnteil };

enum class TArt {
    Klar,    // the field is fine: its mark is cleared
    Fehler,  // red: the field's check fails, and so does the save
    Warnung, // yellow: the field's check goes on; the save asks
    Fehlt,   // red: the field's check goes on; the save fails
};

// Which situation a finding stands for, so that the window knows what an
// answer leads to.
enum class TGrund {
    Keiner,
    GKontoFehlt,
    GKontoUngueltig,
    GKonto999,
    GKontoNichtEroeffnet,
    GKontoGleichFKonto,
    SKontoFehlt,
    SatzFalsch,       // the account demands a rate; fails whatever the answer
    SatzFrage,        // the same, but No goes on with the rate as typed
    SaetzeNicht,      // 7 % and 19 % are not possible on the account
    SaetzeNichtFrage, // the same, but No goes on
    SteuerAenderung,
    VorsteuerPruefen,
    UstIdLeer,
    Vorsteuerberichtigung,
    Pauschal935,
    SKontoUngueltig,
    AnteilAusserhalb,
    AnteilSumme,
};

struct TBefund
{
    TFeld feld = TFeld::GKonto;
    TArt art = TArt::Klar;
    TGrund grund = TGrund::Keiner;
    QString text;       // the hint of the marked field
    QString frage;      // the box when saving
    int typ = 0;        // QVRUtils::mt*
    int knoepfe = 0;    // QVRUtils::mb*
    int weiter = 0;     // the answer with which the save goes on (QVRUtils::mr*; 0: none)
    bool auchSatz = false; // the rate is marked with the tax account
};

using TBefunde = QList<TBefund>;

// Day and month as typed ("0312" without separators, else "03.12" with any
// rest), the year always pJahr; an invalid date when they are none.
QDate datumAusEingabe(const QString &pText, int pJahr);

// A voucher number below 0; an empty text when it passes.
QString pruefeBelegNr(int pBelegNr);
// The date text; an empty text when it is a date.
QString pruefeDatum(const QString &pText, int pJahr);
// An asset purchase (counter account 990) turned into a sale by the sign of
// the amount; pAlt false when the booking is new.
QString pruefeInventarVerkauf(bool pAlt, int pAltGKonto, double pAltBetrag, int pGKonto, double pBetrag);

struct TGKontoEingabe
{
    int nummer = 0;
    const KontoDTO *konto = nullptr; // the chart row of nummer, if any
    bool neu = false;                // a new booking is being entered
    int fKonto = 0;                  // the booking's Finanzkonto
};
// The counter account: a clearing finding first, then what stops it. A
// Finanzkonto not yet opened comes before the test against the
// Finanzkonto, which only counts once the account was opened.
TBefunde pruefeGKonto(const TGKontoEingabe &pEingabe);

struct TSteuerEingabe
{
    int nummer = 0;
    const KontoDTO *konto = nullptr; // the chart row of nummer, if any
    QString text;                    // the tax account as typed
    double prozent = 0;
    double betrag = 0;
    QString ustIdNr;
};
// 0 and -1 mean "no tax account".
bool ohneKonto(int pNummer);
// The tax account: clearing findings for account and rate, then either the
// missing account (alone) or the rules of steuerRegeln.
TBefunde pruefeSKonto(const TSteuerEingabe &pEingabe);
// The rules by tax account, rate and amount, in the order they are asked.
TBefunde steuerRegeln(const TSteuerEingabe &pEingabe);

// The area shares (only for counter accounts from 200, not 999): each
// between 0 and 100, together exactly 100, all in cents.
TBefunde pruefeAnteile(int pGKonto, double pI, double pV, double pZ, double pW);

// The rate a tax account brings when it is entered; none for an account
// that keeps the rate typed.
std::optional<double> vorgabeSatz(int pSKonto);
// The tax account that follows a typed rate within its triple (909/910/911
// and 915/913/914); every other account stays.
int kontoNachSatz(int pSKonto, double pProzent);

// The tax account and rate a counter account brings.
struct TSteuerVorgabe
{
    int konto = 0;
    double prozent = 0;
};

// Leaving the amount takes the counter account's tax account again when the
// amount's sign differs from that of pVorher, the amount the tax account was
// taken for. An amount of 0 changes nothing; a pVorher of 0 counts as income,
// as the counter account brings its VAT account for it.
bool vorzeichenGewechselt(double pVorher, double pBetrag);
// The tax account for an amount whose sign changed: a purchase (0 and below)
// takes the input-tax account (none with the flat rate), income the VAT
// account, on the counter accounts of areas I, V and Z only while the area's
// tax is deductible (else 925 at 0 %). Without an account the rate is 0.
TSteuerVorgabe steuerNachVorzeichen(const KontoDTO &pGKonto, double pBetrag, bool pPauschal, bool pIAbzug,
                                    bool pVAbzug, bool pZAbzug);

} // namespace BuchungPruefung
