#pragma once

#include "data/DAO_VereinType.h"
#include "data/DBX_DAO_Basic.h"

// Club types over table VEREIN_TYPE (read only).
class TVereinTypeDBXDAO : public VereinTypeDAO, public TBasicDBXDAO
{
public:
    explicit TVereinTypeDBXDAO(const QSqlDatabase &db);

    std::shared_ptr<VereinTypeDTO> getVereinTypeDTO(int pID) override;
};
