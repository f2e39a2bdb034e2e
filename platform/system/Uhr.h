#pragma once

#include <QDate>
#include <QDateTime>

// The program's one clock: every "today" and "now" of the program comes from
// here. Tests fix it to a day of their choosing; the program never does.
namespace Uhr {

QDateTime jetzt();
QDate heute();

// Fixes the clock at pJetzt (it stands still there); an invalid time lets it
// follow the system clock again.
void stellen(const QDateTime &pJetzt);
// Counts the calls of stellen(): a cache of today's date is stale when it changed.
int stellung();

// Fixes the clock for its own lifetime and lets it run again afterwards.
class Gestellt
{
public:
    explicit Gestellt(const QDateTime &pJetzt) { stellen(pJetzt); }
    explicit Gestellt(const QDate &pTag) : Gestellt(QDateTime(pTag, QTime(10, 0))) {}
    ~Gestellt() { stellen(QDateTime()); }
    Gestellt(const Gestellt &) = delete;
    Gestellt &operator=(const Gestellt &) = delete;
};

} // namespace Uhr
