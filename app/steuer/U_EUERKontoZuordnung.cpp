/*
 * Moves accounts between two lists to decide which of them count in one line of the statement.
 * FormShow fills both lists, and each move is noted in iNeuMapList or iRemovedMapList as the
 * difference from the stored mapping. Only OK passes these two lists to EuerBO; Abbrechen drops
 * them with the window. The displayed text is the key that leads from a list entry back to its
 * account.
 */
#include "app/steuer/U_EUERKontoZuordnung.h"

#include "app/steuer/EuerZeilenKopf.h"
#include "common/QVRVariable.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_Verein.h"
#include "tax/BO_EUER.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Falls back to -1 when no club is loaded.
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

// Makes a list that fills its group box. Because sorting is on, a moved entry lands at its sorted
// place and not at the end, so row numbers must not be remembered across changes. Several entries
// can be selected and moved together.
QListWidget *liste(QGroupBox *box, const char *name)
{
    auto *l = new QListWidget(box);
    l->setObjectName(QLatin1String(name));
    l->setSortingEnabled(true);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(box))->addWidget(l);
    return l;
}
} // namespace

TfrmEUERKontoZuordnung::TfrmEUERKontoZuordnung(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmEUERKontoZuordnung"));
    FormCaption = QStringLiteral("EÜR Kontenzuordnung");
    lblTitel->setText(QStringLiteral("Kontenzuordnung"));
    lblInhalt->setText(QStringLiteral("Markieren Sie links die Konten, die in dieser Zeile zählen sollen, und "
                                      "klicken Sie auf \">\". Mit \"<\" nehmen Sie Konten aus der Zeile heraus.\n\n"
                                      "Gespeichert wird erst mit OK."));

    const TEuerZeilenKopf kopf(panRight);
    grbEuerKonto = kopf.box;
    editEuerKontoKennzahl = kopf.kennzahl;
    lblEuerKontoBez = kopf.bezeichnung;
    // The head only names the line being edited, so it is locked for good.
    TfrmBasicForm::disableEdit(grbEuerKonto);
    panRightLayout->addWidget(grbEuerKonto);

    auto *mitte = new QHBoxLayout();
    grbNichtZugeordnetKonten = new QGroupBox(QStringLiteral("Andere Konten"), panRight);
    grbNichtZugeordnetKonten->setObjectName(QStringLiteral("grbNichtZugeordnetKonten"));
    listAndereKonten = liste(grbNichtZugeordnetKonten, "listAndereKonten");
    grbZugeordnetKonten = new QGroupBox(QStringLiteral("Zugeordnete Konten"), panRight);
    grbZugeordnetKonten->setObjectName(QStringLiteral("grbZugeordnetKonten"));
    listZugeordnetKonten = liste(grbZugeordnetKonten, "listZugeordnetKonten");
    auto *knoepfe = new QVBoxLayout();
    sbtAddOne = new QToolButton(panRight);
    sbtAddOne->setText(QStringLiteral(">"));
    sbtAddOne->setObjectName(QStringLiteral("sbtAddOne"));
    sbtRemoveOne = new QToolButton(panRight);
    sbtRemoveOne->setText(QStringLiteral("<"));
    sbtRemoveOne->setObjectName(QStringLiteral("sbtRemoveOne"));
    for (QToolButton *b : {sbtAddOne, sbtRemoveOne}) {
        b->setFixedSize(32, 24);
        }
    knoepfe->addStretch(1);
    knoepfe->addWidget(sbtAddOne);
    knoepfe->addWidget(sbtRemoveOne);
    knoepfe->addStretch(1);
    mitte->addWidget(grbNichtZugeordnetKonten, 1);
    mitte->addLayout(knoepfe);
    mitte->addWidget(grbZugeordnetKonten, 1);
    panRightLayout->addLayout(mitte, 1);

    // Button and double click share one action. As verschieben() goes by the selection, a double
    // click moves every selected entry of that list.
    const auto hinzu = [this] { verschieben(listAndereKonten, listZugeordnetKonten, true); };
    const auto weg = [this] { verschieben(listZugeordnetKonten, listAndereKonten, false); };
    connect(sbtAddOne, &QToolButton::clicked, this, hinzu);
    connect(listAndereKonten, &QListWidget::itemDoubleClicked, this, hinzu);
    connect(sbtRemoveOne, &QToolButton::clicked, this, weg);
    connect(listZugeordnetKonten, &QListWidget::itemDoubleClicked, this, weg);
    resize(760, 520);
}

