/*
 * Declares database access for EUER_KONTO and its account mappings behind the EuerKontoDAO
 * interface. The class is itself the access object for the first table and owns a second one for
 * the mappings, so an instance serves both. Overloads are told apart by argument types alone, and
 * several int parameters follow each other, so their order needs care at the call.
 */
#pragma once

#include "data/DAO_EuerKonto.h"
#include "data/DBX_DAO_VereinTabelle.h"

#include <memory>

// EuerKontoDAO over the tables EUER_KONTO and MAP_EUER_KONTEN.
class TEuerKontoDBXDAO : public TVereinTabelleDBXDAO, public EuerKontoDAO
{
public:
    explicit TEuerKontoDBXDAO(const QSqlDatabase &db);
    // Must stay out of line, since TMapTabelle is incomplete here.
    ~TEuerKontoDBXDAO() override;

    std::shared_ptr<EUERKontoDTO> getEuerKonto(const QString &pKennzahl, int pVereinID) override;
    TDTOList<EUERKontoDTO> getEuerKontenListe(int pVereinID) override;
    TDTOList<EUERKontoDTO> getEuerKontenListe(const QString &pSteuerType, int pVereinID) override;
    std::shared_ptr<EUERKontoMapDTO> getEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID) override;
    // Takes account number first, then pRechnungsweise; returns null if no mapping fits.
    std::shared_ptr<EUERKontoMapDTO> getEuerKontoMap(int pKontoNummer, int pRechnungsweise, int pVereinID) override;
    TDTOList<EUERKontoMapDTO> getEuerKontoMapListe(int pVereinID) override;
    TDTOList<EUERKontoMapDTO> getEuerKontoMapListe(int pKontoNummer, int pVereinID) override;
    TDTOList<EUERKontoMapDTO> getZugeordnetEuerKontoMapListe(int pRechnungsweise, int pVereinID) override;
    // The hash is keyed by account number and holds only accounts with at least one counted
    // booking.
    QHash<int, EuerKontoSumme> getEuerKontoSummen(int pVereinID) override;
    void insertEuerKontenListe(const TDTOList<EUERKontoDTO> &pEuerKontenListe) override;
    void insertEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap) override;
    void insertEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID) override;
    void insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe) override;
    void insertEuerKontoMapListe(const TDTOList<EUERKontoMapDTO> &pEuerKontoMapListe, int pVereinID) override;
    // Inserts the line if the update finds none.
    void updateEuerKonto(const std::shared_ptr<EUERKontoDTO> &pEuerKonto) override;
    void deleteEuerKonto(int pVereinID) override;
    void deleteEuerKontoMap(const std::shared_ptr<EUERKontoMapDTO> &pEuerKontoMap) override;
    void deleteEuerKontoMap(const QString &pKennzahl, int pKontoNummer, int pVereinID) override;
    void deleteEuerKontoMap(int pVereinID) override;

private:
    class TMapTabelle;
    // Sole owner of the access object for MAP_EUER_KONTEN.
    std::unique_ptr<TMapTabelle> fMap;
};
