#include "bookkeeping/BO_Verein.h"

#include "bookkeeping/VereinBackupReader.h"
#include "bookkeeping/VereinBackupStrom.h"
#include "bookkeeping/VereinBackupWriter.h"
#include "bookkeeping/VereinsjahrTeile.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Adresse.h"
#include "data/DAO_Berater.h"
#include "data/DAO_Finanzamt.h"
#include "data/DAO_Stammdaten.h"
#include "data/DAO_Verein.h"
#include "data/DAO_VereinType.h"
#include "data/DAO_Vorsitzende.h"
#include "data/DatenbankFehler.h"
#include "platform/dataset/Field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>
#include <stdexcept>

VereinBO *VereinBOInstance = nullptr;

namespace {
// Fixed record ID of the master data, tax office, adviser and chairman rows.
constexpr int kStammsatzID = 1;

// Makes a club-year current while it lives and puts the former one back:
// some migration steps of other business objects work on the current club-year.
class AktuellerVereinSetzen
{
public:
    explicit AktuellerVereinSetzen(std::shared_ptr<VereinDTO> pVerein) : fVorher(QVRVerein)
    {
        QVRVerein = std::move(pVerein);
    }
    ~AktuellerVereinSetzen() { QVRVerein = fVorher; }
    AktuellerVereinSetzen(const AktuellerVereinSetzen &) = delete;
    AktuellerVereinSetzen &operator=(const AktuellerVereinSetzen &) = delete;

private:
    std::shared_ptr<VereinDTO> fVorher;
};
} // namespace

VereinBO *VereinBO::getInstance()
{
    if (!VereinBOInstance)
        VereinBOInstance = new VereinBO(); // lives for the whole run
    // The factory hands out its current objects (they change when the data layer restarts).
    VereinBOInstance->factoryGewechselt();
    VereinBOInstance->datenzugriffHolen();
    return VereinBOInstance;
}

void VereinBO::datenzugriffHolen()
{
    iVereinDAO = DBXDAOFacotry->getVereinDAO();
    iVereinTypeDAO = DBXDAOFacotry->getVereinTypeDAO();
    iStammdatenDAO = DBXDAOFacotry->getStammdatenDAO();
    iFinanzamtDAO = DBXDAOFacotry->getFinanzamtDAO();
    iBeraterDAO = DBXDAOFacotry->getBeraterDAO();
    iAdresseDAO = DBXDAOFacotry->getAdresseDAO();
    iVorsitzendeDAO = DBXDAOFacotry->getVorsitzendDAO();
}

void VereinBO::setProzent(const QVRProgress &pProzent, int pWert)
{
    QVRProgressUtil::report(pProzent, pWert);
}

// --- club-years ------------------------------------------------------------

int VereinBO::getID() { return iVereinDAO->getID(); }

std::shared_ptr<VereinDTO> VereinBO::getVerein(int pID)
{
    return vervollstaendigen(iVereinDAO->getVereinDTO(pID));
}

std::shared_ptr<VereinDTO> VereinBO::vervollstaendigen(std::shared_ptr<VereinDTO> verein)
{
    if (!verein)
        return nullptr;
    const int id = verein->ID;
    if (!verein->VereinType || verein->VereinType->ID < 0 || verein->VereinType->Bezeichnung.isEmpty()) {
        const int typeID = verein->VereinType ? verein->VereinType->ID : -1;
        if (auto type = iVereinTypeDAO->getVereinTypeDTO(typeID))
            verein->VereinType = type;
    }
    if (auto adresse = getAdresse(id, AdresseDTO::VereinAdresseID))
        verein->Adresse = adresse;
    verein->Vorsetzende = getVorsitzende(id);
    verein->Stammdaten = getStammdaten(id);
    verein->Finanzamt = getFinanzamt(id);
    verein->Berater = getBerater(id);
    return verein;
}

std::shared_ptr<VereinDTO> VereinBO::getVerein(const QString &pNummer, int pVereinTypeID, int pRegJahr)
{
    return vervollstaendigen(iVereinDAO->getVereinDTO(pNummer, pVereinTypeID, pRegJahr));
}

