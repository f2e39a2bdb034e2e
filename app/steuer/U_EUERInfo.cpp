/*
 * Shows a notice with four check boxes for the club areas and stores a changed choice. The
 * constructor builds the window, and FormShow ticks the boxes from the master data of the loaded
 * club, QVRVerein. OK compares the boxes with those flags and, when they differ, asks before it
 * writes them, stores the club and resets the statement. The box-to-flag table kBereiche drives
 * loading, comparing and writing, so the three steps cover the same areas.
 */
#include "app/steuer/U_EUERInfo.h"

#include "bookkeeping/BO_Verein.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "tax/BO_EUER.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Ties one check box of the dialog to the master data flag it stands for. Both are member
// pointers, so the table holds no object and is applied to the dialog and the club at hand.
struct Bereich
{
    QCheckBox *TfrmEUERInfo::*box;
    int StammdatenDTO::*feld;
};
// A further area needs an entry here and a box made in the constructor; an entry whose box is
// still null would crash boxenSetzen().
const Bereich kBereiche[] = {{&TfrmEUERInfo::chbIBereich, &StammdatenDTO::IsEuerIZugeordnet},
                             {&TfrmEUERInfo::chbVBereich, &StammdatenDTO::IsEuerVZugeordnet},
                             {&TfrmEUERInfo::chbZBereich, &StammdatenDTO::IsEuerZZugeordnet},
                             {&TfrmEUERInfo::chbWBereich, &StammdatenDTO::IsEuerWZugeordnet}};
} // namespace

// Hands out a reference to one text shared by the whole program, so callers set it by assignment.
// The constructor reads it once; a text set later appears only in the next dialog.
QString &TfrmEUERInfo::kontakt()
{
    static QString text;
    return text;
}

