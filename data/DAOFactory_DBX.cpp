#include "data/DAOFactory_DBX.h"

#include "common/QVRLogger.h"
#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/DatenbankFehler.h"
#include "data/DorvoIni.h"
#include "data/IniFile.h"
#include "data/JournalIndex.h"
#include "data/SchemaUpdateScripts.h"
#include "platform/dataset/FirebirdProcessEnd.h"
#include "platform/dataset/FirebirdEarlyStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>

#include <atomic>

namespace {
const QString kVerbindungsName = QStringLiteral("sccAktDorvo");

QString &standardVerzeichnis()
{
    static QString verzeichnis;
    return verzeichnis;
}

TDBXDAOFacotry::MeldungsAnzeige &meldungsAnzeige()
{
    static TDBXDAOFacotry::MeldungsAnzeige anzeige;
    return anzeige;
}

std::function<bool()> &endeAngefordert()
{
    static std::function<bool()> angefordert;
    return angefordert;
}

// German number and date conventions for the whole process. QVRFormat
// formats with fixed German separators; the default locale covers Qt's own
// widgets (spin boxes, date edits, validators).
void setzeDeutscheFormate()
{
    QLocale deutsch(QLocale::German, QLocale::Germany);
    deutsch.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(deutsch);
}

quint64 neueKennung()
{
    static std::atomic<quint64> zaehler{0};
    return ++zaehler;
}

QString alsVerzeichnis(const QString &pPfad)
{
    return pPfad.endsWith(QLatin1Char('/')) ? pPfad : pPfad + QLatin1Char('/');
}

QString freierVerbindungsName()
{
    QString name = kVerbindungsName;
    for (int n = 2; QSqlDatabase::contains(name); ++n)
        name = kVerbindungsName + QLatin1Char('_') + QString::number(n);
    return name;
}
} // namespace

TDBXDAOFacotry::TDBXDAOFacotry(QObject *parent)
    : TQVRDAOFacotry(parent)
    , fProgrammVerzeichnis(QCoreApplication::applicationDirPath() + QLatin1Char('/'))
    , fKennung(neueKennung())
{
}

TDBXDAOFacotry::~TDBXDAOFacotry()
{
    DataModuleDestroy();
    if (DBXDAOFacotry == this)
        DBXDAOFacotry = nullptr;
}

void TDBXDAOFacotry::setProgrammVerzeichnis(const QString &directory)
{
    fProgrammVerzeichnis = alsVerzeichnis(directory);
}

QString TDBXDAOFacotry::iniDateiName() const
{
    return DorvoIni::dateiName(fProgrammVerzeichnis);
}

QString TDBXDAOFacotry::sqlOrdner() const
{
    return fProgrammVerzeichnis + QStringLiteral("SQL");
}

void TDBXDAOFacotry::setMeldungsAnzeige(MeldungsAnzeige anzeige)
{
    meldungsAnzeige() = std::move(anzeige);
}

void TDBXDAOFacotry::setEndeAngefordert(std::function<bool()> pAngefordert)
{
    endeAngefordert() = std::move(pAngefordert);
}

void TDBXDAOFacotry::meldeFehler(const QString &text, bool pStartEndet)
{
    TLogger::getInstance().Error(text);
    if (meldungsAnzeige())
        meldungsAnzeige()(text, pStartEndet);
}

TDBXDAOFacotry *TDBXDAOFacotry::createInstance()
{
    // Stored before start-up runs, so objects created during it find the factory.
    freeInstance();
    DBXDAOFacotry = new TDBXDAOFacotry(QCoreApplication::instance());
    if (!standardVerzeichnis().isEmpty())
        DBXDAOFacotry->setProgrammVerzeichnis(standardVerzeichnis());
    return DBXDAOFacotry;
}

void TDBXDAOFacotry::setStandardProgrammVerzeichnis(const QString &directory)
{
    standardVerzeichnis() = directory;
}

void TDBXDAOFacotry::freeInstance()
{
    delete DBXDAOFacotry;
    DBXDAOFacotry = nullptr;
}

QString TDBXDAOFacotry::datenbankDatei(const QString &pProgrammVerzeichnis)
{
    return alsVerzeichnis(pProgrammVerzeichnis) + QStringLiteral("data/VEREINSDATEN.FDB");
}

std::unique_ptr<TFirebirdEarlyStart> TDBXDAOFacotry::vorstartBeginnen(const QString &pProgrammVerzeichnis)
{
    const QString datei = datenbankDatei(pProgrammVerzeichnis);
    if (!QFileInfo::exists(datei))
        return nullptr;
    TIniFile ini;
    // an unreadable INI file gives the defaults, as it does the start-up
    ini.load(DorvoIni::dateiName(alsVerzeichnis(pProgrammVerzeichnis)));
    return std::make_unique<TFirebirdEarlyStart>(QFileInfo(datei).absoluteFilePath(), DorvoIni::datenbankBenutzer(ini),
                                               DorvoIni::datenbankPasswort(ini));
}

