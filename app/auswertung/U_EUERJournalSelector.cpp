/*
 * Asks in a modal dialog whether the net income or the net expenses journal is wanted: DoIt runs
 * the dialog, btnOKClick turns the checked button into the journal number, and DoIt hands that
 * number back.
 */
#include "app/auswertung/U_EUERJournalSelector.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmEuerJournalSelector::TfrmEuerJournalSelector(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmEuerJournalSelector"));
    FormCaption = QStringLiteral("EÜR-Journal");
    lblTitel->setText(QStringLiteral("EÜR-Journal"));
    lblInhalt->setText(
        QStringLiteral("Nettoeinnahmen oder Nettoausgaben.     Bitte wählen Sie das gewünschte Journal hier aus"));
    rdgEuerJournalSelector = new QGroupBox(QStringLiteral("EÜR Journal"), panRight);
    rdgEuerJournalSelector->setObjectName(QStringLiteral("rdgEuerJournalSelector"));
    auto *layout = new QVBoxLayout(rdgEuerJournalSelector);
    fEintraege = new QButtonGroup(rdgEuerJournalSelector);
    int i = 0;
    for (const char *text : {"Nettoeinnahmen", "Nettoausgaben"}) {
        auto *r = new QRadioButton(QLatin1String(text), rdgEuerJournalSelector);
        // The explicit ids 0 and 1 follow the order of the texts; btnOKClick relies on id 0 being
        // the income entry.
        fEintraege->addButton(r, i++);
        layout->addWidget(r);
    }
    fEintraege->button(1)->setChecked(true);
    panRightLayout->addWidget(rdgEuerJournalSelector);
    panRightLayout->addStretch(1);
    resize(520, 260);
}

int TfrmEuerJournalSelector::DoIt(int &pEuerJournal)
{
    TfrmEuerJournalSelector frm(QApplication::activeWindow());
    frm.iEuerJounal = pEuerJournal;
    // Any result other than 1, such as QDialog's 0 for a rejected dialog, is reported as 2.
    const int ergebnis = frm.exec() == 1 ? 1 : 2;
    pEuerJournal = frm.iEuerJounal;
    return ergebnis;
}

void TfrmEuerJournalSelector::btnOKClick()
{
    // Stored before the base handler runs, because DoIt reads the field as soon as exec returns.
    iEuerJounal = fEintraege->checkedId() == 0 ? 2 : 4;
    TfrmCustomDialog::btnOKClick();
}
