// The sums over the journal for the tax declarations, the area evaluations
// and the EÜR.
#include "data/DBX_DAO_Buchung.h"

#include "data/Abzugsfaehigkeit.h"
#include "data/Kontenrollen.h"

#include "platform/format/QVRFormat.h"

#include <functional>

namespace {

using TDate = BuchungDAO::TDate;

// Turns the group number into the prefix of the area's columns, so 4 leads to Z_BETRAG and
// Z_STEUER. Any other number throws before a statement with an unknown column can be built.
QString bereichBuchstabe(int aKontoGrpID)
{
    switch (aKontoGrpID) {
    case 2:
        return QStringLiteral("I");
    case 3:
        return QStringLiteral("V");
    case 4:
        return QStringLiteral("Z");
    case 5:
        return QStringLiteral("W");
    default:
        throw EDatabaseError(QStringLiteral("Unbekannter Bereich %1: erlaubt sind 2 (I), 3 (V), 4 (Z) und 5 (W).")
                                 .arg(aKontoGrpID));
    }
}

// A null amount counts as 0, so that one empty column never drops a whole booking.
QString wert(const QString &column)
{
    // The alias B is fixed in these fragments, so a query that uses them has to read FROM BUCHUNG
    // B.
    return QStringLiteral("COALESCE(B.") + column + QStringLiteral(", 0)");
}

// 1 when the area's tax is deductible, else 0 (a null flag included).
QString abzug(const QString &bereich)
{
    return Abzugsfaehigkeit::sqlFaktor(bereich);
}

// Deductible share in percent and deductible tax of a booking: W plus the
// deductible areas I, V, Z.
QString abzugsAnteil()
{
    return Abzugsfaehigkeit::sqlSumme(QStringLiteral("ANTEIL"));
}

QString abzugsSteuer()
{
    // The text must bring its own outer parentheses, because getSteuerkontoSummen() and
    // AbzugsfaehigVorsteuerVonSKontoNr() put it directly behind the word SUM.
    return Abzugsfaehigkeit::sqlSumme(QStringLiteral("STEUER"));
}

// The same rule as the constant in DBX_DAO_Buchung.cpp, but with the alias B, which keeps the
// column unambiguous. A change to what counts has to be made in both, and in the condition written
// out in getSteuerkontoSummen().
const QString kGezaehlt = QStringLiteral(" AND ((B.IS_INFO IS NULL) OR (B.IS_INFO = 0)) ");

namespace K = Kontenrollen;

const QString kSteuerkonto = QStringLiteral("B.S_KONTO_NR");

// " AND <fragment> "
QString und(const QString &aBedingung)
{
    // The blanks on both sides keep neighbouring fragments from running together when the lines
    // are joined.
    return QStringLiteral(" AND ") + aBedingung + QLatin1Char(' ');
}

// The same counter accounts that bereich() takes for account number -1.
const QString kEuerGegenkonten = und(K::sqlGegenkonto());

// Tax-free for the EÜR; the taxable sums take exactly the bookings on 909 to
// 929 for which this does not hold, so no booking lands in both.
QString steuerfrei()
{
    // One of the conditions is enough: a tax account from the list, a rate of 0 or null, or a
    // deductible share of 0. A booking at 19 percent whose share is 0 therefore still counts as
    // tax-free.
    return QStringLiteral(" AND (B.S_KONTO_NR IN (%1, 0, -1) OR COALESCE(B.S_PROZENT, 0) = 0 OR ").arg(K::kSteuerfrei)
        + abzugsAnteil() + QStringLiteral(" = 0) ");
}

QString steuerpflichtig()
{
    // All conditions must hold here, as the counterpart to steuerfrei(): a changed limit in one
    // function needs the matching change in the other, or bookings would be counted twice or not
    // at all.
    return und(K::sqlIn(K::kUmsatzsteuer, kSteuerkonto)) + QStringLiteral(" AND B.S_KONTO_NR <> %1 ").arg(K::kSteuerfrei)
        + QStringLiteral(" AND B.S_PROZENT > 0 AND ") + abzugsAnteil() + QStringLiteral(" > 0 ");
}

// Club-year, period (both days inclusive) and bookings on a financial account.
QStringList grund(const QString &select, int pVereinID, TDate aBeginnDatum, TDate aEndeDatum)
{
    // Callers append further AND conditions to these lines and a GROUP BY at the very end. The
    // WHERE line starts with a blank, so the select may end directly with the alias B.
    return {select, QStringLiteral(" WHERE B.VEREIN_ID = ") + QString::number(pVereinID),
            und(K::sqlFinanzkonto()),
            QStringLiteral(" AND B.DATUM >= '") + QVRFormat::sqlDate(aBeginnDatum) + QStringLiteral("' "),
            QStringLiteral(" AND B.DATUM <= '") + QVRFormat::sqlDate(aEndeDatum) + QStringLiteral("' ")};
}

bool istSatz(double satz, double wert)
{
    // Rounding to two decimals first absorbs floating-point noise: 18.999999 is recognised as 19,
    // while 19.01 is not.
    return QVRFormat::roundTo(satz, 2) == wert;
}

QString satzText(double satz)
{
    // Writes the same rounded value that istSatz() compared, so the SQL looks for the rate that
    // was recognised.
    return QVRFormat::sqlFloat(QVRFormat::roundTo(satz, 2));
}

bool istEinzelsatz(double satz)
{
    return istSatz(satz, 19) || istSatz(satz, 7);
}

// Leaves rates such as 16 or 5. Bookings without a rate drop out as well, because NOT IN is not
// true for null.
const QString kAndereSaetze = QStringLiteral(" AND B.S_PROZENT NOT IN (19, 7, 0) ");

// Rates: 19 or 7 that rate; -1 the other rates except 0; else no condition.
QString satzFamilieA(double satz)
{
    if (istEinzelsatz(satz))
        return QStringLiteral(" AND B.S_PROZENT = ") + satzText(satz) + QLatin1Char(' ');
    if (istSatz(satz, -1))
        return kAndereSaetze;
    // With no condition, bookings of all rates count, those at 0 and without a rate included.
    return QString();
}

// As A, but every other value means every rate except 0.
QString satzFamilieB(double satz)
{
    // Whichever branch is taken, rate 0 stays out. SteuerPflichtigUmsatz() relies on this because
    // it divides by S_PROZENT.
    if (istEinzelsatz(satz) || istSatz(satz, -1))
        return satzFamilieA(satz);
    return QStringLiteral(" AND B.S_PROZENT <> 0 ");
}

// 19 or 7 that rate, any other value the rates other than 7 and 19 (0 and none included).
QString satzFamilieC(double satz)
{
    if (istEinzelsatz(satz))
        return satzFamilieA(satz);
    // Unlike in A and B, -1 has no meaning of its own here: -1, 0 and 16 all give this same
    // condition. COALESCE is what lets bookings without a rate through.
    return QStringLiteral(" AND COALESCE(B.S_PROZENT, 0) NOT IN (7, 19) ");
}

// The expressions a and b with the weights 1 and 0 give "(a) * 1 + (b) * 0". The parentheses
// matter for expressions that contain a minus, as the net amounts do. gewichte needs at least as
// many entries as ausdruecke, because both are read with the same index.
QString gewichtet(const QStringList &ausdruecke, const QList<int> &gewichte)
{
    QStringList teile;
    for (int i = 0; i < ausdruecke.size(); ++i)
        teile << QStringLiteral("(") + ausdruecke.at(i) + QStringLiteral(") * ") + QString::number(gewichte.at(i));
    return teile.join(QStringLiteral(" + "));
}

QString bereichsBetraege(const QList<int> &gewichte)
{
    // The order I, V, Z, W has to match the order of the weights; a swap would still be valid SQL
    // but would weight the wrong area.
    return gewichtet({wert(QStringLiteral("I_BETRAG")), wert(QStringLiteral("V_BETRAG")), wert(QStringLiteral("Z_BETRAG")),
                      wert(QStringLiteral("W_BETRAG"))},
                     gewichte);
}

} // namespace

