/*
 * Books one fixture booking: fills a BuchungDTO from date, amount, two account numbers and tax
 * rate, lets BuchungBerechnung work on it, then passes it to BuchungSpeichern.
 */
#pragma once

// Bookings of the fixture club-year as the booking window stores them
// (computed, with their generated tax bookings), for the tax forms.

#include "BerichtVerein.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BuchungBerechnung.h"
#include "bookkeeping/BuchungSpeichern.h"

#include <array>

inline void steuerBuchen(const QDate &datum, double betrag, int g, int s, double p,
                         std::array<double, 4> anteile = {0, 0, 0, 100})
{
    auto b = std::make_shared<BuchungDTO>();
    b->ID = BuchungBO::getInstance()->getNextBuchungID(BerichtVerein::kID);
    b->BelegNr = b->ID;
    b->VereinID = BerichtVerein::kID;
    b->Datum = QVRFormat::fromQDate(datum);
    b->Betrag = betrag;
    b->FKontoNr = 100;
    b->GKontoNr = g;
    b->SKontoNR = s;
    b->SProzent = p;
    // The default shares of 0, 0, 0 and 100 put the whole booking on WAnteil.
    b->IAnteil = anteile[0];
    b->VAnteil = anteile[1];
    b->ZAnteil = anteile[2];
    b->WAnteil = anteile[3];
    b->ISIAbzugfaehig = 1;
    b->ISVAbzugfaehig = 1;
    b->ISZAbzugfaehig = 1;
    b->FBuchungID = -1;
    b->InventarID = -1;
    b->SpendenQuittungID = -1;
    BuchungBerechnung::berechnen(*b);
    TBuchungSpeicherAuftrag auftrag;
    auftrag.buchung = b;
    // ASSERT_TRUE returns from this helper only: a failed write fails the test, but the caller
    // runs on.
    ASSERT_TRUE(BuchungSpeichern::schreiben(auftrag));
}
