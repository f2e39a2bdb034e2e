/*
 * Prints for each cost centre the settled balance of its accounts beside the planned amount and
 * the difference of the two. The constructor registers a calculated field for the difference and
 * the handler that writes the SQL, then builds the layout; Init sets the title and opens the data.
 * The query joins settlements and plans in full, so an account with only one of them still gets a
 * row. The group header, the group totals and the year shown all depend on the sort order of that
 * query.
 */
#include "reports/UD_AbrechnungVergleich.h"

#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"
#include "reports/KostenstelleTitel.h"

namespace {
const QString kBetrag = QStringLiteral("+#,##0.00;-#,##0.00");
constexpr double kSchrift = 8;
constexpr double kSaldoLinks = 380;
constexpr double kPlanLinks = 490;
constexpr double kAbweichungLinks = 600;
constexpr double kBreiteBetrag = 104;

// Shared by the three amount columns: a dash makes visible that an account has no settlement or no
// plan, where a blank could be taken for an omission.
void strichOhneWert(TReportTextComponent &, QString &t)
{
    if (t.isEmpty())
        t = QStringLiteral("-");
}
} // namespace

TfdAbrechnungVergleich::TfdAbrechnungVergleich(QObject *aOwner, int aBKontonr, const QDate &aBeginnDatum,
                                               const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner), fBKontoNr(aBKontonr)
{
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    // The name has to be the same here, in the detail column and in the footer total. It is a
    // field of its own beside the SQL column ABWEICHUNG, which is null as soon as either the
    // balance or the plan is null.
    cdsDaten.addCalcField(QStringLiteral("ABWEICHNUNG_CALC"), TFieldType::Float);
    // Subtracts in whole cents: a balance of 120.50 against a plan of 100.00 gives 12050 - 10000 =
    // 2050, so 20.50. Expenses are negative, so -80.00 against a planned -100.00 gives +20.00.
    cdsDaten.OnCalcFields = [this](TClientDataSet &) {
        const qint64 saldo = QVRFormat::cents(cdsDaten.fieldByName(QStringLiteral("SALDO"))->asFloat());
        const qint64 plan = QVRFormat::cents(cdsDaten.fieldByName(QStringLiteral("PLAN_BETRAG"))->asFloat());
        cdsDaten.fieldByName(QStringLiteral("ABWEICHNUNG_CALC"))->setAsFloat((saldo - plan) / 100.0);
    };
    layoutAufbauen();
}

void TfdAbrechnungVergleich::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    FTitel = KostenstelleTitel::titel(fBKontoNr, QStringLiteral("Betriebswirtschaftliche Abrechnung Kostenstelle "),
                                      QStringLiteral("Betriebswirtschaftliche Abrechnung aller Kostenstellen"));
    // As with the empty title, cost centre 0 loads nothing; -1 loads all cost centres.
    if (fBKontoNr != 0)
        datenNeuOeffnen();
}

void TfdAbrechnungVergleich::FormCreate()
{
    // Closed before the base class sets up the form, so the next opening runs BeforeOpen again and
    // writes the SQL for the current selection.
    cdsDaten.close();
    TfrmCustomDruckHeadFootForm::FormCreate();
}

QString TfdAbrechnungVergleich::jahrText(const QString &aJahr)
{
    // A null year arrives here as an empty string and is treated like "-1". Any other text, such
    // as "2024", counts as a plan year.
    return aJahr.isEmpty() || aJahr == QLatin1String("-1") ? QStringLiteral("nicht vohanden") : QStringLiteral("im Jahr");
}

