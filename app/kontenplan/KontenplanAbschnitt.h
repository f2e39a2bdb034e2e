#pragma once

namespace KontenplanAbschnitt {
// Registers the account and cost-centre pickers with the settlement windows.
void eintragen();
} // namespace KontenplanAbschnitt
