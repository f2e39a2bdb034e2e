/*
 * Builds and prints the journal of the financial accounts, one group per account, from the
 * bookings of a period. The constructor sets up fields, handlers and layout. Init then reads the
 * chart of accounts and the carry-forwards, which has to happen before the dataset opens: the
 * query adds lines for accounts found in fVortrag, and the row filter looks accounts up in
 * fKonten. Each row splits its signed amount into an income and an expense column. Group headers
 * and footers print carry-forward and balance from fVortrag and fPeriode, which hold whole cents.
 */
#include "reports/UD_FKontoJournal.h"

#include "data/Kontenrollen.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
constexpr double kSchrift = 8;
constexpr double kZeile = 13;
const Qt::Alignment kRechts = Qt::AlignRight;
const QString kBetrag = QStringLiteral("#,##0.00");

// columns: left edge and width
constexpr double kBeleg = 4, kBelegB = 46;
constexpr double kDatum = 54, kDatumB = 44;
constexpr double kText = 100, kTextB = 232;
// Columns have to end before the next one starts: this one ends at 334 + 84 = 418, left of the
// expenses at 422. Headings, detail fields and sums share these constants.
constexpr double kEin = 334, kEinB = 84;
constexpr double kAus = 422, kAusB = 84;
constexpr double kGegen = 512, kGegenB = 46;
constexpr double kSteuer = 562, kSteuerB = 60;
constexpr double kProzent = 626, kProzentB = 76;
} // namespace

// An account number of 0 stands for all financial accounts; another number narrows the query and
// the title to that account.
TfdFKontoJournal::TfdFKontoJournal(QObject *aOwner, int aFKontoNr, int aZeitType, const QDate &aBeginnDatum,
                                   const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner)
{
    fKontoNr = aFKontoNr;
    fZeitType = aZeitType;
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    // Order and types follow the column lists of both SELECTs in cdsDatenBeforeOpen, so a new
    // column has to be added in all three places.
    felder({{"BELEG_NR", TFieldType::Integer},
            {"DATUM", TFieldType::Date},
            {"BETRAG", TFieldType::BCD, 2},
            {"G_KONTO_NR", TFieldType::Integer},
            {"F_KONTO_NR", TFieldType::Integer},
            {"S_KONTO_NR", TFieldType::Integer},
            {"S_PROZENT", TFieldType::BCD, 2},
            {"BEMERKUNG", TFieldType::String, 50}});
    // the account names come from the chart in memory, the order from the dataset
    cdsDaten.addCalcField(QStringLiteral("FKONTOBEZ"), TFieldType::String, 50);
    cdsDaten.addCalcField(QStringLiteral("GKONTOBEZ"), TFieldType::String, 50);
    cdsDaten.addCalcField(QStringLiteral("EINNAHME"), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("AUSGABE"), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("DRUCKBEMERKUNG"), TFieldType::String, 50);
    const auto f = [this](const char *aName) { return cdsDaten.fieldByName(QLatin1String(aName)); };
    fBetrag = f("BETRAG");
    fGKontoNr = f("G_KONTO_NR");
    fFKontoNr = f("F_KONTO_NR");
    fBemerkung = f("BEMERKUNG");
    fDatum = f("DATUM");
    fFKontoBez = f("FKONTOBEZ");
    fGKontoBez = f("GKONTOBEZ");
    fEinnahme = f("EINNAHME");
    fAusgabe = f("AUSGABE");
    fDruckBemerkung = f("DRUCKBEMERKUNG");
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    cdsDaten.OnFilterRecord = [this](TClientDataSet &) { return gedruckt(); };
    cdsDaten.setFiltered(true);
    // by account, document number, date and counter account; rows that tie keep the order they are read in
    cdsDaten.setIndexFieldNames(QStringLiteral("F_KONTO_NR;BELEG_NR;DATUM;G_KONTO_NR"));
    layoutAufbauen();
}