void TfdAbrechnungVergleich::cdsDatenBeforeOpen()
{
    const QString id = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT DISTINCT K.NUMMER AS KOSTENSTELLE_NUMMER, K.BEZEICHNUNG AS KOSTENSTELLE_BEZEICHNUNG, "));
    qryDaten.add(QStringLiteral(" GK.NUMMER AS KONTO_NUMMER, GK.BEZEICHNUNG AS G_KONTO_BEZEICHNUNG, "));
    // The ORDER BY at the end counts columns by position: 1 is the cost centre, 3 the account and
    // 9 the year, the column after SALDO. A column inserted before P.JAHR would silently change
    // the sorting.
    qryDaten.add(QStringLiteral(" P.ID, P.PLAN_BETRAG, P.BEMERKUNG, SUM(A.BETRAG) AS SALDO, P.JAHR, "
                                "SUM(A.BETRAG) - PLAN_BETRAG AS ABWEICHUNG "));
    qryDaten.add(QStringLiteral(" FROM ABRECHNUNG A "));
    // settlements and plans of this club-year only, the plans of its year
    qryDaten.add(QStringLiteral(" JOIN BUCHUNG B ON A.BUCHUNG_ID = B.ID AND B.VEREIN_ID = ") + id
                 + QStringLiteral(" AND A.VEREIN_ID = ") + id);
    // The plans are narrowed to club and year inside the subselect, before the join. With the
    // filter outside it, plans of other years could first match a settlement and then take that
    // settlement out of the result with them.
    qryDaten.add(QStringLiteral(" FULL JOIN (SELECT ID, JAHR, KONTO_NUMMER, KOSTENSTELLE_NUMMER, PLAN_BETRAG, BEMERKUNG "
                                "FROM PLANUNG WHERE VEREIN_ID = ")
                 + id + QStringLiteral(" AND JAHR = ") + QString::number(registerJahr()) + QStringLiteral(") P "));
    // Account and cost centre both have to match. A settlement without such a plan keeps null in
    // the P columns, a plan without settlements keeps null in A and B.
    qryDaten.add(QStringLiteral(" ON P.KONTO_NUMMER=B.G_KONTO_NR AND A.KOSTENSTELLE_NUMMER = P.KOSTENSTELLE_NUMMER "));
    qryDaten.add(QStringLiteral(" LEFT JOIN KONTO GK ON (GK.VEREIN_ID = ") + id + QStringLiteral(")"));
    // Either side may be null after the full join, so the account is looked up by whichever number
    // exists. When both exist the join has made them equal, so no second account is found.
    qryDaten.add(QStringLiteral(" AND (GK.NUMMER=B.G_KONTO_NR OR GK.NUMMER = P.KONTO_NUMMER) "));
    qryDaten.add(QStringLiteral(" LEFT JOIN KOSTENSTELLE K ON (K.VEREIN_ID = ") + id + QStringLiteral(")"));
    qryDaten.add(QStringLiteral(" AND (K.NUMMER=A.KOSTENSTELLE_NUMMER OR K.NUMMER=P.KOSTENSTELLE_NUMMER) "));
    // This condition also drops rows for which no cost centre was found, because their K columns
    // are null.
    qryDaten.add(QStringLiteral(" WHERE K.VEREIN_ID = ") + id);
    // The null test keeps the settlements that have no plan.
    qryDaten.add(QStringLiteral(" AND (P.JAHR = ") + QString::number(registerJahr()) + QStringLiteral(" OR P.JAHR IS NULL) "));
    // Filters on K and not on A, since a row with only a plan has no number in A.
    if (fBKontoNr != -1)
        qryDaten.add(QStringLiteral(" AND K.NUMMER = ") + QString::number(fBKontoNr));
    qryDaten.add(QStringLiteral(" GROUP BY K.NUMMER, K.BEZEICHNUNG, GK.NUMMER, GK.BEZEICHNUNG, P.ID, P.PLAN_BETRAG, "
                                "P.BEMERKUNG, P.JAHR "));
    // the groups of the layout need each cost centre's rows together; planned rows first, so that the
    // header names the plan year
    qryDaten.add(QStringLiteral(" ORDER BY 1, 9 NULLS LAST, 3 "));
}

