#pragma once

#include "app/auswertung/Bericht.h"

#include <QString>

#include <vector>

class QAction;
class TfrmAuswertung;

// The report menu of the evaluation window, in its order. An entry whose
// report is built names its operation; the others stay disabled. Enabling
// an entry is one change in its line of AuswertungMenue.cpp.
namespace AuswertungMenue {

using TOperation = void (TfrmAuswertung::*)(QAction *Sender);

struct TEintrag
{
    const char *caption;          // "-" is a separator
    TBericht bericht = TBericht::Keiner;   // the report it opens, Keiner for a submenu
    TOperation operation = nullptr;
    std::vector<TEintrag> kinder = {};
    bool sichtbar = true;
    int art = 0;                  // what the operation reads from its entry: the period (1 month,
                                  // 2 quarter, 3 year) or the sort order; carried as the action's data
};

const std::vector<TEintrag> &menue();

// Captions equal without their underline marks (a single "&" dropped, "&&"
// read as "&"), case ignored.
QString ohneMarken(const QString &aCaption);
bool captionGleich(const QString &a, const QString &b);

// The kind an entry carries (its art), sonst for no entry or one without.
int art(const QAction *aSender, int sonst);

// The entry named by caption and parent caption: in each top-level entry in
// turn, among its direct children when the parent caption is empty; else
// under the child named like the parent, or, when there is none, deeper in
// its children that have children. Nullptr when none matches.
const TEintrag *suchen(const QString &aCaption, const QString &aParentCaption);
// The same in the menu aMenue.
const TEintrag *suchen(const std::vector<TEintrag> &aMenue, const QString &aCaption, const QString &aParentCaption);

// The entry of a report; nullptr for Keiner.
const TEintrag *eintrag(TBericht aBericht);
// The same in the menu aMenue.
const TEintrag *eintrag(const std::vector<TEintrag> &aMenue, TBericht aBericht);

// Whether the report has an entry and is built.
bool gebaut(TBericht aBericht);

} // namespace AuswertungMenue
