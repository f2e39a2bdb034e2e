/*
 * Shows one line of the statement with its amount, its four area flags and its mapped accounts,
 * and lets the user change the flags. DoIt fetches the line object, reads the accounts and runs
 * the window. A click on a box changes that object at once and recalculates the amount, while
 * storing and discarding run as steps that the constructor hands to the editing protocol of the
 * base class. The accounts are changed in a second dialog, after which the grid and the amount are
 * read again.
 */
#include "app/steuer/U_EUERKonto.h"

#include "app/steuer/EuerZeilenKopf.h"
#include "app/U_CustomGridDialog.h"
#include "app/steuer/U_EUERKontoZuordnung.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/DBControls.h"
#include "tax/BO_EUER.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Gives -1 when no club is loaded, so the line lookup and the account query still receive a
// number.
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }
} // namespace

// The steps only capture this and use buttons and fields that the constructor body creates further
// down. They must therefore not run before the constructor has finished. No field is mandatory
// here, so requitedField agrees every time.
TfrmEuerKonto::TfrmEuerKonto(QWidget *parent)
    : TProtokollDialog(parent, {
          .enableEdit = [this] { EnableEdit(); },
          .disableEdit = [this] { DisableEdit(); },
          .verwerfen = [this] { gespeicherteZuordnung(); },
          .erzeugen = [] {},   // the dialog shows one line
          .aenderen = [] {},
          .requitedField = [] { return true; },
          .speichern = [this] { return speichern(); },
          .gespeichert = [this] { summeZeigen(); },
          .neuLaden = [this] { summeZeigen(); },
          // OK stores the line also when editing was never opened
          .ausstehend = [] { return true; },
          .neuerEintrag = [this] { fokusAufErsten({btnAendern}); },
      })
{
    setObjectName(QStringLiteral("frmEuerKonto"));
    FormCaption = QStringLiteral("EUER Konto");
    lblTitel->setText(QStringLiteral("EÜR Zeile"));
    lblInhalt->setText(QStringLiteral("Hier sehen Sie den Betrag der Zeile, die Vereinsbereiche, die in ihr "
                                      "zählen, und die zugeordneten Konten.\n\nMit \"Ändern\" wählen Sie die "
                                      "Bereiche neu, mit \"Zuordnungen Ändern\" die Konten."));

    // The accounts flow from the query through the provider into the client data set, and from
    // there through the data source to the grid. The query and the provider belong to unique_ptr
    // members, the other two to the dialog, which is why the destructor has to mind the order.
    qryDaten = std::make_unique<TSQLQuery>(TfrmCustomGridDialog::mainConnection());
    dspDaten = std::make_unique<TDataSetProvider>(qryDaten.get());
    cdsDaten = new TClientDataSet(this);
    cdsDaten->setObjectName(QStringLiteral("cdsDaten"));
    cdsDaten->setProvider(dspDaten.get());
    dscDaten = new TDataSource(cdsDaten, this);
    dscDaten->setAutoEdit(false);

    const TEuerZeilenKopf kopf(panRight);
    grbEuerKonto = kopf.box;
    editEuerKontoKennzahl = kopf.kennzahl;
    lblEuerKontoBez = kopf.bezeichnung;
    editSumme = new TQVREdit(grbEuerKonto);
    editSumme->setObjectName(QStringLiteral("editSumme"));
    editSumme->setAlignment(Qt::AlignRight);
    kopf.raster->addWidget(new QLabel(QStringLiteral("Summe:"), grbEuerKonto), 2, 0);
    kopf.raster->addWidget(editSumme, 2, 1);
    panRightLayout->addWidget(grbEuerKonto);

    grbEuerBuchung = new QGroupBox(QStringLiteral("Zuordnung"), panRight);
    grbEuerBuchung->setObjectName(QStringLiteral("grbEuerBuchung"));
    auto *boxen = new QGridLayout(grbEuerBuchung);
    // Makes one area box and binds it to its flag through a member pointer, so a single click
    // handler serves all four.
    const auto box = [this, boxen](const char *name, const QString &text, int r, int c,
                                   int EUERKontoDTO::*feld) {
        auto *b = new QCheckBox(text, grbEuerBuchung);
        b->setObjectName(QLatin1String(name));
        boxen->addWidget(b, r, c);
        // Listens to clicked, which Qt sends for user clicks but not for setChecked. Filling the
        // boxes from the line object therefore does not write back or recalculate; with toggled it
        // would.
        connect(b, &QCheckBox::clicked, this, [this, b, feld] { zuordnungGeklickt(b, feld); });
        return b;
    };
    chbIZuordnung = box("chbIZuordnung", QStringLiteral("I Breich Zuordnung"), 0, 0, &EUERKontoDTO::IZuordnung);
    chbVZuordnung = box("chbVZuordnung", QStringLiteral("V Bereich Zuordnung"), 0, 1, &EUERKontoDTO::VZuordnung);
    chbZZuordnung = box("chbZZuordnung", QStringLiteral("Z Bereich Zuordnung"), 1, 0, &EUERKontoDTO::ZZuordnung);
    chbWZuordnung = box("chbWZuordnung", QStringLiteral("W Bereich Zuordnung"), 1, 1, &EUERKontoDTO::WZuordnung);
    panRightLayout->addWidget(grbEuerBuchung);

    grbBuchungen = new QGroupBox(QStringLiteral("Zugeordnete Konten"), panRight);
    grbBuchungen->setObjectName(QStringLiteral("grbBuchungen"));
    auto *konten = new QVBoxLayout(grbBuchungen);
    dbgDaten = new TDBGrid(grbBuchungen);
    dbgDaten->setObjectName(QStringLiteral("dbgDaten"));
    dbgDaten->setDataSource(dscDaten);
    dbgDaten->setReadOnly(true);
    dbgDaten->setShowAllColumns(true);
    konten->addWidget(dbgDaten, 1);
    QVRButton4 = new TQVRButton(grbBuchungen);
    QVRButton4->setObjectName(QStringLiteral("QVRButton4"));
    QVRButton4->setCaption(QStringLiteral("Zuordnungen &Ändern"));
    QVRButton4->setColorStyle(lcsAqua);
    konten->addWidget(QVRButton4, 0, Qt::AlignLeft);
    panRightLayout->addWidget(grbBuchungen, 1);

    auto *unten = qobject_cast<QHBoxLayout *>(panBottom->layout());
    // Inserts each button directly before OK, so they stand in the order of creation. If OK is at
    // index 2, the new button takes 2 and OK moves to 3, where the next one goes. This relies on
    // the bottom panel having a horizontal box layout.
    const auto knopf = [this, unten](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panBottom);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setColorStyle(lcsAqua);
        unten->insertWidget(unten->indexOf(btnOK), b);
        return b;
    };
    btnNeu = knopf("btnNeu", QStringLiteral("&Neu"));
    // Stays hidden because the dialog works on one existing line and its step for creating entries
    // is empty.
    btnNeu->hide();
    btnAendern = knopf("btnAendern", QStringLiteral("&Ändern"));
    btnSpeichern = knopf("btnSpeichern", QStringLiteral("&Speichern"));
    btnVerwerfen = knopf("btnVerwerfen", QStringLiteral("&Verwerfen"));
    // The clicks go through the protocol and not straight to EnableEdit() or speichern(), since it
    // is the protocol that shows a refused store and keeps the dialog in edit mode.
    connectClick(btnAendern, [this] { protokoll().aendern(); });
    connectClick(btnSpeichern, [this] { protokoll().speichern(); });
    connectDiscard(btnVerwerfen, [this] { protokoll().verwerfen(); });
    connectClick(QVRButton4, [this] { zuordnungenAendern(); });
    resize(640, 520);
}

