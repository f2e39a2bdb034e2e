/*
 * Builds the value added tax journal of a period, for one tax account or, with account number 0,
 * for all of them, followed by a compilation of the sums. The query fills cdsDaten, and
 * cdsDatenCalcFields() puts gross and tax of each booking into one of three rate columns.
 * summenBilden() then reads the finished rows, adds them up per account in cents and writes the
 * result to cdsUkonto, which feeds a child report. The layout is built earlier, in the
 * constructor, so its sums are functions that read the totals at print time.
 */
#include "reports/UD_UKontoJournal.h"

#include "data/Kontenrollen.h"
#include "tax/SteuerAufteilung.h"

namespace {
namespace St = SteuerAufteilung;

constexpr double kSchrift = 8;
constexpr double kZeile = 13;
const Qt::Alignment kRechts = Qt::AlignRight;
const QString kBetrag = QStringLiteral("#,##0.00");

constexpr double kBeleg = 4, kBelegB = 36;
constexpr double kDatum = 42, kDatumB = 42;
constexpr double kText = 86, kTextB = 160;
// amounts and taxes: three rate columns each, the accounts between them
constexpr double kBrutto[] = {248, 316, 384};
// The columns follow each other without overlap: gross ends at 384 + 64 = 448, the accounts at 452
// + 52 = 504, tax at 638 + 64 = 702. Widening one means moving those to its right.
constexpr double kFG = 452, kFGB = 52;
constexpr double kSteuer[] = {506, 572, 638};
constexpr double kSpalteB = 64;

// These arrays and the position arrays above share one index: 0 for 7 %, 1 for 19 %, 2 for other
// rates. The fields with 16 in their name therefore print under "19 %". The order must also match
// the column number that the tax calculation returns in spalte.
const char *const kSatz[] = {"7 %", "19 %", "andere %"};
const char *const kBruttoFeld[] = {"BRUTTO7", "BRUTTO16", "BRUTTOANDERE"};
const char *const kSteuerFeld[] = {"STEUER7", "STEUER16", "STEUERANDERE"};

} // namespace

TfdUKontoJournal::TfdUKontoJournal(QObject *aOwner, int aFKontoNr, int aZeitType, const QDate &aBeginnDatum,
                                   const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner), dscUkonto(&cdsUkonto), pppUKonto(&dscUkonto, QStringLiteral("pppUKonto"))
{
    // The base constructor receives the owner alone, so the period is set here; the query reads it
    // at the open in Init(). Account number 0 stands for all accounts.
    fKontoNr = aFKontoNr;
    fZeitType = aZeitType;
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    felder({{"BELEG_NR", TFieldType::Integer},      {"DATUM", TFieldType::Date},
            {"BETRAG", TFieldType::BCD, 2},         {"G_KONTO_NR", TFieldType::Integer},
            {"F_KONTO_NR", TFieldType::Integer},    {"S_KONTO_NR", TFieldType::Integer},
            {"S_PROZENT", TFieldType::BCD, 2},      {"S_BETRAG", TFieldType::BCD, 2},
            {"BEMERKUNG", TFieldType::String, 50},
            {"BEMESSUNGS_GRUNDLAGE", TFieldType::BCD, 2}, {"UST_BETRAG", TFieldType::BCD, 2},
            {"UST_ID_NR", TFieldType::String, 100}, {"U_KONTO_BEZEICHNUNG", TFieldType::String, 50},
            {"G_KONTO_BEZEICHNUNG", TFieldType::String, 50}});
    for (int i = 0; i < 3; ++i) {
        cdsDaten.addCalcField(QLatin1String(kBruttoFeld[i]), TFieldType::Float);
        cdsDaten.addCalcField(QLatin1String(kSteuerFeld[i]), TFieldType::Float);
    }
    fBereiche.anlegen(cdsDaten);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };

    // Holds one row per account, filled by summenBilden() and not by a query. It uses the
    // journal's field names, so the same arrays address both sets.
    cdsUkonto.addField(QStringLiteral("S_KONTO_NR"), TFieldType::Integer);
    for (int i = 0; i < 3; ++i) {
        cdsUkonto.addField(QLatin1String(kBruttoFeld[i]), TFieldType::Float);
        cdsUkonto.addField(QLatin1String(kSteuerFeld[i]), TFieldType::Float);
    }
    layoutAufbauen();
}