void TDBXDAOFacotry::setVorstart(std::unique_ptr<TFirebirdEarlyStart> pVorstart)
{
    fVorstart = std::move(pVorstart);
}

void TDBXDAOFacotry::vorlesenBeginnen()
{
    if (!fVorlesenOffen || !fVorstart)
        return;
    fVorlesenOffen = false;
    // At most 100,000 bookings (about 850 pages of 16 KB), which the engine's
    // default cache of 2,048 pages keeps beside the other tables.
    fVorstart->readAhead(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 100000 B.ID FROM VEREIN V"
                                       " JOIN BUCHUNG B ON B.VEREIN_ID = V.ID"
                                       " WHERE V.NUMMER = ? AND V.VEREIN_TYPE_ID = ? AND V.REGISTER_JAHR = ?)"),
                        {fStartWerte.Nummer, fStartWerte.Vereinstype, fStartWerte.Jahr});
}

void TDBXDAOFacotry::vorlesenAuslassen()
{
    if (!fVorlesenOffen || !fVorstart)
        return;
    fVorlesenOffen = false;
    // lets go on its own thread: nobody waits for the detach
    fVorstart->readAhead(QString());
}

void TDBXDAOFacotry::vorstartAbwarten()
{
    if (fVorstart)
        fVorstart->waitUntilDone();
}

namespace {

// The steps of the start-up (TDBXDAOFacotry::DataModuleCreate).

void startVorbereiten(TDBXDAOFacotry &pFabrik)
{
    DorvoIni::vergissStart();
    // The factory that starts is the program's factory: everything created
    // during start-up (the club business object) reaches the database through it.
    DBXDAOFacotry = &pFabrik;
    setzeDeutscheFormate();
    TLogger::getInstance().Debug(QStringLiteral("qvr dorvo ") + QString::number(QVREditionYear)
                                 + QStringLiteral(" install pfad: ") + pFabrik.programmVerzeichnis());
}

// The database file of pVerzeichnis; empty, said and logged, when it or its folder is missing.
QString datenbankDateiSuchen(const QString &pVerzeichnis)
{
    const QString datenOrdner = pVerzeichnis + QStringLiteral("data");
    if (!QDir(datenOrdner).exists()) {
        TDBXDAOFacotry::meldeFehler(QStringLiteral("Der Datenordner \"") + QDir::toNativeSeparators(datenOrdner)
                                        + QStringLiteral("\" wurde nicht gefunden.\rDas Programm wird beendet."),
                                    true);
        return QString();
    }
    const QString datei = TDBXDAOFacotry::datenbankDatei(pVerzeichnis);
    TLogger::getInstance().Debug(QStringLiteral("databasename: ") + datei);
    if (!QFileInfo::exists(datei)) {
        TDBXDAOFacotry::meldeFehler(QStringLiteral("Die Datenbank \"") + QDir::toNativeSeparators(datei)
                                        + QStringLiteral("\" wurde nicht gefunden.\rDas Programm wird beendet."),
                                    true);
        return QString();
    }
    return datei;
}

// False (logged) when the INI file cannot be read: pIni holds the defaults then.
bool iniLaden(TIniFile &pIni, const QString &pDatei)
{
    QString fehler;
    const bool gelesen = pIni.load(pDatei, &fehler);
    if (!gelesen)
        TLogger::getInstance().Error(fehler);
    return gelesen;
}

// The INI file's program values, into the program's variables.
TDorvoIniWerte iniWerteUebernehmen(const TIniFile &pIni, bool pIniGelesen, const QString &pIniDatei,
                                   const QString &pVerzeichnis)
{
    TLogger &log = TLogger::getInstance();
    QVRInstallpfad = pVerzeichnis;
    const TDorvoIniWerte werte = DorvoIni::lesen(pIni);
    log.Info(QStringLiteral("Verein register Jahr: ") + QString::number(werte.Jahr));
    log.Info(QStringLiteral("Verein nummer: ") + werte.Nummer);
    log.Info(QStringLiteral("Verein type: ") + QString::number(werte.Vereinstype));
    QVRVersion = werte.Version;
    log.Info(QStringLiteral("QVR_Dorvo version: ") + QVRVersion);
    QVRHitergrundBilder = werte.HitergrundBilder;
    QVRNeueVersion = QVRVersion != QVRUtils::GetProgramVersion();
    QVRSpendquittungManuellHacken = werte.SpendquittungManuellHacken;
    QVRDateiVersion = werte.DateiVersion;
    // An unreadable INI file is not overwritten at close.
    if (pIniGelesen)
        DorvoIni::merkeStart(pIniDatei, werte);
    else
        DorvoIni::vergissStart();
    return werte;
}

// The first start of a newly installed version: the update scripts from the
// INI file's schema level on.
void schemaAktualisieren(TDBXDAOFacotry &pFabrik)
{
    TLogger::getInstance().Info(QStringLiteral("QVR_Dorvo version ") + QVRUtils::GetProgramVersion()
                                + QStringLiteral(" wird nach neu installation erst mal gestartet ! die alte version ist: ")
                                + QVRVersion);
    QString fehler;
    const int erreicht = pFabrik.updateTable(QVRDateiVersion, &fehler);
    if (!fehler.isEmpty()) {
        DorvoIni::merkeSchemaUpdateAbgebrochen(erreicht);
        TDBXDAOFacotry::meldeFehler(QStringLiteral("Die Datenbank konnte nicht vollständig aktualisiert werden:\r")
                                    + fehler);
    }
}

// Only speed depends on them: a failure is logged, and the journal is read
// without its index; the index it replaces stays until the journal's is there.
void journalIndexAnlegen(const QSqlDatabase &pDb)
{
    const JournalIndex::Stand stand = JournalIndex::stand(pDb);
    if (!stand.journal) {
        if (const QString fehler = JournalIndex::anlegen(pDb); !fehler.isEmpty()) {
            TLogger::getInstance().Error(fehler);
            return;
        }
        TLogger::getInstance().Info(QStringLiteral("Der Index %1 wurde angelegt.").arg(JournalIndex::Name));
    }
    if (!stand.ersetzt)
        return;
    if (const QString fehler = JournalIndex::ersetztenEntfernen(pDb); fehler.isEmpty())
        TLogger::getInstance().Info(QStringLiteral("Der Index %1 wurde entfernt.").arg(JournalIndex::Ersetzt));
    else
        TLogger::getInstance().Error(fehler);
}

} // namespace