// As children of the dialog, both objects would otherwise be destroyed only by the QObject base,
// after the members qryDaten and dspDaten are gone. Deleting them here removes the data source
// before its data set, and the data set while its provider still exists.
TfrmEuerKonto::~TfrmEuerKonto()
{
    delete dscDaten;
    delete cdsDaten;
}

// An unknown line gives 2, the same as Abbrechen, and no window appears. The line object must be
// set before kontenLesen() and exec(), as both the query and FormShow read from it.
int TfrmEuerKonto::DoIt(const QString &pKennzahl)
{
    TfrmEuerKonto frm(QApplication::activeWindow());
    frm.iEuerKonto = EuerBO::getInstance()->getEuerKonto(pKennzahl, vereinID());
    if (!frm.iEuerKonto)
        return 2;
    frm.kontenLesen();
    const int result = frm.exec();
    frm.cdsDaten->close();
    return result;
}

// Reads the accounts mapped to the line and can be repeated, as it closes the data set and
// rebuilds the query first. The join compares club and account number, so an equal number in
// another club does not match.
void TfrmEuerKonto::kontenLesen()
{
    cdsDaten->close();
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT K.NUMMER, K.BEZEICHNUNG FROM KONTO K "));
    qryDaten->add(QStringLiteral(" JOIN MAP_EUER_KONTEN M "));
    qryDaten->add(QStringLiteral(" ON K.VEREIN_ID = M.VEREIN_ID "));
    qryDaten->add(QStringLiteral(" AND K.NUMMER = M.KONTO_NUMMER "));
    qryDaten->add(QStringLiteral(" WHERE K.VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" AND M.KENNZAHL = :KENNZAHL "));
    qryDaten->setParam(QStringLiteral("KENNZAHL"), iEuerKonto ? iEuerKonto->Kennzahl : QString());
    cdsDaten->open();
    dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Nummer"), 70},
                          {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 260}});
}

