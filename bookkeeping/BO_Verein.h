#pragma once

#include "bookkeeping/BO_Base.h"
#include "common/QVRProgress.h"
#include "data/DAO_Verein.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Berater.h"
#include "data/DTO_Finanzamt.h"
#include "data/DTO_List.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinDaten.h"
#include "data/DTO_Vorsitzende.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class VereinDAO;
class VereinTypeDAO;
class StammdatenDAO;
class FinanzamtDAO;
class BeraterDAO;
class AdresseDAO;
class VorsitzendeDAO;

// Business object of the club-years: reads, creates, changes and deletes
// club-years with their master data, collects a whole club-year and
// restores one, and is the entry point for the club-year files (backup,
// older data file, takeover, import, CSV export).
//
// Operations returning QString return an error text, empty on success.
// pProzent reports progress (0 to 100); an empty one reports nothing.
// Database and parser errors are exceptions.
class VereinBO : public BaseBO
{
public:
    static VereinBO *getInstance();

    // --- club-years --------------------------------------------------------
    int getID();
    // The complete club-year (type, club address, chairman, master data,
    // tax office, adviser with their addresses) or nullptr.
    std::shared_ptr<VereinDTO> getVerein(int pID);
    std::shared_ptr<VereinDTO> getVerein(const QString &pNummer, int pVereinTypeID, int pRegJahr);
    // A club-year from the XML fragment of an older data file.
    std::shared_ptr<VereinDTO> getVerein(QIODevice &pStream, int pDateiVersion);
    // Every club-year, complete; key "year | name", by year, then name.
    TDTOList<VereinDTO> getVereinList();
    // The same club-years and keys without their parts, for a selector.
    QList<VereinEintrag> getVereinEintraege();
    QStringList getVereinJahrList(const QString &pVereinNummer, int pVereinType);

    // New club-year from the templates of its club type (one transaction).
    // Raises std::invalid_argument (German text) for a number isValidVereinNummer refuses.
    void insertVerein(const std::shared_ptr<VereinDTO> &pVereinDTO);
    void updateVerein(const std::shared_ptr<VereinDTO> &pVereinDTO);
    // Every row of the club-year, then its row and generators (one transaction).
    void deleteVerein(int pID);
    // Migration after loading data of file version pDateiVersion into
    // club-year pVereinID; every step acts on that club-year only. One
    // transaction (or the caller's); a failing step raises EDatabaseError.
    void updateVerein(int pVereinID, int pDateiVersion);
    // The same for the current club-year (nothing without one).
    void updateVerein(int pDateiVersion);

    // A club number as entered by the user: refused (false, German message)
    // when empty, when it holds path separators, "..", control characters or
    // characters not allowed in file names.
    static bool isValidVereinNummer(const QString &pNummer, QString *germanMessage = nullptr);