TfdUKontoJournal::~TfdUKontoJournal()
{
    // Closes the set while the data source and the pipeline built on it still exist; the members
    // are destroyed after this body.
    if (cdsUkonto.active())
        cdsUkonto.close();
}

void TfdUKontoJournal::Init()
{
    TfrmJournalDruckForm::Init();
    static const int kAlle[3][4] = {{7, 6, 6, 6}, {7, 6, 6, 7}, {6, 6, 6, 7}};
    static const int kEins[3][4] = {{7, 6, 7, 6}, {7, 6, 7, 6}, {7, 6, 7, 6}};
    // A period type outside 1 to 3 leaves the title as the base class has set it.
    if (fZeitType >= 1 && fZeitType <= 3)
        FTitel = fKontoNr == 0
                     ? zeitTitel(QStringLiteral("Umsatzsteuerjournal Konten 909 bis 929 (ohne 925)"), fZeitType, kAlle)
                     : zeitTitel(QStringLiteral("Umsatzsteuerjournal Konto ") + QString::number(fKontoNr), fZeitType,
                                 kEins);
    // The order matters: summenBilden() reads the rows and calculated fields that this open
    // produces, and the child report prints from the set it fills.
    datenNeuOeffnen();
    summenBilden();
    // The compilation covers all accounts, so it is hidden in the journal of a single one.
    srpSummen->setVisible(fKontoNr == 0);
}

void TfdUKontoJournal::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, B.DATUM, B.BETRAG, B.G_KONTO_NR, B.F_KONTO_NR, B.S_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" ") + TBereichsFelder::spalten() + QStringLiteral(", "));
    qryDaten.add(QStringLiteral(" B.S_PROZENT, B.S_BETRAG, B.BEMERKUNG, B.BEMESSUNGS_GRUNDLAGE, B.UST_BETRAG, B.UST_ID_NR, "));
    qryDaten.add(QStringLiteral(" K1.BEZEICHNUNG AS U_KONTO_BEZEICHNUNG, K2.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B "));
    // With inner joins a booking whose tax or contra account is not in the club's KONTO drops out
    // of the list, and thus out of the sums as well.
    qryDaten.add(QStringLiteral(" INNER JOIN KONTO K1 ON B.S_KONTO_NR = K1.NUMMER AND K1.VEREIN_ID = ") + verein);
    qryDaten.add(QStringLiteral(" INNER JOIN KONTO K2 ON B.G_KONTO_NR = K2.NUMMER AND K2.VEREIN_ID = ") + verein);
    // The outer bracket opened here closes after the third account range. Without it the
    // conditions on club, period and account further down would bind to the last alternative
    // alone, since AND goes before OR.
    qryDaten.add(QStringLiteral(" WHERE ((%1 AND B.S_KONTO_NR <> %2) ")
                     .arg(kontenSql(Kontenrollen::kUmsatzsteuer))
                     .arg(Kontenrollen::kSteuerfrei));
    qryDaten.add(QStringLiteral(" OR %1 ").arg(kontenSql(Kontenrollen::kEmpfaengerSteuer)));
    qryDaten.add(QStringLiteral(" OR %1) ").arg(kontenSql(Kontenrollen::kSonderumsatz)));
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlGegenkonto() + QLatin1Char(' '));
    qryDaten.add(keineInfo());
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' '));
    qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = ") + verein);
    qryDaten.add(QStringLiteral(" AND B.DATUM >= ") + datumSql(FBeginnDatum));
    qryDaten.add(QStringLiteral(" AND B.DATUM <= ") + datumSql(FEndeDatum));
    if (fKontoNr != 0)
        qryDaten.add(QStringLiteral(" AND B.S_KONTO_NR = ") + QString::number(fKontoNr));
    // S_KONTO_NR must lead the sort, because the group and its footer sums break when it changes.
    qryDaten.add(QStringLiteral(" ORDER BY B.S_KONTO_NR, B.BELEG_NR, B.DATUM "));
}

