/*
 * Prints a list of accounts with their income, expenses and two kinds of tax split over four
 * areas, then the totals. The constructor declares the columns, hooks the data set callbacks and
 * builds the bands; FormCreate later reads the figures into fZahlen, reopens the data set and sums
 * the listed accounts into fSumme. The SQL yields just number and title, while the amounts are
 * calculated fields filled per row from fZahlen. The summary band bypasses the data set and
 * fetches its figures from fSumme through callbacks.
 */
#include "reports/UD_Konstenverteilung.h"

#include "data/Kontenrollen.h"

#include <array>

namespace {
constexpr double kSchrift = 8;
const Qt::Alignment kRechts = Qt::AlignRight;
// The section after the semicolon formats negative amounts and has no minus sign, so -12.5 and
// 12.5 print alike.
const QString kOhne = QStringLiteral("#,##0.00;#,##0.00");

// Index i selects the letter, the caption and the amount of an area together, so these arrays must
// keep the order of the TBereiche elements. A letter plus a stem from kZeilen gives a field name:
// "I" and "EINNAHME" make "IEINNAHME".
const char *const kBereichBuchstabe[] = {"I", "V", "Z", "W"};
const char *const kBereichCaption[] = {"Ideeller Bereich", "Vermögensverwaltung", "Zweckbetriebsbereich",
                                       "wirtschaftlicher Bereich"};
// rows of the area table: caption and field stem
const char *const kZeilen[][2] = {
    {"Einnahmen", "EINNAHME"}, {"Ausgaben", "AUSGABE"}, {"Umsatzsteuer", "USTEUER"}, {"Vorsteuer", "VSTEUER"}};

constexpr double kX0 = 130, kSpalteB = 144;
} // namespace

TfdKostenverteilung::TfdKostenverteilung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                         const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    felder({{"G_KONTO_NR", TFieldType::Integer}, {"BEZEICHNUNG", TFieldType::String, 50}});
    // Creates sixteen fields, from IEINNAHME to WVSTEUER. cdsDatenCalcFields and layoutAufbauen
    // compose the same names from the same arrays.
    for (const auto &z : kZeilen)
        for (const char *b : kBereichBuchstabe)
            cdsDaten.addCalcField(QLatin1String(b) + QLatin1String(z[1]), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("EINNAHME"), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("AUSGABE"), TFieldType::Float);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

void TfdKostenverteilung::Init() { TfrmJournalDruckForm::Init(); }

// fZahlen has to be filled before the data set opens, because cdsDatenCalcFields looks up its
// amounts there. The totals come last, as they run over the rows just loaded.
void TfdKostenverteilung::FormCreate()
{
    fZahlen.lesen(qryDaten.database(), vereinID(), TBereichsZahlen::TArt::Kostenverteilung, FBeginnDatum, FEndeDatum);
    TfrmJournalDruckForm::FormCreate();
    datenNeuOeffnen();
    // Starts from zero again, so a second call does not add to the old totals.
    fSumme = {};
    const int nr = cdsDaten.fieldByName(QStringLiteral("G_KONTO_NR"))->index();
    for (int r = 0; r < cdsDaten.recordCount(); ++r) {
        const TBereichsZahlen::TKonto k = fZahlen.konto(cdsDaten.valueAt(r, nr).toInt());
        for (size_t i = 0; i < 4; ++i) {
            fSumme.einnahme[i] += k.einnahme[i];
            fSumme.ausgabe[i] += k.ausgabe[i];
            fSumme.usteuer[i] += k.usteuer[i];
            fSumme.vsteuer[i] += k.vsteuer[i];
        }
    }
}

void TfdKostenverteilung::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    qryDaten.sql().clear();
    // DISTINCT folds the many bookings of an account into one row. FormCreate adds an account's
    // amounts once per row, so the totals depend on each number appearing once here.
    qryDaten.add(QStringLiteral(" SELECT DISTINCT B.G_KONTO_NR, K.BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B, KONTO K "));
    qryDaten.add(QStringLiteral(" WHERE B.G_KONTO_NR = K.NUMMER "));
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlSachkontenGruppe() + QLatin1Char(' '));
    qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = K.VEREIN_ID "));
    qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = ") + verein);
    // an account with information bookings only has nothing to distribute
    qryDaten.add(keineInfo());
    qryDaten.add(QStringLiteral(" ORDER BY B.G_KONTO_NR "));
}