TDTOList<VereinDTO> VereinBO::getVereinList()
{
    TDTOList<VereinDTO> result;
    const TDTOList<VereinDTO> liste = iVereinDAO->getVereinList();
    for (const auto &[key, verein] : liste)
        result.add(key, vervollstaendigen(verein));
    return result;
}

QList<VereinEintrag> VereinBO::getVereinEintraege() { return iVereinDAO->getVereinEintraege(); }

QStringList VereinBO::getVereinJahrList(const QString &pVereinNummer, int pVereinType)
{
    return iVereinDAO->getVereinJahrList(pVereinNummer, pVereinType);
}

void VereinBO::insertVerein(const std::shared_ptr<VereinDTO> &pVereinDTO)
{
    if (!pVereinDTO)
        return;
    // The number names the club-year's data file: one that could leave the
    // data folder is never stored.
    QString nummerFehler;
    if (!isValidVereinNummer(pVereinDTO->Nummer, &nummerFehler))
        throw std::invalid_argument(nummerFehler.toStdString());
    inTransaktion([&] {
        pVereinDTO->Adresse->ID = AdresseDTO::VereinAdresseID;
        iVereinDAO->insertVerein(pVereinDTO);
        for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
            if (teil.anlegen)
                teil.anlegen(*pVereinDTO);
        }
    });
}

void VereinBO::updateVerein(const std::shared_ptr<VereinDTO> &pVereinDTO)
{
    if (!pVereinDTO)
        return;
    const int id = pVereinDTO->ID;
    inTransaktion([&] {
        iVereinDAO->updateVerein(pVereinDTO);
        iAdresseDAO->updateAdresse(id, pVereinDTO->Adresse);
        updateStammdaten(id, pVereinDTO->Stammdaten);
        updateFinanzamt(id, pVereinDTO->Finanzamt);
        updateBerater(id, pVereinDTO->Berater);
        updateVorsizende(id, pVereinDTO->Vorsetzende);
    });
}

void VereinBO::deleteVerein(int pID)
{
    // The club-year's rows go before its row, which takes its generators with it.
    inTransaktion([&] {
        for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
            if (teil.loeschen)
                teil.loeschen(pID);
        }
        iVereinDAO->deleteVerein(pID);
    });
}

void VereinBO::updateVerein(int pDateiVersion)
{
    if (QVRVerein)
        updateVerein(QVRVerein->ID, pDateiVersion);
}

void VereinBO::updateVerein(int pVereinID, int pDateiVersion)
{
    TLogger::getInstance().Info(QStringLiteral("call updateVersion begin----> DateiVersion: ")
                                + QString::number(pDateiVersion));
    // The asset-account reload and the parts' migrations work on the current
    // club-year: for their duration that is the migrated one.
    std::optional<AktuellerVereinSetzen> aktuell;
    if (!QVRVerein || QVRVerein->ID != pVereinID)
        aktuell.emplace(getVerein(pVereinID));

    // One transaction: inside a restore or takeover it is theirs.
    inTransaktion([&] {
        for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
            if (teil.migrieren)
                teil.migrieren(pVereinID, pDateiVersion);
        }
    });
}

QString VereinBO::mitMigration(int pVereinID, const std::function<QString(int &pDateiVersion)> &pSchritt)
{
    struct Abbruch
    {
        QString text;
    };
    try {
        inTransaktion([&] {
            int version = -1;
            // A refused file keeps nothing of what the step wrote, and gets no migration.
            if (const QString fehler = pSchritt(version); !fehler.isEmpty())
                throw Abbruch{fehler};
            try {
                updateVerein(pVereinID, version);
            } catch (const EDatabaseError &e) {
                throw Abbruch{QStringLiteral("Die Daten konnten nicht an diese Programmversion angepasst werden; "
                                             "das Vereinsjahr bleibt unverändert.\r\r")
                              + e.message()}; // rolls the step back with it
            }
        });
    } catch (const Abbruch &a) {
        return a.text;
    }
    return QString();
}

