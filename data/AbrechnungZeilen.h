#pragma once

#include <QStringList>

// The tables behind a list of cost-centre shares of a club-year: each share
// (A) with its booking (B), the booking's counter and financial accounts (GK,
// FK) and its cost centre (K). Titles come through outer joins, so a manual
// amount, whose information booking stands on financial account 88 that no
// chart holds, is listed and summed like every other share.
namespace AbrechnungZeilen {
QStringList tabellen(int pVereinID);
// The booking's financial account as column F_KONTO_NR: empty for a manual
// amount, whose account 88 names no cash or bank account.
QString finanzkonto();
}
