/*
 * Lists the bookings whose input tax is not deductible, works out the lost tax and its share per
 * row and totals them per tax account and over the report. The constructor declares the dataset's
 * fields, hangs two handlers on it and builds the layout; no booking is read at that point. When
 * the dataset opens, one handler writes the SQL, and the other then fills the two computed columns
 * from the area fields that fBereiche reads. The bands find their values by field name, so the
 * field list, the SELECT aliases and the layout must keep the same names.
 */
#include "reports/UD_NichtabzugsfaehigVorsteuer.h"

#include "data/Kontenrollen.h"
#include "tax/SteuerAufteilung.h"

namespace {
namespace St = SteuerAufteilung;

constexpr double kSchrift = 8;
constexpr double kZeile = 13;
const Qt::Alignment kRechts = Qt::AlignRight;
// Both sections are alike, so a negative amount prints without its sign: -12.5 comes out like
// 12.5.
const QString kOhne = QStringLiteral("#,##0.00;#,##0.00");

// Left edge and width of each column, shared by header, detail and totals. Each column ends 2 to 4
// units before the next begins: Beleg ends at 4 + 40 = 44, Datum starts at 46.
constexpr double kBeleg = 4, kBelegB = 40;
constexpr double kDatum = 46, kDatumB = 46;
constexpr double kText = 94, kTextB = 210;
constexpr double kAus = 306, kAusB = 90;
constexpr double kFG = 400, kFGB = 70;
constexpr double kProz = 474, kProzB = 50;
constexpr double kNicht = 528, kNichtB = 90;
constexpr double kNichtP = 622, kNichtPB = 80;
} // namespace

TfdNichtabzugsfaehigVorsteuer::TfdNichtabzugsfaehigVorsteuer(QObject *aOwner, const QString &aTitel,
                                                             const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    felder({{"BELEG_NR", TFieldType::Integer},      {"DATUM", TFieldType::Date},
            {"BETRAG", TFieldType::BCD, 2},         {"G_KONTO_NR", TFieldType::Integer},
            {"F_KONTO_NR", TFieldType::Integer},    {"S_KONTO_NR", TFieldType::Integer},
            {"S_PROZENT", TFieldType::BCD, 2},      {"S_BETRAG", TFieldType::BCD, 2},
            {"BEMERKUNG", TFieldType::String, 50},  {"SKONTOBEZ", TFieldType::String, 50},
            {"GKONTOBEZ", TFieldType::String, 50}});
    cdsDaten.addCalcField(QStringLiteral("NICHTABZUGSTEUER"), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("NICHTABZUGPOZENT"), TFieldType::Float);
    // The area columns declared here are those TBereichsFelder::spalten() puts into the SELECT;
    // cdsDatenCalcFields reads them back through the same object.
    fBereiche.anlegen(cdsDaten);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

void TfdNichtabzugsfaehigVorsteuer::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    // add() appends, so the old statement has to go first, or a second opening would run both
    // texts joined together.
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, B.DATUM, B.BETRAG, B.G_KONTO_NR, B.F_KONTO_NR, B.S_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" ") + TBereichsFelder::spalten() + QStringLiteral(", "));
    qryDaten.add(QStringLiteral(" B.S_PROZENT, B.S_BETRAG, B.BEMERKUNG, "));
    qryDaten.add(QStringLiteral(" K1.BEZEICHNUNG AS SKONTOBEZ, K2.BEZEICHNUNG AS GKONTOBEZ "));
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B "));
    // The tax account is joined loosely, so a booking whose tax account has no KONTO row still
    // prints, without a name. The inner join on the G account drops a booking that lacks one. Both
    // compare VEREIN_ID too, so that a number finds the account of the same club.
    qryDaten.add(QStringLiteral(" LEFT JOIN KONTO K1 ON B.S_KONTO_NR = K1.NUMMER AND B.VEREIN_ID = K1.VEREIN_ID "));
    qryDaten.add(QStringLiteral(" INNER JOIN KONTO K2 ON B.G_KONTO_NR = K2.NUMMER AND B.VEREIN_ID = K2.VEREIN_ID "));
    // a booking without tax account (0) has no input tax to list
    qryDaten.add(QStringLiteral(" WHERE (B.S_KONTO_NR = %1 OR (B.S_KONTO_NR <> %2 AND B.S_KONTO_NR <> 0 AND %3)) ")
                     .arg(Kontenrollen::kNichtAbzugsfaehig)
                     .arg(Kontenrollen::kSondervorauszahlung)
                     .arg(bereichOhneAbzug(u'<')));
    // The conditions from here on apply to both branches of the OR above only because that OR
    // stands in brackets; without them the club filter would bind to the second branch alone.
    qryDaten.add(keineInfo());
    qryDaten.add(QStringLiteral(" AND %1 ").arg(Kontenrollen::sqlGegenkonto()));
    qryDaten.add(QStringLiteral(" AND %1 ").arg(Kontenrollen::sqlFinanzkonto()));
    qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = ") + verein);
    // The tax account has to lead the order, because the report group breaks when S_KONTO_NR
    // changes; otherwise one account would be torn into several groups with partial sums.
    qryDaten.add(QStringLiteral(" ORDER BY B.S_KONTO_NR, B.BELEG_NR, B.DATUM "));
}

