/*
 * Prints the donation receipt for one SPEND_QUITTUNG row, as a page for money or a page for goods.
 * The constructor builds both pages on top of each other in the detail band; Init opens the data
 * and leaves only the fitting one visible. The blocks that both pages share come from helpers that
 * take the region, a name prefix and mostly a vertical position. What depends on the row is
 * settled at print time: crosses and some texts through OnGetText, the visibility of conditional
 * fields through the list fBedingt, which feldAuf fills and ppbDetailBeforeGenerate works through.
 */
#include "reports/UD_SpendQuittung.h"

#include "common/BetragInWorten.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/Field.h"

namespace {
constexpr double kBreite = 745;   // printable width in pixels with the default margins
constexpr double kSchrift = 8;
// The sections stand for positive, negative and zero amounts. The second has no minus sign, so -25
// prints like 25.
const QString kBetrag = QStringLiteral("#,##0.00;#,##0.00;0.00");
const QString kDatum = QStringLiteral("dd.mm.yyyy");

// Both notes are printed on both pages by unterschriftUndHinweis, so a change of wording here
// reaches either kind of receipt. The memos there have a fixed height of 48 pixels, which a longer
// text has to fit.
const QString kHinweisHaftung = QStringLiteral(
    "Wer vorsätzlich oder grob fahrlässig eine unrichtige Zuwendungsbestätigung erstellt oder veranlasst, dass "
    "Zuwendungen nicht zu den in der Zuwendungsbestätigung angegebenen steuerbegünstigten Zwecken verwendet werden, "
    "haftet für die entgangene Steuer (§ 10b Abs. 4 EStG, § 9 Abs. 3 KStG, § 9 Nr. 5 GewStG). ");
const QString kHinweisGueltigkeit = QStringLiteral(
    "Diese Bestätigung wird nicht als Nachweis für die steuerliche Berücksichtigung der Zuwendung anerkannt, wenn das "
    "Datum des Freistellungsbescheides länger als 5 Jahre bzw. das Datum der Feststellung der Einhaltung der "
    "satzungsmäßigen Voraussetzungen nach § 60a Abs. 1 AO länger als 3 Jahre seit Ausstellung des Bescheides "
    "zurückliegt (§ 63 Abs. 5 AO).");

// Returns null as soon as one link of the chain is missing, so callers have to test the result.
// The pointer is borrowed: the address stays owned by the club data and is fetched anew for each
// use instead of being stored.
AdresseDTO *vorsitzAdresse()
{
    return QVRVerein && QVRVerein->Vorsetzende && QVRVerein->Vorsetzende->Adresse ? QVRVerein->Vorsetzende->Adresse.get()
                                                                                     : nullptr;
}

// The running number gives every fixed text a name of its own. It is shared by all receipts and
// goes on counting from one form to the next, so lblText1 exists only in the first; no code can
// rely on finding a text by its number.
TReportLabel *text(TReportRegion *aSeite, const QString &aCaption, double aLinks, double aOben, double aBreite,
                   double aSchrift = kSchrift, bool aFett = false, Qt::Alignment aAusrichtung = Qt::AlignLeft)
{
    static int n = 0;
    return TfrmCustomDruckForm::beschriftung(aSeite, QStringLiteral("lblText%1").arg(++n), aCaption, aLinks, aOben,
                                             aBreite, aSchrift, aAusrichtung, aFett);
}

// For text of several lines, which a label made by text() is not set up for. aAusrichtung carries
// only the horizontal part, as the top alignment is added here.
TReportMemo *absatz(TReportRegion *aSeite, const QString &aName, const QString &aText, double aLinks, double aOben,
                    double aBreite, double aHoehe, bool aFett = false, Qt::Alignment aAusrichtung = Qt::AlignLeft)
{
    auto *m = aSeite->add<TReportMemo>(aName);
    m->setLines(aText);
    m->setGeometry(aLinks, aOben, aBreite, aHoehe);
    m->setFontSize(kSchrift);
    m->setBold(aFett);
    m->setWordWrap(true);
    m->setAlignment(aAusrichtung | Qt::AlignTop);
    return m;
}

void rahmen(TReportRegion *aSeite, const QString &aName, double aLinks, double aOben, double aBreite, double aHoehe)
{
    auto *s = aSeite->add<TReportShape>(aName);
    s->setGeometry(aLinks, aOben, aBreite, aHoehe);
    s->setPenWidth(0.5);
}

void linie(TReportRegion *aSeite, const QString &aName, double aLinks, double aOben, double aBreite)
{
    auto *l = aSeite->add<TReportLine>(aName);
    l->setGeometry(aLinks, aOben, aBreite, 2);
    l->setWeight(0.5);
}
} // namespace