double TBuchungDBXDAO::bereichKonto(const QString &sign, int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                    TDate aEndeDatum, int aKontoNr)
{
    // EXISTS rather than a join: an account number present twice in the
    // chart must not count its bookings twice.
    QStringList lines = grund(QStringLiteral(" SELECT SUM(B.BETRAG) AS SUMME FROM BUCHUNG B "), pVereinID,
                              aBeginnDatum, aEndeDatum);
    // The chart is searched within the booking's own club-year, since the same account number can
    // stand in another group in another year.
    lines << QStringLiteral(" AND EXISTS (SELECT 1 FROM KONTO K WHERE K.NUMMER = B.G_KONTO_NR ")
          << QStringLiteral("   AND K.VEREIN_ID = B.VEREIN_ID AND K.KONTO_GROUP_ID = ") + zahl(aKontoGrpID)
                 + QStringLiteral(") ")
          << QStringLiteral(" AND B.BETRAG ") + sign + QStringLiteral(" 0 ") << kGezaehlt;
    // Account 0 also narrows the sum, while negative numbers leave it open. The group condition
    // stays in force, so an account from another group matches no booking.
    if (aKontoNr > -1)
        lines << QStringLiteral(" AND B.G_KONTO_NR = ") + zahl(aKontoNr);
    return sumValue(lines);
}

