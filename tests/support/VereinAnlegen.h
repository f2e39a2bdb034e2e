#pragma once

#include <QString>

#include <memory>

class VereinDTO;

// Stores a club-year of club type 1 (its chart made from the templates)
// through the club business object and returns it as read back.
std::shared_ptr<VereinDTO> vereinAnlegen(int id, int jahr, const QString &name,
                                         const QString &nummer = QStringLiteral("12-3456-78"));

// Stores a donor (first name Eva) of the club-year with an address in
// Musterstadt through the business objects; returns the donor's ID.
int spenderAnlegen(int verein, int jahr, const QString &name);
