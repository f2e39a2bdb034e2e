/*
 * Prints the advance VAT return as two full-page bands and fills its boxes with the figures of the
 * chosen period. The row tables drive both the drawing and the split of the tax between the pages,
 * so box names, table entries and result keys have to agree. The constructor draws the layout
 * once; its boxes hold no values but look them up by their own name while printing. Before a print
 * the figures are read and computed, then turned into a map from box name to text. Init must run
 * after the layout exists, because it finds the marks for month, quarter and correction by name.
 */
#include "reports/UD_USteuerVoranmeldung.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "reports/AmtlichesFormular.h"
#include "tax/BO_Elster.h"

#include <QSet>

namespace F = AmtlichesFormular;

namespace {

// Page 1 needs 86 + 7 headings of 4.6 + 21 rows of 6.4 = 252.6 of this height, page 2 needs 18 + 3
// * 4.6 + 20 * 6.4 = 159.8. Check that sum again when adding rows, since the drawing code does not
// test for overflow.
constexpr double kHoehe = 284;         // a band fills the printable page
constexpr double kText = 108;          // width of the row captions
constexpr double kBasis = 119;         // left edge of the base box
constexpr double kBasisBreite = 31;
// The boxes lie side by side: the base ends at 119 + 31 = 150, the euro box at 161 + 26 = 187, and
// the cent box runs from 187.5 to 197, just inside the row lines of length 197.3.
constexpr double kEuro = 161;          // left edge of the tax's euro box
constexpr double kEuroBreite = 26;
constexpr double kCent = 187.5;
constexpr double kCentBreite = 9.5;

// Ueberschrift draws bold text and no boxes; Zeile and Summe share the same drawing path and
// differ in the weight and size of the caption.
enum class TArt { Ueberschrift, Zeile, Summe };

// One row of a page: a heading, a Kennzahl row (base and/or tax; with
// steuerSpalte the counted tax of a row without a tax Kennzahl), or a total.
struct TZeile
{
    TArt art;
    const char *text;
    // Both numbers are bare, such as "81"; kz() adds the prefix for box names and lookups. A null
    // pointer means that the row has no such box.
    const char *kzBasis = nullptr;
    const char *kzSteuer = nullptr;
    // Takes effect only while kzSteuer is null: the tax box is then named after the base, "Kz81"
    // giving "Kz81Steuer", and shows no number of its own.
    bool steuerSpalte = false;
    const char *summe = nullptr;    // name of a total's boxes
};

// The list order is the print order. A Kennzahl listed here counts towards page 1 only because it
// is absent from the page 2 table, so the same number must not appear in both.
const QList<TZeile> &seite1Zeilen()
{
    static const QList<TZeile> z{
        {TArt::Ueberschrift, "Lieferungen und sonstige Leistungen (einschließlich unentgeltlicher Wertabgaben)"},
        {TArt::Ueberschrift, "Steuerfreie Umsätze mit Vorsteuerabzug"},
        {TArt::Zeile, "Innergemeinschaftliche Lieferungen (§ 4 Nr. 1 Buchst. b UStG) an Abnehmer mit USt-IdNr.", "41"},
        {TArt::Zeile, "Innergemeinschaftliche Lieferungen neuer Fahrzeuge an Abnehmer ohne USt-IdNr.", "44"},
        {TArt::Zeile, "Innergemeinschaftliche Lieferungen neuer Fahrzeuge außerhalb eines Unternehmens (§ 2a UStG)", "49"},
        {TArt::Zeile, "Weitere steuerfreie Umsätze mit Vorsteuerabzug (z. B. Ausfuhrlieferungen, Umsätze nach § 4 Nr. 2 bis 7 UStG)", "43"},
        {TArt::Ueberschrift, "Steuerfreie Umsätze ohne Vorsteuerabzug"},
        {TArt::Zeile, "Umsätze nach § 4 Nr. 8 bis 28 UStG", "48"},
        {TArt::Ueberschrift, "Steuerpflichtige Umsätze"},
        {TArt::Zeile, "zum Steuersatz von 19 %", "81", nullptr, true},
        {TArt::Zeile, "zum Steuersatz von 7 %", "86", nullptr, true},
        {TArt::Zeile, "zu anderen Steuersätzen", "35", "36"},
        {TArt::Ueberschrift, "Lieferungen land- und forstwirtschaftlicher Betriebe nach § 24 UStG"},
        {TArt::Zeile, "an Abnehmer mit USt-IdNr. in einem anderen Mitgliedstaat", "77"},
        {TArt::Zeile, "Umsätze, für die eine Steuer nach § 24 UStG zu entrichten ist", "76", "80"},
        {TArt::Ueberschrift, "Innergemeinschaftliche Erwerbe"},
        {TArt::Zeile, "Steuerfreie innergemeinschaftliche Erwerbe nach § 4b UStG", "91"},
        {TArt::Zeile, "Steuerpflichtige innergemeinschaftliche Erwerbe zum Steuersatz von 19 %", "89", nullptr, true},
        {TArt::Zeile, "zum Steuersatz von 7 %", "93", nullptr, true},
        {TArt::Zeile, "zu anderen Steuersätzen", "95", "98"},
        {TArt::Zeile, "neuer Fahrzeuge von Lieferern ohne USt-IdNr. zum allgemeinen Steuersatz", "94", "96"},
        {TArt::Ueberschrift, "Ergänzende Angaben zu Umsätzen"},
        {TArt::Zeile, "Lieferungen des ersten Abnehmers bei innergemeinschaftlichen Dreiecksgeschäften (§ 25b Abs. 2 UStG)", "42"},
        {TArt::Zeile, "Steuerpflichtige Umsätze, für die der Leistungsempfänger die Steuer nach § 13b Abs. 5 UStG schuldet", "68"},
        {TArt::Zeile, "Übrige steuerpflichtige Umsätze, für die der Leistungsempfänger die Steuer schuldet", "60"},
        {TArt::Zeile, "Nicht steuerbare sonstige Leistungen gem. § 18b Satz 1 Nr. 2 UStG", "21"},
        {TArt::Zeile, "Übrige nicht steuerbare Umsätze (Leistungsort nicht im Inland)", "45"},
        {TArt::Summe, "Übertrag (Summe der Steuer auf Seite 1)", nullptr, nullptr, false, "Summe1"},
    };
    return z;
}

// Besides the drawing, this table decides which tax is kept out of the carry-over from page 1. A
// new input-tax row also has to join the list in boxWerte(), otherwise its amount lands in the
// block above "Umsatzsteuer".
const QList<TZeile> &seite2Zeilen()
{
    static const QList<TZeile> z{
        {TArt::Summe, "Übertrag von Seite 1", nullptr, nullptr, false, "Uebertrag"},
        {TArt::Ueberschrift, "Leistungsempfänger als Steuerschuldner (§ 13b UStG)"},
        {TArt::Zeile, "Im Inland steuerpflichtige sonstige Leistungen von im übrigen Gemeinschaftsgebiet ansässigen Unternehmern (§ 13b Abs. 1 UStG)", "46", "47"},
        {TArt::Zeile, "Andere Leistungen eines im Ausland ansässigen Unternehmers (§ 13b Abs. 2 Nr. 1 und 5 Buchst. a UStG)", "52", "53"},
        {TArt::Zeile, "Lieferungen sicherungsübereigneter Gegenstände und Umsätze, die unter das GrEStG fallen (§ 13b Abs. 2 Nr. 2 und 3 UStG)", "73", "74"},
        {TArt::Zeile, "Lieferungen von Mobilfunkgeräten, Tablet-Computern, Spielekonsolen und integrierten Schaltkreisen (§ 13b Abs. 2 Nr. 10 UStG)", "78", "79"},
        {TArt::Zeile, "Andere Leistungen (§ 13b Abs. 2 Nr. 4 und Nr. 6 bis 12 UStG)", "84", "85"},
        {TArt::Zeile, "Steuer infolge Wechsels der Besteuerungsform sowie Nachsteuer auf versteuerte Anzahlungen u. ä. wegen Steuersatzänderung", nullptr, "65"},
        {TArt::Summe, "Umsatzsteuer", nullptr, nullptr, false, "Summe2"},
        {TArt::Ueberschrift, "Abziehbare Vorsteuerbeträge"},
        {TArt::Zeile, "Vorsteuerbeträge aus Rechnungen von anderen Unternehmern (§ 15 Abs. 1 Satz 1 Nr. 1 UStG) und aus innergemeinschaftlichen Dreiecksgeschäften (§ 25b Abs. 5 UStG)", nullptr, "66"},
        {TArt::Zeile, "Vorsteuerbeträge aus dem innergemeinschaftlichen Erwerb von Gegenständen (§ 15 Abs. 1 Satz 1 Nr. 3 UStG)", nullptr, "61"},
        {TArt::Zeile, "Entrichtete Einfuhrumsatzsteuer (§ 15 Abs. 1 Satz 1 Nr. 2 UStG)", nullptr, "62"},
        {TArt::Zeile, "Vorsteuerbeträge aus Leistungen im Sinne des § 13b UStG (§ 15 Abs. 1 Satz 1 Nr. 4 UStG)", nullptr, "67"},
        {TArt::Zeile, "Vorsteuerbeträge, die nach allgemeinen Durchschnittssätzen berechnet sind (§§ 23 und 23a UStG)", nullptr, "63"},
        {TArt::Zeile, "Berichtigung des Vorsteuerabzugs (§ 15a UStG)", nullptr, "64"},
        {TArt::Zeile, "Vorsteuerabzug für innergemeinschaftliche Lieferungen neuer Fahrzeuge außerhalb eines Unternehmens (§ 2a UStG) sowie von Kleinunternehmern (§ 15 Abs. 4a UStG)", nullptr, "59"},
        {TArt::Summe, "Verbleibender Betrag", nullptr, nullptr, false, "Summe3"},
        {TArt::Ueberschrift, "Andere Steuerbeträge"},
        {TArt::Zeile, "In Rechnungen unrichtig oder unberechtigt ausgewiesene Steuerbeträge (§ 14c UStG) sowie nach § 17 Abs. 1 Satz 6 oder § 25b Abs. 2 UStG geschuldete Steuerbeträge", nullptr, "69"},
        {TArt::Summe, "Umsatzsteuer-Vorauszahlung/Überschuss", nullptr, nullptr, false, "Summe4"},
        {TArt::Zeile, "Abzug der festgesetzten Sondervorauszahlung für Dauerfristverlängerung (nur in der letzten Voranmeldung des Besteuerungszeitraums, in der Regel Dezember)", nullptr, "39"},
        {TArt::Summe, "Verbleibende Umsatzsteuer-Vorauszahlung bzw. verbleibender Überschuss (einem Überschuss ist ein Minuszeichen vorangestellt)", nullptr, "83", false, "Kz83"},
    };
    return z;
}

// The Kennzahlen whose tax counts on page 2; everything else is page 1.
const QSet<QString> &seite2Kennzahlen()
{
    // Built once from the page 2 table on first use, so the two cannot drift apart. Base and tax
    // numbers both go in: the row "46"/"47" yields Kz46 and Kz47, while null entries are skipped.
    static const QSet<QString> s = [] {
        QSet<QString> k;
        for (const TZeile &z : seite2Zeilen())
            for (const char *kz : {z.kzBasis, z.kzSteuer})
                if (kz)
                    k << QStringLiteral("Kz") + QLatin1String(kz);
        return k;
    }();
    return s;
}

// The result of the calculation uses the same prefixed form, "Kz83" for instance, which is what
// lets a box find its value by name.
QString kz(const char *aNummer) { return QStringLiteral("Kz") + QLatin1String(aNummer); }

// A NULL column, as the LEFT JOINs give for an absent partner row, comes back as an empty string;
// callers test for that instead of for null.
QString spalte(const TReportPipeline &p, const char *aName) { return p.value(QLatin1String(aName)).toString(); }

} // namespace