double TBuchungDBXDAO::BereichKontoEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                            int aKontoNr)
{
    return bereichKonto(QStringLiteral(">"), pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}

double TBuchungDBXDAO::BereichKontoAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                           int aKontoNr)
{
    // The sum keeps its sign: expenses of 30 and 20 come back as -50.
    return bereichKonto(QStringLiteral("<"), pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}

double TBuchungDBXDAO::bereichZuteilen(const QString &sign, int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                       TDate aEndeDatum, int aKontoNr)
{
    // The column name is built from the checked area letter, so an unknown group number throws
    // before any SQL is run.
    const QString spalte = bereichBuchstabe(aKontoGrpID) + QStringLiteral("_BETRAG");
    QStringList lines = grund(QStringLiteral(" SELECT SUM(B.") + spalte + QStringLiteral(") AS SUMME FROM BUCHUNG B "),
                              pVereinID, aBeginnDatum, aEndeDatum);
    // The test is on the whole BETRAG, not on the share that is summed. A negative share of a
    // positive booking therefore lowers the income and does not appear among the expenses.
    lines << QStringLiteral(" AND B.BETRAG ") + sign + QStringLiteral(" 0 ") << kGezaehlt;
    // Just -1 stands for the whole range of accounts to be allocated; any other number, negative
    // ones included, is looked up as an account.
    lines << (aKontoNr == -1 ? und(K::sqlAbAufzuteilen())
                             : QStringLiteral(" AND B.G_KONTO_NR = ") + zahl(aKontoNr));
    return sumValue(lines);
}

double TBuchungDBXDAO::BereichZuteilenEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                               int aKontoNr)
{
    return bereichZuteilen(QStringLiteral(">"), pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}

double TBuchungDBXDAO::BereichZuteilenAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                              int aKontoNr)
{
    return bereichZuteilen(QStringLiteral("<"), pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}

double TBuchungDBXDAO::BereichZuteilenAbzugfaehigVorsteuer(int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                                                           TDate aEndeDatum, int aKontoNr)
{
    // Generated tax bookings count here: they carry the deductible input
    // tax of reverse-charge and flat-rate bookings.
    const QString bereich = bereichBuchstabe(aKontoGrpID);
    const QString spalte = bereich + QStringLiteral("_STEUER");
    QStringList lines = grund(QStringLiteral("SELECT SUM(B.") + spalte + QStringLiteral(") AS SUMMER FROM BUCHUNG B "),
                              pVereinID, aBeginnDatum, aEndeDatum);
    // Input tax is recognised by its negative sign, so the result is negative or zero. Positive
    // tax in the same column is left out.
    lines << QStringLiteral(" AND B.") + spalte + QStringLiteral(" < 0 ");
    lines << (aKontoNr == -1 ? und(K::sqlAbAufzuteilen())
                             : QStringLiteral(" AND B.G_KONTO_NR = ") + zahl(aKontoNr));
    // Area W has no deductibility condition, so its tax counts in full; for I, V and Z the
    // booking's flag has to allow it.
    if (bereich != QLatin1String("W"))
        lines << QStringLiteral(" AND ") + Abzugsfaehigkeit::sqlAbzugsfaehig(bereich) + QLatin1Char(' ');
    return sumValue(lines);
}

double TBuchungDBXDAO::bereich(const QString &sign, int pVereinID, int aKontoGrpID, TDate aBeginnDatum,
                               TDate aEndeDatum, int aKontoNr)
{
    const QString spalte = QStringLiteral("B.") + bereichBuchstabe(aKontoGrpID) + QStringLiteral("_BETRAG");
    QStringList lines = grund(QStringLiteral("SELECT SUM(") + spalte + QStringLiteral(") AS SUMME FROM BUCHUNG B "),
                              pVereinID, aBeginnDatum, aEndeDatum);
    // The tested column is the one being summed, so a booking can count as income in one area and
    // as expense in another. Empty shares drop out, because a comparison with null is not true.
    lines << QStringLiteral(" AND ") + spalte + QLatin1Char(' ') + sign + QStringLiteral(" 0 ") << kGezaehlt;
    // For -1 the range is wider in purpose than in bereichZuteilen(): the general counter account
    // condition applies, not the one for accounts to be allocated.
    lines << (aKontoNr == -1 ? und(K::sqlGegenkonto())
                             : QStringLiteral(" AND B.G_KONTO_NR = ") + zahl(aKontoNr));
    return sumValue(lines);
}

double TBuchungDBXDAO::BereichEinnahme(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                       int aKontoNr)
{
    return bereich(QStringLiteral(">"), pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}

double TBuchungDBXDAO::BereichAusgabe(int pVereinID, int aKontoGrpID, TDate aBeginnDatum, TDate aEndeDatum,
                                      int aKontoNr)
{
    return bereich(QStringLiteral("<"), pVereinID, aKontoGrpID, aBeginnDatum, aEndeDatum, aKontoNr);
}

double TBuchungDBXDAO::BereichBruttoSteuerVonSKontoUndSPozent(int pVereinID, int aKontoGrpID, int aKontoNr,
                                                              double aPozent, TDate aBeginnDatum, TDate aEndeDatum,
                                                              bool isUSteuer, bool isFrei)
{
    const QString bereich = bereichBuchstabe(aKontoGrpID);
    if (bereich == QLatin1String("W") && isFrei)
        return 0; // area W has no non-deductible part
    // The same conditions serve both columns, so a call for the amount and one for the tax cover
    // the same bookings and can be set against each other.
    const QString spalte = bereich + (isUSteuer ? QStringLiteral("_STEUER") : QStringLiteral("_BETRAG"));
    QStringList lines = grund(QStringLiteral(" SELECT SUM(B.") + spalte + QStringLiteral(") AS BRUTTO FROM BUCHUNG B"),
                              pVereinID, aBeginnDatum, aEndeDatum);
    lines << QStringLiteral(" AND B.S_KONTO_NR = ") + zahl(aKontoNr) << kGezaehlt;
    // The factor is 1 or 0, with a null flag giving 0, so each booking falls to exactly one side
    // of isFrei. W is left without this test because the non-deductible case has already returned.
    if (bereich != QLatin1String("W"))
        lines << QStringLiteral(" AND ") + abzug(bereich) + (isFrei ? QStringLiteral(" = 0 ") : QStringLiteral(" = 1 "));
    // Rates other than 19 and 7 are collected in one group: aPozent 0 also brings in bookings at
    // 16 percent and those without a rate.
    lines << satzFamilieC(aPozent);
    return sumValue(lines);
}

void TBuchungDBXDAO::SteuerPflichtigUmsatz(int pVereinID, int aSKontoNr, double aSPozent, TDate aBeginnDatum,
                                           TDate aEndeDatum, double &aBetrag, double &aSteuer)
{
    // Set before the query, so the caller's old values cannot survive the early return.
    aBetrag = 0;
    aSteuer = 0;
    // The turnover is derived back per booking as tax x 100 / rate, in
    // floating point (an exact-decimal division would cut the digits off).
    const QString steuer = abzugsSteuer();
    QStringList lines = grund(QStringLiteral(" SELECT SUM(") + steuer + QStringLiteral(") AS STEUER_SUMME, ")
                                  + QStringLiteral(" SUM(CAST(") + steuer
                                  + QStringLiteral(" AS DOUBLE PRECISION) * 100 / B.S_PROZENT) AS BETRAG_SUMME FROM BUCHUNG B "),
                              pVereinID, aBeginnDatum, aEndeDatum);
    lines << (aSKontoNr == -1 ? und(K::sqlIn(K::kUmsatzsteuer, kSteuerkonto))
                              : QStringLiteral(" AND B.S_KONTO_NR = ") + zahl(aSKontoNr));
    // The rate condition is more than a filter: it keeps bookings at 0 percent away from the
    // division in the select.
    lines << und(K::sqlNachFinanzkonten()) << kGezaehlt << satzFamilieB(aSPozent);
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(lines);
    if (rows.isEmpty())
        return;
    aSteuer = rows.fieldByName(QStringLiteral("STEUER_SUMME"))->asFloat();
    aBetrag = rows.fieldByName(QStringLiteral("BETRAG_SUMME"))->asFloat();
}

double TBuchungDBXDAO::BetragVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum, TDate aEndeDatum)
{
    QStringList lines = grund(QStringLiteral(" SELECT SUM(B.BETRAG) AS SUMME FROM BUCHUNG B "), pVereinID, aBeginnDatum,
                              aEndeDatum);
    // No IS_INFO condition is added, so info bookings count in this sum too.
    lines << QStringLiteral(" AND B.S_KONTO_NR = ") + zahl(aSKontoNr);
    return sumValue(lines);
}

std::vector<BuchungDAO::TSteuerkontoSumme> TBuchungDBXDAO::getSteuerkontoSummen(int pVereinID, TDate aBeginnDatum,
                                                                             TDate aEndeDatum, TDate pJahrBeginn,
                                                                             TDate pJahrEnde)
{
    // Goes into three sums below: the plain deductible tax, the tax on turnover, and the turnover
    // derived from that tax.
    const QString steuer = abzugsSteuer();
    // Matches the limits of SteuerPflichtigUmsatz() for an open rate. It applies to the two
    // turnover sums; the other sums of the query include info bookings and those at rate 0.
    const QString umsatz = K::sqlNachFinanzkonten()
        + QStringLiteral(" AND ((B.IS_INFO IS NULL) OR (B.IS_INFO = 0)) AND B.S_PROZENT <> 0");
    // Rows that fail the condition add 0, so several sums with different conditions share one
    // pass. The division by the rate sits inside THEN and is thus not reached for bookings at 0
    // percent.
    const auto wenn = [](const QString &bedingung, const QString &ausdruck, const char *name) {
        return QStringLiteral(" SUM(CASE WHEN ") + bedingung + QStringLiteral(" THEN ") + ausdruck
               + QStringLiteral(" ELSE 0 END) AS ") + QLatin1String(name);
    };
    // The period's rows only: the aggregation is the cost, not the reading.
    QStringList lines = grund(
        QStringLiteral(" SELECT B.S_KONTO_NR AS KONTO, ")
            + QStringLiteral(" CASE WHEN B.S_PROZENT IS NULL THEN -9 WHEN B.S_PROZENT IN (19, 7, 0) "
                             " THEN CAST(B.S_PROZENT AS INTEGER) ELSE -1 END AS SATZ, ")
            + QStringLiteral(" SUM(B.BETRAG) AS BETRAG, SUM(B.BEMESSUNGS_GRUNDLAGE) AS BEMESSUNG, ")
            + QStringLiteral(" SUM(B.UST_BETRAG) AS UST, SUM(B.VST_BETRAG) AS VST, SUM") + steuer
            + QStringLiteral(" AS ABZUG, ") + wenn(umsatz, steuer, "UMSATZ_STEUER") + u','
            + wenn(umsatz, QStringLiteral("CAST(") + steuer + QStringLiteral(" AS DOUBLE PRECISION) * 100 / B.S_PROZENT"),
                   "UMSATZ_BETRAG")
            + QStringLiteral(" FROM BUCHUNG B "),
        pVereinID, aBeginnDatum, aEndeDatum);
    // The numbers refer to the first two select columns, account and rate class, and have to
    // follow if these move. A rate of 16 is grouped under -1, a null rate under -9. No further
    // condition may be appended after this line.
    lines << und(K::sqlIn(K::kSteuerkonten, kSteuerkonto)) << QStringLiteral(" GROUP BY 1, 2 ");
    std::vector<TSteuerkontoSumme> ergebnis;
    {
        // The inner block ends this chain, and with it the reference to its rows, before the
        // second query opens its own.
        TDatenKette chain(database());
        TClientDataSet &rows = chain.open(lines);
        for (rows.first(); !rows.eof(); rows.next()) {
            TSteuerkontoSumme z;
            // jahrAbzug is not filled here; it belongs to the year's row added at the end.
            z.konto = rows.fieldByName(QStringLiteral("KONTO"))->asInteger();
            z.satz = rows.fieldByName(QStringLiteral("SATZ"))->asInteger();
            z.betrag = rows.fieldByName(QStringLiteral("BETRAG"))->asFloat();
            z.bemessung = rows.fieldByName(QStringLiteral("BEMESSUNG"))->asFloat();
            z.ust = rows.fieldByName(QStringLiteral("UST"))->asFloat();
            z.vst = rows.fieldByName(QStringLiteral("VST"))->asFloat();
            z.abzug = rows.fieldByName(QStringLiteral("ABZUG"))->asFloat();
            z.umsatzSteuer = rows.fieldByName(QStringLiteral("UMSATZ_STEUER"))->asFloat();
            z.umsatzBetrag = rows.fieldByName(QStringLiteral("UMSATZ_BETRAG"))->asFloat();
            ergebnis.push_back(z);
        }
    }
    // The year's deductible tax, per tax account, in a row of its own (rate class -9 adds nothing else).
    QStringList jahr = grund(QStringLiteral(" SELECT B.S_KONTO_NR AS KONTO, SUM") + steuer
                                 + QStringLiteral(" AS JAHR_ABZUG FROM BUCHUNG B "),
                             pVereinID, pJahrBeginn, pJahrEnde);
    // Because of the GROUP BY, no matching booking means no row at all, and ergebnis then gets no
    // entry for the year. Without it the database would return one row with null values.
    jahr << QStringLiteral(" AND B.S_KONTO_NR = %1 ").arg(K::kSondervorauszahlung) << QStringLiteral(" GROUP BY 1 ");
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(jahr);
    for (rows.first(); !rows.eof(); rows.next()) {
        TSteuerkontoSumme z;
        z.konto = rows.fieldByName(QStringLiteral("KONTO"))->asInteger();
        // The value -9 also marks bookings without a rate in the first query. The same account may
        // thus appear twice with -9, so a reader should add the entries up and not stop at the
        // first.
        z.satz = -9;
        z.jahrAbzug = rows.fieldByName(QStringLiteral("JAHR_ABZUG"))->asFloat();
        ergebnis.push_back(z);
    }
    return ergebnis;
}

double TBuchungDBXDAO::getSteuerVonSKontoNr(int pVereinID, int pSKontoNr, TDate aBeginnDatum, TDate aEndeDatum)
{
    // Takes the booking's total tax as stored, without regard to areas or deductibility, and
    // includes info bookings.
    QStringList lines = grund(QStringLiteral(" SELECT SUM(B.S_BETRAG) AS STEUER FROM BUCHUNG B "), pVereinID,
                              aBeginnDatum, aEndeDatum);
    lines << QStringLiteral(" AND B.S_KONTO_NR = ") + zahl(pSKontoNr);
    return sumValue(lines);
}

double TBuchungDBXDAO::AbzugsfaehigVorsteuerVonSKontoNr(int pVereinID, int aSKontoNr, TDate aBeginnDatum,
                                                        TDate aEndeDatum)
{
    QStringList lines = grund(QStringLiteral(" SELECT SUM") + abzugsSteuer() + QStringLiteral(" AS SUMME FROM BUCHUNG B "),
                              pVereinID, aBeginnDatum, aEndeDatum);
    // For -1 the account K::kVStErwerb is taken out of the group; asked for by its own number, it
    // is still summed.
    lines << (aSKontoNr == -1
                  ? und(K::sqlIn(K::kAbziehbareVorsteuer, kSteuerkonto))
                        + QStringLiteral(" AND B.S_KONTO_NR <> %1 ").arg(K::kVStErwerb)
                  : QStringLiteral(" AND B.S_KONTO_NR = ") + zahl(aSKontoNr));
    return sumValue(lines);
}

double TBuchungDBXDAO::familieA(const QString &column, int pVereinID, int pSKontoNr, double pProzent,
                                TDate pBeginnDatum, TDate pEndeDatum)
{
    QStringList lines = grund(QStringLiteral(" SELECT SUM(B.") + column + QStringLiteral(") AS SUMME FROM BUCHUNG B"),
                              pVereinID, pBeginnDatum, pEndeDatum);
    // Without an IS_INFO condition, info bookings count as well. A pProzent of 19 or 7 limits the
    // sum to that rate, -1 to the remaining rates except 0, and 0 leaves all bookings of the tax
    // account in.
    lines << QStringLiteral(" AND B.S_KONTO_NR  = ") + zahl(pSKontoNr) << satzFamilieA(pProzent);
    return sumValue(lines);
}

double TBuchungDBXDAO::getUSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                               TDate pEndeDatum)
{
    return familieA(QStringLiteral("UST_BETRAG"), pVereinID, pSKontoNr, pProzent, pBeginnDatum, pEndeDatum);
}

