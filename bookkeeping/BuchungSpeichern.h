#pragma once

#include "data/DTO_Abrechnung.h"
#include "data/DTO_Buchung.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Everything one save of the booking window writes, decided before anything
// is written: the booking row as it stands after the calculation, its stored
// version, and what the questions answered.
struct TBuchungSpeicherAuftrag
{
    std::shared_ptr<BuchungDTO> buchung;     // written as it stands; links filled in here
    std::shared_ptr<BuchungDTO> alt;         // stored version when an existing booking is changed
    bool aendern = false;                    // update mode (else insert)

    // The first cost-centre allocation of the panel: a cost centre of 1 to
    // 99 and a non-zero amount write it; -1 means none.
    int kostenstelleNummer = -1;
    double kostenstelleBetrag = 0;
    std::shared_ptr<AbrechnungDTO> abrechnung;   // the allocation shown (replaced), or none

    // Links kept by windows of their own (donation receipt, asset): each runs
    // inside the save's transaction, after the old version's links are undone
    // and before anything is derived from the booking's amount; it may change
    // the booking (its link fields, remark or amount) and throws
    // EBuchungAbbruch to cancel the whole save.
    std::vector<std::function<void(TBuchungSpeicherAuftrag &)>> verknuepfungen;

    // A changed donation booking carries its date, amount and remark into its
    // receipt; off when the receipt itself was just edited.
    bool quittungNachfuehren = true;
};

// Thrown by a link when its window was cancelled: the save writes nothing.
class EBuchungAbbruch : public std::exception
{
public:
    const char *what() const noexcept override { return "Buchung nicht gespeichert"; }
};

// Writes a booking with everything that hangs on it in ONE transaction: the
// links of the old version that no longer apply, the generated tax booking,
// the counter booking of a transfer, the donation receipt, the asset, the
// booking itself, the "used" mark of its three accounts and the first
// cost-centre allocation. Any failure rolls all of it back.
class BuchungSpeichern
{
public:
    // Returns false when a link cancelled (nothing written); database errors
    // are passed on after the rollback.
    static bool schreiben(TBuchungSpeicherAuftrag &pAuftrag);

    // The remark of a generated tax booking and of the flat-rate booking.
    static QString steuerBemerkung(double pBemessungsGrundlage);
    static QString pauschalBemerkung(double pBemessungsGrundlage);

    // Tax account of the generated tax booking for the booking's tax
    // account; 0 when none is generated from the table.
    static int steuerbuchungKonto(int pSKontoNr);

private:
    static void alteVerknuepfungenLoesen(TBuchungSpeicherAuftrag &a);
    static void alteAbrechnungenLoesen(TBuchungSpeicherAuftrag &a);
    static void steuerbuchungSchreiben(TBuchungSpeicherAuftrag &a);
    static void gegenbuchungSchreiben(TBuchungSpeicherAuftrag &a);
    static void spendQuittungNachfuehren(TBuchungSpeicherAuftrag &a);
    static void kontenMarkieren(const BuchungDTO &b);
    static void kostenstelleSchreiben(TBuchungSpeicherAuftrag &a);
};