TfdUSteuerVoranmeldung::TfdUSteuerVoranmeldung(QObject *aOwner, bool aBerichtigt, int aZeitType, int aZeitNr,
                                               const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmCustomDruckForm(aOwner, QStringLiteral("Umsatzsteuervoranmeldung"), aBeginnDatum, aEndeDatum),
      fBerichtigt(aBerichtigt), fZeitType(aZeitType), fZeitNr(aZeitNr)
{
    // The header of the club-year; a missing tax office or chairman leaves
    // its columns empty instead of the whole row.
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        // The handler runs on each opening, so the old text has to go first; otherwise a second
        // opening would append the whole statement again.
        qryDaten.sql().clear();
        for (const char *z :
             {" SELECT F.ID AS FINANZAMT_ID, F.NUMMER AS FINANZAMT_NUMMER, F.BEZEICHNUNG AS FINANZAMT_BEZEICHNUNG, ",
              " FA.STRASSE AS FINANZAMT_STRASSE, FA.HAUSENUMMER AS FINANZAMT_HAUSENUMMER, ",
              " FA.HAUSENUMMER_ZUSATZ AS FINANZAMT_ZUSATZ, FA.PLZ AS FINANZAMT_PLZ, FA.ORT AS FINANZAMT_ORT, ",
              " V.NAME AS VEREINSNAME, VV.ID AS VORSITZENDE_ID, VV.VORNAME AS VORSITZENDE_VORNAME, ",
              " VV.NAME AS VORSITZENDE_NAME, VA.STRASSE AS VORSITZENDE_STRASSE, ",
              " VA.HAUSENUMMER AS VORSITZENDE_HAUSENUMMER, VA.HAUSENUMMER_ZUSATZ AS VORSITZENDE_ZUSATZ, ",
              " VA.PLZ AS VORSITZENDE_PLZ, VA.ORT AS VORSITZENDE_ORT, VA.EMAIL AS VORSITZENDE_EMAIL, ",
              " S.STEUERNUMMER ",
              " FROM VEREIN V ",
              " LEFT JOIN STAMMDATEN S ON S.VEREIN_ID = V.ID ",
              " LEFT JOIN FINANZAMT F ON F.VEREIN_ID = V.ID ",
              " LEFT JOIN ADRESSE FA ON FA.VEREIN_ID = V.ID AND FA.ID = F.ADRESSE_ID ",
              " LEFT JOIN VORSITZENDE VV ON VV.VEREIN_ID = V.ID ",
              " LEFT JOIN ADRESSE VA ON VA.VEREIN_ID = V.ID AND VA.ID = VV.ADRESSE_ID ",
              " WHERE V.ID = "})
            qryDaten.add(QLatin1String(z));
        // Completes the WHERE clause, which is why that line must stay the last one added. The id
        // is formatted from a number and needs no quoting.
        qryDaten.sql().last() += QString::number(vereinID());
    };
    // Calculating here rather than in the constructor lets each print read the bookings afresh,
    // and fills fWerte before the boxes ask for their text.
    pprReport.BeforePrint = [this](TReport &) { berechnen(); };
    layoutAufbauen();
}

