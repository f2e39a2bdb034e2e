/*
 * Prints bookings grouped by account, either for one account or, with a number below 1, for the
 * income and expense groups, and on request adds a block that splits each booking over four areas.
 * The constructor stores the choice first, because fields, SQL and layout depend on it. Init loads
 * the account directory and opens the dataset; FormCreate needs those rows and puts the totals
 * into members that the summary texts point to. While printing, ppbDetailBeforeGenerate fills
 * fZeile for the current row, and the texts of the block read from there.
 */
#include "reports/UD_SKontoJournal.h"

#include "data/Kontenrollen.h"
#include "platform/format/QVRFormat.h"
#include "tax/SteuerAufteilung.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
namespace St = SteuerAufteilung;

constexpr double kSchrift = 8;
constexpr double kZeile = 13;
const Qt::Alignment kRechts = Qt::AlignRight;
// The third section gives zero a form without a sign: 5 prints with a plus, -5 with a minus, 0
// with neither. kSteuer has no such section.
const QString kVorzeichen = QStringLiteral("+#,##0.00;-#,##0.00;0.00");
const QString kSteuer = QStringLiteral("+#,##0.00;-#,##0.00");
// For places where the column or caption already tells income from expense: -80 prints like 80.
const QString kOhne = QStringLiteral("#,##0.00;#,##0.00");

// the allocation's texts of every row, formatted without reading the patterns again
const TBetragFormat &vorzeichenFormat()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const TBetragFormat f(kVorzeichen);
    return f;
}
const TBetragFormat &steuerFormat()
{
    static const TBetragFormat f(kSteuer);
    return f;
}
const TBetragFormat &prozentFormat()
{
    static const TBetragFormat f(QStringLiteral("0.00"));
    return f;
}

// Left edge and width per column, used by header, booking line and group footer alike. Einnahmen
// and Ausgaben must stay equally wide, since one amount field is moved between them row by row.
constexpr double kBeleg = 4, kBelegB = 40;
constexpr double kDatum = 46, kDatumB = 44;
constexpr double kText = 92, kTextB = 196;
constexpr double kEin = 290, kEinB = 72;
constexpr double kAus = 364, kAusB = 72;
constexpr double kFG = 440, kFGB = 62;
constexpr double kKonto = 504, kKontoB = 40;
constexpr double kSBetrag = 546, kSBetragB = 84;
constexpr double kProz = 632, kProzB = 70;

// the allocation region: four area columns and the column of the totals at the right
constexpr double kBereich0 = 64, kBereichB = 118;
// Counted from the left edge of the region. The four area columns end at 64 + 4 * 118 = 536, so
// the totals begin just after them at 540.
constexpr double kRechtsX = 540, kRechtsB = 164;

// The order I, V, Z, W is the index order of the four-element arrays in this report. The letters
// also form field names such as I_BETRAG or V_STEUER, so reordering them alone would put figures
// under the wrong caption.
const char *const kBereichBuchstabe[] = {"I", "V", "Z", "W"};
const char *const kBereichCaption[] = {"Ideeller Bereich", "Vermögensverwaltung", "Zweckbetriebsbereich",
                                       "wirtschaftlicher Bereich"};

} // namespace

