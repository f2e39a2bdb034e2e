/*
 * Prints the bookings on the input-tax accounts for one period, grouped by tax account, and a
 * compilation of the totals per account. Opening cdsDaten builds the SQL and computes the
 * deductible and non-deductible part of a row. Init() then has summenBilden() add up those same
 * rows into fKonten and the in-memory set cdsVKonto. The layout is built once in the constructor,
 * while its texts read fKonten and fBetrag940 only at generation, so Init() has to run before
 * printing. Amounts are added in cents and turned into euros for the fields and the output.
 */
#include "reports/UD_VKontoJournal.h"

#include "data/Kontenrollen.h"
#include "tax/SteuerAufteilung.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
namespace St = SteuerAufteilung;

constexpr double kSchrift = 8;
constexpr double kZeile = 13;
const Qt::Alignment kRechts = Qt::AlignRight;
// The sections are for positive and negative values, and the minus stands in the positive one: a
// booked -119.00 prints as 119.00, a booked +119.00 (a refund, say) as -119.00.
const QString kBrutto = QStringLiteral("-#,##0.00;#,##0.00");
// Input tax is negative in the books and prints without sign, with its thousands points.
const QString kSteuer = QStringLiteral("-#,##0.00;#,##0.00;0.00");
// No section has a sign, so the non-deductible tax of a row prints as a bare amount whatever its
// sign in the books.
const QString kNicht = QStringLiteral("#,##0.00;#,##0.00;0.00");
const QString kProzent = QStringLiteral("#,##0.00");
// Turns the sign round like kBrutto, for the account lines of the compilation.
const QString kSrpZeile = QStringLiteral("-#,0.00;#,0.00");
// Both sections lack a sign, so the total lines of the compilation print bare amounts.
const QString kSrpSumme = QStringLiteral("#,##0.00;#,##0.00");

// Left edge and width of each column. The next column starts 2 to 4 units after the end of the one
// before, e.g. kBrut 262 + 74 = 336 and kFG at 338; the last one ends at 646 + 58 = 704. Widening
// one means moving those to its right.
constexpr double kBeleg = 4, kBelegB = 38;
constexpr double kDatum = 44, kDatumB = 44;
constexpr double kText = 90, kTextB = 170;
constexpr double kBrut = 262, kBrutB = 74;
constexpr double kFG = 338, kFGB = 62;
constexpr double kVProz = 402, kVProzB = 40;
constexpr double kAbz = 446, kAbzB = 76;
constexpr double kAbzP = 524, kAbzPB = 40;
constexpr double kNic = 568, kNicB = 76;
constexpr double kNicP = 646, kNicPB = 58;
} // namespace

// aFKontoNr is the tax account to print, 0 stands for the whole range. The members are initialised
// in the order of their declaration, so cdsVKonto exists before the data source and the pipeline
// that point to it.
TfdVKontoJournal::TfdVKontoJournal(QObject *aOwner, int aFKontoNr, int aZeitType, const QDate &aBeginnDatum,
                                   const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner), dscVKonto(&cdsVKonto),
      pppVKonto(&dscVKonto, QStringLiteral("pppVKonto"))
{
    fKontoNr = aFKontoNr;
    fZeitType = aZeitType;
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    felder({{"BELEG_NR", TFieldType::Integer},      {"DATUM", TFieldType::Date},
            {"BETRAG", TFieldType::BCD, 2},         {"G_KONTO_NR", TFieldType::Integer},
            {"F_KONTO_NR", TFieldType::Integer},    {"S_KONTO_NR", TFieldType::Integer},
            {"S_PROZENT", TFieldType::BCD, 2},      {"BEMERKUNG", TFieldType::String, 50},
            {"SKONTOBEZ", TFieldType::String, 50},  {"GKONTOBEZ", TFieldType::String, 50}});
    // Filled per row by cdsDatenCalcFields(); layoutAufbauen() and summenBilden() address these
    // fields by exactly these names.
    for (const char *f : {"ANZEIGEN_BETRAG", "ABZUGFIGSTEUER", "ABZUGFIGPOZENT", "NICHTABZUGFIGSTEUER", "NICHTABZUGFIGPOZENT"})
        cdsDaten.addCalcField(QLatin1String(f), TFieldType::Float);
    fBereiche.anlegen(cdsDaten);
    // The SQL is put together at each opening, so it picks up the account and period held in the
    // members at that moment.
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };

    // the compilation's rows, summed from the journal's own rows
    cdsVKonto.addField(QStringLiteral("S_KONTO_NR"), TFieldType::Integer);
    for (const char *f : {"BRUTTO", "ABZUGFAEHIGSTEUER", "NICHTABZUGFAEHIGSTEUER", "ANZEIGEN_BRUTTO"})
        cdsVKonto.addField(QLatin1String(f), TFieldType::Float);
    layoutAufbauen();
}