void TfdUSteuerVoranmeldung::Init()
{
    // The base class goes first; the captions set below belong to labels the constructor has
    // already drawn. A name that is not found is skipped silently, so renaming a label in seite1()
    // would merely leave its mark blank.
    TfrmCustomDruckForm::Init();
    const auto setzen = [this](const QString &aName, const QString &aText) {
        if (auto *l = pprReport.component<TReportLabel>(aName))
            l->setCaption(aText);
    };
    setzen(QStringLiteral("lblBerichtigt"), fBerichtigt ? QStringLiteral("1") : QString());
    // Type 1 marks a month and type 2 a quarter: type 2 with number 3 puts the X into lblV3 and
    // clears the other 15 boxes. Writing the empty captions too removes marks left from an earlier
    // call.
    for (int m = 1; m <= 12; ++m)
        setzen(QStringLiteral("lblM%1").arg(m), fZeitType == 1 && fZeitNr == m ? QStringLiteral("X") : QString());
    for (int q = 1; q <= 4; ++q)
        setzen(QStringLiteral("lblV%1").arg(q), fZeitType == 2 && fZeitNr == q ? QStringLiteral("X") : QString());
    // The special prepayment is deducted only in the return for a single December, not in the one
    // for the fourth quarter. berechnen() passes on the same condition, so both must change
    // together. The row's caption is not in the list below and stays visible.
    const bool mitKz39 = fZeitType == 1 && fZeitNr == 12;
    for (const char *n : {"Kz39", "Kz39Ct", "rahmenKz39"})
        if (auto *c = pprReport.findComponent(QLatin1String(n)))
            c->setVisible(mitKz39);
}

