#pragma once

#include "data/DTO_ElsterFinanzamt.h"
#include "data/DTO_ElsterLand.h"
#include "data/DTO_List.h"
#include "platform/eric/EricApi.h"
#include "platform/system/GuardedPin.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TLogger;

// The one object through which the program uses the tax authority's client
// library (bound by ElsterQO): the lists of federal states and tax offices,
// the ELSTER tax number, transfer headers, the preview printout and the
// authenticated transmission of declarations, the certificate and PIN test,
// and the check of the current club-year's filing master data. Every call
// makes and frees its own return buffers; no library state outlives a call.
//
// A library that cannot be bound raises EElsterBibliothekFehlt, except from
// the operations the bookkeeping windows call (lists, tax number making,
// certificate handles): they answer as for a library that reports an error.
// Declarations are bytes in their own encoding (ISO-8859-15); every other
// text crosses the boundary as UTF-8.
class ElsterBO
{
public:
    using TCertHandle = EricZertifikatHandle;

    static ElsterBO *getInstance();

    // Text "<Nummer> <Name>", object the state; empty when the library fails.
    TDTOList<ElsterLandDTO> getLands();
    // The offices of one state (its first four characters are passed); empty when the library fails.
    TDTOList<ElsterFinanzamtDTO> getFinanzamts(const QString &pLandNummer);
    // The first listed office with exactly that number, else an empty object; never null.
    std::shared_ptr<ElsterFinanzamtDTO> getFinanzamt(const QString &pLandNummer,
                                                     const QString &pFinanzamtNummer);
    // The 13-digit number, or the library's message text (tell them apart by length 13).
    QString getElsterNummer(const QString &pSteuernrBescheid, const QString &pLandesnr,
                            const QString &pBundesfinanzamtsnr);
    // True only when the library answers the check with its success code.
    bool checkElsterNummer(const QString &pElsterSteuerNummer);

    // The declaration wrapped with its transfer header; empty when the library
    // refuses it, and then pGrund (when given) holds the reason it named.
    QByteArray CreateTH(const QByteArray &AptrXML, const QString &AptrVerfahren, const QString &AptrDatenart,
                        const QString &AptrVorgang, const QString &AptrTestmerker,
                        const QString &AptrHerstellerId, const QString &AptrDatenlieferant,
                        const QString &AptrVersionClient, const QString &AptrTransportSchl,
                        QString *pGrund = nullptr);

    // Preview printout into "ericprint.pdf" of the program directory; nothing is sent.
    // pGrund (when given): the reason of a refusal, as ablehnungsGrund gives it.
    int print(const QByteArray &pDaten, const QString &pDatenartVersion, QString *pGrund = nullptr);
    // Transmission with certificate and PIN, printout included; the transfer
    // header's test marker decides whether it is a test.
    // The PIN reaches the library from guarded memory only.
    int testAuth(const QByteArray &pDaten, const QString &pZertifikatPfad, const GuardedPin &pPin,
                 const QString &pDatenartVersion, QString *pGrund = nullptr);
    int sendAuth(const QByteArray &pDaten, const QString &pZertifikatPfad, const GuardedPin &pPin,
                 const QString &pDatenartVersion, QString *pGrund = nullptr);

    // What of the library's answer may be shown to the user: the texts of its
    // "Fehler" elements, or a plain-text answer itself, on one line and cut to
    // a readable length. The server's answer is never shown, and nothing is
    // shown when the text holds pPin (enthaeltPin: a secret never reaches a
    // message box).
    static QString ablehnungsGrund(const QByteArray &pAntwort, const GuardedPin &pPin = {});

    // True when pText holds pPin in any spelling: as it is, with blanks,
    // control and format characters (two spaces, a no-break space, a soft
    // hyphen, ...) left out of both, or, for an XML text, in its decoded
    // texts and attribute values. The one test of what is shown and what
    // is logged.
    static bool enthaeltPin(const QString &pText, const GuardedPin &pPin);
    // pText as the log may carry it: itself, or a note in its place when it
    // holds pPin.
    static QString protokollText(const QString &pText, const GuardedPin &pPin);

    // 0 = opened; pPinRequirdInfo > 0 when a PIN is needed.
    int GetHandleToCert(const QString &pCertPfad, TCertHandle &pPCertHandle, int &pPinRequirdInfo);
    // 0 = the PIN fits; otherwise the library's code (its message is logged at level Error).
    int getPublicKey(TCertHandle pPCertHandle, const GuardedPin &pPasswort);
    int CloseHandleToCert(TCertHandle pPCertHandle);

    // Empty when the current club-year's filing master data are complete,
    // otherwise the first message of the check.
    QString checkStammdaten();
    // The one rule for a missing tax office, shared by the transmission and the
    // printed VAT form: its number is what counts, not its name.
    static bool finanzamtFehlt(const QString &pFinanzamtNummer) { return pFinanzamtNummer.isEmpty(); }

    // Why pPin cannot be a PIN (control characters, which the library would
    // cut it at or never get), in German; empty when it can.
    static QString pinFehler(const GuardedPin &pPin);

    // Code returned by the certificate operations when the library cannot be bound.
    static constexpr int kBibliothekFehlt = -1;

    // Path of the printout the library writes.
    static QString druckDatei();

    // True when the bound library is the program's local stand-in: a
    // transmission it accepts has reached no tax office.
    bool nurErsatzbibliothek();

private:
    ElsterBO();
    enum class TVorgang { Print, Test, Send };
    int bearbeite(TVorgang art, const QByteArray &pDaten, const QString *pZertifikatPfad,
                  const GuardedPin *pPin, const QString &pDatenartVersion, QString *pGrund);

    TLogger *Logger = nullptr;
};

// Hands out the filing business object.
class ElsterBOFactory
{
public:
    static ElsterBOFactory *getInstance();
    // The single ElsterBO (never null).
    ElsterBO *getElsterBO();

private:
    ElsterBOFactory() = default;
    ElsterBO *iElsterBO = nullptr;
};