TfdSKontoJournal::TfdSKontoJournal(QObject *aOwner, int aKontoNr, bool aMitZuteilung, const QDate &aBeginnDatum,
                                   const QDate &aEndeDatum)
    : TfrmJournalDruckForm(aOwner)
{
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    // Both choices have to be stored before the field list and layoutAufbauen, which branch on
    // them.
    fKontoNr = aKontoNr;
    fMitZuteilung = aMitZuteilung;
    // the query selects what prints: the area columns only with the allocation
    felder({{"BELEG_NR", TFieldType::Integer},     {"DATUM", TFieldType::Date},
            {"BETRAG", TFieldType::BCD, 2},        {"G_KONTO_NR", TFieldType::Integer},
            {"F_KONTO_NR", TFieldType::Integer},   {"S_KONTO_NR", TFieldType::Integer},
            {"S_PROZENT", TFieldType::BCD, 2},     {"S_BETRAG", TFieldType::BCD, 2},
            {"BEMERKUNG", TFieldType::String, 50}});
    // the journal of all accounts adds its area totals from its rows
    if (fMitZuteilung || fKontoNr < 1)
        fBereiche.anlegen(cdsDaten);
    if (fMitZuteilung)
        felder({{"VERKNUEPFT_BETRAG", TFieldType::BCD, 2}});
    // the account name comes from the chart in memory, the order from the dataset
    cdsDaten.addCalcField(QStringLiteral("G_KONTO_BEZEICHNUNG"), TFieldType::String, 50);
    // The one signed amount is split into two fields so that the group footer can sum income and
    // expenses separately.
    cdsDaten.addCalcField(QStringLiteral("SEINNAHME"), TFieldType::Float);
    cdsDaten.addCalcField(QStringLiteral("SAUSGABE"), TFieldType::Float);
    // The pointers are fetched once, after the fields are declared, which spares a lookup by name
    // on every row. A field declared further down would not be found here.
    const auto f = [this](const QString &aName) { return cdsDaten.fieldByName(aName); };
    fFelder.betrag = f(QStringLiteral("BETRAG"));
    fFelder.gKonto = f(QStringLiteral("G_KONTO_NR"));
    fFelder.gKontoBez = f(QStringLiteral("G_KONTO_BEZEICHNUNG"));
    fFelder.einnahme = f(QStringLiteral("SEINNAHME"));
    fFelder.ausgabe = f(QStringLiteral("SAUSGABE"));
    // These pointers are set only with the allocation, as zeile() is their only reader and runs
    // only then.
    if (fMitZuteilung) {
        fFelder.sKonto = f(QStringLiteral("S_KONTO_NR"));
        fFelder.sBetrag = f(QStringLiteral("S_BETRAG"));
        fFelder.sProzent = f(QStringLiteral("S_PROZENT"));
        fFelder.verknuepft = f(QStringLiteral("VERKNUEPFT_BETRAG"));
    }
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    cdsDaten.OnFilterRecord = [this](TClientDataSet &) { return gedruckt(); };
    cdsDaten.setFiltered(true);
    // rows that tie keep the order they are read in
    cdsDaten.setIndexFieldNames(QStringLiteral("G_KONTO_NR;BELEG_NR;DATUM"));
    // Comes last, since the layout refers to the fields by name and adds the allocation region
    // depending on fMitZuteilung.
    layoutAufbauen();
}

void TfdSKontoJournal::Init()
{
    TfrmJournalDruckForm::Init();
    // The directory must be filled before the dataset opens, because gedruckt and
    // cdsDatenCalcFields look up each row's account in it. With an empty directory the filter
    // would reject the rows and the journal would come out blank.
    fKonten.lesen(qryDaten.database(), vereinID());
    datenNeuOeffnen();
    // The totals cover more than one account, so they print only in the journal of all accounts.
    pprReport.summaryBand()->setVisible(fKontoNr < 1);
    const QString art = fMitZuteilung ? QStringLiteral(" mit Zuteilung") : QStringLiteral(" ohne Zuteilung");
    FTitel = fKontoNr <= 0 ? QStringLiteral("Journal Sachkonten 200 bis 899") + art
                           : QStringLiteral("Journal Sachkonto ") + QString::number(fKontoNr) + art;
    // With the allocation this is 13 + 45 + 17 = 75, without it 13 + 2 = 15. The region starts at
    // 19 and ends at 64, which leaves 11 units below it. regDZuteilung exists only with the
    // allocation and is touched only in that branch.
    const double hoehe = fMitZuteilung ? dbtDBelegNr->height() + regDZuteilung->height() + 17 : dbtDBelegNr->height() + 2;
    ppbDetail->setHeight(hoehe);
    // The side lines and the background shape do not grow with the band, so they are given the
    // same height.
    linLinks->setHeight(hoehe);
    linRechts->setHeight(hoehe);
    shpDetail->setHeight(hoehe);
}