// Closes the compilation while its data source and pipeline still exist, as members are destroyed
// only after this body.
TfdVKontoJournal::~TfdVKontoJournal()
{
    if (cdsVKonto.active())
        cdsVKonto.close();
}

// The order matters: datenNeuOeffnen() loads the journal's rows, which summenBilden() then adds
// up. The compilation is shown only for the whole range (fKontoNr 0), though the sums are formed
// for a single account too. With a period type outside 1 to 3, FTitel is left as it was.
void TfdVKontoJournal::Init()
{
    TfrmJournalDruckForm::Init();
    datenNeuOeffnen();
    summenBilden();
    srpVorsteuer->setVisible(fKontoNr == 0);
    static const int kAlle[3][4] = {{7, 6, 6, 6}, {7, 6, 6, 6}, {6, 6, 6, 6}};
    static const int kEins[3][4] = {{6, 6, 6, 6}, {6, 6, 6, 6}, {5, 6, 6, 6}};
    if (fZeitType >= 1 && fZeitType <= 3)
        FTitel = fKontoNr == 0 ? zeitTitel(QStringLiteral("Vorsteuerjournal Konten 930 bis 938"), fZeitType, kAlle)
                               : zeitTitel(QStringLiteral("Vorsteuerjournal Vorsteuerkonto ") + QString::number(fKontoNr),
                                           fZeitType, kEins);
}

// Selects the bookings of the club that carry input tax in the period. K1 supplies the name of the
// tax account for the group header, K2 that of the contra account for the booking text. Both are
// inner joins, so a booking whose tax or contra account has no KONTO row does not appear.
void TfdVKontoJournal::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, B.DATUM, B.BETRAG, B.G_KONTO_NR, B.F_KONTO_NR, B.S_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" ") + TBereichsFelder::spalten() + QStringLiteral(", "));
    qryDaten.add(QStringLiteral(" B.S_PROZENT, B.BEMERKUNG, K1.BEZEICHNUNG AS SKONTOBEZ, K2.BEZEICHNUNG AS GKONTOBEZ "));
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B "));
    // The club is checked on the booking and on both account rows; without that, an account number
    // also present in another club would match twice and double the booking.
    qryDaten.add(QStringLiteral(" INNER JOIN KONTO K1 ON B.S_KONTO_NR = K1.NUMMER AND B.VEREIN_ID = ") + verein
                 + QStringLiteral(" AND K1.VEREIN_ID = ") + verein);
    qryDaten.add(QStringLiteral(" INNER JOIN KONTO K2 ON B.G_KONTO_NR = K2.NUMMER AND K2.VEREIN_ID = ") + verein);
    qryDaten.add(QStringLiteral(" WHERE ") + Kontenrollen::sqlGegenkonto() + QLatin1Char(' '));
    // The range of input-tax accounts, less the one for non-deductible tax.
    qryDaten.add(QStringLiteral(" AND %1 AND B.S_KONTO_NR <> %2 ")
                     .arg(kontenSql(Kontenrollen::kVorsteuer))
                     .arg(Kontenrollen::kNichtAbzugsfaehig));
    // Drops bookings without a tax rate; a NULL rate fails the comparison and drops out as well.
    qryDaten.add(QStringLiteral(" AND B.S_PROZENT <> 0 "));
    qryDaten.add(keineInfo());
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' '));
    // Narrows to one tax account; with 0 the range condition above stands alone.
    if (fKontoNr != 0)
        qryDaten.add(QStringLiteral(" AND B.S_KONTO_NR = ") + QString::number(fKontoNr));
    // Both ends of the period are included.
    qryDaten.add(QStringLiteral(" AND B.DATUM >= ") + datumSql(FBeginnDatum));
    qryDaten.add(QStringLiteral(" AND B.DATUM <= ") + datumSql(FEndeDatum));
    // The tax account has to come first: the report starts a new group whenever S_KONTO_NR
    // changes, so another order would split an account into several groups with partial sums.
    qryDaten.add(QStringLiteral(" ORDER BY B.S_KONTO_NR, B.BELEG_NR, B.DATUM "));
}

