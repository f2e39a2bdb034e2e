/*
 * Lists the bookings behind each Kennzahl of the income-surplus statement, with the part of each
 * booking that counts there. The arithmetic is done in the SQL that cdsDatenBeforeOpen assembles;
 * the layout, built once in the constructor, just binds fields to its columns. Init reopens the
 * data, which runs that handler, and sets title and period. Rows are grouped by KENNZAHL, and the
 * group footer adds up the net amounts. iEuerJournal selects the sign of the bookings: 2 for
 * income, 4 for expenses, other values for both.
 */
#include "reports/UD_EUERJournal.h"

#include "reports/U_JournalDruckForm.h"
#include "tax/BO_EUER.h"
#include "tax/SteuerAufteilung.h"

namespace {
constexpr double kSchrift = 8;
const Qt::Alignment kRechts = Qt::AlignRight;
const QString kPlusMinus = QStringLiteral("+#,##0.00;-#,##0.00");
// The third section gives zero a form of its own, without a sign.
const QString kPlusMinusNull = QStringLiteral("+#,##0.00;-#,##0.00;0.00");

// The share a line counts of one area's figure: assignment x figure, a missing value read as 0.
QString bereichSumme(const char *aFormel)
{
    // Repeats the formula for the four areas, with # replaced by the area letter, and joins the
    // terms with plus signs: "B.#_BETRAG" becomes "B.I_BETRAG + B.V_BETRAG + B.Z_BETRAG +
    // B.W_BETRAG". The formulas wrap their columns in COALESCE, because a single NULL term would
    // make the whole sum NULL.
    QStringList teile;
    for (const char *b : {"I", "V", "Z", "W"})
        teile << QString::fromLatin1(aFormel).replace(QLatin1Char('#'), QLatin1String(b));
    return teile.join(QStringLiteral(" + "));
}
} // namespace

TfdEuerJournal::TfdEuerJournal(QObject *aOwner, const QString &aTitel, int pEuerJournal)
    : TfrmCustomDruckHeadFootForm(aOwner), iEuerJournal(pEuerJournal)
{
    FTitel = aTitel;
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    EuerBO::getInstance();
    layoutAufbauen();
}

void TfdEuerJournal::Init()
{
    TfrmCustomDruckHeadFootForm::Init();
    datenNeuOeffnen();
    // Journals 2 and 4 replace the title given to the constructor; other values keep it.
    if (iEuerJournal == 2)
        FTitel = QStringLiteral("EÜR Einnahme Netto Journal");
    else if (iEuerJournal == 4)
        FTitel = QStringLiteral("EÜR Ausgabe Netto Journal");
    // The period does not restrict the query, which selects by VEREIN_ID.
    FBeginnDatum = jahresBeginn();
    FEndeDatum = jahresEnde();
}