void TfdSKontoJournal::FormCreate()
{
    // In the journal of all accounts the loaded rows already carry the area figures and are simply
    // added up. For a single account they cover just that account, so kontenSumme fetches the
    // figures itself.
    const TBereichsZahlen::TKonto summe = fKontoNr < 1 ? zeilenSumme() : kontenSumme();
    fEinnamhe = euro(summe.einnahmeSumme());
    fAusgabe = euro(summe.ausgabeSumme());
    // The arrays tie index 0 to 3 to the members of the areas I, V, Z and W; their order must
    // match that of kBereichBuchstabe.
    double *einnahmen[] = {&fIEinnamhe, &fVEinnamhe, &fZEinnamhe, &fWEinnamhe};
    double *ausgaben[] = {&fIAusgabe, &fVAusgabe, &fZAusgabe, &fWAusgabe};
    double *usteuern[] = {&fIUSteuer, &fVUSteuer, &fZUSteuer, &fWUSteuer};
    double *vsteuern[] = {&fIVSteuer, &fVVSteuer, &fZVSteuer, &fWVSteuer};
    for (size_t i = 0; i < 4; ++i) {
        *einnahmen[i] = euro(summe.einnahme[i]);
        *ausgaben[i] = euro(summe.ausgabe[i]);
        *usteuern[i] = euro(summe.usteuer[i]);
        *vsteuern[i] = euro(summe.vsteuer[i]);
    }
    // Called after the totals are stored, so that the base class finds them filled in.
    TfrmJournalDruckForm::FormCreate();
}

// Adds up rows that are already loaded, so the dataset must be open. Values are read by row and
// field index, without moving the current record, and handed to fZahlen one booking at a time.
TBereichsZahlen::TKonto TfdSKontoJournal::zeilenSumme()
{
    // the rows of the journal of all accounts are the bookings the totals add up
    fZahlen.investitionLesen(qryDaten.database(), vereinID(), FBeginnDatum, FEndeDatum);
    const auto index = [this](const QString &aName) { return cdsDaten.fieldByName(aName)->index(); };
    const int gKonto = index(QStringLiteral("G_KONTO_NR")), betrag = index(QStringLiteral("BETRAG")),
              sKonto = index(QStringLiteral("S_KONTO_NR"));
    std::array<int, 4> betraege{}, steuern{};
    for (size_t i = 0; i < 4; ++i) {
        const QString b = QLatin1String(kBereichBuchstabe[i]);
        // These columns exist because the constructor declares them whenever fKontoNr is below 1,
        // the only case in which FormCreate comes here.
        betraege[i] = index(b + QStringLiteral("_BETRAG"));
        steuern[i] = index(b + QStringLiteral("_STEUER"));
    }
    for (int r = 0; r < cdsDaten.recordCount(); ++r) {
        TBereichsZahlen::TBereiche b{}, st{};
        for (size_t i = 0; i < 4; ++i) {
            // Each value is turned into cents before it is added, because fractions like 0.1 and
            // 0.2 have no exact double, while 10 + 20 cents is exactly 30.
            b[i] = cent(cdsDaten.valueAt(r, betraege[i]).toDouble());
            st[i] = cent(cdsDaten.valueAt(r, steuern[i]).toDouble());
        }
        // toInt() would turn NULL into 0, which is a value of its own for the tax account; -1
        // keeps a missing account apart from it.
        const QVariant s = cdsDaten.valueAt(r, sKonto);
        fZahlen.zeileAddieren(cdsDaten.valueAt(r, gKonto).toInt(), cent(cdsDaten.valueAt(r, betrag).toDouble()),
                              s.isNull() ? -1 : s.toInt(), b, st);
    }
    return fZahlen.zeilenSumme();
}

TBereichsZahlen::TKonto TfdSKontoJournal::kontenSumme()
{
    // the area figures once per run, then the totals over the account list
    fZahlen.lesen(qryDaten.database(), vereinID(), TBereichsZahlen::TArt::Journal, FBeginnDatum, FEndeDatum);
    const QString verein = QString::number(vereinID());
    QSqlQuery q(qryDaten.database());
    // DISTINCT matters here: konto() returns the figures of a whole account, so an account with
    // three bookings would otherwise count three times. The single arg() fills all three %1 with
    // the club, and the last two conditions are filled in one pass, so neither can be mistaken for
    // a placeholder of the other.
    const QString sql = QStringLiteral(" SELECT DISTINCT B.G_KONTO_NR FROM BUCHUNG B INNER JOIN KONTO K ON B.G_KONTO_NR = "
                                       "K.NUMMER AND B.VEREIN_ID = %1 AND K.VEREIN_ID = %1 WHERE B.VEREIN_ID = %1 ")
                            .arg(verein)
                        + keineInfo() + QStringLiteral(" AND %1 AND %2 ").arg(Kontenrollen::sqlFinanzkonto(), Kontenrollen::sqlSachkontenGruppe());
    // A failed query ends in an exception; carrying on would show totals of zero as if nothing had
    // been booked.
    if (!q.exec(sql))
        throw EDatabaseError(q.lastError().text());
    TBereichsZahlen::TKonto summe;
    while (q.next()) {
        const TBereichsZahlen::TKonto k = fZahlen.konto(q.value(0).toInt());
        for (size_t i = 0; i < 4; ++i) {
            summe.einnahme[i] += k.einnahme[i];
            summe.ausgabe[i] += k.ausgabe[i];
            summe.usteuer[i] += k.usteuer[i];
            summe.vsteuer[i] += k.vsteuer[i];
        }
    }
    return summe;
}

