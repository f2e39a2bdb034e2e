#pragma once

#include "data/DTO_EUERKonto.h"
#include "data/DTO_EUERKontoMap.h"
#include "data/DTO_EuerKontoSumme.h"
#include "data/DTO_List.h"

#include <QHash>
#include <QString>

#include <memory>

// Data access of a club-year's EÜR lines (table EUER_KONTO, identified by
// club-year and Kennzahl) and of the account-to-line map (MAP_EUER_KONTEN,
// identified by club-year, Kennzahl and account number). Texts are bound.
class EuerKontoDAO
{
public:
    virtual ~EuerKontoDAO() = default;

    virtual std::shared_ptr<EUERKontoDTO> getEuerKonto(const QString &pKennzahl, int pVereinID) = 0;
    // Lists of lines keyed by Kennzahl.
    virtual TDTOList<EUERKontoDTO> getEuerKontenListe(int pVereinID) = 0;
    virtual TDTOList<EUERKontoDTO> getEuerKontenListe(const QString &pSteuerType, int pVereinID) = 0;
    // The mapping with exactly these three values, or nullptr.
    virtual std::shared_ptr<EUERKontoMapDTO> getEuerKontoMap(const QString &pKennzahl, int pKontoNummer,
                                                             int pVereinID) = 0;
    // The first mapping of the account to a line of calculation method
    // pRechnungsweise, or nullptr.
    virtual std::shared_ptr<EUERKontoMapDTO> getEuerKontoMap(int pKontoNummer, int pRechnungsweise,
                                                             int pVereinID) = 0;
    // Map lists keyed by getIndex() (Kennzahl_Konto_Verein).
    virtual TDTOList<EUERKontoMapDTO> getEuerKontoMapListe(int pVereinID) = 0;
    virtual TDTOList<EUERKontoMapDTO> getEuerKontoMapListe(int pKontoNummer, int pVereinID) = 0;
    // Mappings whose line has calculation method pRechnungsweise; key: the
    // account number (an account on two such lines gives two entries).
    virtual TDTOList<EUERKontoMapDTO> getZugeordnetEuerKontoMapListe(int pRechnungsweise, int pVereinID) = 0;

    // The EÜR sums of every counter account of the club-year's counted
    // bookings, in one aggregating query; key: the account number.
    virtual QHash<int, EuerKontoSumme> getEuerKontoSummen(int pVereinID) = 0;

    // Every line with the club-year it carries, all or none.
    virtual void insertEuerKontenListe(const TDTOList<EUERKontoDTO> &pEuerKontenListe) = 0;
    // One mapping, without a duplicate check.
    virtual void insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap) = 0;
    virtual void insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID) = 0;
    // Every mapping as it is, all or none.
    virtual void insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe) = 0;
    // Every mapping under club-year pVereinID, all or none.
    virtual void insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe,
                                         int pVereinID) = 0;
    // Writes the line, inserting it when the club-year lacks it.
    virtual void updateEuerKonto(const std::shared_ptr<EUERKontoDTO> &pEuerKonto) = 0;
    virtual void deleteEuerKonto(int pVereinID) = 0;
    virtual void deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap) = 0;
    virtual void deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID) = 0;
    virtual void deleteEuerKontoMap(int pVereinID) = 0;
};