void TfdKostenverteilung::cdsDatenCalcFields()
{
    const TBereichsZahlen::TKonto k = fZahlen.konto(cdsDaten.fieldByName(QStringLiteral("G_KONTO_NR"))->asInteger());
    // The order has to match the rows of kZeilen, since z picks both the amount and the field
    // stem: z = 2 and i = 1 fill VUSTEUER from k.usteuer[1].
    const std::array<const TBereichsZahlen::TBereiche *, 4> werte{&k.einnahme, &k.ausgabe, &k.usteuer, &k.vsteuer};
    for (size_t z = 0; z < 4; ++z)
        for (size_t i = 0; i < 4; ++i)
            cdsDaten.fieldByName(QLatin1String(kBereichBuchstabe[i]) + QLatin1String(kZeilen[z][1]))
                ->setAsFloat(euro((*werte[z])[i]));
    cdsDaten.fieldByName(QStringLiteral("EINNAHME"))->setAsFloat(euro(k.einnahmeSumme()));
    cdsDaten.fieldByName(QStringLiteral("AUSGABE"))->setAsFloat(euro(k.ausgabeSumme()));
}

void TfdKostenverteilung::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Konto Nr."), 4, 60);
    spaltenKopf(QStringLiteral("Bezeichnung"), 70, 260);
    spaltenKopf(QStringLiteral("Einnahmen"), 420, 130, kRechts);
    spaltenKopf(QStringLiteral("Ausgaben"), 570, 130, kRechts);

    ppbDetail->setHeight(104);
    feld(ppbDetail, QStringLiteral("dbtGKontoNr"), QStringLiteral("G_KONTO_NR"), 4, 4, 60, kSchrift)->setBold(true);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 70, 4, 340, kSchrift)->setBold(true);
    feld(ppbDetail, QStringLiteral("dbtEinnahme"), QStringLiteral("EINNAHME"), 420, 4, 130, kSchrift, kRechts, kOhne)
        ->setBold(true);
    feld(ppbDetail, QStringLiteral("dbtAusgabe"), QStringLiteral("AUSGABE"), 570, 4, 130, kSchrift, kRechts, kOhne)
        ->setBold(true);
    for (int i = 0; i < 4; ++i)
        beschriftung(ppbDetail, QStringLiteral("lblBereich%1").arg(i), QString::fromUtf8(kBereichCaption[i]),
                     kX0 + i * kSpalteB, 22, kSpalteB - 4, kSchrift, kRechts);
    for (int z = 0; z < 4; ++z) {
        // The rows start at 38, 53, 68 and 83 in a band 104 high; a further row needs a greater
        // height as well as a higher loop limit.
        const double oben = 38 + z * 15;
        beschriftung(ppbDetail, QStringLiteral("lblZeile%1").arg(z), QString::fromUtf8(kZeilen[z][0]), 4, oben, 120,
                     kSchrift);
        for (int i = 0; i < 4; ++i) {
            const QString name = QLatin1String(kBereichBuchstabe[i]) + QLatin1String(kZeilen[z][1]);
            feld(ppbDetail, QStringLiteral("dbt") + name, name, kX0 + i * kSpalteB, oben, kSpalteB - 4, kSchrift, kRechts,
                 kOhne);
        }
    }

    TReportBand *s = pprReport.summaryBand();
    s->setHeight(110);
    beschriftung(s, QStringLiteral("lblSSummen"), QStringLiteral("Summen insgesamt zugeteilt"), 4, 6, 260, kSchrift,
                 Qt::AlignLeft, true);
    // Takes a function instead of a number: the layout is built in the constructor, when
    // FormCreate has not yet summed fSumme. The inner callback takes over aCent by move because it
    // outlives this call.
    const auto wert = [&](const QString &aName, double aLinks, double aOben, double aBreite,
                          std::function<qint64()> aCent) {
        text(s, aName, aLinks, aOben, aBreite, kSchrift, kRechts,
             [aCent = std::move(aCent)] { return betragText(kOhne, euro(aCent())); }, true);
    };
    wert(QStringLiteral("dbcSEinnahme"), 420, 6, 130, [this] { return fSumme.einnahmeSumme(); });
    wert(QStringLiteral("dbcSAusgabe"), 570, 6, 130, [this] { return fSumme.ausgabeSumme(); });
    for (int i = 0; i < 4; ++i)
        beschriftung(s, QStringLiteral("lblSBereich%1").arg(i), QString::fromUtf8(kBereichCaption[i]), kX0 + i * kSpalteB,
                     26, kSpalteB - 4, kSchrift, kRechts, true);
    for (int z = 0; z < 4; ++z) {
        const double oben = 44 + z * 15;
        beschriftung(s, QStringLiteral("lblSZeile%1").arg(z), QString::fromUtf8(kZeilen[z][0]), 4, oben, 120, kSchrift,
                     Qt::AlignLeft, true);
        for (int i = 0; i < 4; ++i) {
            // Copies for the callback to capture by value; z and i are gone by the time it runs.
            const size_t zi = size_t(z), ii = size_t(i);
            wert(QStringLiteral("dbcS%1_%2").arg(z).arg(i), kX0 + i * kSpalteB, oben, kSpalteB - 4, [this, zi, ii] {
                const std::array<const TBereichsZahlen::TBereiche *, 4> w{&fSumme.einnahme, &fSumme.ausgabe,
                                                                           &fSumme.usteuer, &fSumme.vsteuer};
                return (*w[zi])[ii];
            });
        }
    }
}