// Writes the statement afresh for each opening. It has no ORDER BY, because the dataset's own
// index sorts the rows by account, receipt number and date.
void TfdSKontoJournal::cdsDatenBeforeOpen()
{
    const QString verein = QString::number(vereinID());
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT B.BELEG_NR, B.DATUM, B.BETRAG, B.G_KONTO_NR, B.F_KONTO_NR, B.S_KONTO_NR, "));
    qryDaten.add(QStringLiteral(" B.S_PROZENT, B.S_BETRAG, B.BEMERKUNG "));
    // The optional columns follow the same conditions as the field list in the constructor; a
    // change to one needs the same change in the other.
    if (fMitZuteilung || fKontoNr < 1)
        qryDaten.add(QStringLiteral(" , ") + TBereichsFelder::spalten());
    // The value comes from the linked booking, joined loosely as L further down. A booking without
    // a link keeps its row and has NULL here.
    if (fMitZuteilung)
        qryDaten.add(QStringLiteral(" , L.INVENTAR_BETRAG AS VERKNUEPFT_BETRAG "));
    // the account's name and group are taken from fKonten (gedruckt)
    qryDaten.add(QStringLiteral(" FROM BUCHUNG B "));
    // the booking a reverse-charge tax booking belongs to, read in the same query
    if (fMitZuteilung)
        qryDaten.add(QStringLiteral(" LEFT JOIN BUCHUNG L ON L.VEREIN_ID = B.VEREIN_ID AND L.ID = B.FBUCHUNG_ID "
                                    "AND %1 ")
                         .arg(kontenSql(Kontenrollen::kEmpfaengerVerknuepft)));
    qryDaten.add(QStringLiteral(" WHERE B.VEREIN_ID = ") + verein);
    qryDaten.add(keineInfo());
    qryDaten.add(QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' '));
    // One account is picked out in the SQL. In the journal of all accounts the choice by account
    // group is left to gedruckt.
    if (fKontoNr >= 1)
        qryDaten.add(QStringLiteral(" AND B.G_KONTO_NR = ") + QString::number(fKontoNr));
}

bool TfdSKontoJournal::gedruckt() const
{
    // a booking whose account the club-year lacks is not printed; the journal
    // of all accounts takes those of the income and expense groups
    const TKontenVerzeichnis::TKonto *k = fKonten.konto(fFelder.gKonto->asInteger());
    // The pointer is tested first, so the group is read only from an account that was found. An
    // account asked for by number prints whatever its group.
    return k && (fKontoNr >= 1 || Kontenrollen::istSachkontenGruppe(k->gruppe));
}

void TfdSKontoJournal::cdsDatenCalcFields()
{
    const TKontenVerzeichnis::TKonto *k = fKonten.konto(fFelder.gKonto->asInteger());
    fFelder.gKontoBez->setAsString(k ? k->bezeichnung : QString());
    const double b = fFelder.betrag->asFloat();
    // A booking of -50 gives income 0 and expense -50. The expense keeps its sign, so the balance
    // in the group footer is a plain addition.
    fFelder.einnahme->setAsFloat(b > 0 ? b : 0.0);
    fFelder.ausgabe->setAsFloat(b < 0 ? b : 0.0);
}