double TBuchungDBXDAO::getVSTBetragVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent, TDate pBeginnDatum,
                                               TDate pEndeDatum)
{
    return familieA(QStringLiteral("VST_BETRAG"), pVereinID, pSKontoNr, pProzent, pBeginnDatum, pEndeDatum);
}

double TBuchungDBXDAO::getBemessungsGrundlageVonSKontoNr(int pVereinID, int pSKontoNr, double pProzent,
                                                         TDate pBeginnDatum, TDate pEndeDatum)
{
    return familieA(QStringLiteral("BEMESSUNGS_GRUNDLAGE"), pVereinID, pSKontoNr, pProzent, pBeginnDatum, pEndeDatum);
}

EuerBuchungssummen TBuchungDBXDAO::getEUERBuchungssummen(int pVereinID, TDate aBeginnDatum, TDate aEndeDatum,
                                                         int pIZugeordnet, int pVZugeordnet, int pZZugeordnet,
                                                         int pWZugeordnet)
{
    const QList<int> gewichte{pIZugeordnet, pVZugeordnet, pZZugeordnet, pWZugeordnet};
    // Takes the tax off the amount where it is deductible: 119 with a tax of 19 gives 100 with the
    // factor 1 and stays 119 with the factor 0. In W the tax is taken off in all cases.
    const auto netto = [](const QString &bereich) {
        const QString steuer = wert(bereich + QStringLiteral("_STEUER"));
        return wert(bereich + QStringLiteral("_BETRAG")) + QStringLiteral(" - ") + steuer
            + (bereich == QLatin1String("W") ? QString() : QStringLiteral(" * ") + abzug(bereich));
    };
    const auto steuer = [](const QString &bereich) { return Abzugsfaehigkeit::sqlTeil(bereich, QStringLiteral("STEUER")); };
    // Applies one expression to the four areas and weights the results, so net and tax use the
    // same weights as the gross amounts.
    const auto jeBereich = [&gewichte](const std::function<QString(const QString &)> &pAusdruck) {
        return gewichtet({pAusdruck(QStringLiteral("I")), pAusdruck(QStringLiteral("V")), pAusdruck(QStringLiteral("Z")),
                          pAusdruck(QStringLiteral("W"))},
                         gewichte);
    };
    // One pass over the bookings: each sum takes the rows its condition holds for.
    const auto summe = [](const QString &pBedingung, const QString &pAusdruck, const QString &pName) {
        // ELSE 0 covers rows that fail the condition, but a period without any booking still makes
        // SUM null; the outer COALESCE turns that into 0.
        return QStringLiteral("COALESCE(SUM(CASE WHEN ") + pBedingung + QStringLiteral(" THEN ") + pAusdruck
            + QStringLiteral(" ELSE 0 END), 0) AS ") + pName;
    };
    // As in bereichKonto(), EXISTS keeps an account listed twice in the chart from doubling its
    // bookings. The account's group does not matter here.
    const QString einnahme = QStringLiteral("B.BETRAG > 0 AND EXISTS (SELECT 1 FROM KONTO K WHERE K.NUMMER = B.G_KONTO_NR "
                                            "AND K.VEREIN_ID = B.VEREIN_ID)");
    // steuerfrei() and steuerpflichtig() begin with AND, so each needs a condition in front of it;
    // this is also why the next line starts with 1 = 1.
    const QString frei = QStringLiteral("B.BETRAG > 0 ") + steuerfrei();
    // There is no test on the sign of BETRAG, so negative bookings on these tax accounts lower the
    // net and tax sums.
    const QString pflichtig = QStringLiteral("1 = 1 ") + steuerpflichtig();
    const QString betraege = bereichsBetraege(gewichte);
    QStringList lines = grund(QStringLiteral(" SELECT ") + summe(einnahme, betraege, QStringLiteral("EINNAHME"))
                                  + QStringLiteral(", ") + summe(frei, betraege, QStringLiteral("FREI"))
                                  + QStringLiteral(", ") + summe(pflichtig, jeBereich(netto), QStringLiteral("NETTO"))
                                  + QStringLiteral(", ") + summe(pflichtig, jeBereich(steuer), QStringLiteral("STEUER"))
                                  + QStringLiteral(" FROM BUCHUNG B "),
                              pVereinID, aBeginnDatum, aEndeDatum);
    // These two conditions hold for all four sums at once, so a booking they exclude is missing
    // from each of them.
    lines << kEuerGegenkonten << kGezaehlt;
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(lines);
    EuerBuchungssummen s;
    rows.first();
    // The column names read here are the aliases given to summe() above and have to be changed
    // together.
    if (!rows.eof()) {
        s.Einnahme = rows.fieldByName(QStringLiteral("EINNAHME"))->asFloat();
        s.SteuerFrei = rows.fieldByName(QStringLiteral("FREI"))->asFloat();
        s.SteuerPflichtigNetto = rows.fieldByName(QStringLiteral("NETTO"))->asFloat();
        s.SteuerPflichtigSteuer = rows.fieldByName(QStringLiteral("STEUER"))->asFloat();
    }
    return s;
}