void TfdEuerJournal::cdsDatenBeforeOpen()
{
    qryDaten.sql().clear();
    qryDaten.add(QStringLiteral(" SELECT EK.KENNZAHL, EK.ZEILE, EK.I_ZUORDNUNG, EK.V_ZUORDNUNG, EK.Z_ZUORDNUNG, "
                                "EK.W_ZUORDNUNG, "));
    qryDaten.add(QStringLiteral(" B.BELEG_NR, B.DATUM, B.BEMERKUNG, B.F_KONTO_NR, B.G_KONTO_NR, B.S_KONTO_NR, "
                                "B.BETRAG AS BETRAG_1, B.S_PROZENT, "));
    // Has to supply the area columns the detail band binds to, such as I_ANTEIL, I_BETRAG,
    // I_STEUER and IS_I_ABZUGFAEHIG; the rest of the select list does not name them.
    qryDaten.add(QStringLiteral(" ") + TBereichsFelder::spalten() + QStringLiteral(", "));
    qryDaten.add(QStringLiteral(" ") + bereichSumme("COALESCE(EK.#_ZUORDNUNG, 0) * COALESCE(B.#_ANTEIL, 0)")
                 + QStringLiteral(" AS EUER_ANTEIL, "));
    qryDaten.add(QStringLiteral(" ") + bereichSumme("COALESCE(EK.#_ZUORDNUNG, 0) * COALESCE(B.#_BETRAG, 0)")
                 + QStringLiteral(" AS EUER_BETRAG, "));
    // the deductible tax by the one flag rule; W always deducts its tax
    QString abzugSumme = bereichSumme("COALESCE(EK.#_ZUORDNUNG, 0) * @# * COALESCE(B.#_STEUER, 0)");
    // Equals EUER_BETRAG minus EUER_ABZ_STEUER, area by area. With assignment 1, amount 119 and
    // tax 19, a factor of 1 gives 100 and a factor of 0 leaves 119. @# is a placeholder that the
    // loop below resolves; both formulas must use the same factors, or the printed net no longer
    // fits the printed tax.
    QString netto = bereichSumme("COALESCE(EK.#_ZUORDNUNG, 0) * (COALESCE(B.#_BETRAG, 0) - @# * COALESCE(B.#_STEUER, 0))");
    for (QString *s : {&abzugSumme, &netto}) {
        // Dropping the factor amounts to multiplying by 1. The text has to match exactly, blanks
        // included; a formula spaced differently would leave @W in the SQL.
        s->replace(QStringLiteral("@W * "), QString());
        for (const char *b : {"I", "V", "Z"})
            s->replace(QLatin1Char('@') + QLatin1String(b), SteuerAufteilung::sqlFaktor(QLatin1String(b)));
    }
    qryDaten.add(QStringLiteral(" ") + abzugSumme + QStringLiteral(" AS EUER_ABZ_STEUER, "));
    qryDaten.add(QStringLiteral(" ") + netto + QStringLiteral(" AS EUER_NETTO_BETRAG "));
    qryDaten.add(QStringLiteral(" FROM EUER_KONTO EK "));
    qryDaten.add(QStringLiteral(" JOIN MAP_EUER_KONTEN M ON EK.KENNZAHL = M.KENNZAHL AND EK.VEREIN_ID = M.VEREIN_ID "));
    // Bookings reach a Kennzahl through their G_KONTO_NR: an unmapped account does not appear, and
    // one mapped to several Kennzahlen appears under each. Both joins compare VEREIN_ID too, since
    // equal account numbers of another club would match otherwise.
    qryDaten.add(QStringLiteral(" JOIN BUCHUNG B ON B.G_KONTO_NR = M.KONTO_NUMMER AND B.VEREIN_ID = M.VEREIN_ID "));
    qryDaten.add(QStringLiteral(" WHERE B.VEREIN_ID = ") + QString::number(vereinID()));
    // information bookings stay out; a booking without the mark is an ordinary one
    qryDaten.add(QStringLiteral(" AND (B.IS_INFO IS NULL OR B.IS_INFO = 0) "));
    // Both comparisons are strict, so a booking of 0 appears in neither of the two journals.
    if (iEuerJournal == 2)
        qryDaten.add(QStringLiteral(" AND B.BETRAG > 0 "));
    else if (iEuerJournal == 4)
        qryDaten.add(QStringLiteral(" AND B.BETRAG < 0 "));
    // The report group breaks on KENNZAHL, so rows of one Kennzahl must arrive together; ZEILE in
    // front puts the groups in the order of the form lines.
    qryDaten.add(QStringLiteral(" ORDER BY EK.ZEILE, EK.KENNZAHL, B.G_KONTO_NR"));
}

