#pragma once

#include "data/DAO_Verein.h"
#include "data/DBX_DAO_Basic.h"

// Club-years over table VEREIN, with the per-table generators of each club-year.
class TVereinDBXDAO : public VereinDAO, public TBasicDBXDAO
{
public:
    explicit TVereinDBXDAO(const QSqlDatabase &db);

    // The tables with a generator per club-year, as the club-year parts
    // declare them (handed over once their registration is complete).
    static const QStringList &generatorTabellen();
    static void setGeneratorTabellen(const QStringList &pTabellen);

    void insertVerein(const std::shared_ptr<VereinDTO> &pVerein) override;
    void updateVerein(const std::shared_ptr<VereinDTO> &pVerein) override;
    void deleteVerein(int pID) override;
    int getID() override;
    std::shared_ptr<VereinDTO> getVereinDTO(const QString &pVereinNummer, int pVereinTypeID,
                                            int pRegJahr) override;
    std::shared_ptr<VereinDTO> getVereinDTO(int pID) override;
    TDTOList<VereinDTO> getVereinList() override;
    QList<VereinEintrag> getVereinEintraege() override;
    QStringList getVereinJahrList(const QString &pVereinNummer, int pVereinType) override;
};
