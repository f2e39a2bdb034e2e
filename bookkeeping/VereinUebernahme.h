#pragma once

#include "common/QVRProgress.h"

#include <QString>

class VereinDTO;
class VereinDatenDTO;

// Year takeover, accounts-only takeover and import of a club-year read from a
// file. Each runs as one transaction of the main connection: a refused source
// or a database error leaves the target as it was.
class VereinUebernahme
{
public:
    // Carries the closing state of the previous year into the target club-year:
    // accounts, one opening booking per opened cash or bank account, unsold
    // assets, asset accounts, cost centres, plan lines of the target year and
    // later, donors with addresses, EÜR account assignments, master data.
    // Empty on success, else the German refusal text.
    static QString uebernehmen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent);

    // Only titles and print flags of accounts the target already has.
    static QString kontenUebernehmen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent);

    // Creates a club-year that does not exist yet from the file's data.
    static QString importieren(VereinDatenDTO &pDaten, const QVRProgress &pProzent);

    // Refusal text when the file is not the target's previous year, else empty.
    static QString quellePruefen(const VereinDTO &pZiel, const VereinDatenDTO &pDaten);

    // The notice shown after a successful takeover.
    static QString hinweisText();

    static QString existiertBereitsText() { return QStringLiteral("Dieser Verein existiert bereits!"); }
};
