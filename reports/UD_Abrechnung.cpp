/*
 * Prints settlement rows grouped by cost centre, with income and expenses in two amount columns.
 * The constructor stores the selection, hooks the query builder to the opening of the dataset and
 * builds the layout; Init then sets the title and opens the data. While the report prints,
 * callbacks read the current row through pppDaten: one moves each amount into its column, two
 * variables add up the amounts by sign, and the footer works out the surplus from those two
 * variables.
 */
#include "reports/UD_Abrechnung.h"

#include "data/AbrechnungZeilen.h"
#include "platform/format/QVRFormat.h"
#include "reports/KostenstelleTitel.h"

namespace {
// One section for positive and one for negative amounts, so that both print with their sign.
// ppbDetailBeforeGenerate looks for the minus in this text to choose the column, so a negative
// section without "-" would put expenses under the income.
const QString kBetrag = QStringLiteral("+#,##0.00;-#,##0.00");
constexpr double kSchrift = 8;
constexpr double kBreiteBetrag = 100;
constexpr double kEinnahmeRechts = 600;   // right edge of the income total
constexpr double kAusgabeRechts = 704;    // right edge of the expense total

QString kstNummer(const QVariant &aNummer) { return QVRFormat::formatFloat(QStringLiteral("00"), aNummer.toDouble()); }
} // namespace

TfdAbrechnung::TfdAbrechnung(QObject *aOwner, int aSortArt, int aBKontonr, const QDate &aBeginnDatum,
                             const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner), fBKontoNr(aBKontonr), fSortArt(aSortArt)
{
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    // The SQL is written when the dataset opens, not here, so it uses the cost centre, sort order
    // and club that are set at that moment.
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    layoutAufbauen();
}

void TfdAbrechnung::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    FTitel = KostenstelleTitel::titel(fBKontoNr, QStringLiteral("Betriebswirtschaftliche Abrechnung Kostenstelle "),
                                      QStringLiteral("Betriebswirtschaftliche Abrechnung aller Kostenstellen"));
    // Cost centre 0 stands for no selection: it has an empty title and opens no data. -1 passes
    // this test and means all cost centres.
    if (fBKontoNr != 0)
        datenNeuOeffnen();
}

void TfdAbrechnung::cdsDatenBeforeOpen()
{
    const QString id = QString::number(vereinID());
    // The handler runs at each opening; without the clearing, a second statement would be appended
    // to the first.
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT A.ID, A.NUMMER, A.KOSTENSTELLE_NUMMER, B.G_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" A.BETRAG, A.BEMERKUNG, A.BUCHUNG_ID, A.VEREIN_ID, A.LAST_UPDATE_DATE, "));
    qryDaten.add(QStringLiteral(" GK.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG, K.BEZEICHNUNG AS KOSTENSTELLE_BEZEICHNUNG, "));
    qryDaten.add(QStringLiteral(" B.DATUM, B.BELEG_NR, B.BETRAG AS BUCHUNG_BETRAG, "));
    // a manual amount's row names no financial account, as in the settlement window
    qryDaten.add(QStringLiteral(" ") + AbrechnungZeilen::finanzkonto() + QStringLiteral(", FK.BEZEICHNUNG AS F_KONTO_BEZEICHNUNG, "));
    qryDaten.add(QStringLiteral(" (A.BETRAG) AS ANTEIL, B.BEMERKUNG AS BUCHUNG_BEMERKUNG "));
    // the same shares as the settlement window, manual amounts included
    for (const QString &zeile : AbrechnungZeilen::tabellen(vereinID()))
        qryDaten.add(zeile);
    // The select list and the conditions use the aliases A, B, K, GK and FK. The FROM and the
    // joins that define them are the lines of tabellen() added just before, so a changed alias
    // there has to be changed here too.
    qryDaten.add(QStringLiteral(" WHERE A.VEREIN_ID =") + id);
    // -1 adds no condition, so the rows of all cost centres of the club stay in.
    if (fBKontoNr != -1)
        qryDaten.add(QStringLiteral(" AND A.KOSTENSTELLE_NUMMER = ") + QString::number(fBKontoNr));
    // Both orders start with the cost centre because the report group breaks when that number
    // changes; otherwise one cost centre would get several headers and partial totals. Sort order
    // 1 lists by receipt within it, any other value by account.
    qryDaten.add(fSortArt == 1 ? QStringLiteral(" ORDER BY KOSTENSTELLE_NUMMER, BELEG_NR, DATUM, G_KONTO_NR ")
                               : QStringLiteral(" ORDER BY KOSTENSTELLE_NUMMER, G_KONTO_NR, BELEG_NR, DATUM "));
}