// Turns one booking into the finished texts of the allocation block. The general texts come first,
// then the markers and taxes per area, and at the end the special sales accounts overwrite part of
// both, so the order of the steps matters.
TfdSKontoJournal::TZuteilungTexte TfdSKontoJournal::zuteilung(const TBuchungZeile &z)
{
    TZuteilungTexte r;
    const int s = z.sKonto;
    // An amount of zero counts as income, in line with the booking line, which puts it under
    // Einnahmen.
    const bool einnahme = cent(z.betrag) >= 0;
    const St::TBereiche &bereiche = z.bereiche;
    const auto abzug = [&bereiche](int i) { return bereiche.abzugsfaehig(size_t(i)); };
    r.ustVstName = einnahme ? QStringLiteral("Umsatzsteuer") : QStringLiteral("Vorsteuer");
    // The non-deductible account is tested first, so it gets its text even on an income booking.
    // Without a tax account the text stays empty.
    if (s == Kontenrollen::kNichtAbzugsfaehig)
        r.bmgText = QStringLiteral("* nicht abzf.");
    else if (s != 0)
        r.bmgText = einnahme ? QStringLiteral("BMG") : QStringLiteral("* nicht abzf.");

    const St::TZuteilungBetraege teile = St::zuteilung(s, einnahme, cent(z.sBetrag), cent(z.verknuepft), bereiche);
    // This amount prints beside bmgText, the next one beside prozentText, so for an income booking
    // with a tax account it is the figure next to "BMG".
    r.nichtAbzugText = vorzeichenFormat().text(euro(teile.nicht));
    r.abzugText = vorzeichenFormat().text(euro(teile.abzug));

    if (s != 0)
        r.prozentText = einnahme ? prozentFormat().text(z.sProzent) + QStringLiteral(" %") : QStringLiteral("abzugsfähig");

    // markers and the area taxes; an asterisk and italics mark input tax that is not deductible
    const bool frei = einnahme && s == Kontenrollen::kSteuerfrei;
    const bool nichtAbzf = s == Kontenrollen::kNichtAbzugsfaehig;
    // The first three areas depend on whether their tax is deductible, the fourth does not. Take
    // an area that may not deduct and an ordinary tax account: an income booking gets "steuerfr.
    // Umsätze" and no tax text, an expense gets an asterisk and its tax in italics.
    for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(i);
        const QString steuer = steuerFormat().text(euro(bereiche.steuer[k]));
        if (i < 3) {
            if (einnahme)
                r.marke[k] = frei || !abzug(i) ? QStringLiteral("steuerfr. Umsätze") : QString();
            else
                r.marke[k] = abzug(i) ? QString() : QStringLiteral("*");
            // Runs after the choice above and replaces it, so on this account the asterisk wins
            // over an empty marker and over "steuerfr. Umsätze".
            if (nichtAbzf)
                r.marke[k] = QStringLiteral("*");
            // The tax is left blank under the same condition that sets the tax-free marker, as the
            // marker's text runs into the place of the amount.
            r.steuerText[k] = einnahme && (frei || !abzug(i)) ? QString() : steuer;
            r.kursiv[k] = !einnahme && (!abzug(i) || nichtAbzf);
        } else {
            r.marke[k] = nichtAbzf ? QStringLiteral("*") : (frei ? QStringLiteral("steuerfr. Umsätze") : QString());
            r.steuerText[k] = frei ? QString() : steuer;
            r.kursiv[k] = nichtAbzf;
        }
    }
    // Has to stay last, because it undoes markers, taxes and totals set above. The fixed text
    // shows zero without a sign; ustVstName, bmgText and the italics remain as they were.
    if (Kontenrollen::kSonderumsatzSachkonten.enthaelt(s)) {
        for (size_t k = 0; k < 4; ++k) {
            r.marke[k].clear();
            r.steuerText[k] = QStringLiteral("0,00");
        }
        r.prozentText.clear();
        r.abzugText = r.nichtAbzugText = QStringLiteral("0,00");
    }
    return r;
}

// Copies the current record into a plain value for zuteilung. To be called only with the
// allocation, as the tax field pointers are not set otherwise.
TfdSKontoJournal::TBuchungZeile TfdSKontoJournal::zeile() const
{
    TBuchungZeile z;
    z.betrag = fFelder.betrag->asFloat();
    z.sKonto = fFelder.sKonto->asInteger();
    z.sBetrag = fFelder.sBetrag->asFloat();
    z.sProzent = fFelder.sProzent->asFloat();
    z.bereiche = fBereiche.lesen();
    z.verknuepft = fFelder.verknuepft->asFloat();
    return z;
}