void TfdAbrechnungVergleich::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Konto"), 4, 40);
    spaltenKopf(QStringLiteral("Buchungstext"), 50, 320);
    // the title band's caption has two blanks, the page header's one
    const struct
    {
        const char *titel;
        const char *kopf;
        double links;
    } betraege[] = {{"Gebuchte Saldo", "Gebuchte Saldo", kSaldoLinks},
                    {"Geplante  Wert", "Geplante Wert", kPlanLinks},
                    {"Abweichung", "Abweichung", kAbweichungLinks}};
    // The left edge becomes part of the label's name, for example "lblTitelBetrag380" and
    // "lblKopfBetrag380". The three columns start at different positions, so the names stay
    // distinct.
    for (const auto &b : betraege) {
        beschriftung(ppbTitel, QStringLiteral("lblTitelBetrag%1").arg(int(b.links)), QString::fromUtf8(b.titel), b.links,
                     kTitelSpalten + 1, kBreiteBetrag, 9, Qt::AlignRight, true);
        beschriftung(ppbHeader, QStringLiteral("lblKopfBetrag%1").arg(int(b.links)), QString::fromUtf8(b.kopf), b.links,
                     kHeaderSpalten + 1, kBreiteBetrag, 9, Qt::AlignRight, true);
    }

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("KOSTENSTELLE_NUMMER"));
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(22);
    feld(kopf, QStringLiteral("dbtKostenstelle"), QStringLiteral("KOSTENSTELLE_NUMMER"), 4, 4, 30, 9, Qt::AlignLeft,
         QStringLiteral("00"))
        ->setBold(true);
    feld(kopf, QStringLiteral("dbtKostenstelleName"), QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), 40, 4, 340, 9)
        ->setBold(true);
    // The caption is only a start value; the header's BeforeGenerate replaces it for each cost
    // centre.
    lblImJahr = beschriftung(kopf, QStringLiteral("lblImJahr"), QStringLiteral("Im Jahr"), 490, 4, 100, 9, Qt::AlignRight,
                             true);
    auto *jahr = feld(kopf, QStringLiteral("dbtJahr"), QStringLiteral("JAHR"), 600, 4, 60, 9);
    jahr->setBold(true);
    // A year of -1 stands for no plan, so the number is blanked and only the text of jahrText
    // remains.
    jahr->OnGetText = [](TReportTextComponent &, QString &t) {
        if (t == QLatin1String("-1"))
            t.clear();
    };
    // The header reads the first row of its group. Rows with a plan are sorted first, so the text
    // for a missing plan appears only if no row of the cost centre has a plan year.
    kopf->BeforeGenerate = [this](TReportBand &) {
        lblImJahr->setCaption(jahrText(pppDaten.value(QStringLiteral("JAHR")).toString()));
    };

    ppbDetail->setHeight(16);
    feld(ppbDetail, QStringLiteral("dbtKonto"), QStringLiteral("KONTO_NUMMER"), 4, 1, 40, kSchrift, Qt::AlignLeft,
         QStringLiteral("00"));
    feld(ppbDetail, QStringLiteral("dbtKontoName"), QStringLiteral("G_KONTO_BEZEICHNUNG"), 50, 1, 320, kSchrift);
    const struct
    {
        const char *feld;
        double links;
    } spalten[] = {{"SALDO", kSaldoLinks}, {"PLAN_BETRAG", kPlanLinks}, {"ABWEICHNUNG_CALC", kAbweichungLinks}};
    // Column names are built from the field names, such as "dbtSALDO".
    for (const auto &s : spalten)
        feld(ppbDetail, QStringLiteral("dbt") + QLatin1String(s.feld), QLatin1String(s.feld), s.links, 1, kBreiteBetrag,
             kSchrift, Qt::AlignRight, kBetrag)
            ->OnGetText = strichOhneWert;

    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(42);
    beschriftung(fuss, QStringLiteral("lblSummen"), QStringLiteral("Summen"), 4, 4, 50, kSchrift, Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtSummeKst"), QStringLiteral("KOSTENSTELLE_NUMMER"), 56, 4, 24, kSchrift, Qt::AlignLeft,
         QStringLiteral("00"))
        ->setBold(true);
    feld(fuss, QStringLiteral("dbtSummeKstName"), QStringLiteral("KOSTENSTELLE_BEZEICHNUNG"), 82, 4, 290, kSchrift)
        ->setBold(true);
    // Adds a total of one field to the group footer, reset with each cost centre and aligned with
    // the detail column of the same left edge.
    const auto summe = [fuss, gruppe](const QString &aName, const QString &aFeld, double aLinks, double aOben) {
        auto *c = fuss->add<TReportDBCalc>(aName);
        c->setDataField(aFeld);
        c->setResetGroup(gruppe);
        c->setDisplayFormat(kBetrag);
        c->setGeometry(aLinks, aOben, kBreiteBetrag, 16);
        c->setFontSize(kSchrift);
        c->setBold(true);
        c->setAlignment(Qt::AlignRight | Qt::AlignTop);
    };
    summe(QStringLiteral("dbcSaldo"), QStringLiteral("SALDO"), kSaldoLinks, 4);
    summe(QStringLiteral("dbcPlan"), QStringLiteral("PLAN_BETRAG"), kPlanLinks, 4);
    // The caption stands in the plan column on the second footer line, directly left of the total
    // it names.
    beschriftung(fuss, QStringLiteral("lblAbweichung"), QStringLiteral("Abweichung"), kPlanLinks, 22, kBreiteBetrag,
                 kSchrift, Qt::AlignRight, true);
    // Totals the calculated field of the rows: differences of 20.50 and -5.00 give 15.50.
    summe(QStringLiteral("dbcAbweichung"), QStringLiteral("ABWEICHNUNG_CALC"), kAbweichungLinks, 22);
}