void TfdFKontoJournal::Init()
{
    // A period that starts with the year takes its carry-forward from the opening bookings, any
    // other from the bookings dated before it. Set first, because vortragLesen, zaehlt and the sum
    // below depend on it.
    fVortragAusEroeffnung = FBeginnDatum == jahresBeginn();
    fKonten.lesen(qryDaten.database(), vereinID());
    vortragLesen();
    cdsDaten.close();
    TfrmJournalDruckForm::Init();
    // The sums below walk the loaded rows, so the dataset has to be open here whether or not the
    // base Init opened it.
    if (!cdsDaten.active())
        cdsDaten.open();
    fPeriode.clear();
    const int iKonto = fFKontoNr->index(), iGegen = fGKontoNr->index(), iBetrag = fBetrag->index();
    for (int r = 0; r < cdsDaten.recordCount(); ++r) {
        // Same rule as zaehlt: these bookings are already in the carry-forward. An opening of
        // 500.00 and a receipt of 20.00 give 520.00, not 1020.00. Change both places together, or
        // the balance no longer fits the column sums.
        if (fVortragAusEroeffnung && cdsDaten.valueAt(r, iGegen).toInt() == Kontenrollen::kEroeffnung)
            continue;
        // Added in whole cents, so no rounding error builds up: 0.10 and 0.20 become 10 + 20 = 30.
        fPeriode[cdsDaten.valueAt(r, iKonto).toInt()] += cent(cdsDaten.valueAt(r, iBetrag).toDouble());
    }
    static const int kBlanks[3][4] = {{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}};
    const QString prefix = fKontoNr == 0 ? QStringLiteral("Journal Finanzkonten 100 bis 199")
                                         : QStringLiteral("Journal Finanzkonten ") + QString::number(fKontoNr);
    if (fZeitType >= 1 && fZeitType <= 3)
        FTitel = zeitTitel(prefix, fZeitType, kBlanks);
}

double TfdFKontoJournal::vortrag(int aFKontoNr) const { return euro(fVortrag.value(aFKontoNr)); }

double TfdFKontoJournal::saldo(int aFKontoNr) const
{
    // A carry-forward of 500.00 and period bookings of 200.00 and -320.50 give 50000 - 12050 =
    // 37950 cents, so 379.50.
    return euro(fVortrag.value(aFKontoNr) + fPeriode.value(aFKontoNr));
}

void TfdFKontoJournal::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    qryDaten.sql().clear();
    // the accounts' names and the 'frei' filter are taken from fKonten (gedruckt)
    qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, B.DATUM, B.BETRAG, B.G_KONTO_NR, B.F_KONTO_NR, B.S_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" B.S_PROZENT, B.BEMERKUNG FROM BUCHUNG B "));
    qryDaten.add(QStringLiteral(" WHERE B.VEREIN_ID = ") + verein);
    if (fKontoNr != 0)
        qryDaten.add(QStringLiteral(" AND B.F_KONTO_NR = ") + QString::number(fKontoNr));
    qryDaten.add(QStringLiteral(" AND B.DATUM >= ") + datumSql(FBeginnDatum));
    qryDaten.add(QStringLiteral(" AND B.DATUM <= ") + datumSql(FEndeDatum));
    qryDaten.add(keineInfo());
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' '));
    // An account with a carry-forward gets a line of its own without amount,
    // hidden and counted like an opening booking, so that its group prints its
    // balance also in a period without bookings.
    QStringList mitVortrag;
    for (auto it = fVortrag.cbegin(); it != fVortrag.cend(); ++it)
        if (fKontoNr == 0 || it.key() == fKontoNr)
            mitVortrag << QString::number(it.key());
    // An empty IN list is not valid SQL, so without carry-forwards the second SELECT is left out.
    if (!mitVortrag.isEmpty()) {
        // The casts give the empty columns the types of the first SELECT, as a bare NULL has none.
        // The NULL date is what vortragsZeile recognises the line by.
        qryDaten.add(QStringLiteral(" UNION ALL SELECT CAST(NULL AS INTEGER), CAST(NULL AS DATE), "));
        // The 999 goes into the counter account and has to equal Kontenrollen::kEroeffnung, or
        // ppbDetailBeforeGenerate would not hide the line.
        qryDaten.add(QStringLiteral(" CAST(0 AS NUMERIC(18, 2)), 999, K.NUMMER, CAST(NULL AS INTEGER), "));
        qryDaten.add(QStringLiteral(" CAST(NULL AS NUMERIC(18, 2)), CAST(NULL AS VARCHAR(50)) FROM KONTO K "));
        qryDaten.add(QStringLiteral(" WHERE K.VEREIN_ID = ") + verein + QStringLiteral(" AND K.NUMMER IN (")
                     + mitVortrag.join(QLatin1Char(',')) + QStringLiteral(") "));
        // gedruckt lets these lines through unchecked, so accounts named 'frei' are kept out here,
        // under the same condition as there.
        if (fKontoNr == 0)
            qryDaten.add(QStringLiteral(" AND K.BEZEICHNUNG <> 'frei' "));
    }
}

