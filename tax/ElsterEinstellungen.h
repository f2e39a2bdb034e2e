#pragma once

#include <QString>

// Values chosen at build or installation for electronic filing.
namespace ElsterEinstellungen {

// The manufacturer ID the tax authority assigns (five digits).
QString ElsterHerstellerID();
void setElsterHerstellerID(const QString &value);
// The product name of transfer headers, data headers and the printout footer.
QString ElsterProduktName();
void setElsterProduktName(const QString &value);
// The text of the annual document's Copyright element.
QString ElsterHerstellerText();
void setElsterHerstellerText(const QString &value);
// The support notice that closes the failure message of a transmission.
QString ElsterSupportHinweis();
void setElsterSupportHinweis(const QString &value);

} // namespace ElsterEinstellungen