void TfdAbrechnung::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Beleg"), 4, 44);
    spaltenKopf(QStringLiteral("Datum"), 50, 56);
    spaltenKopf(QStringLiteral("F/G Konto"), 110, 66);
    spaltenKopf(QStringLiteral("GK Name"), 180, 146);
    spaltenKopf(QStringLiteral("Bemerkung"), 330, 170);
    // One heading spans both amount columns: from 504 to the right edge of the expenses at 704,
    // which is 200 wide.
    spaltenKopf(QStringLiteral("Einnahmen / Ausgaben"), 504, kAusgabeRechts - 504, Qt::AlignRight);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("KOSTENSTELLE_NUMMER"));
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(22);
    feld(kopf, QStringLiteral("dbtKostenstelle"), QStringLiteral("KOSTENSTELLE_NUMMER"), 4, 4, 30, 9, Qt::AlignLeft,
         QStringLiteral("00"))
        ->setBold(true);
    feld(kopf, QStringLiteral("dbtKostenstelleName"), QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), 40, 4, 400, 9)
        ->setBold(true);

    ppbDetail->setHeight(16);
    feld(ppbDetail, QStringLiteral("dbtBeleg"), QStringLiteral("BELEG_NR"), 4, 1, 44, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), 50, 1, 56, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    // The label has no data field; its text is joined for each row, for example "1200/40" for
    // financial account 1200 and account 40. An empty financial account leaves "/40".
    beschriftung(ppbDetail, QStringLiteral("lblKonten"), QString(), 110, 1, 66, kSchrift)->OnGetText =
        [this](TReportTextComponent &, QString &t) {
            t = pppDaten.value(QStringLiteral("F_KONTO_NR")).toString() + QStringLiteral("/")
                + pppDaten.value(QStringLiteral("G_KONTO_NR")).toString();
        };
    // Rows on account 81 print "Manuell" in place of the account's name. All others keep the
    // field's text, which arrives in t.
    feld(ppbDetail, QStringLiteral("dbtGKName"), QStringLiteral("G_KONTO_BEZEICHNUNG"), 180, 1, 146, kSchrift)
        ->OnGetText = [this](TReportTextComponent &, QString &t) {
        if (pppDaten.value(QStringLiteral("G_KONTO_NR")).toString() == QLatin1String("81"))
            t = QStringLiteral("Manuell");
    };
    // The remark of the settlement row comes first; the booking's remark is used only when that
    // one is empty.
    feld(ppbDetail, QStringLiteral("dbtBemerkung"), QStringLiteral("BEMERKUNG"), 330, 1, 170, kSchrift)->OnGetText =
        [this](TReportTextComponent &, QString &t) {
            if (t.isEmpty())
                t = pppDaten.value(QStringLiteral("BUCHUNG_BEMERKUNG")).toString();
        };
    // Starts in the income column, with its left edge at 600 - 100 = 500. The pointer is kept
    // because ppbDetailBeforeGenerate moves the field for each row.
    dbtBetrag = feld(ppbDetail, QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG"), kEinnahmeRechts - kBreiteBetrag, 1,
                     kBreiteBetrag, kSchrift, Qt::AlignRight, kBetrag);
    for (const char *f : {"BUCHUNG_BETRAG", "ANTEIL"})
        feld(ppbDetail, QStringLiteral("dbt") + QLatin1String(f), QLatin1String(f), 0, 1, 60, kSchrift)->setVisible(false);

    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(76);
    beschriftung(fuss, QStringLiteral("lblSummenKst"), QString(), 4, 4, 500, 9, Qt::AlignLeft, true)->OnGetText =
        [this](TReportTextComponent &, QString &t) {
            t = QStringLiteral("Summen Kostenstelle ") + kstNummer(pppDaten.value(QStringLiteral("KOSTENSTELLE_NUMMER")))
                + QLatin1Char(' ') + pppDaten.value(QStringLiteral("KOSTENSTELLE_BEZEICHNUNG")).toString();
        };
    // Adds a total to the group footer that is calculated on each row and starts again with each
    // cost centre. aPositiv selects the sign it collects, aRechts the right edge of its column.
    const auto summe = [this, fuss, gruppe](const QString &aName, double aOben, double aRechts, bool aPositiv) {
        auto *v = fuss->add<TReportVariable>(aName);
        v->setDataType(TReportDataType::Double);
        v->setDisplayFormat(kBetrag);
        v->setCalcOn(TVariableCalcOn::Row);
        v->setResetOn(TVariableResetOn::Group, gruppe);
        v->setGeometry(aRechts - kBreiteBetrag, aOben, kBreiteBetrag, 16);
        v->setFontSize(kSchrift);
        v->setBold(true);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The running total is turned back into whole cents before each addition, so binary
        // rounding errors can't pile up over many rows. Rows of 100.00, -30.00 and 20.50 give
        // 120.50 in varEinnahme and -30.00 in varAusgabe; the expenses keep their minus, and a
        // zero amount changes neither.
        v->OnCalc = [this, aPositiv](TReportVariable &, QVariant &w) {
            const qint64 c = QVRFormat::cents(pppDaten.value(QStringLiteral("BETRAG")).toDouble());
            if ((aPositiv && c > 0) || (!aPositiv && c < 0))
                w = (QVRFormat::cents(w.toDouble()) + c) / 100.0;
        };
        return v;
    };
    beschriftung(fuss, QStringLiteral("lblZugeteilteEinnahmen"), QStringLiteral("zugeteilte Einnahmen"), 330, 22, 170,
                 kSchrift, Qt::AlignLeft, true);
    varEinnahme = summe(QStringLiteral("varEinnahme"), 22, kEinnahmeRechts, true);
    beschriftung(fuss, QStringLiteral("lblZugeteilteAusgaben"), QStringLiteral("-/- zugeteilte Ausgaben"), 330, 38, 170,
                 kSchrift, Qt::AlignLeft, true);
    varAusgabe = summe(QStringLiteral("varAusgabe"), 38, kAusgabeRechts, false);
    beschriftung(fuss, QStringLiteral("lblUeberschussText"), QStringLiteral("Überschuss"), 330, 56, 170, kSchrift,
                 Qt::AlignLeft, true);
    lblUeberschuss = beschriftung(fuss, QStringLiteral("lblUeberschuss"), QString(), kEinnahmeRechts - kBreiteBetrag, 56,
                                  kBreiteBetrag, kSchrift, Qt::AlignRight, true);
    // The expense total is already negative, so adding the two gives the surplus: 12050 + (-3000)
    // = 9050 cents, printed as 90.50. A positive result stands under the income at left 500; zero
    // or a deficit stands under the expenses at left 604.
    fuss->BeforeGenerate = [this](TReportBand &) {
        const qint64 c = QVRFormat::cents(varEinnahme->asDouble()) + QVRFormat::cents(varAusgabe->asDouble());
        lblUeberschuss->setCaption(QVRFormat::formatFloat(kBetrag, c / 100.0));
        lblUeberschuss->setLeft((c > 0 ? kEinnahmeRechts : kAusgabeRechts) - kBreiteBetrag);
    };
}

void TfdAbrechnung::ppbDetailBeforeGenerate()
{
    TfrmCustomDruckHeadFootForm::ppbDetailBeforeGenerate();
    const QString text = QVRFormat::formatFloat(kBetrag, pppDaten.value(QStringLiteral("BETRAG")).toDouble());
    // The position stays on the field from row to row, so it has to be set for both cases. -30.00
    // contains a minus and goes to left 604, 20.50 goes back to 500.
    dbtBetrag->setLeft((text.contains(QLatin1Char('-')) ? kAusgabeRechts : kEinnahmeRechts) - kBreiteBetrag);
}
