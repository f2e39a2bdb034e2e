/*
 * Shows a modal summary of the booking row that is about to be saved and returns the user's
 * decision as 1 or 2. DoIt takes the dataset of the open booking window, hands over the
 * cost-centre values and runs the dialog. The constructor builds the labels and binds most of them
 * to fields of that dataset through one shared data source. What no field holds is worked out by
 * anzeigen when the window is shown: the net amount, the cost-centre sentence, the area marks and
 * which lines are visible. The code here only reads the row; acting on the answer is left to the
 * caller.
 */
#include "app/buchung/U_BuchungInfo.h"

#include "app/buchung/U_Buchung.h"
#include "bookkeeping/BuchungHinweis.h"
#include "data/DTO_Buchung.h"
#include "data/Kontenrollen.h"
#include "common/ui/QVRButton.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString kZahlFormat = QStringLiteral("###,##0.00");

// Both ends count as inside the range.
bool zwischen(int n, int von, int bis) { return n >= von && n <= bis; }

// Tax accounts whose input tax is deducted.
bool mitVorsteuer(int s)
{
    // The gaps between the ranges matter: 917, for instance, lies in none of them, so merging them
    // into one span would also take in numbers the list leaves out.
    return zwischen(s, 913, 916) || zwischen(s, 918, 921) || s == 923 || s == 924 || s == Kontenrollen::kPauschal || s == 938
           || zwischen(s, 944, 948) || zwischen(s, 950, 954);
}

// The caller decides about the plus, because the sign may depend on a figure other than the one
// printed. A zero amount shows this: the cost-centre sentence prints it without a plus, the net
// line with one.
QString mitPlus(double betrag, bool plus)
{
    return (plus ? QStringLiteral("+ ") : QString()) + QVRFormat::formatFloat(kZahlFormat, betrag);
}
} // namespace

