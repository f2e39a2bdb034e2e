#pragma once

#include "common/QVRProgress.h"

#include <QString>

class VereinDatenDTO;

// Writes a club-year to a backup file (".xqvr"): declaration, root element
// "Verein" with the club-year record, then the twelve list elements. The
// lists are streamed; the file appears only when it was written completely.
class VereinBackupWriter
{
public:
    // Empty on success, otherwise a German error text (nothing written then).
    static QString schreiben(const VereinDatenDTO &pVereinDaten, const QString &pFilename,
                             const QVRProgress &pProzent = {});
};