// Splits the tax of the current row. fBereiche reads the columns that TBereichsFelder::spalten()
// put into the SELECT, and SteuerAufteilung turns them into a deductible and a non-deductible
// part, each with tax and share.
void TfdVKontoJournal::cdsDatenCalcFields()
{
    const auto f = [this](const QString &n) { return cdsDaten.fieldByName(n); };
    const St::TBereiche b = fBereiche.lesen();
    const St::TTeil ja = St::abzugsfaehig(b), nein = St::nichtAbzugsfaehig(b);
    f(QStringLiteral("ANZEIGEN_BETRAG"))->setAsFloat(f(QStringLiteral("BETRAG"))->asFloat());
    f(QStringLiteral("ABZUGFIGSTEUER"))->setAsFloat(euro(ja.steuer));
    // The share goes through euro() like the amounts, as it too is kept in hundredths: 5000
    // becomes 50.00 percent.
    f(QStringLiteral("ABZUGFIGPOZENT"))->setAsFloat(euro(ja.anteil));
    f(QStringLiteral("NICHTABZUGFIGSTEUER"))->setAsFloat(euro(nein.steuer));
    f(QStringLiteral("NICHTABZUGFIGPOZENT"))->setAsFloat(euro(nein.anteil));
}

// Forms the totals per tax account from the loaded rows, refills cdsVKonto from them and reads the
// amount of account 940 separately. Needs cdsDaten open with its calculated fields. It may be
// called again, since the old sums and rows are discarded first.
void TfdVKontoJournal::summenBilden()
{
    // The compilation counts exactly the journal's bookings.
    fKonten.clear();
    // The field positions are looked up once, ahead of the loop over the rows.
    const auto idx = [this](const char *n) { return cdsDaten.fieldByName(QLatin1String(n))->index(); };
    const int konto = idx("S_KONTO_NR"), brutto = idx("BETRAG"), abzug = idx("ABZUGFIGSTEUER"),
              nicht = idx("NICHTABZUGFIGSTEUER");
    for (int r = 0; r < cdsDaten.recordCount(); ++r) {
        // operator[] creates an entry with zero sums at the first booking of an account, so
        // accounts without bookings get no line.
        TSumme &s = fKonten[cdsDaten.valueAt(r, konto).toInt()];
        // Adding in whole cents keeps the totals exact: 0.10 and 0.20 give 30 cents, where doubles
        // would give 0.30000000000000004.
        s.brutto += cent(cdsDaten.valueAt(r, brutto).toDouble());
        s.abzug += cent(cdsDaten.valueAt(r, abzug).toDouble());
        s.nicht += cent(cdsDaten.valueAt(r, nicht).toDouble());
    }
    // An open set is closed first, so that createDataSet() starts without the rows of an earlier
    // run.
    if (cdsVKonto.active())
        cdsVKonto.close();
    cdsVKonto.createDataSet();
    // QMap iterates by ascending key, so the compilation lists the accounts in numerical order
    // without sorting.
    for (auto it = fKonten.cbegin(); it != fKonten.cend(); ++it) {
        cdsVKonto.append();
        cdsVKonto.fieldByName(QStringLiteral("S_KONTO_NR"))->setAsInteger(it.key());
        cdsVKonto.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(euro(it->brutto));
        cdsVKonto.fieldByName(QStringLiteral("ABZUGFAEHIGSTEUER"))->setAsFloat(euro(it->abzug));
        cdsVKonto.fieldByName(QStringLiteral("NICHTABZUGFAEHIGSTEUER"))->setAsFloat(euro(it->nicht));
        // Holds the same value as BRUTTO; this is the field that the compilation prints.
        cdsVKonto.fieldByName(QStringLiteral("ANZEIGEN_BRUTTO"))->setAsFloat(euro(it->brutto));
        cdsVKonto.post();
    }
    cdsVKonto.first();

    const QString verein = QString::number(vereinID());
    // Account 940 is summed straight from BUCHUNG, with the same period but without the journal's
    // conditions on contra account, tax rate and chosen account. fBetrag940 can therefore differ
    // from the 940 entry in fKonten.
    QSqlQuery q(qryDaten.database());
    const QString sql = QStringLiteral(" SELECT SUM(B.BETRAG) FROM BUCHUNG B WHERE B.VEREIN_ID = ") + verein
                        + QStringLiteral(" AND %1 AND B.S_KONTO_NR = %2 ").arg(Kontenrollen::sqlFinanzkonto()).arg(Kontenrollen::kSondervorauszahlung)
                        + keineInfo()
                        + QStringLiteral(" AND B.DATUM >= ") + datumSql(FBeginnDatum) + QStringLiteral(" AND B.DATUM <= ")
                        + datumSql(FEndeDatum);
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
    fBetrag940 = q.next() ? cent(q.value(0).toDouble()) : 0;
}