TfdSpendQuittung::TfdSpendQuittung(QObject *aOwner, int aSpendID, bool aHacken)
    : TfrmCustomDruckForm(aOwner), fSpendID(aSpendID), fHacken(aHacken)
{
    // All positions and sizes below are screen pixels, kBreite included.
    pprReport.setUnits(TReportUnits::ScreenPixels);
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    // The size of 200 matches the cut at the end of zuwendendenText; change both together. The
    // field has to be defined before the dataset is opened in Init.
    cdsDaten.addCalcField(QStringLiteral("zuwendenden"), TFieldType::String, 200);
    cdsDaten.OnCalcFields = [this](TClientDataSet &) { cdsDatenCalcFields(); };
    ppbDetail->setHeight(1040);
    // Both regions cover the same area of the band, which works because Init shows only one of
    // them. They must exist before geldSeite and sachSeite, which put their components into them.
    srpGeldSpend = ppbDetail->add<TReportRegion>(QStringLiteral("srpGeldSpend"));
    srpGeldSpend->setGeometry(0, 0, kBreite, 1040);
    srpSachSpend = ppbDetail->add<TReportRegion>(QStringLiteral("srpSachSpend"));
    srpSachSpend->setGeometry(0, 0, kBreite, 1040);
    geldSeite();
    sachSeite();
    ppbDetail->BeforeGenerate = [this](TReportBand &) { ppbDetailBeforeGenerate(); };
}

// The page can be chosen only after the data is open. SPEND_ART 1 selects the money page, any
// other value the goods page, and so does a missing record: vorhanden() is tested first, so no
// field is read without a row.
void TfdSpendQuittung::Init()
{
    TfrmCustomDruckForm::Init();
    datenNeuOeffnen();
    const bool geld = vorhanden() && cdsDaten.fieldByName(QStringLiteral("SPEND_ART"))->asInteger() == 1;
    srpGeldSpend->setVisible(geld);
    srpSachSpend->setVisible(!geld);
}

// Each page has its own image component, so the logo is loaded twice. Both images already exist,
// since the constructor builds the pages.
void TfdSpendQuittung::FormCreate()
{
    TfrmCustomDruckForm::FormCreate();
    logoLaden(imgLogo);
    logoLaden(imgLogo1);
}

bool TfdSpendQuittung::vorhanden() { return cdsDaten.active() && !cdsDaten.isEmpty(); }

