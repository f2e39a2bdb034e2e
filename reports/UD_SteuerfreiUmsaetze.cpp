/*
 * Lists the bookings with tax-free income, each with its income share, percentage and tax account,
 * and totals them per tax account and for the whole list. The query picks the bookings and brings
 * the columns of the areas along; for each row the calculated fields pass these to the
 * SteuerAufteilung functions, which work out the figures. The layout just places what the fields
 * hold, so the split itself is decided in SteuerAufteilung. The constructor declares fields and
 * handlers, and FormCreate() opens the data afterwards.
 */
#include "reports/UD_SteuerfreiUmsaetze.h"

#include "data/Kontenrollen.h"
#include "tax/SteuerAufteilung.h"

namespace {
namespace St = SteuerAufteilung;

constexpr double kSchrift = 8;
constexpr double kZeile = 13;
const Qt::Alignment kRechts = Qt::AlignRight;
const QString kOhne = QStringLiteral("#,##0.00;#,##0.00");

// Left edge and width of each column, shared by captions, rows and sums so that they line up.
// Neighbours must not overlap: the date ends at 46 + 46 = 92 and the text starts at 94.
constexpr double kBeleg = 4, kBelegB = 40;
constexpr double kDatum = 46, kDatumB = 46;
constexpr double kText = 94, kTextB = 220;
constexpr double kEin = 316, kEinB = 90;
constexpr double kFG = 410, kFGB = 70;
constexpr double kAnteil = 484, kAnteilB = 80;
constexpr double kKonto = 568, kKontoB = 60;
constexpr double kProz = 632, kProzB = 70;
} // namespace

TfdSteuerfreiUmsaetze::TfdSteuerfreiUmsaetze(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                             const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    // These names are the link to the SELECT in cdsDatenBeforeOpen(); a column renamed there has
    // to be renamed here too, including the two aliases for the account names.
    felder({{"BELEG_NR", TFieldType::Integer},      {"DATUM", TFieldType::Date},
            {"BETRAG", TFieldType::BCD, 2},         {"G_KONTO_NR", TFieldType::Integer},
            {"F_KONTO_NR", TFieldType::Integer},    {"S_KONTO_NR", TFieldType::Integer},
            {"S_PROZENT", TFieldType::BCD, 2},      {"BEMERKUNG", TFieldType::String, 50},
            {"S_KONTO_BEZEICHNUNG", TFieldType::String, 50}, {"G_KONTO_BEZEICHNUNG", TFieldType::String, 50}});
    cdsDaten.addCalcField(QStringLiteral("EINNAHMEN"), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("ANTEIL"), TFieldType::Float);
    // Adds the area fields to cdsDaten that lesen() later reads for each row;
    // TBereichsFelder::spalten() puts the matching columns into the SELECT.
    fBereiche.anlegen(cdsDaten);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

void TfdSteuerfreiUmsaetze::FormCreate()
{
    datenNeuOeffnen();
    TfrmJournalDruckForm::FormCreate();
}

void TfdSteuerfreiUmsaetze::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, B.DATUM, B.BETRAG, B.G_KONTO_NR, B.F_KONTO_NR, B.S_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" ") + TBereichsFelder::spalten() + QStringLiteral(", "));
    qryDaten.add(QStringLiteral(" B.S_PROZENT, B.BEMERKUNG, "));
    qryDaten.add(QStringLiteral(" K1.BEZEICHNUNG AS S_KONTO_BEZEICHNUNG, K2.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B "));
    // A left join, because the second alternative in WHERE can also admit a booking whose tax
    // account has no entry in KONTO; its name then stays empty. The contra account must exist, or
    // the booking drops out.
    qryDaten.add(QStringLiteral(" LEFT JOIN KONTO K1 ON B.S_KONTO_NR = K1.NUMMER AND K1.VEREIN_ID = ") + verein);
    qryDaten.add(QStringLiteral(" INNER JOIN KONTO K2 ON B.G_KONTO_NR = K2.NUMMER AND K2.VEREIN_ID = ") + verein);
    // The brackets hold both alternatives together. Without them the conditions that follow, the
    // club among them, would bind to the second alternative alone, since AND goes before OR.
    qryDaten.add(QStringLiteral(" WHERE (B.S_KONTO_NR = %1 OR %2) ").arg(Kontenrollen::kSteuerfrei).arg(bereichOhneAbzug(u'>')));
    qryDaten.add(QStringLiteral(" AND %1 ").arg(Kontenrollen::sqlGegenkonto()));
    qryDaten.add(QStringLiteral(" AND %1 ").arg(Kontenrollen::sqlFinanzkonto()));
    qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = ") + verein);
    // information bookings stay out of this list as well
    qryDaten.add(keineInfo());
    // The tax account has to lead the sort, because the group breaks when S_KONTO_NR changes from
    // one row to the next.
    qryDaten.add(QStringLiteral(" ORDER BY B.S_KONTO_NR, B.BELEG_NR, B.DATUM "));
}