// Returns 2 without opening a window when the line is unknown; otherwise 1 stands for OK and 2 for
// Abbrechen.
int TfrmEUERKontoZuordnung::DoIt(const QString &pKennzahl)
{
    TfrmEUERKontoZuordnung frm(QApplication::activeWindow());
    frm.iEUERKonto = EuerBO::getInstance()->getEuerKonto(pKennzahl, vereinID());
    if (!frm.iEUERKonto)
        return 2;
    return frm.exec();
}

void TfrmEUERKontoZuordnung::FormShow()
{
    TfrmCustomDialog::FormShow();
    // Pending changes are relative to the mapping loaded below, so they have to start empty
    // whenever the lists are filled anew.
    iRemovedMapList.clear();
    iNeuMapList.clear();
    if (!iEUERKonto)
        return;
    EuerBO *bo = EuerBO::getInstance();
    iZugeordneteKontenListe = bo->getMapKontoList(iEUERKonto->Kennzahl);
    iAndereKontenListe = bo->getGegenMapKontoList(iEUERKonto->Kennzahl);
    listZugeordnetKonten->clear();
    listAndereKonten->clear();
    for (const auto &[text, k] : iZugeordneteKontenListe)
        listZugeordnetKonten->addItem(text);
    for (const auto &[text, k] : iAndereKontenListe)
        listAndereKonten->addItem(text);
    editEuerKontoKennzahl->setText(iEUERKonto->Kennzahl);
    lblEuerKontoBez->setText(iEUERKonto->Bezeichnung);
}

// Finds the account for a displayed text, or null. Moving an entry changes only the widgets and
// not the two loaded lists, so an account has to be looked up in both. The texts must be unique
// across them, as the first match wins.
std::shared_ptr<KontoDTO> TfrmEUERKontoZuordnung::konto(const QString &text) const
{
    if (auto k = iZugeordneteKontenListe.find(text))
        return k;
    return iAndereKontenListe.find(text);
}

// Moves the selected entries and keeps only the net change. Moving an account to the right notes
// it in iNeuMapList; moving it back finds it there and removes it, so nothing is left to store. An
// account taken out and put back cancels in iRemovedMapList in the same way.
void TfrmEUERKontoZuordnung::verschieben(QListWidget *von, QListWidget *nach, bool hinzu)
{
    if (!iEUERKonto)
        return;
    QList<QListWidgetItem *> auswahl = von->selectedItems();
    // Brings the selection into row order, so the pending changes are noted in the order seen on
    // screen. It must happen before the loop, which takes entries out.
    std::sort(auswahl.begin(), auswahl.end(),
              [von](QListWidgetItem *a, QListWidgetItem *b) { return von->row(a) < von->row(b); });
    for (QListWidgetItem *item : auswahl) {
        // Copied because the entry is deleted at the end of the round.
        const QString text = item->text();
        const auto k = konto(text);
        // An entry without a known account stays where it is.
        if (!k)
            continue;
        auto map = std::make_shared<EUERKontoMapDTO>(iEUERKonto->Kennzahl, k->Nummer, k->VereinID);
        const QString key = map->getIndex();
        TDTOList<EUERKontoMapDTO> &weg = hinzu ? iRemovedMapList : iNeuMapList;
        TDTOList<EUERKontoMapDTO> &dazu = hinzu ? iNeuMapList : iRemovedMapList;
        if (const int i = weg.indexOf(key); i >= 0)
            weg.remove(i);
        else if (dazu.indexOf(key) < 0)
            dazu.add(key, map);
        nach->addItem(text);
        // takeItem only detaches the entry, so it has to be deleted here. The row is asked for
        // anew each time: with rows 1 and 3 selected, the second entry is at row 2 once the first
        // is gone.
        delete von->takeItem(von->row(item));
    }
}

// Stores the removals before the additions. No account is in both lists, since verschieben()
// cancels opposite moves. The window closes only when both calls have returned.
void TfrmEUERKontoZuordnung::btnOKClick()
{
    EuerBO *bo = EuerBO::getInstance();
    bo->deleteEuerKontoMapListe(iRemovedMapList);
    bo->insertEuerKontoMapListe(iNeuMapList);
    done(1);
}

// Closes without a question; nothing has been written yet, so there is nothing to undo.
void TfrmEUERKontoZuordnung::btnAbbrechenClick()
{
    done(2);
}