bool VereinBO::isValidVereinNummer(const QString &pNummer, QString *germanMessage)
{
    auto ablehnen = [germanMessage](const QString &grund) {
        if (germanMessage)
            *germanMessage = grund;
        return false;
    };
    if (pNummer.trimmed().isEmpty())
        return ablehnen(QStringLiteral("Bitte geben Sie die Vereinsnummer ein!"));
    if (pNummer.size() > 50)
        return ablehnen(QStringLiteral("Die Vereinsnummer darf höchstens 50 Zeichen lang sein!"));
    if (pNummer != pNummer.trimmed())
        return ablehnen(QStringLiteral("Die Vereinsnummer darf nicht mit einem Leerzeichen beginnen oder enden!"));
    if (pNummer.contains(QStringLiteral("..")))
        return ablehnen(QStringLiteral("Die Vereinsnummer darf keine zwei Punkte hintereinander enthalten!"));
    static const QString verboten = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : pNummer) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || verboten.contains(c))
            return ablehnen(QStringLiteral("Die Vereinsnummer darf keines der Zeichen / \\ : * ? \" < > | "
                                           "und keine Steuerzeichen enthalten!"));
    }
    if (pNummer.endsWith(QLatin1Char('.')))
        return ablehnen(QStringLiteral("Die Vereinsnummer darf nicht mit einem Punkt enden!"));
    if (germanMessage)
        germanMessage->clear();
    return true;
}

// --- master data -----------------------------------------------------------

std::shared_ptr<StammdatenDTO> VereinBO::getStammdaten(int pVereinID)
{
    return iStammdatenDAO->getStammdaten(pVereinID, kStammsatzID);
}

void VereinBO::updateStammdaten(int pVereinID, const std::shared_ptr<StammdatenDTO> &pStammdaten)
{
    if (pStammdaten)
        iStammdatenDAO->updateStammDaten(pVereinID, pStammdaten);
}

void VereinBO::updateStammdatenTable(int pDateiVersion) { iStammdatenDAO->updateStammdatenTable(pDateiVersion); }

int VereinBO::getStammdatenID() { return QVRVerein ? iStammdatenDAO->getID(QVRVerein->ID) : -1; }

namespace {

// The tax office, chairman and adviser rows name their address by ID: it is
// replaced by the club-year's address object of that ID when there is one.
template <typename T>
std::shared_ptr<T> adresseEinsetzen(VereinBO &bo, int pVereinID, std::shared_ptr<T> objekt)
{
    if (objekt && objekt->Adresse) {
        if (auto a = bo.getAdresse(pVereinID, objekt->Adresse->ID))
            objekt->Adresse = a;
    }
    return objekt;
}

// Writes the row and then its address.
template <typename T, typename Dao>
void mitAdresseSchreiben(Dao *dao, AdresseDAO *adressen, int pVereinID, const std::shared_ptr<T> &objekt)
{
    if (!objekt)
        return;
    dao->update(pVereinID, objekt);
    if (objekt->Adresse)
        adressen->updateAdresse(pVereinID, objekt->Adresse);
}

} // namespace

std::shared_ptr<FinanzamtDTO> VereinBO::getFinanzamt(int pVereinID)
{
    return adresseEinsetzen(*this, pVereinID, iFinanzamtDAO->getFinanzamt(pVereinID, kStammsatzID));
}

void VereinBO::updateFinanzamt(int pVereinID, const std::shared_ptr<FinanzamtDTO> &pFinanzamt)
{
    mitAdresseSchreiben(iFinanzamtDAO, iAdresseDAO, pVereinID, pFinanzamt);
}

std::shared_ptr<VorsitzendeDTO> VereinBO::getVorsitzende(int pVereinID)
{
    return adresseEinsetzen(*this, pVereinID, iVorsitzendeDAO->getVorsitzende(pVereinID, kStammsatzID));
}

void VereinBO::updateVorsizende(int pVereinID, const std::shared_ptr<VorsitzendeDTO> &pVorsitzende)
{
    mitAdresseSchreiben(iVorsitzendeDAO, iAdresseDAO, pVereinID, pVorsitzende);
}