void TfdSKontoJournal::layoutAufbauen()
{
    kopfZweizeilig();
    kopf(0, QStringLiteral("Konto"), kBeleg, kBelegB);
    // Spans the three tax columns below: 632 + 70 - 504 = 198.
    kopf(0, QStringLiteral("USt./VSt."), kKonto, kProz + kProzB - kKonto);
    kopf(1, QStringLiteral("Beleg"), kBeleg, kBelegB);
    kopf(1, QStringLiteral("Datum"), kDatum, kDatumB);
    kopf(1, QStringLiteral("Buchungstext"), kText, kTextB);
    kopf(1, QStringLiteral("Einnahmen"), kEin, kEinB, kRechts);
    kopf(1, QStringLiteral("Ausgaben"), kAus, kAusB, kRechts);
    kopf(1, QStringLiteral("F/G Konto"), kFG, kFGB, Qt::AlignHCenter);
    kopf(1, QStringLiteral("Konto"), kKonto, kKontoB, kRechts);
    kopf(1, QStringLiteral("Betrag"), kSBetrag, kSBetragB, kRechts);
    kopf(1, QStringLiteral("%"), kProz, kProzB, kRechts);

    // booking line
    dbtDBelegNr = feld(ppbDetail, QStringLiteral("dbtDBelegNr"), QStringLiteral("BELEG_NR"), kBeleg, 1, kBelegB, kSchrift);
    // Init derives the height of the detail band from this field, so the height is fixed here.
    dbtDBelegNr->setHeight(kZeile);
    datumFeld(ppbDetail, QStringLiteral("dbtDDatum"), QStringLiteral("DATUM"), kDatum, 1, kDatumB, kSchrift);
    buchungstext(ppbDetail, kText, kTextB, QStringLiteral("G_KONTO_BEZEICHNUNG"));
    auto *betrag = betragFeld(ppbDetail, QStringLiteral("dbtDBetrag"), QStringLiteral("BETRAG"), kEin, 1, kEinB, kSchrift,
                              kRechts, kOhne);
    // There is one amount field for both columns. It starts under Einnahmen, and
    // ppbDetailBeforeGenerate moves it through dbtDBetrag; its format drops the sign, since the
    // column shows the direction.
    betrag->setBold(true);
    dbtDBetrag = betrag;
    fgKonto(ppbDetail, kFG, kFGB);
    feld(ppbDetail, QStringLiteral("dbtDSKontoNr"), QStringLiteral("S_KONTO_NR"), kKonto, 1, kKontoB, kSchrift, kRechts);
    betragFeld(ppbDetail, QStringLiteral("dbtDSBetrag"), QStringLiteral("S_BETRAG"), kSBetrag, 1, kSBetragB, kSchrift,
               kRechts, kSteuer);
    betragFeld(ppbDetail, QStringLiteral("dbtDSProzent"), QStringLiteral("S_PROZENT"), kProz, 1, kProzB, kSchrift,
               kRechts, kOhne);
    // the allocation region only where it prints: its texts would be worked out on every row
    if (fMitZuteilung)
        zuteilungAufbauen();

    // group per account
    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("G_KONTO_NR"));
    TReportBand *kopfBand = gruppe->header();
    kopfBand->setHeight(18);
    feld(kopfBand, QStringLiteral("dbtGKontoNr"), QStringLiteral("G_KONTO_NR"), kBeleg, 3, kBelegB, kSchrift)->setBold(true);
    feld(kopfBand, QStringLiteral("dbtGKontoBez"), QStringLiteral("G_KONTO_BEZEICHNUNG"), kDatum, 3, 300, kSchrift)
        ->setBold(true);
    TReportBand *fuss = gruppe->footer();
    // Room for two lines, the sums at 3 and the balance at 18.
    fuss->setHeight(34);
    beschriftung(fuss, QStringLiteral("lblSumme"), QStringLiteral("Summe"), kBeleg, 3, 40, kSchrift, Qt::AlignLeft, true);
    feld(fuss, QStringLiteral("dbtSGKontoNr"), QStringLiteral("G_KONTO_NR"), kDatum, 3, kDatumB, kSchrift)->setBold(true);
    feld(fuss, QStringLiteral("dbtSGKontoBez"), QStringLiteral("G_KONTO_BEZEICHNUNG"), kText, 3, kTextB, kSchrift)
        ->setBold(true);
    dbcSEinnahmen = summe(fuss, QStringLiteral("dbcSEinnahmen"), QStringLiteral("SEINNAHME"), kEin, 3, kEinB, kVorzeichen,
                          gruppe);
    dbcSAusgaben = summe(fuss, QStringLiteral("dbcSAusgaben"), QStringLiteral("SAUSGABE"), kAus, 3, kAusB, kVorzeichen,
                         gruppe);
    beschriftung(fuss, QStringLiteral("lblSaldo"), QStringLiteral("Saldo"), kBeleg, 18, 40, kSchrift, Qt::AlignLeft, true);
    // Worked out when the footer prints, from the two group sums at that moment. Adding in cents
    // keeps it exact: 100.10 and -40.05 give 10010 - 4005 = 6005, so 60.05.
    text(fuss, QStringLiteral("varSSaldo"), kAus, 18, kAusB, kSchrift, kRechts, [this] {
        return betragText(kVorzeichen, euro(cent(dbcSAusgaben->value()) + cent(dbcSEinnahmen->value())));
    }, true);
    summenAufbauen();
}

