#pragma once

#include "app/buchung/U_Buchung.h"

// The asset a booking on the investment account 990 acquires, adds to,
// depreciates or sells: the action dialog chooses the asset and the kind
// before anything is written, the register takes the movement inside the
// booking's transaction. A changed booking corrects the asset by the change
// of its asset amount; a booking moved off 990 undoes its movement.
class TBuchungInventar : public TfrmBuchung::TAnhang
{
public:
    bool vorbereiten(TfrmBuchung &, TBuchungSpeicherAuftrag &a) override;
};