void TfdUKontoJournal::cdsDatenCalcFields()
{
    const auto f = [this](const QString &n) { return cdsDaten.fieldByName(n); };
    // The calculation answers with a column number, an amount and a tax. With spalte = 1 the
    // values go to BRUTTO16 and STEUER16; the other four column fields of the row are not set
    // here.
    const St::TUStZeile z = St::umsatzsteuerZeile(
        f(QStringLiteral("S_KONTO_NR"))->asInteger(), cent(f(QStringLiteral("S_PROZENT"))->asFloat()),
        fBereiche.lesen(), cent(f(QStringLiteral("BEMESSUNGS_GRUNDLAGE"))->asFloat()),
        cent(f(QStringLiteral("UST_BETRAG"))->asFloat()));
    f(QLatin1String(kBruttoFeld[z.spalte]))->setAsFloat(euro(z.betrag));
    f(QLatin1String(kSteuerFeld[z.spalte]))->setAsFloat(euro(z.steuer));
}

void TfdUKontoJournal::summenBilden()
{
    // Starting from empty totals lets the method run again after a new open without doubling the
    // sums.
    fKonten.clear();
    fUmsatz.clear();
    fSteuer926 = 0;
    const auto idx = [this](const char *n) { return cdsDaten.fieldByName(QLatin1String(n))->index(); };
    const int iKonto = idx("S_KONTO_NR"), iBetrag = idx("BETRAG"), iProzent = idx("S_PROZENT"),
              iSBetrag = idx("S_BETRAG");
    std::array<int, 3> iBrutto{}, iSteuer{};
    for (size_t i = 0; i < 3; ++i) {
        iBrutto[i] = idx(kBruttoFeld[i]);
        iSteuer[i] = idx(kSteuerFeld[i]);
    }
    for (int r = 0; r < cdsDaten.recordCount(); ++r) {
        const int s = cdsDaten.valueAt(r, iKonto).toInt();
        const double betrag = cdsDaten.valueAt(r, iBetrag).toDouble();
        // This sum takes the stored S_BETRAG and not the calculated tax columns.
        if (s == Kontenrollen::kUnberechtigt)
            fSteuer926 += cent(cdsDaten.valueAt(r, iSBetrag).toDouble());
        // Zero and negative amounts are left out: bookings of 100.00 and -30.00 on one account
        // give 100.00. This sum and the one above come before the filter below, so they also count
        // accounts that the compilation does not take.
        if ((Kontenrollen::kEmpfaengerSteuer.enthaelt(s) || Kontenrollen::kSonderumsatz.enthaelt(s)) && cent(betrag) > 0)
            fUmsatz[s] += cent(betrag);
        if (!St::inUmsatzsteuerZusammenstellung(s))
            continue;
        TSumme zeile;
        for (size_t i = 0; i < 3; ++i) {
            zeile.brutto[i] = cent(cdsDaten.valueAt(r, iBrutto[i]).toDouble());
            zeile.steuer[i] = cent(cdsDaten.valueAt(r, iSteuer[i]).toDouble());
        }
        if (Kontenrollen::kEmpfaengerSteuer.enthaelt(s)) {
            // base and tax by their rate; 0 % belongs to no column
            const QVariant p = cdsDaten.valueAt(r, iProzent);
            const int sp = St::satzSpalte(cent(p.toDouble()));
            // Base and tax of these accounts are taken from the third column, the row is emptied,
            // and both go to the column of their own rate. A base of 200.00 with a tax of 38.00 at
            // 19 % thus moves from index 2 to the index satzSpalte() gives. This affects the sums
            // alone; the printed journal row keeps its column.
            const qint64 b = zeile.brutto[2], t = zeile.steuer[2];
            zeile = {};
            if (!p.isNull() && cent(p.toDouble()) != 0) {
                zeile.brutto[size_t(sp)] = b;
                zeile.steuer[size_t(sp)] = t;
            }
        }
        // The account gets an entry even if the row holds nothing but zeros, so a recipient-tax
        // booking at 0 % still produces a line for its account.
        fKonten[s].add(zeile);
    }
    if (cdsUkonto.active())
        cdsUkonto.close();
    cdsUkonto.createDataSet();
    for (auto it = fKonten.cbegin(); it != fKonten.cend(); ++it) {
        cdsUkonto.append();
        cdsUkonto.fieldByName(QStringLiteral("S_KONTO_NR"))->setAsInteger(it.key());
        for (size_t i = 0; i < 3; ++i) {
            // The adding is done in whole cents, which avoids rounding drift; the change back to
            // euros comes last.
            cdsUkonto.fieldByName(QLatin1String(kBruttoFeld[i]))->setAsFloat(euro(it->brutto[i]));
            cdsUkonto.fieldByName(QLatin1String(kSteuerFeld[i]))->setAsFloat(euro(it->steuer[i]));
        }
        cdsUkonto.post();
    }
    // After the appends the cursor stands at the end, so it is put back to the first account for
    // the child report.
    cdsUkonto.first();
}