// Fills the fields from the line object and locks them last, so the dialog opens for viewing and a
// change of the boxes needs Ändern first.
void TfrmEuerKonto::FormShow()
{
    TfrmCustomDialog::FormShow();
    if (!iEuerKonto)
        return;
    editEuerKontoKennzahl->setText(iEuerKonto->Kennzahl);
    lblEuerKontoBez->setText(iEuerKonto->Bezeichnung);
    boxenZeigen();
    summeZeigen();
    DisableEdit();
}

// Copies the flags of the line object into the boxes; only 1 shows as ticked. The object must be
// set, which both callers check beforehand.
void TfrmEuerKonto::boxenZeigen()
{
    chbIZuordnung->setChecked(iEuerKonto->IZuordnung == 1);
    chbVZuordnung->setChecked(iEuerKonto->VZuordnung == 1);
    chbZZuordnung->setChecked(iEuerKonto->ZZuordnung == 1);
    chbWZuordnung->setChecked(iEuerKonto->WZuordnung == 1);
}

// Locks the boxes and the head with the amount. QVRButton4 is left alone here and in EnableEdit(),
// so the accounts can be changed in either state.
void TfrmEuerKonto::DisableEdit()
{
    for (QCheckBox *b : {chbIZuordnung, chbVZuordnung, chbZZuordnung, chbWZuordnung})
        b->setEnabled(false);
    TfrmBasicForm::disableEdit(grbEuerKonto);
    btnAendern->setEnabled(true);
    btnSpeichern->setEnabled(false);
    btnVerwerfen->setEnabled(false);
    editing = false;
}

// Opens only the four area boxes. The head is not unlocked, since the amount is calculated and not
// typed.
void TfrmEuerKonto::EnableEdit()
{
    for (QCheckBox *b : {chbIZuordnung, chbVZuordnung, chbZZuordnung, chbWZuordnung})
        b->setEnabled(true);
    btnAendern->setEnabled(false);
    btnSpeichern->setEnabled(true);
    btnVerwerfen->setEnabled(true);
    editing = true;
}

void TfrmEuerKonto::summeZeigen()
{
    // shown as the declaration and the printed form round it
    editSumme->setValue(QVRFormat::roundCents(EuerBO::getInstance()->getEuerSumme(iEuerKonto)));
}

// Writes the flag before recalculating, so that the new amount reflects the click. Ticking Z, for
// example, sets ZZuordnung to 1, updates the sum of this line and shows it; nothing is stored
// until speichern() runs.
void TfrmEuerKonto::zuordnungGeklickt(QCheckBox *box, int EUERKontoDTO::*feld)
{
    if (!iEuerKonto)
        return;
    (*iEuerKonto).*feld = box->isChecked() ? 1 : 0;
    EuerBO::getInstance()->updateEuerSumme(iEuerKonto->Kennzahl);
    summeZeigen();
}

bool TfrmEuerKonto::speichern()
{
    if (!iEuerKonto)
        return true;
    // a refused store throws; the protocol shows it and keeps the dialog in edit mode
    EuerBO *bo = EuerBO::getInstance();
    // The sum is recalculated only after the store has succeeded, because an exception skips the
    // rest.
    bo->updateEuerKonto(iEuerKonto);
    bo->updateEuerSumme(iEuerKonto->Kennzahl);
    return true;
}

// Undoes unsaved box clicks. The four flags are copied into the existing object instead of
// replacing it, because the object is shared. If the line is not found in the list, the flags stay
// as they are. The sum is recalculated here but not redrawn; summeZeigen() is handed to the
// protocol as a separate step.
void TfrmEuerKonto::gespeicherteZuordnung()
{
    if (!iEuerKonto)
        return;
    EuerBO *bo = EuerBO::getInstance();
    if (const auto gespeichert = bo->getEuerKontoListe(iEuerKonto->VereinId).find(iEuerKonto->Kennzahl)) {
        iEuerKonto->IZuordnung = gespeichert->IZuordnung;
        iEuerKonto->VZuordnung = gespeichert->VZuordnung;
        iEuerKonto->ZZuordnung = gespeichert->ZZuordnung;
        iEuerKonto->WZuordnung = gespeichert->WZuordnung;
    }
    boxenZeigen();
    bo->updateEuerSumme(iEuerKonto->Kennzahl);
}

void TfrmEuerKonto::zuordnungenAendern()
{
    if (!iEuerKonto)
        return;
    // The result is not looked at, so grid and amount are refreshed after Abbrechen too. After OK
    // the reload is what brings the changed mapping into the grid.
    TfrmEUERKontoZuordnung::DoIt(iEuerKonto->Kennzahl);
    kontenLesen();
    EuerBO *bo = EuerBO::getInstance();
    bo->updateEuerSumme(iEuerKonto->Kennzahl);
    bo->refreshMapListe();
    summeZeigen();
}