TfrmBuchungInfo::TfrmBuchungInfo(TClientDataSet *aDaten, QWidget *parent)
    : TfrmBasicForm(parent), fDaten(aDaten)
{
    setObjectName(QStringLiteral("frmBuchungInfo"));
    FormCaption = QStringLiteral("Buchung Information");
    dscDaten = new TDataSource(aDaten, this);
    // The dataset belongs to the booking window, so showing its row here must not put it into edit
    // mode.
    dscDaten->setAutoEdit(false);

    auto *aussen = new QVBoxLayout(this);
    auto *kopf = new QLabel(QStringLiteral("Folgende Werte werden gespeichert"), this);
    QFont f = kopf->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    kopf->setFont(f);
    aussen->addWidget(kopf);

    const auto text = [this](QWidget *owner, const char *name, const char *feld) {
        auto *t = new TDBText(owner);
        t->setObjectName(QLatin1String(name));
        t->setDataSource(dscDaten);
        t->setDataField(QLatin1String(feld));
        return t;
    };

    auto *buchung = new QGroupBox(QStringLiteral("Buchung"), this);
    auto *raster = new QGridLayout(buchung);
    int r = 0;
    // Adds one row and moves r on, which is captured by reference; the optional second widget goes
    // into the third column, as the account names do.
    const auto zeile = [&](const QString &label, QWidget *a, QWidget *b = nullptr) {
        raster->addWidget(new QLabel(label, buchung), r, 0);
        raster->addWidget(a, r, 1);
        if (b)
            raster->addWidget(b, r, 2);
        ++r;
    };
    zeile(QStringLiteral("Beleg Nr."), text(buchung, "lblBelegNr", "BELEG_NR"));
    zeile(QStringLiteral("Datum"), text(buchung, "lblDatum", "DATUM"));
    zeile(QStringLiteral("Betrag"), text(buchung, "lblBetrag", "BETRAG"));
    zeile(QStringLiteral("Gegenkonto"), text(buchung, "lblGKonto", "G_KONTO_NR"), text(buchung, "lblGKontoBez", "G_KONTO_BEZ"));
    zeile(QStringLiteral("USt./VSt. Konto"), text(buchung, "lblSKonto", "S_KONTO_NR"),
          text(buchung, "lblSKontoBez", "S_KONTO_BEZ"));
    zeile(QStringLiteral("Prozentsatz"), text(buchung, "lblSProzent", "S_PROZENT"));
    zeile(QStringLiteral("USt./VSt."), text(buchung, "lblSBetrag", "S_BETRAG"));
    lblNetto = new QLabel(buchung);
    lblNetto->setObjectName(QStringLiteral("lblNetto"));
    zeile(QStringLiteral("Netto"), lblNetto);
    // This row is built without zeile because anzeigen hides the caption together with the value
    // and so needs a pointer to both. Only the second addWidget advances r; both must land in the
    // same row.
    lblVStText = new QLabel(QStringLiteral("abzugsfähige Vorsteuer"), buchung);
    lblVSt = text(buchung, "lblVSt", "VST_BETRAG");
    raster->addWidget(lblVStText, r, 0);
    raster->addWidget(lblVSt, r++, 1);
    zeile(QStringLiteral("Bemerkung"), text(buchung, "lblBemerkung", "BEMERKUNG"));
    raster->setColumnStretch(2, 1);
    aussen->addWidget(buchung);

    auto *bereiche = new QGroupBox(QStringLiteral("Bereiche"), this);
    auto *br = new QGridLayout(bereiche);
    br->addWidget(new QLabel(QStringLiteral("Anteil %"), bereiche), 0, 2);
    br->addWidget(new QLabel(QStringLiteral("Betrag"), bereiche), 0, 3);
    br->addWidget(new QLabel(QStringLiteral("Steuer"), bereiche), 0, 4);
    // The order I, V, Z, W is also the index order of imgBereich, which anzeigen matches with the
    // marks of the hint. Reordering the areas here alone would put marks beside the wrong area.
    const char *kuerzel[4] = {"I", "V", "Z", "W"};
    const QString namen[4] = {QStringLiteral("Ideeller Bereich"), QStringLiteral("Vermögensverwaltung"),
                              QStringLiteral("Zweckbetrieb"), QStringLiteral("Wirtschaftlicher Bereich")};
    const QPixmap marke = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    for (int i = 0; i < 4; ++i) {
        const QByteArray k(kuerzel[i]);
        imgBereich[i] = new QLabel(bereiche);
        imgBereich[i]->setObjectName(QStringLiteral("img") + QLatin1String(k));
        imgBereich[i]->setPixmap(marke);
        br->addWidget(imgBereich[i], i + 1, 0);
        br->addWidget(new QLabel(namen[i], bereiche), i + 1, 1);
        // The field names are put together from the area letter: "I" gives the label lblIAnteil on
        // the field I_ANTEIL. The joined strings last only until the end of the statement, so text
        // must not keep the pointers.
        br->addWidget(text(bereiche, ("lbl" + k + "Anteil").constData(), (k + "_ANTEIL").constData()), i + 1, 2);
        br->addWidget(text(bereiche, ("lbl" + k + "Betrag").constData(), (k + "_BETRAG").constData()), i + 1, 3);
        br->addWidget(text(bereiche, ("lbl" + k + "Steuer").constData(), (k + "_STEUER").constData()), i + 1, 4);
    }
    lblHinweis = new QLabel(bereiche);
    lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    // Row 0 holds the headings and rows 1 to 4 the areas, so the note takes row 5 across all five
    // columns.
    br->addWidget(lblHinweis, 5, 0, 1, 5);
    aussen->addWidget(bereiche);

    lblKostenstelle = new QLabel(this);
    lblKostenstelle->setObjectName(QStringLiteral("lblKostenstelle"));
    lblKostenstelle->setWordWrap(true);
    // This is also the width for which anzeigen calculates the height of the wrapped sentence.
    lblKostenstelle->setMinimumWidth(340);
    aussen->addWidget(lblKostenstelle);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    const auto knopf = [this, knoepfe](const char *name, const QString &caption, int ergebnis) {
        auto *b = new TQVRButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setColorStyle(lcsAqua);
        knoepfe->addWidget(b);
        connect(b, &TQVRButton::clicked, this, [this, ergebnis] { done(ergebnis); });
        return b;
    };
    btnBuchen = knopf("btnBuchen", QStringLiteral("&Buchen"), 1);
    btnNochmalsAendern = knopf("btnNochmalsAendern", QStringLiteral("&nochmals ändern"), 2);
    // Gives the same result as "nochmals ändern", so the caller cannot tell the two buttons apart.
    btnAbbrechen = knopf("btnAbbrechen", QStringLiteral("&Abbrechen"), 2);
    aussen->addLayout(knoepfe);
    resize(640, 560);
}