void TfdUSteuerVoranmeldung::FormCreate()
{
    datenNeuOeffnen();
    TfrmCustomDruckForm::FormCreate();
}

// Returns an empty string when the form can be printed, otherwise the message for the user. It
// opens the data itself if necessary, so it does not depend on FormCreate() having run.
QString TfdUSteuerVoranmeldung::fehlendeAngaben()
{
    if (!cdsDaten.active())
        datenNeuOeffnen();
    // Both checks test recordCount() first, so no column is read without a row. With no row at
    // all, both entries are reported and joined by "und".
    QStringList fehlt;
    // The tax office is missing by the transmission's rule: without its number; a blank name only prints blank.
    if (cdsDaten.recordCount() == 0 || spalte(pppDaten, "FINANZAMT_ID").isEmpty()
        || ElsterBO::finanzamtFehlt(spalte(pppDaten, "FINANZAMT_NUMMER")))
        fehlt << QStringLiteral("das Finanzamt");
    // An empty id means that the join found no chairman; a chairman whose joined first and last
    // name comes out empty counts as missing as well.
    if (cdsDaten.recordCount() == 0 || spalte(pppDaten, "VORSITZENDE_ID").isEmpty()
        || F::zeile({spalte(pppDaten, "VORSITZENDE_VORNAME"), spalte(pppDaten, "VORSITZENDE_NAME")}).isEmpty())
        fehlt << QStringLiteral("der Vorsitzende");
    if (fehlt.isEmpty())
        return {};
    return QStringLiteral("Die Umsatzsteuervoranmeldung kann nicht gedruckt werden: Im Vereinsjahr fehlt ")
           + fehlt.join(QStringLiteral(" und ")) + QStringLiteral(". Bitte ergänzen Sie die ELSTER-Stammdaten.");
}