// A booking cannot be mistaken for this line: the date limits in the query drop rows whose DATUM
// is NULL.
bool TfdFKontoJournal::vortragsZeile() const { return fDatum->isNull(); }

bool TfdFKontoJournal::gedruckt() const
{
    // a carry-forward line has its account checked by its query
    if (vortragsZeile())
        return true;
    // a booking whose financial or counter account the club-year lacks is not printed
    const TKontenVerzeichnis::TKonto *f = fKonten.konto(fFKontoNr->asInteger());
    if (!f || !fKonten.konto(fGKontoNr->asInteger()))
        return false;
    // accounts named "frei" are left out of the journal of all accounts only
    return fKontoNr != 0 || !f->frei;
}

void TfdFKontoJournal::vortragLesen()
{
    // Several opening bookings of one account add up; information bookings never count.
    const QString verein = QString::number(vereinID());
    QStringList sql{QStringLiteral(" SELECT B.F_KONTO_NR, SUM(B.BETRAG) AS VORTRAG FROM BUCHUNG B "),
                    QStringLiteral(" WHERE B.VEREIN_ID = ") + verein, QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' '),
                    keineInfo()};
    // Opening bookings are taken whatever their date. Otherwise everything before the first day
    // counts: an earlier opening of 500.00 and bookings of -80.00 carry 420.00 forward.
    if (fVortragAusEroeffnung)
        sql << QStringLiteral(" AND B.G_KONTO_NR = %1 ").arg(Kontenrollen::kEroeffnung);
    else
        sql << QStringLiteral(" AND B.DATUM < ") + datumSql(FBeginnDatum);
    sql << QStringLiteral(" GROUP BY B.F_KONTO_NR ");
    fVortrag.clear();
    QSqlQuery q(qryDaten.database());
    // exec reports a failure by its return value; without the exception a failed query would look
    // like accounts without a carry-forward.
    if (!q.exec(sql.join(QString())))
        throw EDatabaseError(q.lastError().text());
    while (q.next())
        fVortrag.insert(q.value(0).toInt(), cent(q.value(1).toDouble()));
}

bool TfdFKontoJournal::zaehlt() const
{
    return !(fVortragAusEroeffnung && fGKontoNr->asInteger() == Kontenrollen::kEroeffnung);
}

