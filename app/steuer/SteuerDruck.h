#pragma once

#include "app/auswertung/Bericht.h"

#include <functional>

// The evaluation window's requests for the printed official forms of the
// declarations (navigation codes 126 to 129); it fills them in when it is
// there. An empty request leaves the declaration windows' Drucken disabled.
namespace SteuerDruck {

struct TAnfragen
{
    // The VAT pre-declaration form of one period (code 126).
    std::function<int(int aKommvon, int pZeitType, int pZeitNr, bool pBerichtigt)> UStVoranmeldung;
    // The form of a report (128 special prepayment, 129 filing extension).
    std::function<int(int aKommvon, TBericht aBericht)> Formular;
    // Frees the evaluation window: what a caller of Formular does when it returns 2.
    std::function<void()> Freigeben;
};

TAnfragen &anfragen();

} // namespace SteuerDruck