TfrmEUERInfo::TfrmEUERInfo(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmEUERInfo"));
    FormCaption = QStringLiteral("EÜR Info");
    lblTitel->setText(QStringLiteral("EÜR Info"));
    lblInhalt->setText(QStringLiteral("Wählen Sie die Vereinsbereiche, für die die Einnahmenüberschussrechnung "
                                      "erstellt wird."));
    btnAbbrechen->hide();

    auto *flaeche = new QScrollArea(panRight);
    flaeche->setObjectName(QStringLiteral("sbxInfo"));
    // Lets the panel follow the width of the view, so the labels wrap their words instead of
    // running out to the side.
    flaeche->setWidgetResizable(true);
    auto *panel = new QWidget(flaeche);
    panel->setObjectName(QStringLiteral("panInfo"));
    auto *texte = new QVBoxLayout(panel);
    const auto text = [panel, texte](const QString &t, bool fett = false) {
        auto *l = new QLabel(t, panel);
        l->setWordWrap(true);
        if (fett) {
            // Works on a copy of the label's font, since font() gives read-only access; setFont
            // puts the changed copy back.
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        texte->addWidget(l);
        return l;
    };
    text(QStringLiteral("Sehr geehrter Anwender, wir bitten um Ihre Mitarbeit."), true);
    text(QStringLiteral("Die Einnahmenüberschussrechnung (EÜR) wird in dieser Version zum ersten Mal angeboten. "
                        "Bitte prüfen Sie alle Berechnungen und Buchungen sorgfältig und melden Sie uns Probleme. "
                        "In der neuen Version kann die Berechnung noch nicht an die Finanzverwaltung versendet "
                        "werden.Diesen Zugang haben wir zur Zeit noch gesperrt. Alle anderen Funktionen stehen "
                        "Ihnen zum Testen offen. Bitte beachten Sie auch die zu Beginn des Jahres 2013 "
                        "angekündigten Änderungen der Kontierung."));
    text(QStringLiteral("Richtige Kontierungen beachten"), true);
    text(QStringLiteral("Sollten Sie Falscheintragungen in der EÜR 2013 feststellen, bitten wir Sie, prüfen und "
                        "ändern Sie zuerst Ihre Kontierungen."));
    text(QStringLiteral("Anwendung, Prüfungs- und Änderungsmöglichkeiten in der EÜR"), true);
    text(QStringLiteral("Sie öffnen die EÜR im Menü Elster mit der Schaltfläche \"EÜR\". Alle Buchungen des "
                        "Kalenderjahres werden berücksichtigt. Die Seiten der EÜR können Sie einzeln auswählen und "
                        "drucken. Die kleinen Schaltflächen neben den Beträgen öffnen ein Fenster mit den Konten "
                        "der Zeile; nach “Ändern“ können Sie dort die “Zuordnung der Vereinsbereiche I – V – Z –W“ "
                        "wählen."));
    text(QStringLiteral("Hier können Sie selber entscheiden, für welche Vereinsbereiche I – V – Z –W, eine EÜR "
                        "erstellt wird."));
    text(QStringLiteral("Klicken Sie bitte auf Zuordnung ändern"));
    text(QStringLiteral("Im Fenster der Kontenzuordnung verschieben Sie Konten mit \">\" aus der linken Liste in "
                        "die Zeile und mit \"<\" wieder heraus; gespeichert wird mit OK."));
    if (!kontakt().isEmpty())
        text(kontakt());
    // Takes up spare height, so short text stays at the top instead of being spread over the
    // panel.
    texte->addStretch(1);
    flaeche->setWidget(panel);
    panRightLayout->addWidget(flaeche, 1);

    auto *gruppe = new QGroupBox(QStringLiteral("Vereinsbereiche der EÜR"), panRight);
    gruppe->setObjectName(QStringLiteral("grbBereiche"));
    auto *g = new QGridLayout(gruppe);
    // Makes a box and places it by row and column of the grid. It starts unticked; the stored
    // state comes with FormShow.
    const auto box = [gruppe, g](const char *name, const QString &t, int r, int c) {
        auto *b = new QCheckBox(t, gruppe);
        b->setObjectName(QLatin1String(name));
        g->addWidget(b, r, c);
        return b;
    };
    chbIBereich = box("chbIBereich", QStringLiteral("Iideeller Vereinsbereich"), 0, 0);
    chbVBereich = box("chbVBereich", QStringLiteral("Vermögensverwaltung"), 0, 1);
    chbZBereich = box("chbZBereich", QStringLiteral("Zweckbetrieb"), 1, 0);
    chbWBereich = box("chbWBereich", QStringLiteral("wirtschaftlicher Geschäftsbetrieb"), 1, 1);
    panRightLayout->addWidget(gruppe);
    resize(720, 560);
}

int TfrmEUERInfo::DOIT()
{
    TfrmEUERInfo frm(QApplication::activeWindow());
    return frm.exec();
}

// Puts the boxes back to the stored flags, both on opening and after a declined question. Only the
// value 1 counts as ticked; without a club or its master data all four boxes are unticked.
void TfrmEUERInfo::boxenSetzen()
{
    const StammdatenDTO *st = QVRVerein ? QVRVerein->Stammdaten.get() : nullptr;
    for (const Bereich &b : kBereiche)
        (this->*b.box)->setChecked(st && st->*b.feld == 1);
}

void TfrmEUERInfo::FormShow()
{
    TfrmCustomDialog::FormShow();
    boxenSetzen();
}

void TfrmEUERInfo::btnOKClick()
{
    // Without a club there is nothing to compare or store, so OK just closes the window.
    if (!QVRVerein) {
        done(1);
        return;
    }
    StammdatenDTO &st = *QVRVerein->Stammdaten;
    bool gleich = true;
    for (const Bereich &b : kBereiche)
        gleich = gleich && (this->*b.box)->isChecked() == (st.*b.feld == 1);
    // An unchanged choice must leave before the reset below, or a plain OK would delete the
    // amounts already entered.
    if (gleich) {
        done(1);
        return;
    }
    // A new choice wipes every entered value of the statement: ask first.
    if (!QVRUtils::AskDelete(QStringLiteral("Mit der neuen Auswahl der Vereinsbereiche werden alle Zeilen "
                                            "der EÜR neu zugeordnet und alle eingegebenen Beträge gelöscht.\r"
                                            "Wollen Sie die Auswahl übernehmen?"))) {
        // A declined question undoes the ticks and leaves the window open, because done() is not
        // called.
        boxenSetzen();
        return;
    }
    for (const Bereich &b : kBereiche)
        st.*b.feld = (this->*b.box)->isChecked() ? 1 : 0;
    // The flags are set in the club object first, then the club is stored, then the lines are
    // reset. The window closes only after both calls have returned.
    VereinBO::getInstance()->updateVerein(QVRVerein);
    EuerBO::getInstance()->zuruecksetzen();
    done(1);
}
