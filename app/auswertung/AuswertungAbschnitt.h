#pragma once

// Registers the evaluation window and the print centre with the windows
// that open them: the asset register's and the receipts' print buttons
// (AuswertungEintrag) and the section windows' "Auswertungen" button.
namespace AuswertungAbschnitt {
void eintragen();
} // namespace AuswertungAbschnitt