int TfrmBuchungInfo::DoIt(int aBKontoNr, const QString &aBKontoBez, double aBBetrag)
{
    TfrmBuchung *buchung = TfrmBuchung::instance();
    // Without an open booking window there is no row to show, and the answer counts as "Buchen".
    if (!buchung)
        return 1;
    TfrmBuchungInfo frm(buchung->cdsDaten, QApplication::activeWindow());
    // These values must be set before exec, since anzeigen reads them while the window is being
    // shown.
    frm.fBKontoNr = aBKontoNr;
    frm.fBKontoBez = aBKontoBez;
    frm.fBBetrag = aBBetrag;
    const int ergebnis = frm.exec();
    // Every result other than 1 becomes 2, so only the "Buchen" button confirms.
    return ergebnis == 1 ? 1 : 2;
}

void TfrmBuchungInfo::FormShow()
{
    TfrmBasicForm::FormShow();
    // Filled here and not in the constructor, because DoIt sets the cost-centre values only after
    // construction.
    anzeigen();
    btnBuchen->setFocus(Qt::OtherFocusReason);
}

void TfrmBuchungInfo::anzeigen()
{
    // A field the dataset does not have reads as 0, here and in ganz, so the summary still opens.
    const auto wert = [this](const char *feld) {
        TField *f = fDaten->findField(QLatin1String(feld));
        return f ? f->asFloat() : 0.0;
    };
    const auto ganz = [this](const char *feld) {
        TField *f = fDaten->findField(QLatin1String(feld));
        return f ? f->asInteger() : 0;
    };
    const double betrag = wert("BETRAG");
    const int sKonto = ganz("S_KONTO_NR");

    // An account number of -1 means that no cost centre was chosen.
    if (fBKontoNr != -1) {
        lblKostenstelle->setText(QStringLiteral("Der Betrag ") + mitPlus(fBBetrag, fBBetrag > 0)
                                 + QStringLiteral(" wird betriebswirtschaftlich auf die Kostenstelle ")
                                 + QString::number(fBKontoNr) + QStringLiteral(" - ") + fBKontoBez
                                 + QStringLiteral(" gebucht!"));
        // a window does not ask a wrapped label for its height: it keeps the lines it needs at its narrowest
        lblKostenstelle->setMinimumHeight(lblKostenstelle->heightForWidth(lblKostenstelle->minimumWidth()));
        lblKostenstelle->show();
    } else {
        lblKostenstelle->hide();
    }

    // The deductible input tax appears for the listed tax accounts, or for a positive amount
    // marked IS_PAUSCHAL. With that mark and an account outside the list, 50.00 shows the line and
    // -50.00 does not.
    const bool vst = mitVorsteuer(sKonto) || (betrag > 0 && ganz("IS_PAUSCHAL") == 1);
    lblVStText->setVisible(vst);
    lblVSt->setVisible(vst);

    // Netto in cents, so that 119,00 - 19,00 shows 100,00 exactly.
    const double netto = QVRFormat::euros(QVRFormat::cents(betrag) - QVRFormat::cents(wert("S_BETRAG")));
    // The plus follows the sign of the booking amount, not that of the net figure.
    lblNetto->setText(mitPlus(netto, betrag >= 0));

    // marks and note from the figures to be stored, so that they are true
    BuchungDTO b;
    // A scratch object that only feeds the hint and is dropped afterwards. The fourth area has a
    // share but no deduction flag to copy.
    b.Betrag = betrag;
    b.SBetrag = wert("S_BETRAG");
    b.GKontoNr = ganz("G_KONTO_NR");
    b.SKontoNR = sKonto;
    b.IAnteil = wert("I_ANTEIL");
    b.VAnteil = wert("V_ANTEIL");
    b.ZAnteil = wert("Z_ANTEIL");
    b.WAnteil = wert("W_ANTEIL");
    b.ISIAbzugfaehig = ganz("IS_I_ABZUGFAEHIG");
    b.ISVAbzugfaehig = ganz("IS_V_ABZUGFAEHIG");
    b.ISZAbzugfaehig = ganz("IS_Z_ABZUGFAEHIG");
    const BuchungHinweis::THinweis hinweis = BuchungHinweis::hinweis(b);
    for (int i = 0; i < 4; ++i)
        imgBereich[i]->setVisible(hinweis.marke[i]);
    lblHinweis->setText(hinweis.text);
    lblHinweis->setVisible(!hinweis.text.isEmpty());
}
