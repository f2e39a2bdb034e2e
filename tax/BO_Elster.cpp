#include "tax/BO_Elster.h"

#include "common/QVRLogger.h"
#include "common/QVRVariable.h"

ElsterBO *ElsterBO::getInstance()
{
    if (!ElsterBOInstance)
        ElsterBOInstance = new ElsterBO(); // lives for the whole run
    return ElsterBOInstance;
}

QString ElsterBO::bibliothekFehltText()
{
    return QStringLiteral("Die Bibliothek für die elektronische Steuererklärung ist nicht verfügbar.");
}

TDTOList<ElsterLandDTO> ElsterBO::getLands()
{
    return {};
}

TDTOList<ElsterFinanzamtDTO> ElsterBO::getFinanzamts(const QString &pLandNummer)
{
    Q_UNUSED(pLandNummer);
    return {};
}

std::shared_ptr<ElsterFinanzamtDTO> ElsterBO::getFinanzamt(const QString &pLandNummer,
                                                           const QString &pFinanzamtNummer)
{
    const TDTOList<ElsterFinanzamtDTO> liste = getFinanzamts(pLandNummer);
    for (const auto &[text, amt] : liste) {
        if (amt && amt->Nummer == pFinanzamtNummer)
            return amt;
    }
    return std::make_shared<ElsterFinanzamtDTO>();
}

QString ElsterBO::getElsterNummer(const QString &pSteuernrBescheid, const QString &pLandesnr,
                                  const QString &pBundesfinanzamtsnr)
{
    Q_UNUSED(pSteuernrBescheid);
    Q_UNUSED(pLandesnr);
    Q_UNUSED(pBundesfinanzamtsnr);
    return bibliothekFehltText();
}

int ElsterBO::GetHandleToCert(const QString &pCertPfad, TCertHandle &pPCertHandle, int &pPinRequirdInfo)
{
    Q_UNUSED(pCertPfad);
    pPCertHandle = 0;
    pPinRequirdInfo = 0;
    return kBibliothekFehlt;
}

int ElsterBO::getPublicKey(TCertHandle pPCertHandle, const QString &pPasswort)
{
    Q_UNUSED(pPCertHandle);
    Q_UNUSED(pPasswort);
    TLogger::getInstance().Error(bibliothekFehltText());
    return kBibliothekFehlt;
}

int ElsterBO::CloseHandleToCert(TCertHandle pPCertHandle)
{
    Q_UNUSED(pPCertHandle);
    return kBibliothekFehlt;
}

ElsterBOFactory *ElsterBOFactory::getInstance()
{
    static ElsterBOFactory *instanz = new ElsterBOFactory(); // lives for the whole run
    return instanz;
}

ElsterBO *ElsterBOFactory::getElsterBO()
{
    return ElsterBO::getInstance();
}
