/*
 * Prints the assets of a club by asset group, with six amounts for each asset, the sums of these
 * amounts and the depreciation shares of the club's areas. Opening the dataset builds the
 * statement, while layoutAufbauen places the fields and attaches the callbacks that work on the
 * current row. One table, kBetraege, describes the six amounts for both the detail cells and the
 * sum rows. At the end the summary band passes three of the grand totals to anteileBerechnen
 * before its labels print the area amounts, so this order of calls has to be kept.
 */
#include "reports/UD_Inventar.h"

#include "platform/format/QVRFormat.h"

namespace {
constexpr double kSchrift = 8;
constexpr double kZelle = 118;               // six cells of the amounts across the page
// Both halves of the format are alike, so a negative amount prints without a minus sign.
const QString kBetrag = QStringLiteral("#,##0.00;#,##0.00");
const Qt::Alignment kRechts = Qt::AlignRight;


// The six amount columns: field, caption of the second line, its date field.
struct TBetragSpalte
{
    const char *feld;
    const char *caption;
    const char *datum;
    bool nullAlsNull;   // prints "0,00" without a value
};
// The position in this table is the cell on the page and also the index into the sums:
// layoutAufbauen picks entries 2, 3 and 4 as disposal, depreciation and special depreciation.
// Reordering the rows means changing those indices, and the loops count to a fixed 6. An entry
// without a date field gets a caption only.
const TBetragSpalte kBetraege[] = {
    {"B_BETRAG", "Buchwert", "B_DATUM", false}, {"Z_BETRAG", "Zugang", "Z_DATUM", true},
    {"V_BETRAG", "Abgang", "V_DATUM", true},     {"ABSCHREIBUNG", "AfA Betrag", nullptr, false},
    {"S_BETRAG", "Sonder-AfA", "S_DATUM", true}, {"E_BETRAG", "Buchwert", "E_DATUM", false},
};

QString betragText(double aWert) { return QVRFormat::formatFloat(kBetrag, aWert); }
} // namespace

// Kind 2 with a rate of 20 gives "deg 20 %". A kind outside 1 to 3 hands back the text passed in,
// so the caller decides what is shown then.
QString TfdInventar::abschreibungArtText(int aArt, double aAfa, const QString &aBisher)
{
    switch (aArt) {
    case 1: return QStringLiteral("lin");
    case 2: return QStringLiteral("deg ") + QVRFormat::floatToStr(aAfa) + QStringLiteral(" %");
    case 3: return QStringLiteral("man");
    default: return aBisher;
    }
}

TfdInventar::TfdInventar(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    cdsDaten.BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    layoutAufbauen();
}

// The report period is not part of the statement, so the assets of the club are listed whatever
// dates were passed in.
void TfdInventar::cdsDatenBeforeOpen()
{
    qryDaten.sql().clear();
    // Account and group both have a BEZEICHNUNG, so the group's gets an alias. The plain
    // BEZEICHNUNG is the account's name, which the detail line prints for an asset without a
    // description.
    qryDaten.add(QStringLiteral(" SELECT I.*, IK.BEZEICHNUNG, IG.BEZEICHNUNG AS INVENTAR_GROUP_BEZEICHNUNG "));
    qryDaten.add(QStringLiteral(" FROM INVENTAR I, INVENTAR_GROUP IG, INVENTAR_KONTO IK "));
    qryDaten.add(QStringLiteral(" WHERE I.INVENTAR_GROUP_ID = IG.ID "));
    qryDaten.add(QStringLiteral(" AND I.VEREIN_ID = IK.VEREIN_ID "));
    qryDaten.add(QStringLiteral(" AND I.NUMMER = IK.NUMMER"));
    qryDaten.add(QStringLiteral(" AND I.VEREIN_ID = ") + QString::number(vereinID()));
    // The group has to come first in the order, as header and sums of a group depend on its assets
    // following one another.
    qryDaten.add(QStringLiteral(" ORDER BY I.INVENTAR_GROUP_ID,NUMMER,TEIL_NR "));
}

