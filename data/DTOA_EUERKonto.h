#pragma once

#include "data/DTO_EUERKonto.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// EÜR field: EUER_KONTO row and backup record "EuerKonto".
class EUERKontoDTOA
{
public:
    EUERKontoDTOA() = delete;

    static std::shared_ptr<EUERKontoDTO> toEUERKontoDTO(const TClientDataSet &pEUERKontoEO);
    // All fourteen columns, VEREIN_ID from the object; the table has no LAST_UPDATE_DATE.
    static void toEUERKontoEO(const std::shared_ptr<EUERKontoDTO> &pKontoDTO, TClientDataSet &pKontoEO);

    static void toEUERKontoXMLNode(const std::shared_ptr<EUERKontoDTO> &pKontoDTO, QDomElement &pXMLNode);
    static std::shared_ptr<EUERKontoDTO> toEUERKontoDTO(const QDomElement &pXMLNode, int pVersion);
};
