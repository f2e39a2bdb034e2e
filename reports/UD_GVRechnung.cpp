/*
 * Builds the income statement: bookings of the period summed per counter account, income and
 * expenses apart, listed by account group. Two side datasets hold the sums, cdsEinnamhe of the
 * positive and cdsAusgabe of the negative amounts. The main dataset supplies the accounts and
 * picks its income through a lookup field and its expenses through a calculated field. The side
 * datasets therefore have to be open before the main one, which is why Init opens them. Booked
 * expenses keep their minus sign in the data, so the surplus is a plain addition.
 */
#include "reports/UD_GVRechnung.h"

#include "bookkeeping/BO_Buchung.h"
#include "data/Kontenrollen.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

namespace {
// The second section applies to negative values and has no minus, so an expense of -45.30 prints
// as 45.30; kSaldo below shows the sign in both cases.
const QString kBetrag = QStringLiteral("#,##0.00;#,##0.00");
const QString kSaldo = QStringLiteral("+#,##0.00;-#,##0.00");
constexpr double kSchrift = 9;
constexpr double kEinnahmeLinks = 450;
constexpr double kAusgabeLinks = 580;
constexpr double kBetragBreite = 120;

// What every query of the statement keeps: the club-year, no information
// bookings, financial accounts above 99, the period.
QStringList buchungenImZeitraum(const QString &aAlias, int aVereinID)
{
    // aAlias is empty or ends in a dot: the B. is needed where KONTO is joined, as that table has
    // a VEREIN_ID as well. The two parameter names have to match those in zeitraumBinden.
    return {QStringLiteral(" WHERE ") + aAlias + QStringLiteral("VEREIN_ID = ") + QString::number(aVereinID),
            QStringLiteral(" AND ((") + aAlias + QStringLiteral("IS_INFO IS NULL) OR (") + aAlias
                + QStringLiteral("IS_INFO = 0)) "),
            QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto(aAlias + QStringLiteral("F_KONTO_NR")) + QLatin1Char(' '),
            QStringLiteral(" AND ") + aAlias + QStringLiteral("DATUM >= :BEGINNDATUM "),
            QStringLiteral(" AND ") + aAlias + QStringLiteral("DATUM <= :ENDEDATUM ")};
}

QStringList summeJeKonto(const QString &aAls, const QString &aVorzeichen, int aVereinID)
{
    // aAls names the sum column and has to be the field name read later; aVorzeichen is the
    // comparison with 0. Bookings of 300.00 and -40.00 on one account thus give 300.00 in one
    // query and -40.00 in the other, not 260.00 net.
    QStringList s{QStringLiteral(" SELECT G_KONTO_NR, SUM(BETRAG) AS ") + aAls + QStringLiteral(" FROM BUCHUNG ")};
    s << buchungenImZeitraum(QString(), aVereinID);
    // Counter accounts up to the end of the financial range are left out, so money moved between
    // two financial accounts is neither income nor expense.
    s << QStringLiteral(" AND G_KONTO_NR > %1 ").arg(Kontenrollen::kFinanzkonten.bis) << QStringLiteral(" AND BETRAG ") + aVorzeichen + QStringLiteral(" 0 ")
      << QStringLiteral(" GROUP BY G_KONTO_NR ");
    return s;
}
} // namespace

TfdGVRrechnung::TfdGVRrechnung(QObject *aOwner, int aZeittype, const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner), fZeitType(aZeittype), qryEinnahme(verbindung()), dspEinnahme(&qryEinnahme),
      qryAusgabe(verbindung()), dspAusgabe(&qryAusgabe)
{
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    cdsEinnamhe.setProvider(&dspEinnahme);
    cdsAusgabe.setProvider(&dspAusgabe);
    // The SQL is built at each open, text first and parameters after it, so a reopened dataset
    // follows the current club-year and period.
    cdsEinnamhe.BeforeOpen = [this](TClientDataSet &) {
        qryEinnahme.setSQL(summeJeKonto(QStringLiteral("EINNAHME"), QStringLiteral(">"), vereinID()));
        zeitraumBinden(qryEinnahme);
    };
    cdsAusgabe.BeforeOpen = [this](TClientDataSet &) {
        qryAusgabe.setSQL(summeJeKonto(QStringLiteral("AUSGABE"), QStringLiteral("<"), vereinID()));
        zeitraumBinden(qryAusgabe);
    };
    // Copies the sums into a hash for cdsDatenCalcFields. Clearing it first keeps accounts of an
    // earlier read from staying behind when the dataset is reopened.
    cdsAusgabe.AfterOpen = [this](TClientDataSet &d) {
        fAusgaben.clear();
        for (d.first(); !d.eof(); d.next())
            fAusgaben.insert(d.fieldByName(QStringLiteral("G_KONTO_NR"))->asInteger(),
                             d.fieldByName(QStringLiteral("AUSGABE"))->asFloat());
    };
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.addLookupField(QStringLiteral("EINNAHME"), TFieldType::Float, 0, &cdsEinnamhe, QStringLiteral("G_KONTO_NR"),
                            QStringLiteral("G_KONTO_NR"), QStringLiteral("EINNAHME"));
    cdsDaten.addCalcField(QStringLiteral("AUSGABE"), TFieldType::Float);
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    layoutAufbauen();
}

