/*
 * Lets the user pick one month or one quarter from radio buttons and returns its number counted
 * from 1. The constructor builds both groups, and FormShow leaves just the one visible that
 * matches the period kind. DoIt therefore has to set the kind before exec, and btnOKClick uses the
 * same kind to decide which group to read.
 */
#include "app/auswertung/U_GVZeitauswaehlen.h"

#include "app/auswertung/BerichtDialoge.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Builds a titled box of radio buttons whose ids are the list indexes, with the first one checked.
// aEintraege must not be empty, since button 0 is dereferenced, and aSpalten must be at least 1.
// The button group belongs to the box and is handed out through aGruppe.
QGroupBox *radioGruppe(QWidget *aParent, const char *aName, const QString &aTitel, const QStringList &aEintraege,
                       QButtonGroup *&aGruppe, int aSpalten)
{
    auto *box = new QGroupBox(aTitel, aParent);
    box->setObjectName(QLatin1String(aName));
    auto *layout = new QGridLayout(box);
    aGruppe = new QButtonGroup(box);
    // Rounds up, and the buttons then fill column by column: 12 entries in 2 columns give 13 / 2 =
    // 6 rows, so index 7 lands in row 1, column 1.
    const int zeilen = (int(aEintraege.size()) + aSpalten - 1) / aSpalten;
    for (int i = 0; i < aEintraege.size(); ++i) {
        auto *r = new QRadioButton(aEintraege[i], box);
        aGruppe->addButton(r, i);
        layout->addWidget(r, i % zeilen, i / zeilen);
    }
    aGruppe->button(0)->setChecked(true);
    return box;
}
} // namespace

TfrmGVZeitAuswaehlen::TfrmGVZeitAuswaehlen(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmGVZeitAuswaehlen"));
    FormCaption = QStringLiteral("Zeiraum auswählen");
    lblTitel->setText(QStringLiteral("Zeiraum auswählen"));
    lblInhalt->setText(
        QStringLiteral("Bitte wählen Sie den Zeitraum und das entsprechende Konto oder alle Konten aus."));
    rgpMonat = radioGruppe(panRight, "rgpMonat", QStringLiteral("Monat"), BerichtDialoge::monate(), fMonate, 2);
    rgpQuartal = radioGruppe(panRight, "rgpQuartal", QStringLiteral("Quartal"), BerichtDialoge::quartale(), fQuartale, 1);
    panRightLayout->addWidget(rgpMonat);
    panRightLayout->addWidget(rgpQuartal);
    panRightLayout->addStretch(1);
}

int TfrmGVZeitAuswaehlen::DoIt(int aZeitType, int &aZeitNr)
{
    TfrmGVZeitAuswaehlen frm(QApplication::activeWindow());
    frm.fZeittype = aZeitType;
    const int ergebnis = frm.exec();
    aZeitNr = frm.fZeitNr;
    return ergebnis;
}

void TfrmGVZeitAuswaehlen::FormShow()
{
    TfrmCustomDialog::FormShow();
    const bool monat = fZeittype == 1;
    rgpMonat->setVisible(monat);
    rgpQuartal->setVisible(!monat);
    // the minimum height of both groups goes before the window takes the height of one
    layout()->activate();
    resize(520, monat ? 370 : 240);
}

void TfrmGVZeitAuswaehlen::btnOKClick()
{
    // Ids start at 0 and period numbers at 1, so the third month, id 2, gives 3.
    fZeitNr = (fZeittype == 1 ? fMonate : fQuartale)->checkedId() + 1;
    done(1);
}
