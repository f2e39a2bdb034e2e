/*
 * Draws the income-surplus form pages from fixed lists of Kennzahlen and fills them when the
 * report is generated. The constructors place the fields once, with line numbers and descriptions
 * from EuerBO, and each value field gets a callback that looks up its own component name in
 * fWerte. In a run, BeforePrint empties fWerte and the BeforeGenerate handlers of the bands put
 * the texts in. A component name and its key in fWerte must therefore agree.
 */
#include "reports/UD_EUERAnlage.h"

#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"
#include "platform/format/QVRFormat.h"
#include "reports/AmtlichesFormular.h"
#include "tax/BO_EUER.h"

namespace F = AmtlichesFormular;

namespace {

// Height of the bands that each carry one form page. The longest part, ANLAGE2, has 39 lines from
// 27 down and ends at 27 + 39 * 6.2 = 268.8, so two more lines would still fit.
constexpr double kHoehe = 284;
constexpr double kFeld = 151;          // left edge of the amount fields
constexpr double kFeldBreite = 34.925;
constexpr double kZeile = 6.2;

QStringList liste(std::initializer_list<const char *> aKennzahlen)
{
    QStringList l;
    for (const char *k : aKennzahlen)
        l << QLatin1String(k);
    return l;
}

} // namespace

// Returns a reference into static data. An unknown form part gives the empty list, so the callers'
// loops run zero times. Drawing and filling both use this list, so a Kennzahl added here gets its
// box and its amount together.
const QStringList &TfrmEUERFormular::felder(const QString &pFormTeil)
{
    static const QHash<QString, QStringList> f{
        {QStringLiteral("ANLAGE1"),
         liste({"6000101", "6000201", "6000301", "6000401", "6000501", "6000601", "6000701", "6000801", "6000901",
                "6001001", "6001101", "6001201", "6001401", "6001501", "6001601", "6001701", "6001801", "6001901",
                "6002001", "6002101"})},
        {QStringLiteral("ANLAGE2"),
         liste({"6002201", "6002301", "6002401", "6002701", "6003101", "6003102", "6003201", "6003301", "6003302",
                "6003702", "6003703", "6003901", "6004001", "6004002", "6004003", "6004004", "6004101", "6004102",
                "6004202", "6004301", "6004302", "6004303", "6004304", "6004402", "6004501", "6004801", "6004901",
                "6005001", "6005002", "6005101", "6005102", "6005201", "6005301", "6005302", "6005303", "6005801",
                "6005903", "6006003", "6006103"})},
        // The lines the total 6006801 and the notes read, 6007302 to 6009102, have their fields.
        {QStringLiteral("ANLAGE3"),
         liste({"6004804", "6005401", "6005402", "6005501", "6005601", "6005901", "6005902", "6006301", "6006302",
                "6006401", "6006601", "6006701", "6006702", "6006703", "6007302", "6007402", "6007502", "6006801",
                "6006901", "6006902", "6006903", "6007002", "6007102", "6007202", "6008906", "6009001", "6009102"})},
        // 6012202 and 6012302, which the total 6013801 reads, in place of fields no line has.
        {QStringLiteral("SZE"),
         liste({"6012201", "6012202", "6012301", "6012302", "6012403", "6012501", "6012502", "6012601", "6012602",
                "6012702", "6012802", "6012901", "6013001", "6013201", "6013202", "6013301", "6013401",
                "6013502", "6013602", "6013702", "6013801", "6013802", "6013901"})},
    };
    static const QStringList leer;
    const auto it = f.find(pFormTeil);
    return it == f.end() ? leer : *it;
}

TfrmEUERFormular::TfrmEUERFormular(QObject *aOwner, const QString &aTitel,
                                   std::optional<QHash<QString, double>> aErklaert)
    : TfrmCustomDruckForm(aOwner), fErklaert(std::move(aErklaert))
{
    FTitel = aTitel;
    // Builds the query anew on each opening, so it carries the vereinID of that moment. It fetches
    // just the ID, because the printed texts come from fWerte.
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT ID FROM VEREIN "));
        qryDaten.add(QStringLiteral(" WHERE ID = ") + QString::number(vereinID()));
    };
    // zeilenFuellen writes no entry for an amount of 0; without this clearing, a field filled in
    // the last run would print its old amount again.
    pprReport.BeforePrint = [this](TReport &) { fWerte.clear(); };
}

