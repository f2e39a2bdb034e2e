#pragma once

#include <QByteArray>
#include <QString>

// The stand-in's list of federal states and tax offices, read from its own
// data file (built into the library) and answered as the list XML documents.
namespace EricFinanzaemter {

// <EricHoleFinanzamtLandNummern> with one <FinanzamtLand> per state, UTF-8.
QByteArray landNummernXml();

// <EricHoleFinanzaemter> with one <Finanzamt> per office of the state; false
// (and nothing written) when the state number is not listed.
bool finanzaemterXml(const QString &landNummer, QByteArray &xml);

} // namespace EricFinanzaemter