// Builds the text of the boxes, keyed by component name. A box without an entry prints empty,
// which differs from an entry for the amount zero.
QHash<QString, QString> TfdUSteuerVoranmeldung::boxWerte(const UStVAKennzahlen::TErgebnis &pErgebnis)
{
    QHash<QString, QString> w;
    // One amount fills two neighbouring boxes, the euros under the name itself and the cents under
    // the name plus "Ct"; zeilenZeichnen() names its boxes by the same pattern.
    const auto betrag = [&w](const QString &aName, qint64 aCent) {
        w.insert(aName, F::euroText(aCent));
        w.insert(aName + QStringLiteral("Ct"), F::centText(aCent));
    };
    // The bases as written into the document, in whole euros.
    for (const UStVAKennzahlen::TKennzahl &k : pErgebnis.kennzahlen) {
        // A Kennzahl that serves some item as its tax number is left to the item loop below, which
        // writes it with cents. Kz83 is left out for the same reason and is set at the end.
        bool steuer = false;
        for (const UStVAKennzahlen::TPosten &p : pErgebnis.posten)
            steuer = steuer || p.kzSteuer == k.name;
        if (!steuer && k.name != QLatin1String("Kz83"))
            w.insert(k.name, F::ganzzahlText(k.text.toLongLong()));
    }
    qint64 seite1 = 0;
    qint64 block13b = 0;
    qint64 vorsteuer = 0;
    qint64 kz69 = 0;
    for (const UStVAKennzahlen::TPosten &p : pErgebnis.posten) {
        // An item with a tax Kennzahl is written even when its tax is zero. One without gets its
        // tax column only for a non-zero amount, so a row at 19 % without tax keeps that column
        // blank.
        if (!p.kzSteuer.isEmpty())
            betrag(p.kzSteuer, p.steuerCent);
        else if (p.steuerCent != 0)
            betrag(p.kzBasis + QStringLiteral("Steuer"), p.steuerCent);
        // The tax number takes precedence as the key: an item 46/47 is sorted by Kz47, an item 81
        // without tax number by Kz81. The first is on page 2 and goes into block13b, the second
        // goes into seite1.
        const QString kennzahl = p.kzSteuer.isEmpty() ? p.kzBasis : p.kzSteuer;
        if (!seite2Kennzahlen().contains(kennzahl))
            seite1 += p.beitragCent;
        else if (kennzahl == QLatin1String("Kz69"))
            kz69 += p.beitragCent;
        else if (QStringList{QStringLiteral("Kz66"), QStringLiteral("Kz61"), QStringLiteral("Kz62"), QStringLiteral("Kz67"),
                             QStringLiteral("Kz63"), QStringLiteral("Kz64"), QStringLiteral("Kz59")}
                     .contains(kennzahl))
            vorsteuer += p.beitragCent;
        else if (kennzahl != QLatin1String("Kz39"))
            block13b += p.beitragCent;
    }
    // Each total extends the one before. With seite1 = 190000, block13b = 0, vorsteuer = -50000
    // and kz69 = 2000 cents, Summe2 is 190000, Summe3 140000 and Summe4 142000. Input tax is
    // added, not subtracted, so beitragCent has to bring the minus sign.
    betrag(QStringLiteral("Summe1"), seite1);
    betrag(QStringLiteral("Uebertrag"), seite1);
    betrag(QStringLiteral("Summe2"), seite1 + block13b);
    betrag(QStringLiteral("Summe3"), seite1 + block13b + vorsteuer);
    betrag(QStringLiteral("Summe4"), seite1 + block13b + vorsteuer + kz69);
    // Taken from the calculation rather than from the totals above. Kz39 is in none of those, so
    // in December this amount can differ from Summe4.
    betrag(QStringLiteral("Kz83"), pErgebnis.kz83Cent);
    return w;
}

// Replaces the result and the box texts together; changing one without the other would let the
// kept result and the printed form disagree.
void TfdUSteuerVoranmeldung::berechnen()
{
    const UStVAKennzahlen::TSummen summen = UStVAKennzahlen::lesen(
        vereinID(), QVRFormat::fromQDate(FBeginnDatum), QVRFormat::fromQDate(FEndeDatum), registerJahr());
    fErgebnis = UStVAKennzahlen::berechnen(summen, fZeitType == 1 && fZeitNr == 12);
    fWerte = boxWerte(fErgebnis);
}

void TfdUSteuerVoranmeldung::layoutAufbauen()
{
    // Page 1 is the title band and page 2 the detail band; giving both the full page height keeps
    // them on separate sheets.
    TReportBand *titel = pprReport.titleBand();
    titel->setHeight(kHoehe);
    ppbDetail->setHeight(kHoehe);
    seite1(titel);
    seite2(ppbDetail);
}