std::shared_ptr<BeraterDTO> VereinBO::getBerater(int pVereinID)
{
    return adresseEinsetzen(*this, pVereinID, iBeraterDAO->getBerater(pVereinID, kStammsatzID));
}

void VereinBO::updateBerater(int pVereinID, const std::shared_ptr<BeraterDTO> &pBerater)
{
    mitAdresseSchreiben(iBeraterDAO, iAdresseDAO, pVereinID, pBerater);
}

// --- addresses -------------------------------------------------------------

std::shared_ptr<AdresseDTO> VereinBO::getAdresse(int pVereinID, int pAddresseID)
{
    return iAdresseDAO->getAdresse(pVereinID, pAddresseID);
}

std::shared_ptr<AdresseDTO> VereinBO::getAdresse(int pAddresseID, const TDTOList<AdresseDTO> &pAddresseList)
{
    for (const auto &[key, adresse] : pAddresseList) {
        if (adresse && adresse->ID == pAddresseID)
            return adresse;
    }
    return nullptr;
}

TDTOList<AdresseDTO> VereinBO::getAdresseList(int pVereinID) { return iAdresseDAO->getAdresseList(pVereinID); }
int VereinBO::getAdresseID() { return QVRVerein ? iAdresseDAO->getID(QVRVerein->ID) : -1; }
void VereinBO::insertAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse) { iAdresseDAO->insertAdresse(pVereinID, pAdresse); }
void VereinBO::insertAdresseList(const TDTOList<AdresseDTO> &pAdresseList) { iAdresseDAO->insertAdresseList(pAdresseList); }
void VereinBO::updateAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse) { iAdresseDAO->updateAdresse(pVereinID, pAdresse); }
void VereinBO::deleteAdresse(int pVereinID) { iAdresseDAO->deleteAdresse(pVereinID); }
void VereinBO::deleteAdresse(int pVereinID, int pAddresseID) { iAdresseDAO->deleteAdresse(pVereinID, pAddresseID); }

// --- club-year data and backup files ---------------------------------------

std::unique_ptr<VereinDatenDTO> VereinBO::getVereinDaten(int pVereinID)
{
    auto d = std::make_unique<VereinDatenDTO>();
    d->Verein = getVerein(pVereinID);
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
        if (teil.sammeln)
            teil.sammeln(pVereinID, *d);
    }
    return d;
}

std::unique_ptr<VereinDatenDTO> VereinBO::getVereinDaten(const QString &pFilename)
{
    return VereinBackupReader::lesen(pFilename);
}

QString VereinBO::saveToFile(const VereinDatenDTO &pVereinDaten, const QString &pFilename, const QVRProgress &pProzent)
{
    return VereinBackupWriter::schreiben(pVereinDaten, pFilename, pProzent);
}

QString VereinBO::savetoFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent)
{
    const std::unique_ptr<VereinDatenDTO> daten = getVereinDaten(pVereinID);
    return saveToFile(*daten, pFileName, pProzent);
}

QString VereinBO::saveToFile(int pVereinID) { return saveToFile(pVereinID, QVRProgress()); }

QString VereinBO::saveToFile(int pVereinID, const QVRProgress &pProzent)
{
    const std::unique_ptr<VereinDatenDTO> daten = getVereinDaten(pVereinID);
    if (!daten->Verein)
        return QStringLiteral("Das Verein wird nicht gefunden!");
    const VereinDTO &v = *daten->Verein;
    const QString datei = getSicherungsDatei(getDatenOrdner(), v.RegisterJahr, v.VereinType ? v.VereinType->ID : -1, v.Nummer);
    if (datei.isEmpty())
        return QStringLiteral("Die Vereinsnummer \"%1\" ist als Dateiname nicht zulässig; "
                              "die Datendatei wurde nicht geschrieben.").arg(v.Nummer);
    return saveToFile(*daten, datei, pProzent);
}