bool TDBXDAOFacotry::DataModuleCreate(const std::function<bool()> &pBeimWarten)
{
    // Let go on every way out of the start-up, at the latest; after a
    // successful one it waits for vorlesenBeginnen or vorlesenAuslassen.
    std::unique_ptr<TFirebirdEarlyStart> vorstart = std::move(fVorstart);
    startVorbereiten(*this);
    const QString datenbankDatei = datenbankDateiSuchen(fProgrammVerzeichnis);
    if (datenbankDatei.isEmpty())
        return false;
    // The INI file also holds the database login settings, so it is loaded
    // before connecting; its program values are taken over afterwards.
    TIniFile ini;
    const bool iniGelesen = iniLaden(ini, iniDateiName());
    if (!verbinden(datenbankDatei, DorvoIni::datenbankBenutzer(ini), DorvoIni::datenbankPasswort(ini),
                   vorstart.get(), pBeimWarten))
        return false;
    fStartWerte = iniWerteUebernehmen(ini, iniGelesen, iniDateiName(), fProgrammVerzeichnis);
    if (QVRNeueVersion)
        schemaAktualisieren(*this);
    journalIndexAnlegen(sccAktDorvo);
    // The schema stands now: the engine started ahead waits for the program
    // to say whether it reads ahead.
    fVorstart = std::move(vorstart);
    fVorlesenOffen = fVorstart != nullptr;
    return true;
}