void TfdSKontoJournal::zuteilungAufbauen()
{
    regDZuteilung = ppbDetail->add<TReportRegion>(QStringLiteral("regDZuteilung"));
    // Begins 6 units below the booking line, at 19, and holds three text lines plus 6 units of
    // margin, 45 in all.
    regDZuteilung->setGeometry(2, kZeile + 6, kBreite - 4, 3 * kZeile + 6);
    regDZuteilung->setPenWidth(0.5);
    TReportRegion *r = regDZuteilung;
    // The tops of the three lines, at 3, 16 and 29: share, amount and tax, read across the four
    // areas.
    const double y[] = {3, 3 + kZeile, 3 + 2 * kZeile};
    beschriftung(r, QStringLiteral("lblZBetrag"), QStringLiteral("Betrag"), 4, y[1], 56, kSchrift);
    beschriftung(r, QStringLiteral("lblZSteuer"), QStringLiteral("USt./VSt."), 4, y[2], 56, kSchrift);
    for (int i = 0; i < 4; ++i) {
        const QString b = QLatin1String(kBereichBuchstabe[i]);
        const double x = kBereich0 + i * kBereichB;
        betragFeld(r, QStringLiteral("dbtD%1Anteil").arg(b), b + QStringLiteral("_ANTEIL"), x, y[0], 34, kSchrift, kRechts,
                   QStringLiteral("#,##0.00"));
        beschriftung(r, QStringLiteral("lblD%1Anteil").arg(b), QStringLiteral("% %1 - Bereich").arg(b), x + 36, y[0],
                     kBereichB - 38, kSchrift);
        betragFeld(r, QStringLiteral("dbtD%1Betrag").arg(b), b + QStringLiteral("_BETRAG"), x, y[1], kBereichB - 8,
                   kSchrift, kRechts, kVorzeichen);
        // The callbacks run long after this loop has ended, so they capture their own copy of the
        // index.
        const size_t k = size_t(i);
        // "steuerfr. Umsätze" reaches into the tax column, whose amount is 0,00 then
        text(r, QStringLiteral("varDIs%1Frei").arg(b), x, y[2], 78, kSchrift - 1, Qt::AlignLeft,
             [this, k] { return fZeile.marke[k]; });
        auto *steuer = text(r, QStringLiteral("dbtD%1Steuer").arg(b), x + 52, y[2], kBereichB - 60, kSchrift, kRechts,
                            [this, k] { return fZeile.steuerText[k]; });
        // Sets italics on and off for every row; if it only switched them on, they would carry
        // over to the following bookings. The cast requires that text() creates a TReportLabel.
        steuer->OnPrint = [this, k](TReportComponent &c) { static_cast<TReportLabel &>(c).setItalic(fZeile.kursiv[k]); };
    }
    text(r, QStringLiteral("varDUStVStName"), kRechtsX, y[0], kRechtsB, kSchrift, kRechts,
         [this] { return fZeile.ustVstName; });
    text(r, QStringLiteral("varBMGNichtabzugfaehig"), kRechtsX, y[1], 70, kSchrift, Qt::AlignLeft,
         [this] { return fZeile.bmgText; });
    text(r, QStringLiteral("varDNichtabzugfaehig"), kRechtsX + 70, y[1], kRechtsB - 70, kSchrift, kRechts,
         [this] { return fZeile.nichtAbzugText; });
    text(r, QStringLiteral("varSPozentAbzugfaehig"), kRechtsX, y[2], 70, kSchrift, Qt::AlignLeft,
         [this] { return fZeile.prozentText; });
    text(r, QStringLiteral("varDAbzugfaehig"), kRechtsX + 70, y[2], kRechtsB - 70, kSchrift, kRechts,
         [this] { return fZeile.abzugText; });
}