// The line numbers and descriptions were drawn in the constructor and are not redrawn here; the
// refresh matters for what the fill handlers read from EuerBO later.
void TfrmEUERFormular::Init()
{
    TfrmCustomDruckForm::Init();
    datenNeuOeffnen();
    EuerBO::getInstance()->refresh();
}

// Looks the text up only when the label asks for it, so fields can be laid out before there are
// values. A name without an entry prints as empty.
TReportLabel *TfrmEUERFormular::wert(TReportLabel *aFeld)
{
    aFeld->OnGetText = [this](TReportTextComponent &c, QString &t) { t = fWerte.value(c.name()); };
    return aFeld;
}

// Draws one row per Kennzahl. One that EuerBO does not know still gets its rule and box, but no
// line number or description.
void TfrmEUERFormular::zeilenZeichnen(TReportBand *aBand, const QString &aFormTeil, double aOben)
{
    EuerBO *euer = EuerBO::getInstance();
    // in the order of the form's line numbers
    QList<std::pair<int, QString>> zeilen;
    int n = 0;
    for (const QString &k : felder(aFormTeil)) {
        const std::shared_ptr<EUERKontoDTO> z = euer->getEuerKonto(k);
        zeilen << std::make_pair(z ? z->Zeile * 100 + n : 100000 + n, k);
        ++n;
    }
    std::sort(zeilen.begin(), zeilen.end());
    double y = aOben;
    F::text(aBand, QStringLiteral("lblZeileCaption") + aFormTeil, QStringLiteral("Zeile"), 0, y - 4, 9, 6);
    F::text(aBand, QStringLiteral("lblEURCaption") + aFormTeil, QStringLiteral("EUR"), kFeld, y - 4, kFeldBreite, 6.5, true,
            Qt::AlignRight);
    for (const auto &[ordnung, k] : zeilen) {
        const std::shared_ptr<EUERKontoDTO> z = euer->getEuerKonto(k);
        F::linie(aBand, 0, y, 197.3, 0.3);
        if (z) {
            F::text(aBand, QStringLiteral("lblZeile") + k, QString::number(z->Zeile), 0, y + 0.8, 8, 6.5);
            F::beschreibung(aBand, QStringLiteral("lblText") + k, z->Bezeichnung, 9, y + 0.5, 131, 5.4, 6);
        }
        wert(F::kasten(aBand, QStringLiteral("Edit") + k, z && z->KurzKennzahl > 0 ? QString::number(z->KurzKennzahl) : QString(),
                       kFeld, y + 0.7, kFeldBreite));
        y += kZeile;
    }
    F::linie(aBand, 0, y, 197.3, 0.3);
}

// With declared figures the computed ones are not consulted: a Kennzahl missing from the
// declaration counts as 0 and its field stays empty.
void TfrmEUERFormular::zeilenFuellen(const QString &aFormTeil)
{
    EuerBO *euer = EuerBO::getInstance();
    for (const QString &k : felder(aFormTeil)) {
        const double betrag = fErklaert ? fErklaert->value(k, 0.0) : euer->getEuerSumme(k);
        // Tested in cents, since a sum of doubles can miss zero by a tiny remainder that would
        // otherwise print as an amount.
        if (QVRFormat::cents(betrag) != 0)
            fWerte.insert(QStringLiteral("Edit") + k, F::betragText(betrag));
    }
}

