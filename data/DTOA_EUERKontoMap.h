/*
 * Declares the stateless converter for account-to-Kennzahl assignments; rows and backup elements
 * both go through EUERKontoMapDTO, and the caller supplies the row or element to be filled.
 */
#pragma once

#include "data/DTO_EUERKontoMap.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Account-to-EÜR-field assignment: MAP_EUER_KONTEN row and backup record "EuerKontoMap".
class EUERKontoMapDTOA
{
public:
    EUERKontoMapDTOA() = delete;

    static std::shared_ptr<EUERKontoMapDTO> toEUERKontoMapDTO(const TClientDataSet &pEUERKontoEO);
    static void toEUERKontoMapEO(const std::shared_ptr<EUERKontoMapDTO> &pKontoDTO, TClientDataSet &pKontoEO);
    // pVereinID takes the place of the object's VereinId in the row.
    static void toEUERKontoMapEO(const std::shared_ptr<EUERKontoMapDTO> &pKontoDTO, TClientDataSet &pKontoEO,
                                 int pVereinID);

    static void toEUERKontoMapXMLNode(const std::shared_ptr<EUERKontoMapDTO> &pKontoDTO, QDomElement &pXMLNode);
    // pVersion is not evaluated; the elements are read the same way whatever it is.
    static std::shared_ptr<EUERKontoMapDTO> toEUERKontoMapDTO(const QDomElement &pXMLNode, int pVersion);
};