void TfdEuerJournal::layoutAufbauen()
{
    spaltenKopf(QStringLiteral("Beleg"), 4, 50);
    spaltenKopf(QStringLiteral("Datum"), 58, 56);
    spaltenKopf(QStringLiteral("Buchungstext"), 118, 200);
    spaltenKopf(QStringLiteral("EÜR Netto"), 322, 84, kRechts);
    spaltenKopf(QStringLiteral("F/G Konto"), 414, 80);
    spaltenKopf(QStringLiteral("USt./VSt. Konto"), 498, 92);
    spaltenKopf(QStringLiteral("Betrag"), 560, 84, kRechts);
    spaltenKopf(QStringLiteral("%"), 648, 56, kRechts);

    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("KENNZAHL"));
    gruppe->setKeepTogether(true);
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(24);
    beschriftung(kopf, QStringLiteral("lblKennzahl"), QStringLiteral("Kennzahl"), 4, 5, 60, kSchrift, Qt::AlignLeft, true);
    feld(kopf, QStringLiteral("dbtKennzahl"), QStringLiteral("KENNZAHL"), 66, 5, 80, kSchrift)->setBold(true);
    int i = 0;
    for (const char *b : {"I", "V", "Z", "W"}) {
        // Gives the left edges 200, 320, 440 and 560.
        const double x = 200 + i++ * 120;
        auto *c = kopf->add<TReportCheckBox>(QStringLiteral("chk%1Zuordnung").arg(QLatin1String(b)));
        c->setDataField(QLatin1String(b) + QStringLiteral("_ZUORDNUNG"));
        c->setGeometry(x, 5, 11, 11);
        beschriftung(kopf, QStringLiteral("lbl%1Zuordnung").arg(QLatin1String(b)),
                     QLatin1String(b) + QStringLiteral(" Zuordnung"), x + 15, 5, 100, kSchrift);
    }
    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(22);
    beschriftung(fuss, QStringLiteral("lblKennzahlSumme"), QStringLiteral("Kennzahl"), 4, 4, 60, kSchrift, Qt::AlignLeft,
                 true);
    feld(fuss, QStringLiteral("dbtKennzahlSumme"), QStringLiteral("KENNZAHL"), 66, 4, 80, kSchrift)->setBold(true);
    auto *summe = fuss->add<TReportDBCalc>(QStringLiteral("dbcEuerNetto"));
    summe->setDataField(QStringLiteral("EUER_NETTO_BETRAG"));
    // Restarts the sum for each Kennzahl; it stands at 322 with width 84, right under the net
    // column of the detail lines.
    summe->setResetGroup(gruppe);
    summe->setDisplayFormat(kPlusMinusNull);
    summe->setGeometry(322, 4, 84, kSchrift * 2);
    summe->setFontSize(kSchrift);
    summe->setBold(true);
    summe->setAlignment(kRechts | Qt::AlignTop);

    ppbDetail->setHeight(76);
    feld(ppbDetail, QStringLiteral("dbtBelegNr"), QStringLiteral("BELEG_NR"), 4, 2, 50, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtDatum"), QStringLiteral("DATUM"), 58, 2, 56, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    feld(ppbDetail, QStringLiteral("dbtBemerkung"), QStringLiteral("BEMERKUNG"), 118, 2, 200, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtEuerNetto"), QStringLiteral("EUER_NETTO_BETRAG"), 322, 2, 84, kSchrift, kRechts,
         QStringLiteral("#,0.00;-#,0.00"));
    feld(ppbDetail, QStringLiteral("dbtFKonto"), QStringLiteral("F_KONTO_NR"), 414, 2, 36, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtGKonto"), QStringLiteral("G_KONTO_NR"), 452, 2, 40, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtSKonto"), QStringLiteral("S_KONTO_NR"), 498, 2, 56, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtBetrag"), QStringLiteral("BETRAG_1"), 560, 2, 84, kSchrift, kRechts, kPlusMinus);
    // Both sections are alike, so a negative rate prints without its minus sign.
    feld(ppbDetail, QStringLiteral("dbtSProzent"), QStringLiteral("S_PROZENT"), 648, 2, 56, kSchrift, kRechts,
         QStringLiteral("#,##0.00;#,##0.00"));

    // the area split: shares, amounts and taxes by area, and what the line counts
    auto *tabelle = ppbDetail->add<TReportRegion>(QStringLiteral("regBereiche"));
    // The children's positions count from the region's corner. Its right edge, 60 + 644 = 704,
    // meets that of the last column, 648 + 56.
    tabelle->setGeometry(60, 20, 644, 52);
    tabelle->setPenWidth(0.5);
    const char *bereiche[] = {"I", "V", "Z", "W"};
    const double spalte = 108;
    beschriftung(tabelle, QStringLiteral("lblBetragZeile"), QStringLiteral("Betrag"), 4, 18, 80, kSchrift);
    beschriftung(tabelle, QStringLiteral("lblSteuerZeile"), QStringLiteral("USt./VSt."), 4, 34, 80, kSchrift);
    // The area columns start at 84, 192, 300 and 408; the totals column follows at 84 + 4 * 108 =
    // 516 and ends at 638, inside the region's width of 644.
    for (int b = 0; b < 4; ++b) {
        const QString x = QLatin1String(bereiche[b]);
        const double links = 84 + b * spalte;
        beschriftung(tabelle, QStringLiteral("lblAnteil%1").arg(x), QStringLiteral("% ") + x + QStringLiteral(" - Bereich"),
                     links, 2, 60, kSchrift - 1);
        feld(tabelle, QStringLiteral("dbt%1Anteil").arg(x), x + QStringLiteral("_ANTEIL"), links + 56, 2, 48, kSchrift,
             kRechts, QStringLiteral("#,##0.00"));
        feld(tabelle, QStringLiteral("dbt%1Betrag").arg(x), x + QStringLiteral("_BETRAG"), links, 18, spalte - 4, kSchrift,
             kRechts, kPlusMinusNull);
        feld(tabelle, QStringLiteral("dbt%1Steuer").arg(x), x + QStringLiteral("_STEUER"), links + 14, 34, spalte - 18,
             kSchrift, kRechts, kPlusMinus);
        auto *abzug = tabelle->add<TReportCheckBox>(QStringLiteral("chk%1Abzugfaehig").arg(x));
        abzug->setGeometry(links, 35, 10, 10);
        if (b < 3)
            abzug->setDataField(QStringLiteral("IS_") + x + QStringLiteral("_ABZUGFAEHIG"));
    }
    const double euer = 84 + 4 * spalte;
    beschriftung(tabelle, QStringLiteral("lblEuerAnteil"), QStringLiteral("% EÜR Anteil"), euer, 2, 60, kSchrift - 1);
    feld(tabelle, QStringLiteral("dbtEuerAnteil"), QStringLiteral("EUER_ANTEIL"), euer + 56, 2, 66, kSchrift, kRechts,
         QStringLiteral("#,##0.00"));
    feld(tabelle, QStringLiteral("dbtEuerBetrag"), QStringLiteral("EUER_BETRAG"), euer, 18, 122, kSchrift, kRechts,
         kPlusMinusNull);
    beschriftung(tabelle, QStringLiteral("lblAbzugfaehig"), QStringLiteral("Abzugfähig"), euer, 34, 56, kSchrift - 1);
    feld(tabelle, QStringLiteral("dbtEuerAbzSteuer"), QStringLiteral("EUER_ABZ_STEUER"), euer + 56, 34, 66, kSchrift,
         kRechts, kPlusMinus);
}