// Without a loaded club nothing is written; a missing master record, chair or address leaves just
// the fields that depend on it empty.
void TfrmEUERFormular::kopfFuellen()
{
    if (!QVRVerein)
        return;
    const VereinDTO &v = *QVRVerein;
    const QString steuernummer = v.Stammdaten ? v.Stammdaten->SteuerNummer : QString();
    // The pages of the Anlage EÜR each have a tax number field with its own name, so the number is
    // stored under all three names at once.
    for (const char *n : {"EditSteuernummer", "EditSteuernummer1", "EditSteuernummer2"})
        fWerte.insert(QLatin1String(n), steuernummer);
    fWerte.insert(QStringLiteral("EditVereinsname"), v.Name);
    fWerte.insert(QStringLiteral("EditVereinsType"), v.VereinType ? v.VereinType->Bezeichnung : QString());
    fWerte.insert(QStringLiteral("EditBeginn"), QStringLiteral("01.01."));
    fWerte.insert(QStringLiteral("EditEnde"), QStringLiteral("31.12.") + QString::number(v.RegisterJahr));
    if (v.Vorsetzende) {
        fWerte.insert(QStringLiteral("EditVorsitzende"), F::zeile({v.Vorsetzende->Vorname, v.Vorsetzende->Name}));
        if (const auto &a = v.Vorsetzende->Adresse) {
            fWerte.insert(QStringLiteral("EditAdresse"), F::zeile({a->STRASSE, a->HAUSENUMMER, a->HAUSENUMMER_ZUSATZ}));
            fWerte.insert(QStringLiteral("EditOrt"), F::zeile({a->PLZ, a->ORT}));
        }
    }
    if (v.Stammdaten)
        fWerte.insert(QStringLiteral("EditRechtsform"), EuerBO::getInstance()->getRechtsform(v.Stammdaten->RechtsformId));
}