void TfdFKontoJournal::cdsDatenCalcFields()
{
    const auto name = [this](const TField *aNummer) {
        const TKontenVerzeichnis::TKonto *k = fKonten.konto(aNummer->asInteger());
        return k ? k->bezeichnung : QString();
    };
    fFKontoBez->setAsString(name(fFKontoNr));
    // the carry-forward line has no counter account
    const QString gegenkonto = vortragsZeile() ? QString() : name(fGKontoNr);
    fGKontoBez->setAsString(gegenkonto);
    const QString bemerkung = fBemerkung->asString();
    fDruckBemerkung->setAsString(bemerkung.isEmpty() ? gegenkonto : bemerkung);
    // An amount of 120.50 goes to EINNAHME, -30.00 to AUSGABE as 30.00, and the other column gets
    // 0. Rows that do not count get 0 in both, so the footer can simply sum the columns.
    const double betrag = zaehlt() ? fBetrag->asFloat() : 0.0;
    fEinnahme->setAsFloat(betrag > 0 ? betrag : 0.0);
    // Subtracting from 0.0 keeps a zero amount at plain 0; a unary minus would give negative zero.
    fAusgabe->setAsFloat(betrag > 0 ? 0.0 : 0.0 - betrag);
}

void TfdFKontoJournal::layoutAufbauen()
{
    kopfZweizeilig();
    kopf(0, QStringLiteral("Konto"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Beleg Nr."), kBeleg, kBelegB + 2);
    kopf(1, QStringLiteral("Datum"), kDatum, kDatumB);
    kopf(1, QStringLiteral("Buchungstext"), kText, kTextB);
    kopf(0, QStringLiteral("Einnahme"), kEin, kEinB, kRechts);
    kopf(1, QStringLiteral("(Soll) Euro"), kEin, kEinB, kRechts);
    kopf(0, QStringLiteral("Ausgabe"), kAus, kAusB, kRechts);
    kopf(1, QStringLiteral("(Haben) Euro"), kAus, kAusB, kRechts);
    kopf(0, QStringLiteral("Gegen-"), kGegen, kGegenB, kRechts);
    kopf(1, QStringLiteral("konto"), kGegen, kGegenB, kRechts);
    kopf(0, QStringLiteral("USt. / VSt."), kSteuer, kSteuerB, kRechts);
    kopf(1, QStringLiteral("Konto"), kSteuer, kSteuerB, kRechts);
    kopf(1, QStringLiteral("%"), kProzent, kProzentB, kRechts);

    ppbDetail->setHeight(kZeile);
    // Kept as a list because ppbDetailBeforeGenerate hides these on opening bookings; a detail
    // field left out of it would stay visible there.
    fDetailTexte = {
        feld(ppbDetail, QStringLiteral("dbtGKontoNr"), QStringLiteral("G_KONTO_NR"), kGegen, 1, kGegenB, kSchrift, kRechts),
        feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), kBeleg, 1, kBelegB, kSchrift),
        datumFeld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), kDatum, 1, kDatumB, kSchrift),
        feld(ppbDetail, QStringLiteral("dbtBuchungstext"), QStringLiteral("DRUCKBEMERKUNG"), kText, 1, kTextB, kSchrift),
        betragFeld(ppbDetail, QStringLiteral("dbtEinnahme"), QStringLiteral("EINNAHME"), kEin, 1, kEinB, kSchrift, kRechts,
                   kBetrag),
        betragFeld(ppbDetail, QStringLiteral("dbtAusgabe"), QStringLiteral("AUSGABE"), kAus, 1, kAusB, kSchrift, kRechts,
                   kBetrag),
        feld(ppbDetail, QStringLiteral("dbtSKontoNr"), QStringLiteral("S_KONTO_NR"), kSteuer, 1, kSteuerB, kSchrift, kRechts),
        betragFeld(ppbDetail, QStringLiteral("dbtSProzent"), QStringLiteral("S_PROZENT"), kProzent, 1, kProzentB, kSchrift,
                   kRechts, QStringLiteral("#,##0.00;#,##0.00")),
    };

    // Works because the index sorts by F_KONTO_NR first; otherwise an account could break into
    // several groups with partial sums.
    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("F_KONTO_NR"));
    TReportBand *kopfBand = gruppe->header();
    kopfBand->setHeight(18);
    feld(kopfBand, QStringLiteral("dbtKFKontoNr"), QStringLiteral("F_KONTO_NR"), kBeleg, 3, kBelegB, kSchrift)->setBold(true);
    feld(kopfBand, QStringLiteral("dbtKFKontoBez"), QStringLiteral("FKONTOBEZ"), kDatum, 3, 230, kSchrift)->setBold(true);
    beschriftung(kopfBand, QStringLiteral("lblVortrag"), QStringLiteral("Vortrag"), 284, 3, 48, kSchrift, Qt::AlignLeft,
                 true);
    // Reads the account of the current row at print time. The callbacks hold copies of this
    // lambda, because they run after this function has returned.
    const auto konto = [this] { return ganz(QStringLiteral("F_KONTO_NR")); };
    // Both header texts test v >= 0, so one is filled and the other empty: 500.00 prints under
    // income with a plus, -75.50 under expenses with its minus, 0 under income.
    text(kopfBand, QStringLiteral("dbtEinahmeVortrag"), kEin, 3, kEinB, kSchrift, kRechts, [this, konto] {
        const double v = vortrag(konto());
        return v >= 0 ? QStringLiteral("+") + betragText(kBetrag, v) : QString();
    }, true);
    text(kopfBand, QStringLiteral("dbtAusgabeVortrag"), kAus, 3, kAusB, kSchrift, kRechts, [this, konto] {
        const double v = vortrag(konto());
        return v >= 0 ? QString() : betragText(kBetrag, v);
    }, true);

    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(34);
    beschriftung(fuss, QStringLiteral("lblSummeKonto"), QStringLiteral("Summe Konto"), kBeleg, 3, 73, kSchrift,
                 Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtSFKontoNr"), QStringLiteral("F_KONTO_NR"), 78, 3, 30, kSchrift)->setBold(true);
    feld(fuss, QStringLiteral("dbtSFKontoBez"), QStringLiteral("FKONTOBEZ"), kText + 12, 3, 220, kSchrift)->setBold(true);
    // AUSGABE holds no negative amounts, so its minus is put in front of the text. Passing the
    // group makes the sum start anew with each account.
    const auto vorzeichen = [&](const char *aName, const char *aFeld, double aLinks, double aBreite, const QString &aVor) {
        summe(fuss, QLatin1String(aName), QLatin1String(aFeld), aLinks, 3, aBreite, kBetrag, gruppe)->OnGetText =
            [aVor](TReportTextComponent &, QString &t) { t = aVor + t; };
    };
    vorzeichen("dbcEinnahme", "EINNAHME", kEin, kEinB, QStringLiteral("+"));
    vorzeichen("dbcAusgabe", "AUSGABE", kAus, kAusB, QStringLiteral("-"));
    beschriftung(fuss, QStringLiteral("lblSaldo"), QStringLiteral("Saldo"), kBeleg, 18, 70, kSchrift, Qt::AlignLeft, true);
    // The balance comes from saldo and so includes the carry-forward, unlike the sums above it.
    // Both texts test the same formatted string, so just one column is filled.
    text(fuss, QStringLiteral("ppcSaldoEin"), kEin, 18, kEinB, kSchrift, kRechts, [this, konto] {
        const QString t = betragText(kBetrag, saldo(konto()));
        return t.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("+") + t;
    }, true);
    text(fuss, QStringLiteral("ppcSaldoAus"), kAus, 18, kAusB, kSchrift, kRechts, [this, konto] {
        const QString t = betragText(kBetrag, saldo(konto()));
        return t.startsWith(QLatin1Char('-')) ? t : QString();
    }, true);
}

void TfdFKontoJournal::ppbDetailBeforeGenerate()
{
    TfrmJournalDruckForm::ppbDetailBeforeGenerate();
    // an opening booking takes no room
    const bool eroeffnung = fGKontoNr->asInteger() == Kontenrollen::kEroeffnung;
    // Visibility and height stay set from row to row, so both are written each time, also to bring
    // back an ordinary booking after a hidden one.
    for (TReportComponent *c : fDetailTexte)
        c->setVisible(!eroeffnung);
    ppbDetail->setHeight(eroeffnung ? 0 : kZeile);
}