QString VereinBO::getSicherungsDatei(const QString &pOrdner, int pRegisterJahr, int pVereinTypeID, const QString &pNummer)
{
    if (!isValidVereinNummer(pNummer))
        return QString();
    const QString name = QString::number(pRegisterJahr) + QLatin1Char('_') + QString::number(pVereinTypeID)
                         + QLatin1Char('_') + pNummer + QStringLiteral("_sicherung.xqvr");
    const QString pfad = QDir(pOrdner).filePath(name);
    // Second guard: the file must lie directly in the folder.
    if (QDir::cleanPath(QFileInfo(pfad).absolutePath()) != QDir::cleanPath(QDir(pOrdner).absolutePath()))
        return QString();
    return pfad;
}

QString VereinBO::getDatenOrdner() { return datenOrdnerIn(QVRInstallpfad); }

QString VereinBO::datenOrdnerIn(const QString &pProgrammOrdner) { return pProgrammOrdner + QStringLiteral("data/"); }

bool VereinBO::isSicherungsDatei(const QString &pFilename)
{
    return pFilename.endsWith(QStringLiteral(".xqvr")) || pFilename.endsWith(QStringLiteral(".XQVR"));
}

bool VereinBO::wirdAlsSicherungGelesen(const QString &pFilename)
{
    if (isSicherungsDatei(pFilename))
        return true;
    QFile file(pFilename);
    return file.open(QIODevice::ReadOnly) && VereinBackupReader::beginntWieSicherung(file);
}

QString VereinBO::dateiFehlt(const QString &pFilename)
{
    if (QFileInfo(pFilename).isFile())
        return QString();
    return QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(pFilename)
           + QStringLiteral("\" wurde nicht gefunden.\rBitte wählen Sie eine vorhandene Datei aus!");
}

namespace {

// The refusal of data that is no backup of club-year pVereinID; empty when it is one.
QString fremdeSicherung(VereinBO &bo, int pVereinID, const VereinDatenDTO &pDaten)
{
    const std::shared_ptr<VereinDTO> ziel = bo.getVerein(pVereinID);
    if (!ziel)
        return QStringLiteral("Das Verein wird nicht gefunden!");
    if (!pDaten.Verein || pDaten.Verein->ID != pVereinID) {
        return QStringLiteral("Dies ist keine Sicherung für diesen ") + ziel->VereinType->Bezeichnung
               + QStringLiteral(" : \r") + ziel->Name + QStringLiteral(" Jahr ") + QString::number(ziel->RegisterJahr)
               + QStringLiteral("\r\rBitte wählen Sie eine andere Sicherung aus!");
    }
    return QString();
}

// The writers of the lists that have one, by list element.
using ListenSchreiber = std::map<QString, std::unique_ptr<VereinsjahrListenSchreiber>>;

ListenSchreiber schreiberOeffnen(int pVereinID)
{
    ListenSchreiber offen;
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
        for (const VereinsjahrListe &liste : teil.Listen) {
            if (liste.schreiber)
                offen[liste.Element] = liste.schreiber(pVereinID);
        }
    }
    return offen;
}

// Every part's rows replaced by pDaten, part after part: first its lists
// with a writer (those in pOffen were given their records already), then
// the rest of it.
void teileErsetzen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent, ListenSchreiber &pOffen)
{
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
        for (const VereinsjahrListe &liste : teil.Listen) {
            if (!liste.schreiber)
                continue;
            auto offen = pOffen.find(liste.Element);
            if (offen == pOffen.end()) {
                offen = pOffen.emplace(liste.Element, liste.schreiber(pVereinID)).first;
                offen->second->beginnen();
                offen->second->schreiben(*offen->second->vorbereiten(pDaten));
            }
            offen->second->abschliessen();
        }
        if (teil.ersetzen)
            teil.ersetzen(pVereinID, pDaten, pProzent);
    }
}