namespace {

// The header of a page: form name, year, tax number and club.
void seitenKopf(TReportBand *b, const QString &aFormular, const QString &aSeite, const QString &aSteuernummerFeld,
                const std::function<TReportLabel *(TReportLabel *)> &aWert, int aJahr)
{
    // The header is drawn three times in the Anlage EÜR, so the name of the tax number field is
    // appended to keep the component names apart.
    F::text(b, QStringLiteral("lblFormular") + aSteuernummerFeld, aFormular, 120, 0, 77, 14, true, Qt::AlignRight);
    F::text(b, QStringLiteral("lblJahr") + aSteuernummerFeld, QString::number(aJahr), 120, 7, 77, 12, true, Qt::AlignRight);
    F::text(b, QStringLiteral("lblSeite") + aSteuernummerFeld, aSeite, 120, 13, 77, 7, false, Qt::AlignRight);
    F::text(b, QStringLiteral("lblSteuernummer") + aSteuernummerFeld, QStringLiteral("Steuernummer"), 0, 0, 60, 6.5);
    aWert(F::kasten(b, aSteuernummerFeld, QString(), 0, 3, 60, 5.5))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

TfrmEUERAnlage::TfrmEUERAnlage(QObject *aOwner, std::optional<QHash<QString, double>> aErklaert)
    : TfrmEUERFormular(aOwner, QStringLiteral("Anlage EÜR"), std::move(aErklaert))
{
    EuerBO::getInstance();
    layoutAufbauen();
    // Only the title band fills the header texts; pages 2 and 3 print their tax number from the
    // entries made here, so this handler has to run before theirs.
    pprReport.titleBand()->BeforeGenerate = [this](TReportBand &) {
        kopfFuellen();
        zeilenFuellen(QStringLiteral("ANLAGE1"));
    };
    ppbDetail->BeforeGenerate = [this](TReportBand &) { zeilenFuellen(QStringLiteral("ANLAGE2")); };
    pprReport.summaryBand()->BeforeGenerate = [this](TReportBand &) { zeilenFuellen(QStringLiteral("ANLAGE3")); };
}

void TfrmEUERAnlage::layoutAufbauen()
{
    const auto w = [this](TReportLabel *l) { return wert(l); };
    TReportBand *s1 = pprReport.titleBand();
    s1->setHeight(kHoehe);
    seitenKopf(s1, QStringLiteral("Anlage EÜR"), QStringLiteral("Seite 1"), QStringLiteral("EditSteuernummer1"), w,
               registerJahr());
    F::text(s1, QStringLiteral("lblUeberschrift"), QStringLiteral("Einnahmenüberschussrechnung nach § 4 Abs. 3 EStG"), 0,
            18, 150, 10, true);
    F::rahmen(s1, 0, 25, 197.3, 34);
    const struct
    {
        const char *caption;
        const char *feld;
        double links, oben, breite;
    } kopf[] = {
        {"Name", "EditVereinsname", 1, 26, 120},          {"Art der Körperschaft", "EditVereinsType", 125, 26, 71},
        {"Vorsitzende(r)", "EditVorsitzende", 1, 34, 120}, {"Rechtsform", "EditRechtsform", 125, 34, 71},
        {"Straße, Hausnummer", "EditAdresse", 1, 42, 120}, {"Beginn", "EditBeginn", 125, 42, 34},
        {"Postleitzahl, Ort", "EditOrt", 1, 50, 120},      {"Ende", "EditEnde", 162, 42, 34},
    };
    // k.feld is both component name and key, so it must match a name written by kopfFuellen, or
    // the field prints empty. The captions contain umlauts and are therefore decoded as UTF-8.
    for (const auto &k : kopf) {
        F::text(s1, QStringLiteral("lbl") + QLatin1String(k.feld), QString::fromUtf8(k.caption), k.links, k.oben, k.breite, 6);
        w(F::text(s1, QLatin1String(k.feld), QString(), k.links, k.oben + 3, k.breite, 8));
    }
    F::text(s1, QStringLiteral("lblBetriebseinnahmen"), QStringLiteral("1. Gewinnermittlung – Betriebseinnahmen"), 0, 63,
            150, 8, true);
    zeilenZeichnen(s1, QStringLiteral("ANLAGE1"), 72);
    // The 20 is the number of Kennzahlen in ANLAGE1: the rows end at 72 + 20 * 6.2 = 196 and the
    // carry-over row starts just below. A longer list needs a larger number here.
    F::text(s1, QStringLiteral("lblUebertrag"), QStringLiteral("Übertrag"), 100, 72 + 20 * kZeile + 2, 49, 7, true,
            Qt::AlignRight);
    w(F::kasten(s1, QStringLiteral("Uebertrag"), QString(), kFeld, 72 + 20 * kZeile + 1.5, kFeldBreite));

    ppbDetail->setHeight(kHoehe);
    seitenKopf(ppbDetail, QStringLiteral("Anlage EÜR"), QStringLiteral("Seite 2"), QStringLiteral("EditSteuernummer"), w,
               registerJahr());
    F::text(ppbDetail, QStringLiteral("lblBetriebsausgaben"), QStringLiteral("Betriebsausgaben"), 0, 18, 150, 8, true);
    zeilenZeichnen(ppbDetail, QStringLiteral("ANLAGE2"), 27);

    TReportBand *s3 = pprReport.summaryBand();
    s3->setHeight(kHoehe);
    seitenKopf(s3, QStringLiteral("Anlage EÜR"), QStringLiteral("Seite 3"), QStringLiteral("EditSteuernummer2"), w,
               registerJahr());
    F::text(s3, QStringLiteral("lblErmittlung"), QStringLiteral("Ermittlung des Gewinns"), 0, 18, 150, 8, true);
    zeilenZeichnen(s3, QStringLiteral("ANLAGE3"), 27);
}

TfdEUERSZE::TfdEUERSZE(QObject *aOwner, std::optional<QHash<QString, double>> aErklaert)
    : TfrmEUERFormular(aOwner, QStringLiteral("Anlage SZE"), std::move(aErklaert))
{
    EuerBO::getInstance();
    layoutAufbauen();
    // This form uses the detail band alone, so one handler fills header and amounts. Of the header
    // texts only the tax number and the club name have a field on this page.
    ppbDetail->BeforeGenerate = [this](TReportBand &) {
        kopfFuellen();
        zeilenFuellen(QStringLiteral("SZE"));
    };
}

void TfdEUERSZE::layoutAufbauen()
{
    const auto w = [this](TReportLabel *l) { return wert(l); };
    ppbDetail->setHeight(kHoehe);
    seitenKopf(ppbDetail, QStringLiteral("Anlage SZE"), QStringLiteral("Schuldzinsen"), QStringLiteral("EditSteuernummer"), w,
               registerJahr());
    F::text(ppbDetail, QStringLiteral("lblVereinsnameCaption"), QStringLiteral("Name"), 0, 18, 120, 6);
    w(F::text(ppbDetail, QStringLiteral("EditVereinsname"), QString(), 0, 21, 120, 8));
    F::text(ppbDetail, QStringLiteral("lblUeberschrift"),
            QStringLiteral("Ermittlung der nicht abziehbaren Schuldzinsen für Einzelunternehmen (§ 4 Abs. 4a EStG)"), 0, 29,
            197, 8, true);
    zeilenZeichnen(ppbDetail, QStringLiteral("SZE"), 40);
}
