#pragma once

#include "platform/format/QVRFormat.h"

#include <QString>

// Root of every data object. Data objects are plain field holders; they are
// always held by std::shared_ptr, and object-valued fields are shared_ptr too,
// so a club-year graph handed between windows never dangles.
class BaseDTO
{
public:
    BaseDTO() = default;
    BaseDTO(const BaseDTO &) = default;
    BaseDTO &operator=(const BaseDTO &) = default;
    virtual ~BaseDTO() = default;
};
