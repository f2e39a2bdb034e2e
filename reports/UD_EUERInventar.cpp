/*
 * Prints the asset figures held by the XDBA instance into boxes on a landscape page. The
 * constructor places a box for each Kennzahl of the annex table, at coordinates from kZeilen and
 * kSpalten; before the detail band is generated, figures other than 0 go into fWerte under "Edit"
 * + Kennzahl, and each box prints the entry of its own name. Name and tax number come from the
 * dataset instead. Table and coordinates are tied together by row and column index alone.
 */
#include "reports/UD_EUERInventar.h"

#include "platform/format/QVRFormat.h"
#include "reports/AmtlichesFormular.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"

namespace F = AmtlichesFormular;

namespace {

using XDBA = EinnahmenueberschussrechnungXDBA;

constexpr double kBreite = 19.315;
constexpr double kHoehe = 3.175;
// Left edges of the seven columns; disposals stand a little further left from the movable assets down.
constexpr double kSpalten[7] = {82.021, 110.861, 140.229, 168.805, 197.909, 227.013, 255.588};
constexpr double kAbgaengeUnten = 226.484;
// Tops of the rows in the order of the annex table (the home-office Summe has no field: -1).
constexpr double kZeilen[21] = {39.952, 44.979,  50.006,  55.033,  63.236,  68.263,  -1,
                                76.2,   84.667,  89.694,  94.721,  99.748,  107.95,  113.506,
                                119.327, 124.354, 129.911, 134.938, 144.463, 149.49, 155.311};
constexpr int kBeweglichAb = 8;

} // namespace

TfrmEUERInventar::TfrmEUERInventar(QObject *aOwner) : TfrmCustomDruckForm(aOwner)
{
    FTitel = QStringLiteral("Anlage AVEÜR");
    pprReport.pageSetup().orientation = TPageOrientation::Landscape;
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        // This is an inner join: a club without a STAMMDATEN row gives no record, and so neither
        // name nor tax number.
        qryDaten.add(QStringLiteral(" SELECT V.NAME, S.STEUERNUMMER FROM VEREIN V, STAMMDATEN S"));
        qryDaten.add(QStringLiteral(" WHERE V.ID = S.VEREIN_ID "));
        qryDaten.add(QStringLiteral(" AND V.ID = ") + QString::number(vereinID()));
    };
    ppbDetail->BeforeGenerate = [this](TReportBand &) { ppbDetailBeforeGenerate(); };
    layoutAufbauen();
}

void TfrmEUERInventar::Init()
{
    TfrmCustomDruckForm::Init();
    datenNeuOeffnen();
}

void TfrmEUERInventar::ppbDetailBeforeGenerate()
{
    // Figures of 0 write no entry below, so the entries of the last run have to go first. The
    // figures are taken as they stand; nothing is computed here.
    fWerte.clear();
    const XDBA *b = XDBA::getInstance();
    for (const XDBA::AveuerZeile &z : XDBA::aveuerZeilen())
        for (const QString &k : z.Kennzahlen)
            if (!k.isEmpty() && k != QLatin1String("6007151") && QVRFormat::cents(b->getFigur(k)) != 0)
                fWerte.insert(QStringLiteral("Edit") + k, F::betragText(b->getFigur(k)));
}

void TfrmEUERInventar::layoutAufbauen()
{
    ppbDetail->setHeight(171.98);
    TReportBand *b = ppbDetail;
    const auto wert = [this](TReportLabel *l) {
        l->OnGetText = [this](TReportTextComponent &c, QString &t) { t = fWerte.value(c.name()); };
        return l;
    };
    F::text(b, QStringLiteral("lblFormular"), QStringLiteral("Anlage AVEÜR ") + QString::number(registerJahr()), 180, 0,
            104, 13, true, Qt::AlignRight);
    F::text(b, QStringLiteral("lblUntertitel"), QStringLiteral("Anlageverzeichnis/Ausweis des Umlaufvermögens zur Anlage EÜR"),
            150, 7, 134, 8, false, Qt::AlignRight);
    F::text(b, QStringLiteral("lblName"), QStringLiteral("Name"), 0, 0, 100, 6);
    F::text(b, QStringLiteral("NAME"), QString(), 0, 3, 120, 8)->OnGetText =
        [this](TReportTextComponent &, QString &t) { t = pppDaten.value(QStringLiteral("NAME")).toString(); };
    F::text(b, QStringLiteral("lblSteuernummer"), QStringLiteral("Steuernummer"), 0, 9, 100, 6);
    F::text(b, QStringLiteral("STEUERNUMMER"), QString(), 0, 12, 120, 8)->OnGetText =
        [this](TReportTextComponent &, QString &t) { t = pppDaten.value(QStringLiteral("STEUERNUMMER")).toString(); };

    const QStringList &spalten = XDBA::aveuerSpalten();
    // value() gives an empty text if a caption is missing. The caption width of 25.315 stays below
    // the smallest column distance of 28.575, so neighbouring captions do not overlap.
    for (int s = 0; s < 7; ++s)
        F::beschreibung(b, QStringLiteral("lblSpalte%1").arg(s), spalten.value(s).simplified(), kSpalten[s], 30, kBreite + 6,
                        6, 6.5)
            ->setBold(true);
    const auto gruppe = [b](const char *aName, const char *aText, double aOben) {
        F::text(b, QLatin1String(aName), QString::fromUtf8(aText), 0, aOben, 80, 7, true);
    };
    gruppe("lblGrundstuecke", "Grundstücke und grundstücksgleiche Rechte", 36.4);
    gruppe("lblArbeitszimmer", "Häusliches Arbeitszimmer", 59.6);
    gruppe("lblBeweglich", "Bewegliche Wirtschaftsgüter (ohne GWG)", 81);
    gruppe("lblSammelposten", "Sammelposten", 104.3);
    gruppe("lblFinanzanlagen", "Finanzanlagen", 140.8);

    const QList<XDBA::AveuerZeile> &zeilen = XDBA::aveuerZeilen();
    // Row r of the table takes its top from kZeilen[r], so a row inserted into the table needs an
    // entry at the same place there. Rows beyond the 21 tops are not drawn.
    for (int r = 0; r < zeilen.size() && r < 21; ++r) {
        const double oben = kZeilen[r];
        if (oben < 0)
            continue;
        const XDBA::AveuerZeile &z = zeilen[r];
        F::text(b, QStringLiteral("lblZeile%1").arg(r), z.Bezeichnung.trimmed(), 2, oben, 78, 7);
        F::linie(b, 0, oben + kHoehe + 0.9, 284.3, 0.2);
        for (int s = 0; s < 7; ++s) {
            const QString &k = z.Kennzahlen[s];
            if (k.isEmpty())
                continue;
            double links = kSpalten[s];
            if (s == 5 && r >= kBeweglichAb)
                links = kAbgaengeUnten;
            // Three boxes get a top of their own that occurs nowhere in kZeilen. The row's label
            // and rule are already drawn at oben and do not move with them.
            double top = oben;
            if (k == QLatin1String("6007357"))
                top = 93.398;
            else if (k == QLatin1String("6017396") || k == QLatin1String("6017398"))
                top = 118.798;
            wert(F::kasten(b, QStringLiteral("Edit") + k, QString(), links, top, kBreite, kHoehe + 0.6));
        }
    }
}
