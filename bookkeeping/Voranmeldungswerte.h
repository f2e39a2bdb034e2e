#pragma once

class BuchungDTO;

// The three figures a booking carries for the VAT pre-declaration: tax base,
// VAT and input tax, from its amount, tax account and tax and the deductible
// share of its four areas. A booking whose figures were entered by hand
// (IsManuell = 1) keeps them.
namespace Voranmeldungswerte {

void berechnen(BuchungDTO &pBuchung);

} // namespace Voranmeldungswerte