// The file's remaining parts until its end: the batches of the lists with a
// writer go to their writers as they come. A database error gives way to a
// refusal the file holds further on, as when the file is read first.
std::unique_ptr<VereinDatenDTO> dateiSchreiben(VereinBackupStrom &pStrom, ListenSchreiber &pSchreiber)
{
    try {
        for (;;) {
            VereinBackupStrom::Teil teil = pStrom.naechster();
            switch (teil.art) {
            case VereinBackupStrom::Teil::Art::Stapel:
                pSchreiber.at(teil.liste)->schreiben(*teil.bereit);
                break;
            case VereinBackupStrom::Teil::Art::VonVorn:
                for (auto &[liste, schreiber] : pSchreiber)
                    schreiber->beginnen();
                break;
            case VereinBackupStrom::Teil::Art::Ende:
                return std::move(teil.daten);
            }
        }
    } catch (const EDatabaseError &) {
        pStrom.restPruefen();
        throw;
    }
}

} // namespace

namespace {

// A restore the database refused (two records with one key, a text too
// long, a full disk): rolled back, in words for the user. The engine's own
// text goes to the log only.
QString datenbankAbgelehnt(const QString &pWas, const EDatabaseError &e)
{
    const QString satz = pWas + QStringLiteral(" kann nicht zurückgesichert werden: ");
    TLogger::getInstance().Error(satz + e.message());
    const QString grund = DatenbankFehler::bekannterGrund(e.message(), e.systemError());
    return satz + (grund.isEmpty() ? e.message() : grund) + QStringLiteral("\r\rDas Vereinsjahr bleibt unverändert.");
}

} // namespace

QString VereinBO::loadFromDaten(int pVereinID, const VereinDatenDTO &pVereinDaten, const QVRProgress &pProzent)
{
    setProzent(pProzent, 0);
    if (const QString fehler = fremdeSicherung(*this, pVereinID, pVereinDaten); !fehler.isEmpty())
        return fehler;
    try {
        inTransaktion([&] {
            ListenSchreiber schreiber;
            teileErsetzen(pVereinID, pVereinDaten, pProzent, schreiber);
        });
    } catch (const EDatabaseError &e) {
        return datenbankAbgelehnt(QStringLiteral("Die Sicherung"), e);
    }
    setProzent(pProzent, 100);
    return QString();
}

QString VereinBO::loadFromFile(int pVereinID, const QString &pFileName, const QVRProgress &pProzent)
{
    if (const QString fehlt = dateiFehlt(pFileName); !fehlt.isEmpty())
        return fehlt;
    if (!wirdAlsSicherungGelesen(pFileName))
        return loadFromOldFile(pVereinID, pFileName, pProzent);
    // The file is read on a thread of its own; the lists with a writer are
    // written batch by batch as they arrive (made ready on the reader's
    // thread), all in the one transaction of the restore. Whatever is refused
    // later rolls everything back.
    QStringList gestroemt;
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
        for (const VereinsjahrListe &liste : teil.Listen) {
            if (liste.schreiber)
                gestroemt << liste.Element;
        }
    }
    // The writers outlive the reader's thread, which is stopped on every way out.
    ListenSchreiber schreiber;
    VereinBackupStrom strom(pFileName, gestroemt);
    try {
        return mitMigration(pVereinID, [&](int &pDateiVersion) {
            schreiber = schreiberOeffnen(pVereinID);
            strom.vorbereitenMit([&schreiber](const QString &liste, const VereinDatenDTO &d) {
                return schreiber.at(liste)->vorbereiten(d);
            });
            for (auto &[liste, s] : schreiber)
                s->beginnen();
            const std::unique_ptr<VereinDatenDTO> daten = dateiSchreiben(strom, schreiber);
            pDateiVersion = daten->DateiVersion;
            setProzent(pProzent, 0);
            if (const QString fehler = fremdeSicherung(*this, pVereinID, *daten); !fehler.isEmpty())
                return fehler;
            teileErsetzen(pVereinID, *daten, pProzent, schreiber);
            setProzent(pProzent, 100);
            return QString();
        });
    } catch (const EVereinDateiFehler &e) {
        // A file that cannot be read changes nothing; the window shows why.
        return e.text();
    } catch (const EDatabaseError &e) {
        return datenbankAbgelehnt(QStringLiteral("Die Sicherung \"%1\"").arg(pFileName), e);
    }
}
