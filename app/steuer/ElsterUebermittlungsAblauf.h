#pragma once

#include "tax/ElsterUebermittlung.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

// The one procedure behind Test, Senden and Seitenansicht of every
// declaration window: entry check, master-data check, certificate and PIN,
// waiting panel, build, one library call, the failure message with the
// library's reason or the offer to keep the printout as a PDF file.
class TElsterUebermittlungsAblauf
{
public:
    struct TFenster
    {
        QWidget *fenster = nullptr;     // parent of the questions and the save dialog
        QWidget *panWarten = nullptr;   // shown during the library call
        // The window's entry check and saving of its master data (members with
        // that step); false ends the action.
        std::function<bool()> eingabe;
        // Shows the club-year's master data again after the master-data dialog
        // saved them, so that the window's next entry step keeps them.
        std::function<void()> stammdatenGespeichert;
        // Builds the declaration with the given test marker; the transfer document.
        std::function<QByteArray(const QString &pTestmerker)> bauen;
    };

    // The dialogs the procedure opens; tests and the income-surplus window
    // use the real ones by default.
    struct TDialoge
    {
        std::function<int()> Stammdaten;    // the master-data dialog
        std::function<int()> Zertifikat;    // the certificate and PIN dialog
    };
    static TDialoge &dialoge();

    // Runs the member's steps for its window.
    static void ausfuehren(const ElsterUebermittlung::TMitglied &pMitglied, const TFenster &pFenster);
    static void ausfuehren(ElsterUebermittlung::TErklaerung pErklaerung, ElsterUebermittlung::TVorgang pVorgang,
                           const TFenster &pFenster);

    // The printout's PDF: the save dialog with the proposed name, the
    // overwrite question, the copy and opening it. A failed copy is reported
    // and nothing is opened.
    static void druckSpeichern(const ElsterUebermittlung::TMitglied &pMitglied, QWidget *pFenster);
};
