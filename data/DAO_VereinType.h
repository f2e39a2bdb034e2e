#pragma once

#include "data/DTO_VereinType.h"

#include <memory>

// Read access to the club types (table VEREIN_TYPE).
class VereinTypeDAO
{
public:
    virtual ~VereinTypeDAO() = default;

    // nullptr when no club type has this ID.
    virtual std::shared_ptr<VereinTypeDTO> getVereinTypeDTO(int pID) = 0;
};