namespace {

// Rows of a page from aOben down; value boxes read their text from aWerte.
void zeilenZeichnen(TReportBand *aBand, const QList<TZeile> &aZeilen, double aOben,
                    const std::function<void(TReportLabel *)> &aWert)
{
    // y is the top edge of the next row. A heading moves it by 4.6, a row with boxes by 6.4; the
    // box offset of 0.7 keeps the frames clear of the dividing line.
    double y = aOben;
    int n = 0;
    for (const TZeile &z : aZeilen) {
        const QString text = QString::fromUtf8(z.text);
        // The page digit keeps the names of the two bands apart, and n counts headings too. The
        // first row of page 1 that has a box is therefore lblZeile1_3.
        const QString name = QStringLiteral("lblZeile%1_%2").arg(aBand->kind() == TReportBandKind::Title ? 1 : 2).arg(++n);
        if (z.art == TArt::Ueberschrift) {
            F::text(aBand, name, text, 0, y + 0.8, kText + 40, 7, true);
            y += 4.6;
            continue;
        }
        F::linie(aBand, 0, y, 197.3, 0.3);
        F::beschreibung(aBand, name, text, 0, y + 0.6, kText, 5.6, z.art == TArt::Summe ? 7 : 6.5)
            ->setBold(z.art == TArt::Summe);
        if (z.kzBasis)
            aWert(F::kasten(aBand, kz(z.kzBasis), QLatin1String(z.kzBasis), kBasis, y + 0.7, kBasisBreite));
        // steuer is the name of the box and kennzahl the number printed beside it. Leaving steuer
        // empty means no tax boxes, as for the tax-free rows.
        QString steuer;
        QString kennzahl;
        if (z.kzSteuer) {
            steuer = kz(z.kzSteuer);
            kennzahl = QLatin1String(z.kzSteuer);
        } else if (z.steuerSpalte) {
            steuer = kz(z.kzBasis) + QStringLiteral("Steuer");
        }
        // The name of a total wins over the one derived above. For the last row both are "Kz83",
        // so it keeps its printed number; the other totals have none.
        if (z.summe)
            steuer = QLatin1String(z.summe);
        if (!steuer.isEmpty()) {
            aWert(F::kasten(aBand, steuer, kennzahl, kEuro, y + 0.7, kEuroBreite));
            aWert(F::kasten(aBand, steuer + QStringLiteral("Ct"), QString(), kCent, y + 0.7, kCentBreite));
            // The additional frame surrounds the euro and cent boxes together: from 160.4 it is 26
            // + 9.5 + 1.7 = 37.2 wide and ends at 197.6.
            if (kennzahl == QLatin1String("39"))
                F::rahmen(aBand, kEuro - 0.6, y + 0.1, kEuroBreite + kCentBreite + 1.7, 5.8, 0.3);
        }
        y += 6.4;
    }
    // Rows draw only their upper line, so the last one needs this closing line.
    F::linie(aBand, 0, y, 197.3, 0.3);
}

// Sets three lines of headings at distances of 3; callers start the rows 10 below aOben. The band
// kind in the names keeps the labels of the two pages distinct, as the function runs once for
// each.
void spaltenKoepfe(TReportBand *aBand, double aOben)
{
    F::text(aBand, QStringLiteral("lblBemessung%1").arg(int(aBand->kind())), QStringLiteral("Bemessungsgrundlage"),
            kBasis, aOben, kBasisBreite, 6.5, true, Qt::AlignHCenter);
    F::text(aBand, QStringLiteral("lblOhneUSt%1").arg(int(aBand->kind())), QStringLiteral("ohne Umsatzsteuer"), kBasis,
            aOben + 3, kBasisBreite, 6.5, false, Qt::AlignHCenter);
    F::text(aBand, QStringLiteral("lblVolleEUR%1").arg(int(aBand->kind())), QStringLiteral("volle EUR"), kBasis,
            aOben + 6, kBasisBreite, 6.5, false, Qt::AlignRight);
    F::text(aBand, QStringLiteral("lblSteuer%1").arg(int(aBand->kind())), QStringLiteral("Steuer"), kEuro, aOben + 3,
            kEuroBreite + kCentBreite, 6.5, true, Qt::AlignHCenter);
    F::text(aBand, QStringLiteral("lblEUR%1").arg(int(aBand->kind())), QStringLiteral("EUR"), kEuro, aOben + 6,
            kEuroBreite, 6.5, false, Qt::AlignRight);
    F::text(aBand, QStringLiteral("lblCt%1").arg(int(aBand->kind())), QStringLiteral("Ct"), kCent, aOben + 6,
            kCentBreite, 6.5, false, Qt::AlignRight);
}

} // namespace