QString TfdGVRrechnung::titelVon(int aZeitType)
{
    switch (aZeitType) {
    case 1: return QStringLiteral("Gewinn & Verlustrechnung   - monatlich -");
    case 2: return QStringLiteral("Gewinn & Verlustrechnung  - vierteljährlich -");
    case 3: return QStringLiteral("Gewinn & Verlustrechnung   - jährlich -");
    default: return QString();
    }
}

void TfdGVRrechnung::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    FTitel = titelVon(fZeitType);
    // Closed and opened again so that both are read for the current period. The main dataset is
    // left closed and reads its rows when it is next opened, with the sums already there.
    cdsEinnamhe.close();
    cdsEinnamhe.open();
    cdsAusgabe.close();
    cdsAusgabe.open();
    cdsDaten.close();
}

void TfdGVRrechnung::zeitraumBinden(TSQLQuery &aQuery)
{
    aQuery.setParam(QStringLiteral("BEGINNDATUM"), FBeginnDatum);
    aQuery.setParam(QStringLiteral("ENDEDATUM"), FEndeDatum);
}

void TfdGVRrechnung::cdsDatenBeforeOpen()
{
    qryDaten.sql().clear();
    // DISTINCT turns the bookings of an account into one row. ORDER BY names columns by position,
    // 1 for the group and 3 for the account number, so a column inserted here shifts the sort
    // order.
    qryDaten.add(QStringLiteral(" SELECT DISTINCT G.ID AS KONTO_GROUP_ID, G.BEZEICHNUNG AS KONTO_GROUP_BEZEICHNUNG, "));
    qryDaten.add(QStringLiteral(" B.G_KONTO_NR, K.BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B, KONTO K, KONTO_GROUP G "));
    for (const QString &z : buchungenImZeitraum(QStringLiteral("B."), vereinID()))
        qryDaten.add(z);
    qryDaten.add(QStringLiteral(" AND B.G_KONTO_NR = K.NUMMER "));
    // Ties the account to the chart of the same club-year; without it an account could appear
    // again through another club-year's chart.
    qryDaten.add(QStringLiteral(" AND B.VEREIN_ID = K.VEREIN_ID "));
    qryDaten.add(QStringLiteral(" AND K.KONTO_GROUP_ID = G.ID "));
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlSachkontenGruppe(QStringLiteral("G.ID")) + QLatin1Char(' '));
    // the groups of the layout need their rows together
    qryDaten.add(QStringLiteral(" ORDER BY 1, 3 "));
    zeitraumBinden(qryDaten);
}

void TfdGVRrechnung::cdsDatenCalcFields()
{
    const int konto = cdsDaten.fieldByName(QStringLiteral("G_KONTO_NR"))->asInteger();
    double ausgabe = 0;
    // The expenses of this account are added up from the amounts BuchungBO works out for the areas
    // 2 to 5, not taken from the booked sum in fAusgaben.
    if (konto == Kontenrollen::kInvestition) {
        BuchungBO *bo = BuchungBO::getInstance();
        for (int bereich = 2; bereich <= 5; ++bereich)
            ausgabe += bo->BereichZuteilenAbzugfaehigVorsteuer(vereinID(), bereich, QVRFormat::fromQDate(FBeginnDatum),
                                                               QVRFormat::fromQDate(FEndeDatum), Kontenrollen::kInvestition);
    } else {
        // An account with income alone has no entry and gets 0.
        ausgabe = fAusgaben.value(konto, 0);
    }
    cdsDaten.fieldByName(QStringLiteral("AUSGABE"))->setAsFloat(QVRFormat::roundCents(ausgabe));
}

