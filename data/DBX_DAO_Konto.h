/*
 * Declares the account DAO, which joins the shared helpers for club-year tables with the KontoDAO
 * interface. Its methods take the club-year as an argument or from the DTO, so one object can
 * serve several club-years.
 */
#pragma once

#include "data/DAO_Konto.h"
#include "data/DBX_DAO_VereinTabelle.h"

// KontoDAO over table KONTO.
class TKontoDBXDAO : public TVereinTabelleDBXDAO, public KontoDAO
{
public:
    explicit TKontoDBXDAO(const QSqlDatabase &db);

    void insert(const std::shared_ptr<KontoDTO> &pKonto) override;
    void insert(const TDTOList<KontoDTO> &pKontoListe) override;
    void update(const std::shared_ptr<KontoDTO> &pKonto) override;
    void update(const TDTOList<KontoDTO> &pKontoList) override;
    // Runs for one club-year at a time; pDateiVersion is the version the data comes from and
    // decides which steps apply.
    void updateKontoTable(int pVereinID, int pDateiVersion) override;
    void deleteKonto(int pVereinID) override;
    void deleteByNummer(int pVereinID, int pNummer) override;
    int getID(int pVereinID) override;
    std::shared_ptr<KontoDTO> getKontoByNummer(int pVereinID, int pNummer) override;
    // Sets SOLLDRUCKEN to 1 for the given account numbers; an empty list does nothing.
    void alsGebuchtMarkieren(int pVereinID, const QList<int> &pNummern) override;
    TDTOList<KontoDTO> getKontoListe(int pVereinID) override;
    TDTOList<KontoDTO> getKontoListe(const QString &pKennzahl, int pVereinID) override;
    QStringList getBenutztFKonto(int pVereinID) override;
    QStringList getBenutztGKonto(int pVereinID) override;
    QStringList getBenutztSKonto(int pVereinID) override;

private:
    // Shared query behind the three getBenutzt methods, which differ only in the BUCHUNG column.
    QStringList benutzteKonten(const QString &column, int pVereinID);
};