void TfdNichtabzugsfaehigVorsteuer::cdsDatenCalcFields()
{
    const auto f = [this](const QString &n) { return cdsDaten.fieldByName(n); };
    // Neither 0 nor NULL gets through the WHERE clause, as a NULL satisfies neither branch, so
    // this is a real account number.
    const int konto = f(QStringLiteral("S_KONTO_NR"))->asInteger();
    const St::TBereiche b = fBereiche.lesen();
    f(QStringLiteral("NICHTABZUGSTEUER"))
        ->setAsFloat(euro(St::nichtAbzugsfaehigeSteuer(konto, cent(f(QStringLiteral("S_BETRAG"))->asFloat()), b)));
    // The share passes through euro() like an amount, so it arrives in hundredths of a percent:
    // 2550 becomes 25.5.
    f(QStringLiteral("NICHTABZUGPOZENT"))->setAsFloat(euro(St::nichtAbzugsfaehigerAnteil(konto, b)));
}

void TfdNichtabzugsfaehigVorsteuer::layoutAufbauen()
{
    kopfZweizeilig();
    kopf(0, QStringLiteral("Konto"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Beleg"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Datum"), kDatum, kDatumB);
    kopf(1, QStringLiteral("Buchungstext"), kText, kTextB);
    kopf(1, QStringLiteral("Ausgaben"), kAus, kAusB, kRechts);
    // An upper caption spans the columns below it, from the left edge of the first to the right
    // edge of the last: 474 + 50 - 400 = 124.
    kopf(0, QStringLiteral("Vorsteuer"), kFG, kProz + kProzB - kFG, Qt::AlignHCenter);
    kopf(1, QStringLiteral("F/G Konto"), kFG, kFGB, Qt::AlignHCenter);
    kopf(1, QStringLiteral("%"), kProz, kProzB, kRechts);
    kopf(0, QStringLiteral("nicht abzugsfähig"), kNicht, kNichtP + kNichtPB - kNicht, Qt::AlignHCenter);
    kopf(1, QStringLiteral("Betrag"), kNicht, kNichtB, kRechts);
    kopf(1, QStringLiteral("%"), kNichtP, kNichtPB, kRechts);

    ppbDetail->setHeight(kZeile);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), kBeleg, 1, kBelegB, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), kDatum, 1, kDatumB, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    buchungstext(ppbDetail, kText, kTextB, QStringLiteral("GKONTOBEZ"));
    feld(ppbDetail, QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG"), kAus, 1, kAusB, kSchrift, kRechts, kOhne);
    fgKonto(ppbDetail, kFG, kFGB);
    feld(ppbDetail, QStringLiteral("dbtSProzent"), QStringLiteral("S_PROZENT"), kProz, 1, kProzB, kSchrift, kRechts,
         QStringLiteral("#,##0.00"));
    feld(ppbDetail, QStringLiteral("varDNichtabzugfaehigSteuer"), QStringLiteral("NICHTABZUGSTEUER"), kNicht, 1, kNichtB,
         kSchrift, kRechts, kOhne);
    feld(ppbDetail, QStringLiteral("varNichtabzugfaehigPozent"), QStringLiteral("NICHTABZUGPOZENT"), kNichtP, 1, kNichtPB,
         kSchrift, kRechts, kOhne);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("S_KONTO_NR"));
    TReportBand *kopfBand = gruppe->header();
    kopfBand->setHeight(18);
    feld(kopfBand, QStringLiteral("dbtKSKontoNr"), QStringLiteral("S_KONTO_NR"), kBeleg, 3, kBelegB, kSchrift)->setBold(true);
    feld(kopfBand, QStringLiteral("dbtKSKontoBez"), QStringLiteral("SKONTOBEZ"), kDatum, 3, 300, kSchrift)->setBold(true);
    // The last argument sets the scope of a sum: with a group it restarts for each tax account,
    // with nullptr it runs over the whole report.
    const auto betrag = [&](TReportBand *aBand, const QString &aName, const char *aFeld, double aLinks, double aBreite,
                            TReportGroup *aGruppe) {
        summe(aBand, aName, QLatin1String(aFeld), aLinks, 3, aBreite, kOhne, aGruppe);
    };
    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(20);
    beschriftung(fuss, QStringLiteral("lblGFSummen"), QStringLiteral("Summen Konto"), kBeleg, 3, 80, kSchrift,
                 Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtGFSKontoNr"), QStringLiteral("S_KONTO_NR"), 90, 3, 40, kSchrift)->setBold(true);
    betrag(fuss, QStringLiteral("dbcGFBetrag"), "BETRAG", kAus, kAusB, gruppe);
    // Only amounts are totalled. The percent column gets no sum, since shares of different
    // bookings do not add up to anything meaningful.
    betrag(fuss, QStringLiteral("varTest"), "NICHTABZUGSTEUER", kNicht, kNichtB, gruppe);
    TReportBand *s = pprReport.summaryBand();
    s->setHeight(22);
    beschriftung(s, QStringLiteral("lblSSummen"), QStringLiteral("Summen"), kBeleg, 3, 60, kSchrift, Qt::AlignLeft, true);
    betrag(s, QStringLiteral("dbcSBetrag"), "BETRAG", kAus, kAusB, nullptr);
    betrag(s, QStringLiteral("varSNichtabzugsfaehigSteuer"), "NICHTABZUGSTEUER", kNicht, kNichtB, nullptr);
}
