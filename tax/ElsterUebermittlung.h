#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/system/GuardedPin.h"
#include "tax/ElsterZeichen.h"

// The business side of handing a declaration to the client library: which
// steps each button of the declaration windows runs, its test marker and
// texts, the PDF name of the printout and the printout's copy. The windows'
// side (dialogs, waiting panel, questions) is app/steuer/ElsterUebermittlungsAblauf.
namespace ElsterUebermittlung {

enum class TErklaerung { UStVoranmeldung, Dauerfristverlaengerung, Sondervorauszahlung, EUER };
enum class TVorgang { Test, Senden, Seitenansicht };

// Test marker of the transfer header. A wrong marker turns a test into a live
// transmission: every member names its own below, and a test pins each.
inline const QString kTestmerkerTest = QStringLiteral("700000004");
inline const QString kTestmerkerEchtfall = QStringLiteral("000000000");

// One button of a declaration window.
struct TMitglied
{
    TErklaerung erklaerung;
    TVorgang vorgang;
    QString testmerker;
    bool eingabePruefen;      // the window's entry check and saving of its master data
    bool stammdatenPruefen;   // ElsterBO::checkStammdaten
    bool zertifikat;          // certificate and PIN dialog
    QString datenartPrefix;   // followed by the register year
    QString fehlerZeile;
    QString erfolgsZeile;     // the result of an accepted transmission; empty for the preview
    QString erfolgsFrage;     // whether to keep the printout
    QString dateiPrefix;      // of the proposed PDF name
};

// The document a declaration writes, whose limits its texts are held to.
ElsterZeichen::TDokument dokumentArt(TErklaerung pErklaerung);

// Every member, one row per live button.
const QList<TMitglied> &mitglieder();
// The member of that window and button; null when the window has no such button.
const TMitglied *mitglied(TErklaerung pErklaerung, TVorgang pVorgang);

// "<prefix><year>_yyyyMMdd_HHmm", the name the save dialog proposes.
QString dateiVorschlag(const TMitglied &pMitglied, int pJahr, const QDateTime &pJetzt);
// The chosen name with ".pdf" added only when it does not end in it (any case).
QString pdfZiel(const QString &pGewaehlt);
QString ueberschreibenFrage(const QString &pZiel);
// The text shown when the library answers pCode (not 0), with pGrund, what
// the library named as the reason (ElsterBO::ablehnungsGrund), when there is one.
QString fehlerMeldung(const TMitglied &pMitglied, int pCode, const QString &pGrund = {});
// The text shown when the library accepted the declaration: the result line
// and the question whether to keep the printout. pNurErsatzbibliothek: the
// program's own stand-in accepted it, so it was checked but not sent.
QString erfolgsMeldung(const TMitglied &pMitglied, bool pNurErsatzbibliothek);

// One call of ElsterBO for the member: test, live transmission or preview.
// pGrund (when given) receives the reason of a refusal that may be shown.
int uebergeben(const TMitglied &pMitglied, const QByteArray &pDokument, int pJahr, const QString &pZertifikatPfad,
               const GuardedPin &pPin, QString *pGrund = nullptr);

// Copies the library's printout to pZiel (replacing it); empty when done,
// otherwise the reason. A failed copy leaves an existing target unchanged.
QString druckKopieren(const QString &pZiel);

} // namespace ElsterUebermittlung
