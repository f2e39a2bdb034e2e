#pragma once

#include "app/buchung/U_Buchung.h"
#include "platform/dataset/ClientDataSet.h"

#include <QObject>

// The donation receipt of a booking on 210 to 214: asked for when such a
// booking is saved new (or moved onto a donation account), and made or
// changed afterwards with "Quittung\rerstellen". The receipt window writes
// inside the booking's transaction; the booking takes the receipt's amount.
class TBuchungQuittung : public QObject, public TfrmBuchung::TAnhang
{
    Q_OBJECT
public:
    explicit TBuchungQuittung(TfrmBuchung &pFenster);

    bool vorbereiten(TfrmBuchung &, TBuchungSpeicherAuftrag &a) override;
    void editModus(TfrmBuchung &, bool pEditieren) override;

    // Opens the receipt window for the booking of the save (a new receipt
    // with -1) and takes the saved receipt into the booking; a cancelled
    // window cancels the save.
    static void quittungVerknuepfen(TBuchungSpeicherAuftrag &a, int pQuittungID, TDataSetState pState);

private:
    void btnQuittungClick();

    TfrmBuchung &f;
};