void TfdGVRrechnung::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Konto"), 4, 60);
    spaltenKopf(QStringLiteral("Bezeichnung"), 70, 300);
    spaltenKopf(QStringLiteral("Einnahmen"), kEinnahmeLinks, kBetragBreite, Qt::AlignRight);
    spaltenKopf(QStringLiteral("Ausgaben"), kAusgabeLinks, kBetragBreite, Qt::AlignRight);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("KONTO_GROUP_ID"));
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(22);
    feld(kopf, QStringLiteral("dbtKontoGroup"), QStringLiteral("KONTO_GROUP_BEZEICHNUNG"), 4, 4, 500, 10)->setBold(true);
    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(24);
    beschriftung(fuss, QStringLiteral("lblGruppeSumme"), QStringLiteral("Summe"), 4, 4, 60, kSchrift, Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtGruppeSumme"), QStringLiteral("KONTO_GROUP_BEZEICHNUNG"), 70, 4, 370, kSchrift)
        ->setBold(true);
    // With a group the sum starts anew for each group, with nullptr it runs over the whole report.
    const auto summe = [](TReportBand *aBand, const QString &aName, const QString &aFeld, double aLinks,
                          const QString &aFormat, TReportGroup *aGruppe) {
        auto *c = aBand->add<TReportDBCalc>(aName);
        c->setDataField(aFeld);
        c->setDisplayFormat(aFormat);
        c->setResetGroup(aGruppe);
        c->setGeometry(aLinks, 4, kBetragBreite, 18);
        c->setFontSize(kSchrift);
        c->setBold(true);
        c->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return c;
    };
    summe(fuss, QStringLiteral("dbcGruppeEinnahme"), QStringLiteral("EINNAHME"), kEinnahmeLinks,
          QStringLiteral("#,##0.00"), gruppe);
    summe(fuss, QStringLiteral("dbcGruppeAusgabe"), QStringLiteral("AUSGABE"), kAusgabeLinks, kBetrag, gruppe);

    ppbDetail->setHeight(18);
    feld(ppbDetail, QStringLiteral("dbtKonto"), QStringLiteral("G_KONTO_NR"), 4, 1, 60, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBezeichnung"), QStringLiteral("BEZEICHNUNG"), 70, 1, 370, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtEinnahme"), QStringLiteral("EINNAHME"), kEinnahmeLinks, 1, kBetragBreite, kSchrift,
         Qt::AlignRight, kBetrag)
        ->OnGetText = [](TReportTextComponent &, QString &t) {
        // An account without positive bookings finds no row in cdsEinnamhe, so the lookup stays
        // empty and would print as a blank. The expense field needs no such step, as its
        // calculation sets a number.
        if (t.isEmpty())
            t = QStringLiteral("0,00");
    };
    feld(ppbDetail, QStringLiteral("dbtAusgabe"), QStringLiteral("AUSGABE"), kAusgabeLinks, 1, kBetragBreite, kSchrift,
         Qt::AlignRight, kBetrag);

    TReportBand *summary = pprReport.summaryBand();
    summary->setHeight(60);
    beschriftung(summary, QStringLiteral("lblSummeAlle"), QStringLiteral("Summe aller Einn. und Ausg."), 4, 6, 300,
                 kSchrift, Qt::AlignLeft, true);
    summe(summary, QStringLiteral("dbcEinnahme"), QStringLiteral("EINNAHME"), kEinnahmeLinks, kBetrag, nullptr)->setTop(6);
    summe(summary, QStringLiteral("dbcAusgabe"), QStringLiteral("AUSGABE"), kAusgabeLinks, kBetrag, nullptr)->setTop(6);
    lblSumme = beschriftung(summary, QStringLiteral("lblSumme"), QStringLiteral("mehr Einnahmen:"), 4, 30, 300, kSchrift,
                            Qt::AlignLeft, true);
    // Makes the two variables that both hold the surplus, one per money column;
    // summeBeforeGenerate later shows one of them.
    const auto netto = [this, summary](const QString &aName, double aLinks) {
        auto *v = summary->add<TReportVariable>(aName);
        v->setDataType(TReportDataType::Double);
        v->setDisplayFormat(kSaldo);
        v->setCalcOn(TVariableCalcOn::Row);
        v->setGeometry(aLinks, 30, kBetragBreite, 18);
        v->setFontSize(kSchrift);
        v->setBold(true);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        v->OnCalc = [this](TReportVariable &, QVariant &w) {
            // Adds the row to the running total in cents; negative expenses lower it. Rows of
            // 300.00 and -40.00, then 0 and -100.50, give 260.00 and then 159.50.
            w = (QVRFormat::cents(w.toDouble()) + QVRFormat::cents(pppDaten.value(QStringLiteral("EINNAHME")).toDouble())
                 + QVRFormat::cents(pppDaten.value(QStringLiteral("AUSGABE")).toDouble()))
                / 100.0;
        };
        return v;
    };
    ppvEinnahme = netto(QStringLiteral("ppvEinnahme"), kEinnahmeLinks);
    ppvAusgabe = netto(QStringLiteral("ppvAusgabe"), kAusgabeLinks);
    summary->BeforeGenerate = [this](TReportBand &) { summeBeforeGenerate(); };
}

void TfdGVRrechnung::summeBeforeGenerate()
{
    // The sign is read from the formatted text, so caption, column and printed sign agree. A
    // surplus of 0 falls under the first format section and counts as more income.
    const bool mehrEinnahmen = QVRFormat::formatFloat(kSaldo, ppvEinnahme->asDouble()).startsWith(QLatin1Char('+'));
    ppvEinnahme->setVisible(mehrEinnahmen);
    ppvAusgabe->setVisible(!mehrEinnahmen);
    lblSumme->setCaption(mehrEinnahmen ? QStringLiteral("mehr Einnahmen:") : QStringLiteral("mehr Ausgaben:"));
}
