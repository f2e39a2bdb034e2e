#pragma once

#include "data/DTO_Konto.h"

#include <QDomElement>

#include <memory>

class TClientDataSet;

// Account: KONTO row, backup record "Konto" and the older record; every
// account read gets a group object.
class KontoDTOA
{
public:
    KontoDTOA() = delete;

    static std::shared_ptr<KontoDTO> toKontoDTO(const TClientDataSet &pKontoEO);
    static std::shared_ptr<KontoDTO> toKontoDTO(const QDomElement &pXMLNode, int pVersion);
    static std::shared_ptr<KontoDTO> toKontoDTO(int pVereinID, const QString &pKontoString);

    static void toKontoEO(const std::shared_ptr<KontoDTO> &pKontoDTO, TClientDataSet &pKontoEO);
    static void toKontoEO(int pVereinID, const std::shared_ptr<KontoDTO> &pKontoDTO, TClientDataSet &pKontoEO);

    static void toKontoXMLNode(const std::shared_ptr<KontoDTO> &pKontoDTO, QDomElement &pXMLNode);

    // Same number, title (case-sensitive), area shares and tax accounts with
    // their rates; ID, status, group, flags and club-year are not compared.
    static bool equal(const std::shared_ptr<KontoDTO> &pKonto1, const std::shared_ptr<KontoDTO> &pKonto2);

    // Title that files below version 25 get for account 947.
    static const QString Titel947;
};
