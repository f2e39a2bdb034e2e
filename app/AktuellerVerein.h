#pragma once

class TDBXDAOFacotry;

// The club-year the program starts with.
namespace AktuellerVerein {

// Makes the club-year named in the INI file (read by the factory's start-up)
// the current one, complete with its master data; none when there is no such
// club-year (the main window then takes the first of its list). A database
// error is shown through the factory's message hook and leaves none.
void laden(const TDBXDAOFacotry &pFactory);

} // namespace AktuellerVerein