bool TDBXDAOFacotry::verbinden(const QString &datenbankDatei, const QString &benutzer, const QString &passwort,
                               TFirebirdEarlyStart *pVorstart, const std::function<bool()> &pBeimWarten)
{
    TLogger &log = TLogger::getInstance();
    fVerbindungsName = freierVerbindungsName();
    sccAktDorvo = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), fVerbindungsName);
    // A local path without server part: the client library opens the file embedded.
    sccAktDorvo.setDatabaseName(QFileInfo(datenbankDatei).absoluteFilePath());
    sccAktDorvo.setUserName(benutzer);
    sccAktDorvo.setPassword(passwort);
    sccAktDorvo.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));

    log.Info(QStringLiteral("versuchen mit database ") + datenbankDatei
             + QStringLiteral(" zu verbinden."));
    // The engine started ahead is held until this connection is open. The
    // connection waits for its attach: a first attach beside another one
    // still under way waits a second for the engine's lock. The caller's own
    // work fills the time it still attaches.
    if (pVorstart) {
        if (pBeimWarten && pBeimWarten()) {
            while (pVorstart->attaching() && pBeimWarten()) {
            }
        }
        pVorstart->waitForAttach();
    }
    const bool offen = sccAktDorvo.isValid() && sccAktDorvo.open();
    // An end asked for meanwhile (SIGTERM: the engine shuts its connections
    // down) is no failure to open: nothing is reported.
    if (!offen && endeAngefordert() && endeAngefordert()()) {
        log.Info(QStringLiteral("Die Datenbank wird nicht geöffnet: das Programm wird auf Anforderung beendet."));
        DataModuleDestroy();
        return false;
    }
    if (!offen) {
        // The engine's own words for the log; the user reads the cause where it is known.
        const QString engine = sccAktDorvo.isValid() ? sccAktDorvo.lastError().text() : QString();
        if (!engine.isEmpty())
            log.Error(QStringLiteral("Die Datenbank meldet: ") + engine);
        const QString grund = sccAktDorvo.isValid() ? DatenbankFehler::grund(engine)
                                                    : QStringLiteral("Der Datenbanktreiber QIBASE fehlt.");
        DataModuleDestroy();
        // Another program's engine (isql) or lock on the file: said as the program's own lock says it.
        if (DatenbankFehler::inBenutzung(engine))
            meldeFehler(DatenbankFehler::inBenutzungMeldung(QDir::toNativeSeparators(datenbankDatei)), true);
        else
            meldeFehler(QStringLiteral("Die Datenbank \"") + QDir::toNativeSeparators(datenbankDatei)
                            + QStringLiteral("\" konnte nicht geöffnet werden:\r") + grund
                            + QStringLiteral("\rDas Programm wird beendet."),
                        true);
        return false;
    }
    log.Info(QStringLiteral("the database wurd verbunden."));
    // An exit() that bypasses the program's own end (the display connection
    // lost, a library) still detaches the database before the engine ends.
    FirebirdProcessEnd::detachAtExit([] {
        if (!DBXDAOFacotry || DBXDAOFacotry->fVerbindungsName.isEmpty())
            return;
        TLogger::getInstance().Info(QStringLiteral("Programmende ohne Abschluss: die Datenbank wird getrennt."));
        DBXDAOFacotry->DataModuleDestroy();
    });
    return true;
}

void TDBXDAOFacotry::DataModuleDestroy()
{
    // a read ahead still under way is broken off
    fVorstart.reset();
    fVorlesenOffen = false;
    // The data-access objects hold queries on the connection: free them first.
    while (!fDatenModule.empty())
        fDatenModule.pop_back();
    // Later objects may take the freed addresses: business objects must fetch them anew.
    fKennung = neueKennung();
    iVereinDAO = nullptr;
    iVereinTypeDAO = nullptr;
    iAdresseDAO = nullptr;
    iStammdatenDAO = nullptr;
    iVorsitzendeDAO = nullptr;
    iFinanzamtDAO = nullptr;
    iBeraterDAO = nullptr;
    iKontoDAO = nullptr;
    iKontoPlanDAO = nullptr;
    iBuchungDAO = nullptr;
    iKostenstelleDAO = nullptr;
    iAbrechungDAO = nullptr;
    iPlanungDAO = nullptr;
    iInventarKontoDAO = nullptr;
    iInventarKontoPlanDAO = nullptr;
    iInventarDAO = nullptr;
    iSpenderDAO = nullptr;
    iSpendQuittungDAO = nullptr;
    iEuerKonto = nullptr;
    iEuerKontoPlan = nullptr;

    if (fVerbindungsName.isEmpty())
        return;
    if (sccAktDorvo.isOpen())
        sccAktDorvo.close();
    sccAktDorvo = QSqlDatabase();
    QSqlDatabase::removeDatabase(fVerbindungsName);
    fVerbindungsName.clear();
}

int TDBXDAOFacotry::updateTable(int pDateiVersion, QString *pError)
{
    SchemaUpdateScripts scripts(sccAktDorvo, sqlOrdner());
    return scripts.updateTable(pDateiVersion, pError);
}

QString TDBXDAOFacotry::updateTableDate(int pDateiVersion, const QString &pVereinNummer,
                                        bool pImLaufendenTransaktion)
{
    SchemaUpdateScripts scripts(sccAktDorvo, sqlOrdner());
    return scripts.updateTableDate(pDateiVersion, pVereinNummer, pImLaufendenTransaktion);
}

QString TDBXDAOFacotry::updateTableData(const QString &pFilename)
{
    SchemaUpdateScripts scripts(sccAktDorvo, sqlOrdner());
    return scripts.updateTableData(pFilename);
}

QString TDBXDAOFacotry::updateTableData(const QString &pFilename, const QString &pVereinNummer)
{
    SchemaUpdateScripts scripts(sccAktDorvo, sqlOrdner());
    return scripts.updateTableData(pFilename, pVereinNummer);
}

QString TDBXDAOFacotry::updateGenerators(const QString &pFileName)
{
    SchemaUpdateScripts scripts(sccAktDorvo, sqlOrdner());
    return scripts.updateGenerators(pFileName);
}

QStringList TDBXDAOFacotry::readSQL(const QString &pFilename, QString *pError)
{
    SchemaUpdateScripts scripts(sccAktDorvo, sqlOrdner());
    return scripts.readSQL(pFilename, pError);
}