void TfdUSteuerVoranmeldung::seite1(TReportBand *b)
{
    // The handler looks up the box by its component name at print time, so it sees the map as
    // berechnen() last filled it. An unknown name gives an empty text.
    const auto wert = [this](TReportLabel *l) {
        l->OnGetText = [this](TReportTextComponent &c, QString &t) { t = fWerte.value(c.name()); };
    };
    // The function is moved into the handler, which outlives this method. Header texts thus come
    // from the data at print time, whereas the year in the title is fixed when the layout is
    // drawn.
    const auto kopf = [this](TReportLabel *l, std::function<QString()> f) {
        l->OnGetText = [f = std::move(f)](TReportTextComponent &, QString &t) { t = f(); };
    };
    F::text(b, QStringLiteral("lblFormular"), QStringLiteral("Umsatzsteuer-Voranmeldung ") + QString::number(registerJahr()),
            105, 0, 92, 13, true, Qt::AlignRight);
    F::text(b, QStringLiteral("lblSteuernummerCaption"), QStringLiteral("Steuernummer"), 0, 0, 60, 6.5);
    kopf(F::kasten(b, QStringLiteral("STEUERNUMMER"), QString(), 0, 3, 60, 5.5),
         [this] { return pppDaten.value(QStringLiteral("STEUERNUMMER")).toString(); });
    // The box has just been created under this name, so the lookup is used without a null check;
    // the two names must stay identical.
    pprReport.component<TReportLabel>(QStringLiteral("STEUERNUMMER"))->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    F::rahmen(b, 0, 11, 95, 20);
    F::text(b, QStringLiteral("lblFinanzamt"), QStringLiteral("Finanzamt"), 1, 11.5, 60, 6.5, true);
    const std::pair<const char *, std::function<QString()>> finanzamt[] = {
        {"lblFinanzamtName", [this] { return spalte(pppDaten, "FINANZAMT_BEZEICHNUNG").trimmed(); }},
        {"lblFinanzamtAnschrift",
         [this] {
             return F::zeile({spalte(pppDaten, "FINANZAMT_STRASSE"), spalte(pppDaten, "FINANZAMT_HAUSENUMMER"),
                              spalte(pppDaten, "FINANZAMT_ZUSATZ")});
         }},
        {"lblFinanzamtOrt",
         [this] { return F::zeile({spalte(pppDaten, "FINANZAMT_PLZ"), spalte(pppDaten, "FINANZAMT_ORT")}); }},
    };
    // The lines stand at 15.5, 20 and 24.5, inside the frame from 11 to 31. The bound is written
    // out and must follow the array if a line is added.
    for (int i = 0; i < 3; ++i)
        kopf(F::text(b, QLatin1String(finanzamt[i].first), QString(), 2, 15.5 + i * 4.5, 92, 8), finanzamt[i].second);

    F::rahmen(b, 0, 34, 95, 34);
    F::text(b, QStringLiteral("lblUnternehmer"),
            QStringLiteral("Unternehmer – ggf. abweichende Firmenbezeichnung – Anschrift – Telefon – E-Mail"), 1, 34.5,
            93, 6.5, true);
    const std::pair<const char *, std::function<QString()>> unternehmer[] = {
        {"lblVereinsname", [this] { return spalte(pppDaten, "VEREINSNAME").trimmed(); }},
        {"lblVorsitzender",
         [this] { return F::zeile({spalte(pppDaten, "VORSITZENDE_VORNAME"), spalte(pppDaten, "VORSITZENDE_NAME")}); }},
        {"lblVorsitzenderAnschrift",
         [this] {
             return F::zeile({spalte(pppDaten, "VORSITZENDE_STRASSE"), spalte(pppDaten, "VORSITZENDE_HAUSENUMMER"),
                              spalte(pppDaten, "VORSITZENDE_ZUSATZ")});
         }},
        {"lblVorsitzenderOrt",
         [this] { return F::zeile({spalte(pppDaten, "VORSITZENDE_PLZ"), spalte(pppDaten, "VORSITZENDE_ORT")}); }},
        {"lblVorsitzenderTelefon",
         [] {
             // The telephone number is not part of the query but comes from the global club
             // object. Each pointer on the way may be null, and the line then stays empty.
             if (!QVRVerein || !QVRVerein->Vorsetzende || !QVRVerein->Vorsetzende->Adresse)
                 return QString();
             const AdresseDTO &a = *QVRVerein->Vorsetzende->Adresse;
             return F::zeile({a.TELEFON_VORWAHL, a.TELEFON_NUMMER}, QStringLiteral("/"));
         }},
    };
    // Five lines from 38.5 to 56.5; the e-mail address follows separately as a sixth at 61 because
    // it is right-aligned. The frame ends at 68.
    for (int i = 0; i < 5; ++i)
        kopf(F::text(b, QLatin1String(unternehmer[i].first), QString(), 2, 38.5 + i * 4.5, 92, 8), unternehmer[i].second);
    kopf(F::text(b, QStringLiteral("lblVorsitzenderEmail"), QString(), 2, 38.5 + 5 * 4.5, 92, 8, false, Qt::AlignRight),
         [this] { return spalte(pppDaten, "VORSITZENDE_EMAIL").trimmed(); });

    // The period: months and quarters to be marked.
    F::text(b, QStringLiteral("lblZeitraum"), QStringLiteral("Voranmeldungszeitraum"), 105, 11, 92, 8, true);
    F::text(b, QStringLiteral("lblMonatlich"), QStringLiteral("bei monatlicher Abgabe bitte ankreuzen"), 105, 15.5, 92, 6.5);
    static const char *const monate[] = {"Jan.", "Feb.", "März", "April", "Mai", "Juni",
                                         "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
    for (int m = 0; m < 12; ++m) {
        // Six months to a row: August is m = 7, thus column 1 of row 1, at x = 120.4 and y = 25.5,
        // with the caption "08 Aug." and its box at 130.4. The boxes count from 1 because Init()
        // addresses them as lblM1 to lblM12.
        const double x = 105 + (m % 6) * 15.4;
        const double y = 19.5 + (m / 6) * 6;
        F::text(b, QStringLiteral("lblMonat%1").arg(m + 1),
                QStringLiteral("%1 %2").arg(m + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(monate[m])), x, y + 0.8, 10,
                6);
        F::kasten(b, QStringLiteral("lblM%1").arg(m + 1), QString(), x + 10, y, 4.5, 4.5)
            ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    F::text(b, QStringLiteral("lblVierteljaehrlich"), QStringLiteral("bei vierteljährlicher Abgabe bitte ankreuzen"),
            105, 32.5, 92, 6.5);
    static const char *const quartale[] = {"I.", "II.", "III.", "IV."};
    // The printed numbers continue from 41, so q = 2 reads "43 III. Kalendervj." at x = 151, with
    // box lblV3 at 168.5.
    for (int q = 0; q < 4; ++q) {
        const double x = 105 + q * 23;
        F::text(b, QStringLiteral("lblQuartal%1").arg(q + 1),
                QStringLiteral("%1 %2 Kalendervj.").arg(41 + q).arg(QLatin1String(quartale[q])), x, 37.3, 17, 6);
        F::kasten(b, QStringLiteral("lblV%1").arg(q + 1), QString(), x + 17.5, 36.5, 4.5, 4.5)
            ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    F::beschreibung(b, QStringLiteral("lblBerichtigtCaption"),
                    QStringLiteral("Berichtigte Anmeldung (falls ja, bitte eine „1“ eintragen)"), 105, 46, 70, 5, 6.5);
    // Created without text; Init() enters the "1" for a corrected return or clears the box.
    F::kasten(b, QStringLiteral("lblBerichtigt"), QStringLiteral("10"), 190, 45.5, 7, 4.6)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    F::text(b, QStringLiteral("lblAbschnitt1"), QStringLiteral("I. Anmeldung der Umsatzsteuer-Vorauszahlung"), 0, 71,
            150, 9, true);
    spaltenKoepfe(b, 76);
    zeilenZeichnen(b, seite1Zeilen(), 86, wert);
}

void TfdUSteuerVoranmeldung::seite2(TReportBand *b)
{
    // Same lookup as on page 1 and from the same map, so the carry-over here shows the amount of
    // Summe1, stored a second time under "Uebertrag".
    const auto wert = [this](TReportLabel *l) {
        l->OnGetText = [this](TReportTextComponent &c, QString &t) { t = fWerte.value(c.name()); };
    };
    F::text(b, QStringLiteral("lblSteuernummer2Caption"), QStringLiteral("Steuernummer:"), 0, 0.5, 22, 8);
    // The tax number is repeated under a component name of its own, because STEUERNUMMER is
    // already taken by the box on page 1.
    F::text(b, QStringLiteral("lblSteuernummer2"), QString(), 22, 0.5, 60, 8)->OnGetText =
        [this](TReportTextComponent &, QString &t) { t = pppDaten.value(QStringLiteral("STEUERNUMMER")).toString(); };
    F::text(b, QStringLiteral("lblFormular2"),
            QStringLiteral("Umsatzsteuer-Voranmeldung ") + QString::number(registerJahr()) + QStringLiteral(" – Seite 2"),
            105, 0, 92, 10, true, Qt::AlignRight);
    spaltenKoepfe(b, 8);
    zeilenZeichnen(b, seite2Zeilen(), 18, wert);
}
