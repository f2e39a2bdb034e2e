#pragma once

#include "data/DAO_Stammdaten.h"
#include "data/DBX_DAO_Basic.h"

// Master data over table STAMMDATEN. Creating the object adds the column
// IS_PAUSCHAL to data of older versions that lack it.
class TStammdatenDBXDAO : public StammdatenDAO, public TBasicDBXDAO
{
public:
    explicit TStammdatenDBXDAO(const QSqlDatabase &db);

    void insertStammDaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten) override;
    void updateStammDaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten) override;
    void deleteStammDaten(int pVereinID) override;
    void updateStammdatenTable(int pDateiVersion) override;
    int getID(int pVereinID) override;
    std::shared_ptr<StammdatenDTO> getStammdaten(int pVereinID, int pID) override;

private:
    void tabelleOeffnen();
};
