/*
 * Prints a statement of assets: per financial account the opening amount, the current balance and
 * the change between them, then the inventory totals and the sum of both. Three data sets feed it:
 * cdsDaten with the opening bookings, cdsSaldo with the balances and cdsInventar with a single row
 * of totals. cdsDaten looks up its balances in cdsSaldo, so FormCreate() opens cdsSaldo first. The
 * grand totals are in no query; they are added up while the summary band prints.
 */
#include "reports/UD_Vermoegensaufstellung.h"

#include "data/Kontenrollen.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

namespace {
// The positive section has a written plus, so that an increase and a decrease can be told apart at
// a glance.
const QString kBetrag = QStringLiteral("+#,##0.00;-#,##0.00");
constexpr double kSchrift = 9;
// Left edges of the three amount columns, each kBetragBreite wide: 330 to 450, 450 to 570 and 580
// to 700. The first two touch, which works because the amounts are right-aligned.
constexpr double kBeginnLinks = 330;
constexpr double kEndeLinks = 450;
constexpr double kAenderungLinks = 580;
constexpr double kBetragBreite = 120;

} // namespace

// Connects the data sets to their queries, sets the SQL to be written at each opening and builds
// the layout. Nothing is loaded here.
TfdVermoegensaufstellung::TfdVermoegensaufstellung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                                   const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner, aTitel, aBeginnDatum, aEndeDatum), qrySaldo(verbindung()),
      dspSaldo(&qrySaldo), qryInventar(verbindung()), dspInventar(&qryInventar), dscInventar(&cdsInventar),
      pppInventar(&dscInventar, QStringLiteral("pppInventar"))
{
    cdsSaldo.setProvider(&dspSaldo);
    cdsInventar.setProvider(&dspInventar);
    // Read once and captured by value, so the three queries stay with the club that was current at
    // construction.
    const QString id = QString::number(vereinID());
    // one line per account with the sum of its opening bookings
    cdsDaten.BeforeOpen = [this, id](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT B.F_KONTO_NR, K.BEZEICHNUNG, SUM(B.BETRAG) AS BETRAG "));
        qryDaten.add(QStringLiteral(" FROM BUCHUNG B "));
        qryDaten.add(QStringLiteral(" JOIN KONTO K ON B.F_KONTO_NR = K.NUMMER AND K.VEREIN_ID = ") + id);
        // An opening booking is known by its contra account; an account without one gets no line.
        qryDaten.add(QStringLiteral(" WHERE B.G_KONTO_NR = %1 ").arg(Kontenrollen::kEroeffnung));
        // COALESCE lets accounts with a NULL status through as well as those with an empty one.
        qryDaten.add(QStringLiteral(" AND COALESCE(K.STATUS, '') = '' "));
        qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' '));
        qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = ") + id);
        qryDaten.add(QStringLiteral(" GROUP BY B.F_KONTO_NR, K.BEZEICHNUNG "));
        qryDaten.add(QStringLiteral(" ORDER BY B.F_KONTO_NR "));
    };
    // The balance adds up an account's bookings without a date limit, the opening bookings
    // included, but leaves out mere information bookings. IS_INFO may be NULL, which counts as not
    // set.
    cdsSaldo.BeforeOpen = [this, id](TClientDataSet &) {
        qrySaldo.setSQL(QStringList{QStringLiteral(" SELECT F_KONTO_NR, SUM(BETRAG) AS SALDO FROM BUCHUNG "),
                                    QStringLiteral(" WHERE VEREIN_ID = ") + id,
                                    QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto(QStringLiteral("F_KONTO_NR")) + QLatin1Char(' '),
                                    QStringLiteral(" AND ((IS_INFO IS NULL) OR (IS_INFO = 0)) "),
                                    QStringLiteral(" GROUP BY F_KONTO_NR ")});
    };
    // An aggregate without GROUP BY returns exactly one row, so the summary has a record to read
    // even for a club without inventory; its sums are then NULL.
    cdsInventar.BeforeOpen = [this, id](TClientDataSet &) {
        qryInventar.setSQL(QStringList{
            QStringLiteral(" SELECT SUM(B_BETRAG) AS BEGINN, SUM(E_BETRAG) AS ENDE, "),
            QStringLiteral(" SUM(E_BETRAG) - SUM(B_BETRAG) AS AENDERUNG "),
            QStringLiteral(" FROM INVENTAR WHERE VEREIN_ID = ") + id});
    };
    // Fetches the balance by account number for the "Ende" column and its total.
    cdsDaten.addLookupField(QStringLiteral("SALDO"), TFieldType::Float, 0, &cdsSaldo, QStringLiteral("F_KONTO_NR"),
                            QStringLiteral("F_KONTO_NR"), QStringLiteral("SALDO"));
    cdsDaten.addCalcField(QStringLiteral("VERMOEGENAENDERUNG"), TFieldType::Float);
    // Change = balance less opening amount. With 1000.00 at the opening and a balance of 1250.50
    // it is +250.50.
    cdsDaten.OnCalcFields = [this](TClientDataSet &) {
        const int konto = cdsDaten.fieldByName(QStringLiteral("F_KONTO_NR"))->asInteger();
        // Stays 0 when cdsSaldo is closed or has no row for the account; the change is then the
        // opening amount with its sign reversed.
        double saldo = 0;
        if (cdsSaldo.active() && cdsSaldo.locate(QStringLiteral("F_KONTO_NR"), konto))
            saldo = cdsSaldo.fieldByName(QStringLiteral("SALDO"))->asFloat();
        // Rounding removes the remainder of the double subtraction: 0.30 - 0.10 gives
        // 0.19999999999999998 and is stored as 0.20.
        cdsDaten.fieldByName(QStringLiteral("VERMOEGENAENDERUNG"))
            ->setAsFloat(QVRFormat::roundCents(saldo - cdsDaten.fieldByName(QStringLiteral("BETRAG"))->asFloat()));
    };
    layoutAufbauen();
}