    // --- master data -------------------------------------------------------
    std::shared_ptr<StammdatenDTO> getStammdaten(int pVereinID);
    void updateStammdaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten);
    void updateStammdatenTable(int pDateiVersion);
    int getStammdatenID();
    std::shared_ptr<FinanzamtDTO> getFinanzamt(int pVereinID);
    void updateFinanzamt(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt);
    std::shared_ptr<VorsitzendeDTO> getVorsitzende(int pVereinID);
    void updateVorsizende(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende);
    std::shared_ptr<BeraterDTO> getBerater(int pVereinID);
    void updateBerater(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater);

    // --- addresses ---------------------------------------------------------
    std::shared_ptr<AdresseDTO> getAdresse(int pVereinID, int pAddresseID);
    std::shared_ptr<AdresseDTO> getAdresse(int pAddresseID, const TDTOList<AdresseDTO> &pAddresseList);
    TDTOList<AdresseDTO> getAdresseList(int pVereinID);
    int getAdresseID();
    void insertAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse);
    void insertAdresseList(const TDTOList<AdresseDTO> &pAdresseList);
    void updateAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse);
    void deleteAdresse(int pVereinID);
    void deleteAdresse(int pVereinID, int pAddresseID);

    // --- club-year data and backup files -----------------------------------
    std::unique_ptr<VereinDatenDTO> getVereinDaten(int pVereinID);
    // Reads a backup file; a missing file gives empty data (file version -1).
    std::unique_ptr<VereinDatenDTO> getVereinDaten(const QString &pFilename);
    // Reads an older data file; never raises (errors give empty data).
    std::unique_ptr<VereinDatenDTO> getVereinDatenFromOldFile(const QString &pFilename);

    QString saveToFile(const VereinDatenDTO &pVereinDaten, const QString &pFilename,
                       const QVRProgress &pProzent = {});
    QString savetoFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent = {});
    // To the automatic data file of the club-year (see getSicherungsDatei).
    QString saveToFile(int pVereinID);
    QString saveToFile(int pVereinID, const QVRProgress &pProzent);

    // The automatic data file: <folder><year>_<type>_<number>_sicherung.xqvr;
    // pOrdner ends with "/". Empty when the number is no valid file-name part.
    static QString getSicherungsDatei(const QString &pOrdner, int pRegisterJahr, int pVereinTypeID,
                                      const QString &pNummer);
    // The program's data folder: QVRInstallpfad + "data/".
    static QString getDatenOrdner();
    // The data folder of the program folder pProgrammOrdner (ending with "/").
    static QString datenOrdnerIn(const QString &pProgrammOrdner);
    // True for the backup extensions ".xqvr" and ".XQVR" (exactly these).
    static bool isSicherungsDatei(const QString &pFilename);
    // How a file to read is taken: as a backup when its name says so
    // (isSicherungsDatei) or, under any other name, when its content is one
    // (a backup saved as "sicherung.xml"); otherwise as an older data file.
    static bool wirdAlsSicherungGelesen(const QString &pFilename);
    // The German message for a file to read that does not exist; empty when it does.
    static QString dateiFehlt(const QString &pFilename);

    // Restore into an existing club-year (one transaction). From a file, the
    // migration of its data joins that transaction: when it fails nothing is
    // restored and its German text is returned.
    QString loadFromDaten(int pVereinID, const VereinDatenDTO &pVereinDaten, const QVRProgress &pProzent = {});
    QString loadFromFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent = {});
    QString loadFromOldFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent = {});

    // --- takeover, import, export ------------------------------------------
    // After a successful takeover the window shows VereinUebernahme::hinweisText().
    QString uebernameFromDaten(int pVereinID, const VereinDatenDTO &pVereinDaten,
                               const QVRProgress &pProzent = {});
    QString uebernameFromFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent);
    QString uebernameFromFile(int pVereinID, const QString &pFileName);
    QString uebernameFromOldFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent = {});
    QString uebernameKontenFromFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent = {});
    QString importFromDaten(VereinDatenDTO &pVereinDaten, const QVRProgress &pProzent = {});
    QString importFromFile(const QString &pFilename, const QVRProgress &pProzent = {});
    QString importFromOldFile(const QString &pFileName, const QVRProgress &pProzent = {});
    QString exportToFile(int pVereinID, const QString &pFilename);

    // Reports the progress when there is a receiver.
    static void setProzent(const QVRProgress &pProzent, int pWert);

private:
    VereinBO() = default;
    void datenzugriffHolen();
    // The club-year row completed with its type, club address, chairman,
    // master data, tax office and adviser; nullptr for none.
    std::shared_ptr<VereinDTO> vervollstaendigen(std::shared_ptr<VereinDTO> verein);
    // pSchritt (restore or takeover: empty text or a refusal; it sets the
    // file version of its data) and the migration of its data in one
    // transaction; a refusal or a failed migration rolls both back and gives
    // its text.
    QString mitMigration(int pVereinID, const std::function<QString(int &pDateiVersion)> &pSchritt);

    VereinDAO *iVereinDAO = nullptr;
    VereinTypeDAO *iVereinTypeDAO = nullptr;
    StammdatenDAO *iStammdatenDAO = nullptr;
    FinanzamtDAO *iFinanzamtDAO = nullptr;
    BeraterDAO *iBeraterDAO = nullptr;
    AdresseDAO *iAdresseDAO = nullptr;
    VorsitzendeDAO *iVorsitzendeDAO = nullptr;
};

extern VereinBO *VereinBOInstance;
