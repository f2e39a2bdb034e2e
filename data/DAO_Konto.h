#pragma once

#include "data/DTO_Konto.h"
#include "data/DTO_List.h"

#include <QString>
#include <QStringList>

#include <memory>

// Data access of a club-year's chart of accounts (table KONTO). Single rows
// are written under the club-year the object carries.
class KontoDAO
{
public:
    virtual ~KontoDAO() = default;

    virtual void insert(const std::shared_ptr<KontoDTO> &pKonto) = 0;
    // Each object brings its club-year and ID; the generators then stand at
    // least at the highest ID in use (never moved back).
    virtual void insert(const TDTOList<KontoDTO> &pKontoListe) = 0;
    // A row that the club-year does not have is left alone.
    virtual void update(const std::shared_ptr<KontoDTO> &pKonto) = 0;
    virtual void update(const TDTOList<KontoDTO> &pKontoList) = 0;
    // Title corrections for data of an older file version, in club-year
    // pVereinID only (the club-year whose data were loaded).
    virtual void updateKontoTable(int pVereinID, int pDateiVersion) = 0;
    virtual void deleteKonto(int pVereinID) = 0;
    virtual void deleteByNummer(int pVereinID, int pNummer) = 0;
    virtual int getID(int pVereinID) = 0;
    virtual std::shared_ptr<KontoDTO> getKontoByNummer(int pVereinID, int pNummer) = 0;
    // Marks the club-year's accounts of these numbers as booked (SollDrucken
    // 1) in one statement, writing only rows not marked yet; a number without
    // a row is skipped.
    virtual void alsGebuchtMarkieren(int pVereinID, const QList<int> &pNummern) = 0;
    // Key: the account number.
    virtual TDTOList<KontoDTO> getKontoListe(int pVereinID) = 0;
    // The accounts mapped to the EÜR line pKennzahl; each account once.
    virtual TDTOList<KontoDTO> getKontoListe(const QString &pKennzahl, int pVereinID) = 0;
    // Account numbers used by the club-year's bookings as financial, counter
    // and tax account, as texts.
    virtual QStringList getBenutztFKonto(int pVereinID) = 0;
    virtual QStringList getBenutztGKonto(int pVereinID) = 0;
    virtual QStringList getBenutztSKonto(int pVereinID) = 0;
};
