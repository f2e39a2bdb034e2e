#pragma once

#include <functional>

// The evaluation window as the other sections open it: a request code (the
// asking window's navigation code, ncInventar or ncSpende) and a record
// (-1: all). The program's start registers it; it stays empty while the
// evaluation section is not there.
namespace AuswertungEintrag {

std::function<int(int pCode, int pID)> &entry();

inline bool eingetragen() { return bool(entry()); }

// Opens the evaluation; false (and nothing opens) while none is registered.
bool oeffnen(int pCode, int pID);

// Whether the evaluation prints donation receipts (request ncSpende). The
// receipt report sets it where it registers; until then the receipt
// window's "Quittung drucken" stays disabled.
bool &spendenQuittungDruck();

// True when a receipt can be printed: the evaluation and its receipt report are there.
inline bool spendenQuittungDruckbar() { return eingetragen() && spendenQuittungDruck(); }

} // namespace AuswertungEintrag