// Loads the data afresh; closing first forces the queries to run again. cdsSaldo must be open
// before datenNeuOeffnen(), because the calculated change of the rows searches in it. The base
// class follows once the data is there.
void TfdVermoegensaufstellung::FormCreate()
{
    cdsInventar.close();
    cdsInventar.open();
    cdsSaldo.close();
    cdsSaldo.open();
    datenNeuOeffnen();
    TfrmCustomDruckHeadFootForm::FormCreate();
}

// Builds the column heads, the detail line and the summary band with its three lines at 6, 28 and
// 50.
void TfdVermoegensaufstellung::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Konto"), 4, 50);
    spaltenKopf(QStringLiteral("Bezeichnung"), 60, 260);
    spaltenKopf(QStringLiteral("Beginn"), kBeginnLinks, kBetragBreite, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Ende"), kEndeLinks, kBetragBreite, Qt::AlignRight);
    // two lines at the right: the captions of the change
    ppbTitel->setHeight(ppbTitel->height() + 14);
    shpTitel->setHeight(34);
    ppbHeader->setHeight(ppbHeader->height() + 14);
    shpHeader->setHeight(34);
    // The title band and the page header carry the same captions, each at its own height; the
    // suffix keeps the component names distinct, e.g. lblMehrungTitel and lblMehrungKopf.
    for (TReportBand *band : {ppbTitel, ppbHeader}) {
        const double oben = (band == ppbTitel ? kTitelSpalten : kHeaderSpalten) + 1;
        const QString n = band == ppbTitel ? QStringLiteral("Titel") : QStringLiteral("Kopf");
        beschriftung(band, QStringLiteral("lblMehrung") + n, QStringLiteral("+ Vermögensmehrung"), kAenderungLinks - 20,
                     oben, kBetragBreite + 24, 8, Qt::AlignRight, true);
        beschriftung(band, QStringLiteral("lblMinderung") + n, QStringLiteral("- Vermögensminderung"),
                     kAenderungLinks - 20, oben + 15, kBetragBreite + 24, 8, Qt::AlignRight, true);
    }

    ppbDetail->setHeight(18);
    feld(ppbDetail, QStringLiteral("dbtKonto"), QStringLiteral("F_KONTO_NR"), 4, 1, 50, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 60, 1, 260, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG"), kBeginnLinks, 1, kBetragBreite, kSchrift,
         Qt::AlignRight, kBetrag);
    feld(ppbDetail, QStringLiteral("dbtSaldo"), QStringLiteral("SALDO"), kEndeLinks, 1, kBetragBreite, kSchrift,
         Qt::AlignRight, kBetrag);
    feld(ppbDetail, QStringLiteral("dbtAenderung"), QStringLiteral("VERMOEGENAENDERUNG"), kAenderungLinks, 1,
         kBetragBreite, kSchrift, Qt::AlignRight, kBetrag);

    TReportBand *summary = pprReport.summaryBand();
    summary->setHeight(80);
    const auto zeile = [summary](const QString &aName, const QString &aCaption, double aOben) {
        beschriftung(summary, aName, aCaption, 4, aOben, 300, kSchrift, Qt::AlignLeft, true);
    };
    // Creates a total over the detail rows. The pointer is returned because the grand totals below
    // read its value again.
    const auto calc = [summary](const QString &aName, const QString &aFeld, double aLinks) {
        auto *c = summary->add<TReportDBCalc>(aName);
        c->setDataField(aFeld);
        c->setDisplayFormat(kBetrag);
        c->setGeometry(aLinks, 6, kBetragBreite, 18);
        c->setFontSize(kSchrift);
        c->setBold(true);
        c->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return c;
    };
    zeile(QStringLiteral("lblSummenFinanzkonten"), QStringLiteral("Summen Finanzkonten"), 6);
    dbcBetrag = calc(QStringLiteral("dbcBetrag"), QStringLiteral("BETRAG"), kBeginnLinks);
    dbcSaldo = calc(QStringLiteral("dbcSaldo"), QStringLiteral("SALDO"), kEndeLinks);
    dbcAenderung = calc(QStringLiteral("dbcAenderung"), QStringLiteral("VERMOEGENAENDERUNG"), kAenderungLinks);

    zeile(QStringLiteral("lblSummenInventar"), QStringLiteral("Summen Inventarvermögen"), 28);
    const struct
    {
        // Serves both as the field name in cdsInventar and as the end of the component name.
        const char *feld;
        double links;
    } inventar[] = {{"BEGINN", kBeginnLinks}, {"ENDE", kEndeLinks}, {"AENDERUNG", kAenderungLinks}};
    for (const auto &i : inventar) {
        auto *t = feld(summary, QStringLiteral("dbtInventar") + QLatin1String(i.feld), QLatin1String(i.feld), i.links, 28,
                       kBetragBreite, kSchrift, Qt::AlignRight, kBetrag);
        // These fields read the inventory row; without their own pipeline they would look for
        // BEGINN and the others in the account data.
        t->setPipeline(&pppInventar);
        t->setBold(true);
    }

    zeile(QStringLiteral("lblSummen"), QStringLiteral("Summen"), 50);
    const struct
    {
        const char *name;
        // The address of the form's member, not of a local, so the callback can still follow it
        // after this method has ended.
        TReportDBCalc **summe;
        const char *inventarFeld;
        double links;
    } gesamt[] = {{"ppvBeginn", &dbcBetrag, "BEGINN", kBeginnLinks},
                  {"ppvEnde", &dbcSaldo, "ENDE", kEndeLinks},
                  {"ppvAenderung", &dbcAenderung, "AENDERUNG", kAenderungLinks}};
    for (const auto &g : gesamt) {
        auto *l = beschriftung(summary, QLatin1String(g.name), QString(), g.links, 50, kBetragBreite, kSchrift,
                               Qt::AlignRight, true);
        // Evaluated at printing, when the account totals are complete. The callback copies the
        // member address and the field name, as the table itself is gone by then.
        l->OnGetText = [this, summe = g.summe, feldName = QString::fromLatin1(g.inventarFeld)](TReportTextComponent &,
                                                                                                QString &t) {
            // Adds in whole cents to avoid rounding remainders: 1250.50 and 300.25 become 125050 +
            // 30025 = 155075, printed as 1550.75 with a plus. A NULL inventory sum counts as 0.
            const qint64 c = QVRFormat::cents((*summe)->value())
                             + QVRFormat::cents(pppInventar.value(feldName).toDouble());
            t = QVRFormat::formatFloat(kBetrag, c / 100.0);
        };
    }
}