// Adds up the accounts per rate column without account 915, which has its own line in the
// compilation. A caller that needs the grand total has to add 915 itself.
TfdUKontoJournal::TSumme TfdUKontoJournal::summen() const
{
    TSumme s;
    for (auto it = fKonten.cbegin(); it != fKonten.cend(); ++it)
        if (it.key() != Kontenrollen::kUStErwerb)
            s.add(*it);
    return s;
}

void TfdUKontoJournal::layoutAufbauen()
{
    kopfZweizeilig();
    kopf(0, QStringLiteral("Konto"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Beleg"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Datum"), kDatum, kDatumB);
    kopf(1, QStringLiteral("Buchungstext"), kText, kTextB);
    kopf(0, QStringLiteral("Einnahmen brutto"), kBrutto[0], kBrutto[2] + kSpalteB - kBrutto[0], Qt::AlignHCenter);
    kopf(0, QStringLiteral("F / G"), kFG, kFGB, Qt::AlignHCenter);
    kopf(1, QStringLiteral("Konto"), kFG, kFGB, Qt::AlignHCenter);
    kopf(0, QStringLiteral("Umsatzsteuerbetrag"), kSteuer[0], kSteuer[2] + kSpalteB - kSteuer[0], Qt::AlignHCenter);
    for (int i = 0; i < 3; ++i) {
        kopf(1, QString::fromUtf8(kSatz[i]), kBrutto[i], kSpalteB, kRechts);
        kopf(1, QString::fromUtf8(kSatz[i]), kSteuer[i], kSpalteB, kRechts);
    }

    ppbDetail->setHeight(kZeile);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), kBeleg, 1, kBelegB, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), kDatum, 1, kDatumB, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    text(ppbDetail, QStringLiteral("dbtBemerkung"), kText, 1, kTextB, kSchrift, Qt::AlignLeft, [this] {
        // The VAT ID follows the text after a blank; if there is none, nothing is appended, not
        // even the blank.
        const QString id = zeichen(QStringLiteral("UST_ID_NR"));
        return zeichen(QStringLiteral("BEMERKUNG")) + (id.isEmpty() ? QString() : QStringLiteral(" ") + id);
    });
    for (int i = 0; i < 3; ++i) {
        feld(ppbDetail, QStringLiteral("varBetrag%1").arg(i), QLatin1String(kBruttoFeld[i]), kBrutto[i], 1, kSpalteB,
             kSchrift, kRechts, kBetrag);
        feld(ppbDetail, QStringLiteral("varSteuer%1").arg(i), QLatin1String(kSteuerFeld[i]), kSteuer[i], 1, kSpalteB,
             kSchrift, kRechts, kBetrag);
    }
    fgKonto(ppbDetail, kFG, kFGB);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("S_KONTO_NR"));
    TReportBand *kopfBand = gruppe->header();
    kopfBand->setHeight(18);
    feld(kopfBand, QStringLiteral("dbtKSKontoNr"), QStringLiteral("S_KONTO_NR"), kBeleg, 3, kBelegB, kSchrift)->setBold(true);
    feld(kopfBand, QStringLiteral("dbtKUKontoBez"), QStringLiteral("U_KONTO_BEZEICHNUNG"), kDatum, 3, 300, kSchrift)
        ->setBold(true);
    TReportBand *fuss = gruppe->footer();
    // Room for two lines: 19 % at height 3, and 7 % together with the other rates at 18. Each sum
    // stands in the column of its own rate, so the last two can share a line.
    fuss->setHeight(34);
    beschriftung(fuss, QStringLiteral("lblGF19"), QStringLiteral("Summe Umsätze 19 % Konto"), kBeleg, 3, 150, kSchrift,
                 Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtGFSKontoNr"), QStringLiteral("S_KONTO_NR"), 160, 3, 40, kSchrift)->setBold(true);
    beschriftung(fuss, QStringLiteral("lblGF7"), QStringLiteral("Summe Umsätze 7 % und andere"), kBeleg, 18, 200,
                 kSchrift, Qt::AlignLeft, true);
    const auto spalte = [&](const QString &aName, const char *aFeld, double aLinks, double aOben) {
        summe(fuss, aName, QLatin1String(aFeld), aLinks, aOben, kSpalteB, kBetrag, gruppe);
    };
    spalte(QStringLiteral("varGFBrutto16"), kBruttoFeld[1], kBrutto[1], 3);
    spalte(QStringLiteral("varGFSteuer16"), kSteuerFeld[1], kSteuer[1], 3);
    spalte(QStringLiteral("varGFBrutto7"), kBruttoFeld[0], kBrutto[0], 18);
    spalte(QStringLiteral("varGFBruttoAndere"), kBruttoFeld[2], kBrutto[2], 18);
    spalte(QStringLiteral("varGFSteuer7"), kSteuerFeld[0], kSteuer[0], 18);
    spalte(QStringLiteral("varGFSteuerAndere"), kSteuerFeld[2], kSteuer[2], 18);
    zusammenstellungAufbauen();
}