void TfdInventar::layoutAufbauen()
{
    // title band: the list's own title and period in place of the base title
    lblTitel->setVisible(false);
    beschriftung(ppbTitel, QStringLiteral("lblInventarliste"), QStringLiteral("Inventarliste steuerlich"), 0, 38, kBreite,
                 12, Qt::AlignHCenter, true);
    auto *zeitraum = beschriftung(ppbTitel, QStringLiteral("lblInventarDatumRaum"), QString(), 0, 54, kBreite, 10,
                                  Qt::AlignHCenter, true);
    zeitraum->OnGetText = [this](TReportTextComponent &c, QString &t) { lblDatumRaumGetText(c, t); };
    spaltenKopf(QStringLiteral("Textschlüssel"), 4, 86);
    spaltenKopf(QStringLiteral("Datum"), 96, 56);
    spaltenKopf(QStringLiteral("Bezeichnung"), 158, 110);
    spaltenKopf(QStringLiteral("Inventargut"), 272, 150);
    spaltenKopf(QStringLiteral("Anschaffungswert"), 426, 112, kRechts);
    spaltenKopf(QStringLiteral("AfA-Art"), 550, 76);
    spaltenKopf(QStringLiteral("AfA Jahre"), 630, 74);

    // detail: three lines per asset
    ppbDetail->setHeight(79);   // 21 mm
    feld(ppbDetail, QStringLiteral("dbtNummer"), QStringLiteral("NUMMER"), 4, 3, 40, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtTeilNr"), QStringLiteral("TEIL_NR"), 48, 3, 40, kSchrift);
    feld(ppbDetail, QStringLiteral("dbtADatum"), QStringLiteral("A_DATUM"), 96, 3, 56, kSchrift, Qt::AlignLeft,
         QStringLiteral("dd.mm.yy"));
    feld(ppbDetail, QStringLiteral("dbtBeschreibung"), QStringLiteral("BESCHREIBUNG"), 158, 3, 264, kSchrift)->OnGetText =
        [this](TReportTextComponent &, QString &t) {
            if (t.isEmpty())
                t = pppDaten.value(QStringLiteral("BEZEICHNUNG")).toString();
        };
    feld(ppbDetail, QStringLiteral("dbtABetrag"), QStringLiteral("A_BETRAG"), 426, 3, 112, kSchrift, kRechts, kBetrag);
    auto *art = beschriftung(ppbDetail, QStringLiteral("lblAfaArt"), QString(), 550, 3, 76, kSchrift);
    art->setItalic(true);
    // fAfaArt carries the last text from one asset to the next, because abschreibungArtText
    // returns it for an unknown kind. It is empty until the first known kind has been printed.
    art->OnGetText = [this](TReportTextComponent &, QString &t) {
        fAfaArt = abschreibungArtText(pppDaten.value(QStringLiteral("ABSCHREIBUNG_ART")).toInt(),
                                      pppDaten.value(QStringLiteral("AFA")).toDouble(), fAfaArt);
        t = fAfaArt;
    };
    feld(ppbDetail, QStringLiteral("dbtJahre"), QStringLiteral("JAHRE"), 630, 3, 24, kSchrift, kRechts);
    beschriftung(ppbDetail, QStringLiteral("lblJahre"), QStringLiteral("Jahre"), 658, 3, 46, kSchrift);

    // The region is kept in a member because ppbDetailBeforeGenerate colours it for each asset.
    // The amounts are added to it rather than to the band, so their top of 4 is counted from the
    // region's top of 48.
    regBetraege = ppbDetail->add<TReportRegion>(QStringLiteral("regBetraege"));
    regBetraege->setGeometry(2, 48, kBreite - 4, 24);
    regBetraege->setPenWidth(0.5);
    for (int i = 0; i < 6; ++i) {
        const TBetragSpalte &s = kBetraege[i];
        // Cells are 118 wide: the third one, i = 2, starts at 236, with its caption at 242 and its
        // date at 296.
        const double x = i * kZelle;
        const QString feldName = QLatin1String(s.feld);
        beschriftung(ppbDetail, QStringLiteral("lblZeile2_%1").arg(i), QString::fromUtf8(s.caption), x + 6, 26, 58,
                     kSchrift);
        if (s.datum)
            feld(ppbDetail, QStringLiteral("dbt") + QLatin1String(s.datum), QLatin1String(s.datum), x + 60, 26, 54,
                 kSchrift, Qt::AlignLeft, QStringLiteral("dd.mm.yy"));
        auto *betrag = feld(regBetraege, QStringLiteral("dbt") + feldName, feldName, x + 2, 4, kZelle - 10, kSchrift,
                            kRechts, kBetrag);
        // Additions, disposals and special depreciation print a zero when the field has no value;
        // the two book values and the depreciation stay blank.
        if (s.nullAlsNull)
            betrag->OnGetText = [](TReportTextComponent &, QString &t) {
                if (t.isEmpty())
                    t = QStringLiteral("0,00");
            };
    }

    // groups with their sums
    TReportGroup *gruppe = pprReport.addGroup(QStringLiteral("INVENTAR_GROUP_ID"));
    TReportBand *kopf = gruppe->header();
    kopf->setHeight(24);
    auto *kasten = kopf->add<TReportShape>(QStringLiteral("shpGruppe"));
    kasten->setGeometry(0, 2, kBreite, 20);
    kasten->setBrushColor(QColor(0xE8, 0xE8, 0xE8));
    kasten->setPenWidth(0.5);
    feld(kopf, QStringLiteral("dbtGroupID"), QStringLiteral("INVENTAR_GROUP_ID"), 4, 5, 40, kSchrift)->setBold(true);
    feld(kopf, QStringLiteral("dbtGroupBezeichnung"), QStringLiteral("INVENTAR_GROUP_BEZEICHNUNG"), 48, 5, 400, kSchrift)
        ->setBold(true);

    // Builds one row of six sums with the cell positions of the detail line, so that each sum
    // stands under its amounts. With a group the sums start again for each group; with nullptr
    // they run through the whole report. The prefix keeps the component names of the two rows
    // apart, and the result has the order of kBetraege.
    const auto summen = [this](TReportBand *aBand, TReportGroup *aGruppe, double aOben, const QString &aPrefix) {
        auto *box = aBand->add<TReportRegion>(QStringLiteral("reg") + aPrefix);
        box->setGeometry(2, aOben, kBreite - 4, 24);
        box->setPenWidth(0.5);
        std::vector<TReportDBCalc *> calcs;
        for (int i = 0; i < 6; ++i) {
            auto *c = box->add<TReportDBCalc>(QStringLiteral("dbc%1%2").arg(aPrefix).arg(i));
            c->setDataField(QLatin1String(kBetraege[i].feld));
            c->setResetGroup(aGruppe);
            c->setDisplayFormat(kBetrag);
            c->setGeometry(i * kZelle + 2, 4, kZelle - 10, kSchrift * 2);
            c->setFontSize(kSchrift);
            c->setBold(true);
            c->setAlignment(kRechts | Qt::AlignTop);
            calcs.push_back(c);
        }
        return calcs;
    };
    TReportBand *fuss = gruppe->footer();
    fuss->setHeight(52);
    beschriftung(fuss, QStringLiteral("lblGruppeSummen"), QStringLiteral("Summen"), 4, 4, 60, kSchrift, Qt::AlignLeft,
                 true);
    feld(fuss, QStringLiteral("dbtSummeGroupID"), QStringLiteral("INVENTAR_GROUP_ID"), 66, 4, 30, kSchrift)->setBold(true);
    feld(fuss, QStringLiteral("dbtSummeGroupBezeichnung"), QStringLiteral("INVENTAR_GROUP_BEZEICHNUNG"), 100, 4, 400,
         kSchrift)
        ->setBold(true);
    summen(fuss, gruppe, 22, QStringLiteral("Gruppe"));

    // summary: grand totals and the split over the four areas
    TReportBand *summe = pprReport.summaryBand();
    summe->setHeight(200);
    beschriftung(summe, QStringLiteral("lblSummen"), QStringLiteral("Summen"), 4, 6, 80, kSchrift, Qt::AlignLeft, true);
    const std::vector<TReportDBCalc *> gesamt = summen(summe, nullptr, 22, QStringLiteral("Gesamt"));
    dbcAbgang = gesamt[2];
    dbcAbschreibung = gesamt[3];
    dbcSonder = gesamt[4];
    // The table holds pointers to the members, not their values, because the shares are worked out
    // only when the summary band is printed. The array itself is gone once layoutAufbauen returns,
    // so the callback below copies the pointer and reads the member at print time.
    const struct
    {
        const char *caption;
        double *wert;
    } bereiche[] = {
        {"Ideeller Bereich", &IAbschreibung},     {"Vermögensverwaltung", &VAbschreibung},
        {"Zweckbetrieb", &ZAbschreibung},         {"wirtschaftl. Geschäftsbetrieb", &WAbschreibung},
        {"Summe insges.", &SumAbschreibung},
    };
    for (int i = 0; i < 5; ++i) {
        const double oben = 58 + i * 16;
        beschriftung(summe, QStringLiteral("lblBereich%1").arg(i), QString::fromUtf8(bereiche[i].caption), 4, oben, 170,
                     kSchrift, Qt::AlignLeft, true);
        beschriftung(summe, QStringLiteral("lblGleich%1").arg(i), QStringLiteral("="), 178, oben, 12, kSchrift,
                     Qt::AlignLeft, true);
        beschriftung(summe, QStringLiteral("lblBereichBetrag%1").arg(i), QString(), 194, oben, 100, kSchrift, kRechts, true)
            ->OnGetText = [wert = bereiche[i].wert](TReportTextComponent &, QString &t) { t = betragText(*wert); };
    }
    auto *hinweis = summe->add<TReportMemo>(QStringLiteral("mmoHinweis"));
    hinweis->setLines(QStringLiteral(
        "Die Summe (Abschreibungsbeträge und Inventarabgänge) bitte vor Abschlusserstellung in die vier Vereinsbereiche   "
        "Ideell, Vermögensverwaltung, Zweckbetrieb, wirtschaftlicher Geschäftsbetrieb verteilen. Siehe Menü - "
        "Inventarverwaltung – AfA verteilen!"));
    hinweis->setGeometry(320, 58, kBreite - 330, 80);
    hinweis->setFontSize(kSchrift);
    hinweis->setBold(true);
    hinweis->setWordWrap(true);
    // By the time the summary band is generated the details have gone through the grand totals,
    // and the labels have not yet asked for their text.
    summe->BeforeGenerate = [this](TReportBand &) { verteilen(); };
}

// The amount to be split is depreciation plus disposals plus special depreciation: 1000, 200 and
// 300 make 1500. The three pointers are set in layoutAufbauen, which has to run first.
void TfdInventar::verteilen()
{
    anteileBerechnen(dbcAbschreibung->value() + dbcAbgang->value() + dbcSonder->value());
}

// The base call goes first, so that the region copies the colour shpDetail has for this asset and
// not that of the one before.
void TfdInventar::ppbDetailBeforeGenerate()
{
    TfrmCustomDruckHeadFootForm::ppbDetailBeforeGenerate();
    regBetraege->setBrushColor(shpDetail->brushColor());
}
