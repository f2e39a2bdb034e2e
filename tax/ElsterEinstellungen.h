#pragma once

#include <QString>

// Values chosen at build or installation for electronic filing.
namespace ElsterEinstellungen {

// The manufacturer ID the tax authority assigns (five digits); set for the
// build with the CMake cache variable QVR_ELSTER_HERSTELLER_ID.
QString ElsterHerstellerID();
void setElsterHerstellerID(const QString &value);
// The product name of transfer headers, data headers and the printout footer.
QString ElsterProduktName();
void setElsterProduktName(const QString &value);
// The version after the product name: the program's own (the CMake project
// version), the one "Version & Kontakt" shows.
QString ElsterProduktVersion();
// Product name, a blank and the version: the transfer header's VersionClient
// and the printout's footer.
QString ElsterVersionClient();
// The text of the annual document's Copyright element.
QString ElsterHerstellerText();
void setElsterHerstellerText(const QString &value);
// The support notice that closes the failure message of a transmission.
QString ElsterSupportHinweis();
void setElsterSupportHinweis(const QString &value);

} // namespace ElsterEinstellungen