TfdVKontoJournal::TSumme TfdVKontoJournal::summeOhne933() const
{
    TSumme s;
    for (auto it = fKonten.cbegin(); it != fKonten.cend(); ++it)
        if (it.key() != Kontenrollen::kVStErwerb && it.key() != Kontenrollen::kSondervorauszahlung)
            s.add(*it);
    return s;
}

TfdVKontoJournal::TSumme TfdVKontoJournal::summeMit933() const
{
    TSumme s = summeOhne933();
    // value() yields zero sums when the period has no booking on 933, and adds no entry to the
    // map.
    s.add(fKonten.value(Kontenrollen::kVStErwerb));
    return s;
}

// Builds the bands once, from the constructor. kopf() takes 0 for the upper and 1 for the lower
// caption line; headings and fields share the column constants, so both move together.
void TfdVKontoJournal::layoutAufbauen()
{
    kopfZweizeilig();
    kopf(0, QStringLiteral("Konto"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Beleg"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Datum"), kDatum, kDatumB);
    kopf(1, QStringLiteral("Buchungstext"), kText, kTextB);
    kopf(0, QStringLiteral("Ausgaben"), kBrut, kBrutB, kRechts);
    kopf(1, QStringLiteral("Brutto"), kBrut, kBrutB, kRechts);
    kopf(1, QStringLiteral("F/G Konto"), kFG, kFGB, Qt::AlignHCenter);
    // Starts 10 further left and is 10 wider, so the caption gets room while its right edge stays
    // at 442, flush with the percentages below.
    kopf(0, QStringLiteral("Vorsteuer"), kVProz - 10, kVProzB + 10, kRechts);
    kopf(1, QStringLiteral("%"), kVProz, kVProzB, kRechts);
    kopf(0, QStringLiteral("abzugsfähig"), kAbz, kAbzB, kRechts);
    kopf(1, QStringLiteral("%"), kAbzP, kAbzPB, kRechts);
    // The same for the long caption: it runs from 548 to 644, the right edge of its column.
    kopf(0, QStringLiteral("nicht abzugsfähig"), kNic - 20, kNicB + 20, kRechts);
    kopf(1, QStringLiteral("%"), kNicP, kNicPB, kRechts);

    ppbDetail->setHeight(kZeile);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), kBeleg, 1, kBelegB, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), kDatum, 1, kDatumB, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    buchungstext(ppbDetail, kText, kTextB, QStringLiteral("GKONTOBEZ"));
    feld(ppbDetail, QStringLiteral("dbtAnzeigenBetrag"), QStringLiteral("ANZEIGEN_BETRAG"), kBrut, 1, kBrutB, kSchrift,
         kRechts, kBrutto);
    fgKonto(ppbDetail, kFG, kFGB);
    feld(ppbDetail, QStringLiteral("dbtSProzent"), QStringLiteral("S_PROZENT"), kVProz, 1, kVProzB, kSchrift, kRechts,
         kProzent);
    feld(ppbDetail, QStringLiteral("dbtAbzugSteuer"), QStringLiteral("ABZUGFIGSTEUER"), kAbz, 1, kAbzB, kSchrift, kRechts,
         kSteuer);
    feld(ppbDetail, QStringLiteral("dbtAbzugProzent"), QStringLiteral("ABZUGFIGPOZENT"), kAbzP, 1, kAbzPB, kSchrift,
         kRechts, kProzent);
    feld(ppbDetail, QStringLiteral("dbtNichtSteuer"), QStringLiteral("NICHTABZUGFIGSTEUER"), kNic, 1, kNicB, kSchrift,
         kRechts, kNicht);
    feld(ppbDetail, QStringLiteral("dbtNichtProzent"), QStringLiteral("NICHTABZUGFIGPOZENT"), kNicP, 1, kNicPB, kSchrift,
         kRechts, kProzent);

    // The group breaks on the field that leads the ORDER BY; change the two only together.
    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("S_KONTO_NR"));
    TReportBand *kopfBand = gruppe->header();
    kopfBand->setHeight(18);
    feld(kopfBand, QStringLiteral("dbtKSKontoNr"), QStringLiteral("S_KONTO_NR"), kBeleg, 3, kBelegB, kSchrift)->setBold(true);
    feld(kopfBand, QStringLiteral("dbtKSKontoBez"), QStringLiteral("SKONTOBEZ"), kDatum, 3, 300, kSchrift)->setBold(true);
    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(20);
    beschriftung(fuss, QStringLiteral("lblSummenKonto"), QStringLiteral("Summen Konto"), kBeleg, 3, 80, kSchrift,
                 Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtFSKontoNr"), QStringLiteral("S_KONTO_NR"), 90, 3, 40, kSchrift)->setBold(true);
    // Passing the group ties the sum to it, so that each account gets its own total.
    summe(fuss, QStringLiteral("dbcGFBetrag"), QStringLiteral("ANZEIGEN_BETRAG"), kBrut, 3, kBrutB, kSteuer, gruppe);
    summe(fuss, QStringLiteral("dbcGFAbzug"), QStringLiteral("ABZUGFIGSTEUER"), kAbz, 3, kAbzB, kSteuer, gruppe);
    summe(fuss, QStringLiteral("dbcGFNicht"), QStringLiteral("NICHTABZUGFIGSTEUER"), kNic, 3, kNicB, kSteuer, gruppe);
    zusammenstellungAufbauen();
}