void TfdSteuerfreiUmsaetze::cdsDatenCalcFields()
{
    const auto f = [this](const QString &n) { return cdsDaten.fieldByName(n); };
    const St::TBereiche b = fBereiche.lesen();
    // The split works in cents, so the stored amount is converted on the way in and back to euros
    // for the field. The result depends on tax account, amount and areas, so EINNAHMEN can differ
    // from BETRAG.
    f(QStringLiteral("EINNAHMEN"))
        ->setAsFloat(euro(St::steuerfreieEinnahme(f(QStringLiteral("S_KONTO_NR"))->asInteger(),
                                                  cent(f(QStringLiteral("BETRAG"))->asFloat()), b)));
    f(QStringLiteral("ANTEIL"))->setAsFloat(euro(St::nichtAbzugsfaehig(b).anteil));
}

void TfdSteuerfreiUmsaetze::layoutAufbauen()
{
    kopfZweizeilig();
    kopf(0, QStringLiteral("Konto"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Beleg"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Datum"), kDatum, kDatumB);
    kopf(1, QStringLiteral("Buchungstext"), kText, kTextB);
    kopf(1, QStringLiteral("Einnahmen"), kEin, kEinB, kRechts);
    kopf(1, QStringLiteral("F/G Konto"), kFG, kFGB, Qt::AlignHCenter);
    kopf(0, QStringLiteral("steuerfrei"), kAnteil, kAnteilB, kRechts);
    kopf(1, QStringLiteral("Anteil %"), kAnteil, kAnteilB, kRechts);
    // Spans the two columns below it: 632 + 70 - 568 = 134 wide.
    kopf(0, QStringLiteral("Umsatzsteuer"), kKonto, kProz + kProzB - kKonto, Qt::AlignHCenter);
    kopf(1, QStringLiteral("Konto"), kKonto, kKontoB, kRechts);
    kopf(1, QStringLiteral("%"), kProz, kProzB, kRechts);

    ppbDetail->setHeight(kZeile);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), kBeleg, 1, kBelegB, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), kDatum, 1, kDatumB, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    buchungstext(ppbDetail, kText, kTextB, QStringLiteral("G_KONTO_BEZEICHNUNG"));
    feld(ppbDetail, QStringLiteral("varDEinnahmen"), QStringLiteral("EINNAHMEN"), kEin, 1, kEinB, kSchrift, kRechts, kOhne);
    fgKonto(ppbDetail, kFG, kFGB);
    feld(ppbDetail, QStringLiteral("varDAnteil"), QStringLiteral("ANTEIL"), kAnteil, 1, kAnteilB, kSchrift, kRechts,
         QStringLiteral("#,##0.00"));
    feld(ppbDetail, QStringLiteral("dbtSKontoNr"), QStringLiteral("S_KONTO_NR"), kKonto, 1, kKontoB, kSchrift, kRechts);
    feld(ppbDetail, QStringLiteral("dbtSProzent"), QStringLiteral("S_PROZENT"), kProz, 1, kProzB, kSchrift, kRechts,
         QStringLiteral("#,##0.00"));

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("S_KONTO_NR"));
    TReportBand *kopfBand = gruppe->header();
    kopfBand->setHeight(18);
    feld(kopfBand, QStringLiteral("dbtKSKontoNr"), QStringLiteral("S_KONTO_NR"), kBeleg, 3, kBelegB, kSchrift)->setBold(true);
    feld(kopfBand, QStringLiteral("dbtKSKontoBez"), QStringLiteral("S_KONTO_BEZEICHNUNG"), kDatum, 3, 300, kSchrift)
        ->setBold(true);
    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(20);
    beschriftung(fuss, QStringLiteral("lblGFSummen"), QStringLiteral("Summen"), kBeleg, 3, 50, kSchrift, Qt::AlignLeft,
                 true);
    feld(fuss, QStringLiteral("dbtGFSKontoNr"), QStringLiteral("S_KONTO_NR"), 56, 3, 36, kSchrift)->setBold(true);
    feld(fuss, QStringLiteral("dbtGFSKontoBez"), QStringLiteral("S_KONTO_BEZEICHNUNG"), kText, 3, kTextB, kSchrift)
        ->setBold(true);
    // The group as last argument makes this a sum per tax account; the summary band passes nullptr
    // and totals the whole list.
    summe(fuss, QStringLiteral("dbcGFEinnahmen"), QStringLiteral("EINNAHMEN"), kEin, 3, kEinB, kOhne, gruppe);
    TReportBand *s = pprReport.summaryBand();
    s->setHeight(22);
    beschriftung(s, QStringLiteral("lblSSumme"), QStringLiteral("Summe"), kBeleg, 3, 60, kSchrift, Qt::AlignLeft, true);
    summe(s, QStringLiteral("varSEinnahmen"), QStringLiteral("EINNAHMEN"), kEin, 3, kEinB, kOhne, nullptr);
}