void TfdSpendQuittung::cdsDatenBeforeOpen()
{
    const QString id = QString::number(vereinID());
    qryDaten.sql().clear();
    // only what the receipt prints
    qryDaten.add(QStringLiteral(" SELECT SQ.ID, SQ.SPEND_ART, SQ.DATUM, SQ.BETRAG, SQ.BUCHSTABEN, SQ.VEREIN_NAME, "));
    qryDaten.add(QStringLiteral(" SQ.VORSITZENDE, SQ.STEUERNUMMER, SQ.FINANZAMT, SQ.FREISTELLUNG_ERSTELLT_AM, "));
    qryDaten.add(QStringLiteral(" SQ.FREISTELLUNG_GUELTIGT_FOR, SQ.FOERDERUNG1, SQ.FOERDERUNG2, SQ.FOERDERUNG3, "));
    qryDaten.add(QStringLiteral(" SQ.ENTNAHME1, SQ.ENTNAHME2, SQ.ENTNAHME3, SQ.ENTNAHME4, SQ.ERSTATTUNG, "));
    qryDaten.add(QStringLiteral(" SQ.SACHBEZEICHNUNG, SQ.BEMERKUNG, "));
    qryDaten.add(QStringLiteral(" S.NAME_VORSATZ, S.VORNAME, S.NAME, "));
    qryDaten.add(QStringLiteral(" A.STRASSE, A.HAUSENUMMER, A.HAUSENUMMER_ZUSATZ, A.PLZ, A.ORT, "));
    qryDaten.add(QStringLiteral(" A.TELEFON_VORWAHL, A.TELEFON_NUMMER "));
    qryDaten.add(QStringLiteral(" FROM SPEND_QUITTUNG SQ "));
    // Inner joins: a receipt whose donor or address is not found within the same club yields no
    // row at all, and vorhanden() is then false. The values joined to the text are numbers turned
    // into strings, so nothing here needs quoting.
    qryDaten.add(QStringLiteral(" JOIN SPENDER S ON SQ.SPENDER_ID = S.ID AND S.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" JOIN ADRESSE A ON A.ID = S.ADRESSE_ID AND A.VEREIN_ID = ") + id);
    qryDaten.add(QStringLiteral(" WHERE SQ.ID = ") + QString::number(fSpendID));
    qryDaten.add(QStringLiteral(" AND SQ.VEREIN_ID = ") + id);
}

// Puts name, street and town on one line, separated by commas. The house number suffix is added
// only when it is more than blanks, so 5 with suffix a gives "5 a" and 5 alone leaves no gap
// before the comma. The telephone part needs both area code and number; with one of them missing
// it is left out entirely. The result is cut to the 200 characters of the calculated field.
QString TfdSpendQuittung::zuwendendenText(const TZuwendender &z)
{
    QString t = z.nameVorsatz + QLatin1Char(' ') + z.vorname + QLatin1Char(' ') + z.name + QStringLiteral(", ")
                + z.strasse + QLatin1Char(' ') + z.hausnummer;
    if (!z.hausnummerZusatz.trimmed().isEmpty())
        t += QLatin1Char(' ') + z.hausnummerZusatz;
    t += QStringLiteral(", ") + z.plz + QLatin1Char(' ') + z.ort;
    if (!z.telefonVorwahl.trimmed().isEmpty() && !z.telefonNummer.trimmed().isEmpty())
        t += QStringLiteral(", Tel. ") + z.telefonVorwahl + QLatin1Char('-') + z.telefonNummer;
    return t.left(200);
}

void TfdSpendQuittung::cdsDatenCalcFields()
{
    const auto s = [this](const char *f) { return cdsDaten.fieldByName(QLatin1String(f))->asString(); };
    // The ten values are matched to TZuwendender by position. As all are strings, two swapped
    // entries would still compile and print in the wrong place.
    cdsDaten.fieldByName(QStringLiteral("zuwendenden"))
        ->setAsString(zuwendendenText({s("NAME_VORSATZ"), s("VORNAME"), s("NAME"), s("STRASSE"), s("HAUSENUMMER"),
                                       s("HAUSENUMMER_ZUSATZ"), s("PLZ"), s("ORT"), s("TELEFON_VORWAHL"),
                                       s("TELEFON_NUMMER")}));
}

// The one test behind crosses and conditional fields. With fHacken set it is false for every
// column, so the receipt prints without crosses. A column that is absent or null also counts as
// not marked; the null test matters for ERSTATTUNG, where 0 is itself a value that sets a cross.
bool TfdSpendQuittung::markiert(const char *aSpalte, int aWert)
{
    if (fHacken || !vorhanden())
        return false;
    TField *f = cdsDaten.findField(QLatin1String(aSpalte));
    return f && !f->isNull() && f->asInteger() == aWert;
}

// Draws a square of 14 pixels with a centred label over it that prints X or nothing. aName must
// start with a prefix of three letters, which is replaced for the frame: "lblGJa" gives "shpGJa".
// The handler keeps the pointer aSpalte and not a copy of the text, so it must be a string literal
// or live as long as the report.
void TfdSpendQuittung::kasten(TReportRegion *aSeite, const QString &aName, const char *aSpalte, int aWert,
                              double aLinks, double aOben)
{
    rahmen(aSeite, QStringLiteral("shp") + aName.mid(3), aLinks, aOben, 14, 14);
    auto *x = TfrmCustomDruckForm::beschriftung(aSeite, aName, QString(), aLinks, aOben - 1, 14, 9, Qt::AlignHCenter,
                                                true);
    x->OnGetText = [this, aSpalte, aWert](TReportTextComponent &, QString &t) {
        t = markiert(aSpalte, aWert) ? QStringLiteral("X") : QString();
    };
}

// The first two lines come from the receipt's row, name and chair as stored with it. The other two
// are taken from the current club data, so a later change of the chair's address shows up when an
// old receipt is printed again.
void TfdSpendQuittung::aussteller(TReportRegion *aSeite, const QString &aPrefix, double aOben)
{
    text(aSeite, QStringLiteral("Aussteller"), 0, aOben, 70, kSchrift, true);
    text(aSeite, QStringLiteral("(Bezeichnung und Anschrift der steuerbegünstigten Einrichtung)"), 70, aOben, 400);
    rahmen(aSeite, QStringLiteral("shp") + aPrefix + QStringLiteral("Aussteller"), 0, aOben + 18, 460, 76);
    const std::function<QString()> zeilen[] = {
        [this] { return pppDaten.value(QStringLiteral("VEREIN_NAME")).toString(); },
        [this] { return pppDaten.value(QStringLiteral("VORSITZENDE")).toString().trimmed(); },
        [] {
            AdresseDTO *a = vorsitzAdresse();
            return a ? a->STRASSE + QLatin1Char(' ') + a->HAUSENUMMER + QLatin1Char(' ') + a->HAUSENUMMER_ZUSATZ
                     : QString();
        },
        [] {
            AdresseDTO *a = vorsitzAdresse();
            return a ? a->PLZ + QLatin1Char(' ') + a->ORT : QString();
        },
    };
    // Lines are 17 pixels apart: with aOben 0 they start at 22, 39, 56 and 73, inside the frame
    // from 18 to 94. The handler takes a copy of its function, because the array is gone once this
    // method returns while the handler runs at print time.
    for (int i = 0; i < 4; ++i)
        beschriftung(aSeite, QStringLiteral("lbl%1Aussteller%2").arg(aPrefix).arg(i + 1), QString(), 6,
                     aOben + 22 + i * 17, 448, 9)
            ->OnGetText = [z = zeilen[i]](TReportTextComponent &, QString &t) { t = z(); };
}

// Adds a data field and, if aBedingung is given, notes it in fBedingt so that its visibility is
// decided before each print of the band. Without a condition the field is never touched there and
// stays as it is. The component is returned so that callers can go on to set bold, alignment or
// OnGetText.
TReportDBText *TfdSpendQuittung::feldAuf(TReportRegion *aSeite, const QString &aName, const char *aFeld, double aLinks,
                                         double aOben, double aBreite, const QString &aFormat,
                                         std::function<bool()> aBedingung)
{
    auto *t = feld(aSeite, aName, QLatin1String(aFeld), aLinks, aOben, aBreite, 9, Qt::AlignLeft, aFormat);
    if (aBedingung)
        fBedingt.emplace_back(t, std::move(aBedingung));
    return t;
}

// Fills the same strip on both pages, from 180 down to 296 pixels, so whatever a page adds itself
// has to stay above or below it. The prefix p keeps component names apart, for instance dbtGBetrag
// and dbtSBetrag; only the caption of the amount differs.
void TfdSpendQuittung::zuwendenderUndBetrag(TReportRegion *s, const QString &p, const QString &aBetragCaption)
{
    text(s, QStringLiteral("Name und Anschrift des Zuwendenden:"), 0, 180, 400, kSchrift, true);
    rahmen(s, QStringLiteral("shp%1Zuwendender").arg(p), 0, 196, kBreite, 40);
    // Name and address can reach 200 characters, hence the wrapping inside a frame 40 pixels high.
    // The width leaves 6 pixels free on either side: 745 - 12 = 733.
    feldAuf(s, QStringLiteral("dbt%1Zuwendender").arg(p), "zuwendenden", 6, 204, kBreite - 12)->setWordWrap(true);

    rahmen(s, QStringLiteral("shp%1Betrag").arg(p), 0, 246, kBreite, 50);
    text(s, aBetragCaption, 6, 250, 200);
    text(s, QStringLiteral("- in Buchstaben -"), 220, 250, 380);
    text(s, QStringLiteral("Tag der Zuwendung"), 620, 250, 120);
    // feldAuf aligns to the left; the amount is moved to the right so that it ends just before the
    // euro sign at 140.
    feldAuf(s, QStringLiteral("dbt%1Betrag").arg(p), "BETRAG", 6, 272, 130, kBetrag)
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    text(s, QStringLiteral("€"), 140, 272, 20, 9);
    // the stored words; a receipt stored without them gets them written out
    feldAuf(s, QStringLiteral("dbt%1Buchstaben").arg(p), "BUCHSTABEN", 220, 272, 390)->OnGetText =
        [this](TReportTextComponent &, QString &t) {
            t = BetragInWorten::aufQuittung(t, pppDaten.value(QStringLiteral("BETRAG")).toDouble());
        };
    feldAuf(s, QStringLiteral("dbt%1Datum").arg(p), "DATUM", 620, 272, 120, kDatum);
}

// Lays out the second ground for tax relief in steps of 16 pixels, the last line at aOben + 64:
// 516 on the money page, 654 on the goods page, each above the frame that follows. The printed
// wording stays in any case, while the fields appear only if FOERDERUNG2 is marked.
void TfdSpendQuittung::zweiterZweck(TReportRegion *s, const QString &p, double aOben, const QString &aSatzung)
{
    const auto f2 = [this] { return markiert("FOERDERUNG2"); };
    kasten(s, QStringLiteral("lbl%1Foerderung2").arg(p), "FOERDERUNG2", 1, 0, aOben - 1);
    text(s, QStringLiteral("Die Einhaltung der satzungsmäßigen Voraussetzungen nach den §§ 51,59,60 und 61 AO"), 24,
         aOben, 720);
    text(s, QStringLiteral("wurde vom Finanzamt"), 24, aOben + 16, 120);
    feldAuf(s, QStringLiteral("dbt%1Finanzamt2").arg(p), "FINANZAMT", 146, aOben + 16, 220, {}, f2);
    text(s, QStringLiteral("StNr"), 370, aOben + 16, 36);
    feldAuf(s, QStringLiteral("dbt%1Steuernummer2").arg(p), "STEUERNUMMER", 408, aOben + 16, 120, {}, f2);
    text(s, QStringLiteral("mit Bescheid vom"), 530, aOben + 16, 100);
    feldAuf(s, QStringLiteral("dbt%1ErstelltAm2").arg(p), "FREISTELLUNG_ERSTELLT_AM", 632, aOben + 16, 100, kDatum, f2);
    text(s, QStringLiteral("nach § 60a AO gesondert festgestellt."), 24, aOben + 32, 720);
    text(s, aSatzung, 24, aOben + 48, 720);
    feldAuf(s, QStringLiteral("dbt%1Zweck2").arg(p), "BEMERKUNG", 24, aOben + 64, 720, {}, f2)->setBold(true);
}

// Reaches down to aOben + 160, the end of the second note. Starting at 700 or 780 it ends at 860
// or 940, within the 1040 pixels of the region; a page that grows has to keep that limit.
void TfdSpendQuittung::unterschriftUndHinweis(TReportRegion *s, const QString &p, double aOben)
{
    linie(s, QStringLiteral("lin%1Unterschrift").arg(p), 0, aOben, kBreite);
    text(s, QStringLiteral("Ort"), 0, aOben + 4, 180);
    text(s, QStringLiteral("Datum"), 200, aOben + 4, 180);
    text(s, QStringLiteral("Unterschrift des Zuwendungsempfänger ( = Spendenempfänger)"), 400, aOben + 4, 345);
    text(s, QStringLiteral("Hinweis:"), 0, aOben + 40, 100, kSchrift, true);
    absatz(s, QStringLiteral("mmo%1Hinweis1").arg(p), kHinweisHaftung, 0, aOben + 58, kBreite, 48);
    absatz(s, QStringLiteral("mmo%1Hinweis2").arg(p), kHinweisGueltigkeit, 0, aOben + 112, kBreite, 48);
}

void TfdSpendQuittung::geldSeite()
{
    TReportRegion *s = srpGeldSpend;
    const QString p = QStringLiteral("G");
    // The conditions are only stored here and evaluated while printing, when the row is known.
    // They capture the form and no local variable, so the copies in fBedingt remain valid after
    // this method ends.
    const auto f1 = [this] { return markiert("FOERDERUNG1"); };
    // Not the same as f1: it also holds when neither purpose is marked.
    const auto nichtF2 = [this] { return !markiert("FOERDERUNG2"); };

    aussteller(s, p, 0);
    imgLogo1 = s->add<TReportImage>(QStringLiteral("imgLogo1"));
    imgLogo1->setGeometry(600, 0, 140, 90);
    imgLogo1->setMaintainAspectRatio(true);

    text(s, QStringLiteral("Bestätigung über Geldzuwendungen / Mitgliedsbeitrag"), 0, 104, kBreite, 16, true,
         Qt::AlignHCenter);
    text(s, QStringLiteral("im Sinne des § 10b des Einkommensteuergesetzes an eine der in § 5 Abs. 1 Nr. 9 des "
                           "Körperschaftsteuergesetzes "),
         0, 140, kBreite, kSchrift, false, Qt::AlignHCenter);
    text(s, QStringLiteral("bezeichneten Körperschaften, Personenvereinigungen oder Vermögensmassen"), 0, 156, kBreite,
         kSchrift, false, Qt::AlignHCenter);

    zuwendenderUndBetrag(s, p, QStringLiteral("Betrag der Zuwendung - in Ziffern -"));

    text(s, QStringLiteral("Es handelt sich um den Verzicht auf Erstattung von Aufwendungen"), 0, 306, 420);
    text(s, QStringLiteral("Ja"), 440, 306, 20, kSchrift, true);
    // One column feeds two boxes: 0 crosses Ja, 1 crosses Nein, and a null value leaves both
    // empty.
    kasten(s, QStringLiteral("lblGJa"), "ERSTATTUNG", 0, 464, 305);
    text(s, QStringLiteral("Nein"), 520, 306, 32, kSchrift, true);
    kasten(s, QStringLiteral("lblGNein"), "ERSTATTUNG", 1, 556, 305);

    kasten(s, QStringLiteral("lblGFoerderung1"), "FOERDERUNG1", 1, 0, 331);
    text(s, QStringLiteral("Wir sind wegen Förderung (Angabe des begünstigten Zwecks / der begünstigten Zwecke)"), 24,
         332, 720);
    // BEMERKUNG holds the purpose for the first and the second ground alike. The conditions f1 and
    // f2 decide under which of them it appears, so with FOERDERUNG1 = 1 and FOERDERUNG2 = 0 it
    // prints here and not in zweiterZweck.
    feldAuf(s, QStringLiteral("dbtGZweck1"), "BEMERKUNG", 24, 348, 720, {}, f1)->setBold(true);
    text(s, QStringLiteral("nach dem Freistellungsbescheid bzw. nach der Anlage zum Körperschaftsteuerbescheid des"), 24,
         366, 720);
    text(s, QStringLiteral("Finanzamtes"), 24, 382, 70);
    feldAuf(s, QStringLiteral("dbtGFinanzamt1"), "FINANZAMT", 96, 382, 230, {}, f1);
    text(s, QStringLiteral("Steuernummer:"), 330, 382, 80);
    feldAuf(s, QStringLiteral("dbtGSteuernummer1"), "STEUERNUMMER", 412, 382, 124, {}, f1);
    text(s, QStringLiteral("vom"), 540, 382, 30);
    feldAuf(s, QStringLiteral("dbtGErstelltAm1"), "FREISTELLUNG_ERSTELLT_AM", 572, 382, 100, kDatum, f1);
    text(s, QStringLiteral("für den letzten Veranlagungszeitraum"), 24, 398, 210);
    feldAuf(s, QStringLiteral("dbtGGueltigFor"), "FREISTELLUNG_GUELTIGT_FOR", 236, 398, 400, {}, nichtF2);
    absatz(s, QStringLiteral("mmoGBefreit"),
           QStringLiteral("nach § 5 Abs. 1 Nr. 9 des Körperschaftsteuergesetzes von der Körperschaftsteuer und nach § 3 "
                          "Nr. 6 des Gewerbesteuergesetzes von der Gewerbesteuer befreit. "),
           24, 414, 720, 30);

    zweiterZweck(s, p, 452,
                 QStringLiteral("Wir fördern nach unserer Satzung (Angabe des begünstigten Zwecks/der begünstigten Zwecke)"));

    rahmen(s, QStringLiteral("shpGBestaetigung"), 0, 540, kBreite, 100);
    text(s, QStringLiteral("Es wird bestätigt, dass die Zuwendung nur zur Förderung (Angabe des begünstigten Zwecks / der "
                           "begünstigen Zwecke)"),
         6, 544, kBreite - 12);
    // No condition here: the confirmation names the purpose whichever ground is marked.
    feldAuf(s, QStringLiteral("dbtGZweck3"), "BEMERKUNG", 6, 560, kBreite - 12)->setBold(true);
    text(s, QStringLiteral("verwendet wird."), 6, 576, 300);
    text(s, QStringLiteral("Nur für steuerbegünstigte Einrichtungen, bei denen die Mitgliedsbeiträge steuerlich nicht "
                           "abziehbar sind:"),
         6, 596, kBreite - 12, kSchrift, true);
    kasten(s, QStringLiteral("lblGFoederung3"), "FOERDERUNG3", 1, 6, 615);
    absatz(s, QStringLiteral("mmoGMitgliedsbeitrag"),
           QStringLiteral("Es wird bestätigt, dass es sich nicht um einen Mitgliedsbeitrag handelt, dessen Abzug nach § "
                          "10b Absatz 1 des Einkommensteuergesetzes ausgeschlossen ist."),
           30, 614, kBreite - 36, 24);

    unterschriftUndHinweis(s, p, 700);
}

// Follows the same pattern as geldSeite, with the prefix S and positions of its own below the
// shared strip. The description of the goods and their origin take up additional room, so the
// blocks from the first ground onwards sit lower than on the money page.
void TfdSpendQuittung::sachSeite()
{
    TReportRegion *s = srpSachSpend;
    const QString p = QStringLiteral("S");
    const auto f1 = [this] { return markiert("FOERDERUNG1"); };

    aussteller(s, p, 0);
    imgLogo = s->add<TReportImage>(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(600, 0, 140, 90);
    imgLogo->setMaintainAspectRatio(true);

    text(s, QStringLiteral("Bestätigung über Sachzuwendungen"), 0, 104, kBreite, 16, true, Qt::AlignHCenter);
    absatz(s, QStringLiteral("mmoSImSinne"),
           QStringLiteral("Im Sinne des § 10b des Einkommensteuergesetzes an eine der in § 5 Abs. 1 Nr. 9 des "
                          "Körperschaftsteuergesetzes bezeichneten Körperschaften, Personenvereinigungen oder "
                          "Vermögensmassen"),
           0, 140, kBreite, 32, false, Qt::AlignHCenter);

    zuwendenderUndBetrag(s, p, QStringLiteral("Wert der Zuwendung - in Ziffern -"));

    rahmen(s, QStringLiteral("shpSSache"), 0, 304, kBreite, 40);
    text(s, QStringLiteral("Genaue Bezeichnung der Sachzuwendung mit Alter, Zustand, Kaufpreis usw."), 6, 308,
         kBreite - 12);
    auto *sache = feldAuf(s, QStringLiteral("dbtSSachbezeichnung"), "SACHBEZEICHNUNG", 6, 324, kBreite - 12);
    sache->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sache->setBold(true);

    // The four ENTNAHME boxes read separate columns, each crossed at 1. Nothing here makes them
    // exclude one another, so the stored row decides how many crosses appear.
    kasten(s, QStringLiteral("lblSEntnahme1"), "ENTNAHME1", 1, 0, 353);
    text(s, QStringLiteral("Die Sachzuwendung stammt nach den Angaben des Zuwendenden aus dem Betriebsvermögen. "), 24,
         354, 720);
    absatz(s, QStringLiteral("mmoSEntnahme"),
           QStringLiteral("Die Zuwendung wurde nach dem Wert der Entnahme (ggt. mit dem niedrigeren gemeinen Wert) und "
                          "nach der Umsatzsteuer, die auf die Entnahme entfällt,  bewertet."),
           24, 370, 720, 30, true);
    kasten(s, QStringLiteral("lblSEntnahme2"), "ENTNAHME2", 1, 0, 403);
    text(s, QStringLiteral("Die Sachzuwendung stammt nach den Angaben des Zuwendenden aus dem Privatvermögen. "), 24, 404,
         720);
    kasten(s, QStringLiteral("lblSEntnahme3"), "ENTNAHME3", 1, 0, 423);
    text(s, QStringLiteral("Der Zuwendende hat trotz Aufforderung keine Angaben zur Herkunft der Sachzuwendung gemacht.  "),
         24, 424, 720);
    kasten(s, QStringLiteral("lblSEntnahme4"), "ENTNAHME4", 1, 0, 443);
    text(s, QStringLiteral("Geeignete Unterlagen, die zur Wertermittlung gedient haben, z.B. Rechnung, Gutachten, liegen "
                           "vor."),
         24, 444, 720);

    kasten(s, QStringLiteral("lblSFoerderung1"), "FOERDERUNG1", 1, 0, 471);
    text(s, QStringLiteral("Wir sind wegen Förderung (Angabe des begünstigten Zwecks / der begünstigten Zwecke)"), 24,
         472, 720);
    feldAuf(s, QStringLiteral("dbtSZweck1"), "BEMERKUNG", 24, 488, 720, {}, f1)->setBold(true);
    text(s, QStringLiteral("nach dem Freistellungsbescheid bzw. nach der Anlage zum Körperschaftsteuerbescheid des"), 24,
         504, 720);
    text(s, QStringLiteral("Finanzamtes"), 24, 520, 70);
    feldAuf(s, QStringLiteral("dbtSFinanzamt1"), "FINANZAMT", 96, 520, 230, {}, f1);
    text(s, QStringLiteral("StNr"), 330, 520, 36);
    feldAuf(s, QStringLiteral("dbtSSteuernummer1"), "STEUERNUMMER", 368, 520, 160, {}, f1);
    text(s, QStringLiteral("vom"), 540, 520, 30);
    feldAuf(s, QStringLiteral("dbtSErstelltAm1"), "FREISTELLUNG_ERSTELLT_AM", 572, 520, 100, kDatum, f1);
    text(s, QStringLiteral("für den letzten Veranlagungszeitraum"), 24, 536, 210);
    feldAuf(s, QStringLiteral("dbtSGueltigFor"), "FREISTELLUNG_GUELTIGT_FOR", 236, 536, 400, {}, f1);
    absatz(s, QStringLiteral("mmoSBefreit"),
           QStringLiteral("nach  § 5 Abs. 1 Nr. 9 des Körperschaftsteuergesetzes von der Körperschaftsteuer und nach § 3 "
                          "Nr. 6 des Gewerbesteuer -gesetzes von der Gewerbesteuer befreit. "),
           24, 552, 720, 30);

    zweiterZweck(s, p, 590,
                 QStringLiteral("Wir fördern nach unserer Satzung (Angabe des begünstigten Zwecks / der begünstigten Zwecke)"));

    rahmen(s, QStringLiteral("shpSBestaetigung"), 0, 676, kBreite, 56);
    text(s, QStringLiteral("Es wird bestätigt, dass die Zuwendung nur zur Förderung(Angabe des begünstigten Zweckes / der "
                           "begünstigen Zwecke)"),
         6, 680, kBreite - 12);
    text(s, QStringLiteral("verwendet wird."), 6, 712, 300);

    unterschriftUndHinweis(s, p, 780);
}

// Sets the visibility of each conditional field both ways, so nothing is left over from an earlier
// print. It goes through the fields of both pages, whichever region Init has made visible. The
// crosses need no step here, since kasten gives them their own OnGetText.
void TfdSpendQuittung::ppbDetailBeforeGenerate()
{
    for (auto &[feld, bedingung] : fBedingt)
        feld->setVisible(bedingung());
}