// Adds the compilation as a sub-report in the summary band, after the last journal row. Its
// pipeline runs over cdsVKonto, so its detail band prints once per tax account, followed by the
// total lines. It also sets srpVorsteuer, which Init() uses.
void TfdVKontoJournal::zusammenstellungAufbauen()
{
    TReportBand *s = pprReport.summaryBand();
    s->setHeight(12);
    srpVorsteuer = s->add<TReportSubReport>(QStringLiteral("srpVorsteuer"));
    srpVorsteuer->setGeometry(0, 8, kBreite, 4);
    srpVorsteuer->setKeepTogether(true);
    TReport *c = srpVorsteuer->childReport();
    c->setPipeline(&pppVKonto);
    c->setUnits(TReportUnits::ScreenPixels);
    constexpr double kK = 4, kB = 300, kA = 420, kN = 560, kW = 130;
    TReportBand *t = c->titleBand();
    t->setHeight(40);
    beschriftung(t, QStringLiteral("lblSrpTitel"), QStringLiteral("Zusammenstellung der Vorsteuerbeträge"), kK, 2, 400, 10,
                 Qt::AlignLeft, true);
    beschriftung(t, QStringLiteral("lblSrpAbrechnung"), QStringLiteral("Abrechnung Vorsteuer"), kK, 22, 200, kSchrift,
                 Qt::AlignLeft, true);
    beschriftung(t, QStringLiteral("lblSrpBrutto"), QStringLiteral("Bruttobetrag"), kB, 22, kW, kSchrift, kRechts, true);
    beschriftung(t, QStringLiteral("lblSrpAbzug"), QStringLiteral("abzugsfähig"), kA, 22, kW, kSchrift, kRechts, true);
    beschriftung(t, QStringLiteral("lblSrpNicht"), QStringLiteral("nicht abzugsfähig"), kN, 22, kW, kSchrift, kRechts,
                 true);
    TReportBand *d = c->detailBand();
    d->setHeight(21);
    auto *nr = feld(d, QStringLiteral("dbtSrpDKontoNr"), QStringLiteral("S_KONTO_NR"), kK, 3, 100, kSchrift);
    // Marks the correction account as a deduction. The comparison is with the printed text, so a
    // display format on this field would stop it from matching.
    nr->OnGetText = [](TReportTextComponent &, QString &t) {
        if (t == QString::number(Kontenrollen::kVStBerichtigung))
            t = QStringLiteral("-/- ") + t;
    };
    feld(d, QStringLiteral("dbtSrpBrutto"), QStringLiteral("ANZEIGEN_BRUTTO"), kB, 3, kW, kSchrift, kRechts, kSrpZeile);
    feld(d, QStringLiteral("dbtSrpAbzug"), QStringLiteral("ABZUGFAEHIGSTEUER"), kA, 3, kW, kSchrift, kRechts, kSrpZeile);
    feld(d, QStringLiteral("dbtSrpNicht"), QStringLiteral("NICHTABZUGFAEHIGSTEUER"), kN, 3, kW, kSchrift, kRechts,
         kSrpZeile);
    // 933 and 940 get their own lines
    d->BeforeGenerate = [this, d](TReportBand &) {
        const int konto = pppVKonto.value(QStringLiteral("S_KONTO_NR")).toInt();
        // The height stays with the band from row to row, so it has to be set back to 21 for the
        // other accounts; otherwise the lines after 933 would vanish too.
        d->setHeight(konto == Kontenrollen::kVStErwerb || konto == Kontenrollen::kSondervorauszahlung ? 0 : 21);
    };

    TReportBand *z = c->summaryBand();
    z->setHeight(112);
    // Creates one total line: a caption and three amounts. The sums come as a function, not as
    // values, because fKonten is still empty when the layout is built.
    const auto zeile = [&](int aNr, double aOben, const QString &aCaption, std::function<TSumme()> aWerte) {
        beschriftung(z, QStringLiteral("lblSrpS%1").arg(aNr), aCaption, kK, aOben, 280, kSchrift, Qt::AlignLeft, true);
        // The text callbacks run long after this lambda has returned, so each keeps its own copy
        // of the function instead of a reference to the parameter.
        const std::function<TSumme()> w = std::move(aWerte);
        text(z, QStringLiteral("varSrpS%1Brutto").arg(aNr), kB, aOben, kW, kSchrift, kRechts,
             [w] { return betragText(kSrpSumme, euro(w().brutto)); }, true);
        text(z, QStringLiteral("varSrpS%1Abzug").arg(aNr), kA, aOben, kW, kSchrift, kRechts,
             [w] { return betragText(kSrpSumme, euro(w().abzug)); }, true);
        text(z, QStringLiteral("varSrpS%1Nicht").arg(aNr), kN, aOben, kW, kSchrift, kRechts,
             [w] { return betragText(kSrpSumme, euro(w().nicht)); }, true);
    };
    zeile(1, 4, QStringLiteral("Summe "), [this] { return summeOhne933(); });
    zeile(2, 20, QStringLiteral("933 innergem. Erwerb"), [this] { return fKonten.value(Kontenrollen::kVStErwerb); });
    zeile(3, 36, QStringLiteral("Summe"), [this] { return summeMit933(); });
    beschriftung(z, QStringLiteral("lblSrpS940"), QStringLiteral("Konto 940 Vorauszahlung auf Dauerfristverlängerung:"),
                 kK, 60, 400, kSchrift, Qt::AlignLeft, true);
    // Stands apart from the sums above and, like them, is read only at generation.
    text(z, QStringLiteral("varSrpS940"), kN, 60, kW, kSchrift, kRechts,
         [this] { return betragText(kSrpSumme, betrag940()); }, true);
    beschriftung(z, QStringLiteral("lblSrpHinweis"),
                 QStringLiteral("Dieser Betrag ist in der Abrechnung oben nicht mitgerechnet, er steht im der "
                                "Voranmeldung Dezember!"),
                 kK, 78, kBreite - 8, kSchrift);
}