void TfdUKontoJournal::zusammenstellungAufbauen()
{
    // The compilation prints in every journal of all accounts, also for a
    // period without bookings or with bookings on 926 and 950 to 954 only.
    pprReport.setSummaryWithoutRows(true);
    TReportBand *s = pprReport.summaryBand();
    s->setHeight(12);
    srpSummen = s->add<TReportSubReport>(QStringLiteral("srpSummen"));
    srpSummen->setGeometry(0, 8, kBreite, 4);
    srpSummen->setKeepTogether(true);
    TReport *c = srpSummen->childReport();
    // The child report runs over the account sums and not over the journal rows, with one detail
    // line per account.
    c->setPipeline(&pppUKonto);
    c->setSummaryWithoutRows(true);
    c->setUnits(TReportUnits::ScreenPixels);
    constexpr double kEnth = 452;

    TReportBand *t = c->titleBand();
    t->setHeight(20);
    beschriftung(t, QStringLiteral("lblSrpTitel"), QStringLiteral("Summen Konto"), kBeleg, 3, 160, kSchrift, Qt::AlignLeft,
                 true);
    for (int i = 0; i < 3; ++i) {
        beschriftung(t, QStringLiteral("lblSrpB%1").arg(i), QString::fromUtf8(kSatz[i]), kBrutto[i], 3, kSpalteB, kSchrift,
                     kRechts, true);
        beschriftung(t, QStringLiteral("lblSrpS%1").arg(i), QString::fromUtf8(kSatz[i]), kSteuer[i], 3, kSpalteB, kSchrift,
                     kRechts, true);
    }
    TReportBand *d = c->detailBand();
    d->setHeight(kZeile);
    feld(d, QStringLiteral("dbtSrpDSKontoNr"), QStringLiteral("S_KONTO_NR"), kBeleg, 1, 80, kSchrift)->OnGetText =
        [](TReportTextComponent &, QString &text) {
            if (text == QString::number(Kontenrollen::kUStBerichtigung))
                text = QStringLiteral("-/- ") + text;
        };
    for (int i = 0; i < 3; ++i) {
        feld(d, QStringLiteral("dbtSrpB%1").arg(i), QLatin1String(kBruttoFeld[i]), kBrutto[i], 1, kSpalteB, kSchrift,
             kRechts, kBetrag);
        feld(d, QStringLiteral("dbtSrpS%1").arg(i), QLatin1String(kSteuerFeld[i]), kSteuer[i], 1, kSpalteB, kSchrift,
             kRechts, kBetrag);
    }
    beschriftung(d, QStringLiteral("lblSrpEnthalten"), QStringLiteral("enthalten"), kEnth, 1, kFGB, kSchrift,
                 Qt::AlignHCenter);
    // account 915 has its own line in the compilation
    d->BeforeGenerate = [this, d](TReportBand &) {
        // The height is set for each row in both directions: a band set to 0 for account 915 would
        // otherwise stay 0 for the accounts after it.
        d->setHeight(pppUKonto.value(QStringLiteral("S_KONTO_NR")).toInt() == Kontenrollen::kUStErwerb ? 0 : kZeile);
    };

    TReportBand *z = c->summaryBand();
    z->setHeight(240);
    const auto betrag = [](qint64 aCent) { return betragText(kBetrag, euro(aCent)); };
    beschriftung(z, QStringLiteral("lblSrpSummen"), QStringLiteral("Summen"), kBeleg, 3, 100, kSchrift, Qt::AlignLeft, true);
    beschriftung(z, QStringLiteral("lblSrpNetto"), QStringLiteral("netto"), kBeleg, 17, 100, kSchrift, Qt::AlignLeft, true);
    // These texts are functions because fKonten is still empty while the constructor builds the
    // layout. summen() adds up anew at each call and so follows the latest run of summenBilden().
    for (int i = 0; i < 3; ++i) {
        const size_t k = size_t(i);
        text(z, QStringLiteral("varSBrutto%1").arg(i), kBrutto[i], 3, kSpalteB, kSchrift, kRechts,
             [this, k, betrag] { return betrag(summen().brutto[k]); }, true);
        text(z, QStringLiteral("varSSteuer%1").arg(i), kSteuer[i], 3, kSpalteB, kSchrift, kRechts,
             [this, k, betrag] { return betrag(summen().steuer[k]); }, true);
        text(z, QStringLiteral("varSNetto%1").arg(i), kBrutto[i], 17, kSpalteB, kSchrift, kRechts, [this, k, betrag] {
            const TSumme s = summen();
            // Net is gross minus tax in cents, for example 11900 - 1900 = 10000, which is 100
            // euros.
            return betrag(s.brutto[k] - s.steuer[k]);
        }, true);
    }

    // the compilation: gross, net and tax per rate, account 915 and the total
    constexpr double kZB = 330, kZN = 450, kZS = 570, kZW = 130;
    beschriftung(z, QStringLiteral("lblZTitel"), QStringLiteral("Zusammenstellung der Umsatzsteuer"), kBeleg, 40, 300, 10,
                 Qt::AlignLeft, true);
    beschriftung(z, QStringLiteral("lblZBrutto"), QStringLiteral("Bruttobeträge"), kZB, 42, kZW, kSchrift, kRechts, true);
    beschriftung(z, QStringLiteral("lblZNetto"), QStringLiteral("Nettobeträge"), kZN, 42, kZW, kSchrift, kRechts, true);
    beschriftung(z, QStringLiteral("lblZSteuer"), QStringLiteral("Umsatzsteuer"), kZS, 42, kZW, kSchrift, kRechts, true);
    const auto zeile = [&](int aNr, double aOben, const QString &aCaption, std::function<std::pair<qint64, qint64>()> aWerte) {
        beschriftung(z, QStringLiteral("lblZ%1").arg(aNr), aCaption, kBeleg, aOben, 320, kSchrift, Qt::AlignLeft, true);
        // The three texts run long after this call has ended, so each gets its own copy of the
        // function; a reference to the parameter would dangle at print time.
        const std::function<std::pair<qint64, qint64>()> w = std::move(aWerte);
        text(z, QStringLiteral("varZBrutto%1").arg(aNr), kZB, aOben, kZW, kSchrift, kRechts,
             [w, betrag] { return betrag(w().first); }, true);
        text(z, QStringLiteral("varZNetto%1").arg(aNr), kZN, aOben, kZW, kSchrift, kRechts,
             [w, betrag] { return betrag(w().first - w().second); }, true);
        text(z, QStringLiteral("varZSteuer%1").arg(aNr), kZS, aOben, kZW, kSchrift, kRechts,
             [w, betrag] { return betrag(w().second); }, true);
    };
    // Makes a function for one rate that fetches gross and tax together at print time. The index
    // is that of kSatz, hence satz(1) for 19 % and satz(0) for 7 %.
    const auto satz = [this](size_t k) {
        return [this, k] {
            const TSumme s = summen();
            return std::pair<qint64, qint64>(s.brutto[k], s.steuer[k]);
        };
    };
    const auto erwerb = [this] {
        // If account 915 had no booking, value() gives an empty sum and adds no entry to fKonten,
        // so the line prints zeros.
        const TSumme e = fKonten.value(Kontenrollen::kUStErwerb);
        return std::pair<qint64, qint64>(e.bruttoSumme(), e.steuerSumme());
    };
    zeile(0, 58, QStringLiteral("Summe Umsatzsteuer 19%"), satz(1));
    zeile(1, 72, QStringLiteral("Summe Umsatzsteuer 7%"), satz(0));
    zeile(2, 86, QStringLiteral("Summe Umsatzsteuer andere %"), satz(2));
    zeile(3, 100, QStringLiteral("Summe Umst. innergem. Erwerb Konto 915"), erwerb);
    zeile(4, 118, QStringLiteral("Gesamtsumme Umsatzsteuer"), [this, erwerb] {
        // summen() leaves out 915, so the total adds it back: a tax of 190.00 over the rates and
        // 38.00 on 915 give 228.00.
        const TSumme s = summen();
        const auto e = erwerb();
        return std::pair<qint64, qint64>(s.bruttoSumme() + e.first, s.steuerSumme() + e.second);
    });
    // Prints a line with a single figure, placed in the tax column. The account number also names
    // the components; it must stay clear of 0 to 4, which zeile() uses in the same "lblZ" pattern.
    const auto einzeln = [&](int aNr, double aOben, const QString &aCaption, std::function<qint64()> aWert) {
        beschriftung(z, QStringLiteral("lblZ%1").arg(aNr), aCaption, kBeleg, aOben, 420, kSchrift, Qt::AlignLeft, true);
        text(z, QStringLiteral("varSrpS%1").arg(aNr), kZS, aOben, kZW, kSchrift, kRechts,
             [w = std::move(aWert), betrag] { return betrag(w()); }, true);
    };
    einzeln(926, 140, QStringLiteral("926 Summe unberechtigt ausgewiesene Umsatzsteuer"), [this] { return fSteuer926; });
    const struct
    {
        int konto;
        const char *caption;
    } umsaetze[] = {
        {950, "950 Summe Lief.d.1.Abneh.in.gem. Dr.eck.gesch.§25b Abs.2UStG"},
        {951, "951 Summe Stpl.Ums.f.d.d. Leist.empf.St.§13b/5iV 2Nr.10 schuld"},
        {952, "952 Summe Stpl.Ums.f.d.d. Leist.empf.d.St.nach§13b Abs.5 schuld"},
        {953, "953 Summe nicht stbare sonst. Leist.§18b S1Nr.2 USTG"},
        {954, "954 Summe Übr.nichtst.bar.Ums. Leist.sort nicht Innland"},
    };
    // The lines start at 156 and run to 212 in steps of 14, inside the band height of 240, which
    // limits how many more fit. The account number is copied into the function because it runs
    // after the loop has ended.
    for (int i = 0; i < 5; ++i) {
        const int konto = umsaetze[i].konto;
        einzeln(konto, 156 + i * 14, QString::fromUtf8(umsaetze[i].caption), [this, konto] { return umsatz(konto); });
    }
}
