#pragma once

#include "common/QVRProgress.h"

#include <QString>

class QIODevice;
class VereinDatenDTO;

// Writes a club-year as a backup (".xqvr"): declaration, root element
// "Verein" with the club-year record, then the list elements of the
// registered club-year parts in their order. The lists are streamed.
class VereinBackupWriter
{
public:
    // To an open device. Empty on success, otherwise a German error text.
    static QString schreiben(const VereinDatenDTO &pVereinDaten, QIODevice &pGeraet,
                             const QVRProgress &pProzent = {});
    // To a file that appears (or replaces the former one) only when it was
    // written completely. Empty on success, otherwise a German error text.
    static QString schreiben(const VereinDatenDTO &pVereinDaten, const QString &pFilename,
                             const QVRProgress &pProzent = {});
};
