#pragma once

#include "data/DTO_ElsterFinanzamt.h"
#include "data/DTO_ElsterLand.h"
#include "data/DTO_List.h"

#include <QString>

#include <memory>

// Electronic filing: federal states and tax offices as the tax authority's
// client library lists them, the 13-digit filing tax number and the
// certificate handles. Until the client library is linked in, every call
// behaves as for a library that reports an error: empty lists, an empty
// tax office, the library's message text, a non-zero code.
class ElsterBO
{
public:
    using TCertHandle = quintptr;

    static ElsterBO *getInstance();

    // Text "<Nummer> <Name>", object the state; empty when the library fails.
    TDTOList<ElsterLandDTO> getLands();
    // Text "<Nummer> <Name>", object the tax office; empty when the library fails.
    TDTOList<ElsterFinanzamtDTO> getFinanzamts(const QString &pLandNummer);
    // The first listed office with exactly that number, else an empty object; never null.
    std::shared_ptr<ElsterFinanzamtDTO> getFinanzamt(const QString &pLandNummer,
                                                     const QString &pFinanzamtNummer);
    // The 13-digit number, or the library's message text (tell them apart by length 13).
    QString getElsterNummer(const QString &pSteuernrBescheid, const QString &pLandesnr,
                            const QString &pBundesfinanzamtsnr);

    // 0 = opened; pPinRequirdInfo > 0 when a PIN is needed.
    int GetHandleToCert(const QString &pCertPfad, TCertHandle &pPCertHandle, int &pPinRequirdInfo);
    // 0 = the PIN fits; otherwise the library's code (its message is logged at level Error).
    int getPublicKey(TCertHandle pPCertHandle, const QString &pPasswort);
    int CloseHandleToCert(TCertHandle pPCertHandle);

    // Code and message of a library that is not available.
    static constexpr int kBibliothekFehlt = 610001001;
    static QString bibliothekFehltText();

private:
    ElsterBO() = default;
};

// Hands out the filing business object.
class ElsterBOFactory
{
public:
    static ElsterBOFactory *getInstance();
    // Always the single ElsterBO (never null).
    ElsterBO *getElsterBO();

private:
    ElsterBOFactory() = default;
};