void TfdSKontoJournal::summenAufbauen()
{
    TReportBand *s = pprReport.summaryBand();
    s->setHeight(110);
    auto *shpSummen = s->add<TReportShape>(QStringLiteral("shpSummen"));
    shpSummen->setGeometry(0, 2, kBreite, 104);
    shpSummen->setBrushColor(QColor(0xE8, 0xE8, 0xE8));
    shpSummen->setPenWidth(0.5);
    shpSummen->setVisible(!fMitZuteilung);
    // The texts keep a pointer to a member and read it when they print. The layout is built in the
    // constructor, before FormCreate has worked out the totals, so a copied value would stay at
    // its early state.
    const auto wertText = [&](const QString &aName, double aLinks, double aOben, double aBreite, const double *aWert) {
        text(s, aName, aLinks, aOben, aBreite, kSchrift, kRechts, [aWert] { return betragText(kOhne, *aWert); }, true);
    };
    beschriftung(s, QStringLiteral("lblSSummen"), QStringLiteral("Summen insgesamt zugeteilt"), kBeleg, 6, 200, kSchrift,
                 Qt::AlignLeft, true);
    beschriftung(s, QStringLiteral("lblSEinnahme"), QStringLiteral("Einnahme"), 230, 6, 60, kSchrift, Qt::AlignLeft, true);
    wertText(QStringLiteral("varSEinnahme"), 290, 6, 100, &fEinnamhe);
    beschriftung(s, QStringLiteral("lblSAusgabe"), QStringLiteral("Ausgabe"), 420, 6, 60, kSchrift, Qt::AlignLeft, true);
    wertText(QStringLiteral("varSAusgabe"), 480, 6, 100, &fAusgabe);
    const double x0 = 130, b = 144;
    for (int i = 0; i < 4; ++i)
        beschriftung(s, QStringLiteral("lblSBereich%1").arg(i), QString::fromUtf8(kBereichCaption[i]), x0 + i * b, 26,
                     b - 4, kSchrift, kRechts, true);
    // The table itself lives only during this call. The texts take over the member pointers from
    // it, not references into it.
    const struct
    {
        const char *caption;
        std::array<const double *, 4> werte;
    } zeilen[] = {
        {"Einnahmen", {&fIEinnamhe, &fVEinnamhe, &fZEinnamhe, &fWEinnamhe}},
        {"Ausgaben", {&fIAusgabe, &fVAusgabe, &fZAusgabe, &fWAusgabe}},
        {"Umsatzsteuer", {&fIUSteuer, &fVUSteuer, &fZUSteuer, &fWUSteuer}},
        {"Vorsteuer", {&fIVSteuer, &fVVSteuer, &fZVSteuer, &fWVSteuer}},
    };
    for (int z = 0; z < 4; ++z) {
        // The lines start at 44, 59, 74 and 89, so the last one still lies inside the shape, which
        // ends at 2 + 104 = 106.
        const double oben = 44 + z * 15;
        beschriftung(s, QStringLiteral("lblSZeile%1").arg(z), QString::fromUtf8(zeilen[z].caption), kBeleg, oben, 120,
                     kSchrift, Qt::AlignLeft, true);
        for (int i = 0; i < 4; ++i)
            wertText(QStringLiteral("varS%1_%2").arg(z).arg(i), x0 + i * b, oben, b - 4, zeilen[z].werte[size_t(i)]);
    }
}

void TfdSKontoJournal::ppbDetailBeforeGenerate()
{
    TfrmJournalDruckForm::ppbDetailBeforeGenerate();
    // the amount stands under "Einnahmen" or, for an expense, under "Ausgaben"
    dbtDBetrag->setLeft(fFelder.betrag->asFloat() >= 0 ? kEin : kAus);
    // fZeile must be ready before the texts of the region are asked for, otherwise they would show
    // the previous booking. The colour is copied after the base call, so the region matches the
    // background its row has by then.
    if (fMitZuteilung) {
        fZeile = zuteilung(zeile());
        regDZuteilung->setBrushColor(shpDetail->brushColor());
    }
}
