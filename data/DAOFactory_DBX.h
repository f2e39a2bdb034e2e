#pragma once

#include "data/DorvoIni.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class VereinDAO;
class VereinTypeDAO;
class AdresseDAO;
class StammdatenDAO;
class FinanzamtDAO;
class BeraterDAO;
class VorsitzendeDAO;
class KontoDAO;
class KontoPlanDAO;
class BuchungDAO;
class KostenstelleDAO;
class AbrechnungDAO;
class PlanungDAO;
class InventarDAO;
class InventarKontoDAO;
class InventarKontoPlanDAO;
class SpenderDAO;
class SpendQuittungDAO;
class EuerKontoDAO;
class EuerKontoPlanDAO;
class VereinDTO;
class TFirebirdEarlyStart;

// Hands out one data-access object per kind.
class TQVRDAOFacotry : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TQVRDAOFacotry() override = default;

    virtual VereinDAO *getVereinDAO() = 0;
    virtual VereinTypeDAO *getVereinTypeDAO() = 0;
    virtual AdresseDAO *getAdresseDAO() = 0;
    virtual StammdatenDAO *getStammdatenDAO() = 0;
    virtual FinanzamtDAO *getFinanzamtDAO() = 0;
    virtual BeraterDAO *getBeraterDAO() = 0;
    virtual VorsitzendeDAO *getVorsitzendDAO() = 0;
    virtual KontoDAO *getKontoDAO() = 0;
    virtual KontoPlanDAO *getKontoPlanDAO() = 0;
    virtual BuchungDAO *getBuchungDAO() = 0;
    virtual KostenstelleDAO *getKostenstelleDAO() = 0;
    virtual AbrechnungDAO *getAbrechungDAO() = 0;
    virtual PlanungDAO *getPlanungDAO() = 0;
    virtual InventarDAO *getInventarDAO() = 0;
    virtual InventarKontoDAO *getInventarKontoDAO() = 0;
    virtual InventarKontoPlanDAO *getInventarKontoPlanDAO() = 0;
    virtual SpenderDAO *getSpenderDAO() = 0;
    virtual SpendQuittungDAO *getSpendQuittungDAO() = 0;
    virtual EuerKontoDAO *getEuerKontoDAO() = 0;
    virtual EuerKontoPlanDAO *getEuerKontoPlanDAO() = 0;

protected:
    // Created on first request, kept for the run; not owned through these pointers.
    VereinDAO *iVereinDAO = nullptr;
    VereinTypeDAO *iVereinTypeDAO = nullptr;
    AdresseDAO *iAdresseDAO = nullptr;
    StammdatenDAO *iStammdatenDAO = nullptr;
    VorsitzendeDAO *iVorsitzendeDAO = nullptr;
    FinanzamtDAO *iFinanzamtDAO = nullptr;
    BeraterDAO *iBeraterDAO = nullptr;
    KontoDAO *iKontoDAO = nullptr;
    KontoPlanDAO *iKontoPlanDAO = nullptr;
    BuchungDAO *iBuchungDAO = nullptr;
    KostenstelleDAO *iKostenstelleDAO = nullptr;
    AbrechnungDAO *iAbrechungDAO = nullptr;
    PlanungDAO *iPlanungDAO = nullptr;
    InventarKontoDAO *iInventarKontoDAO = nullptr;
    InventarKontoPlanDAO *iInventarKontoPlanDAO = nullptr;
    InventarDAO *iInventarDAO = nullptr;
    SpenderDAO *iSpenderDAO = nullptr;
    SpendQuittungDAO *iSpendQuittungDAO = nullptr;
    EuerKontoDAO *iEuerKonto = nullptr;
    EuerKontoPlanDAO *iEuerKontoPlan = nullptr;
};

// The data-access factory over the embedded database: opens the main
// connection, reads the INI file, brings the schema up to date and finds the
// current club-year. The global DBXDAOFacotry points to the one instance.
class TDBXDAOFacotry : public TQVRDAOFacotry
{
    Q_OBJECT
public:
    // Shows a start-up error to the user; replaceable for tests. pStartEndet:
    // the program ends after the message (the start has failed).
    using MeldungsAnzeige = std::function<void(const QString &text, bool pStartEndet)>;

    explicit TDBXDAOFacotry(QObject *parent = nullptr);
    ~TDBXDAOFacotry() override;

    // The main connection every data-access object, window and report uses.
    QSqlDatabase sccAktDorvo;

    // Program directory (with trailing "/"); defaults to the executable's folder.
    void setProgrammVerzeichnis(const QString &directory);
    QString programmVerzeichnis() const { return fProgrammVerzeichnis; }
    // Path of the INI file: the executable's name with ".INI" in the program directory.
    QString iniDateiName() const;

    // Runs the data layer's start-up. False when the program has to end; the
    // reason has been shown through the message hook and logged. The program
    // loads the current club-year afterwards (startWerte names it).
    // pBeimWarten is work of the caller's that needs no database, one step a
    // call, false when none is left: with an engine started ahead
    // (setVorstart) the connection, before it waits for that engine's
    // attachment, runs a first step and then further ones as long as the
    // engine is still attaching, on the caller's thread.
    bool DataModuleCreate(const std::function<bool()> &pBeimWarten = {});
    // The database file of a program directory.
    static QString datenbankDatei(const QString &pProgrammVerzeichnis);
    // Starts the engine on the database of pProgrammVerzeichnis ahead of the
    // start-up, with the INI file's login (see TFirebirdEarlyStart); null when
    // there is no database file.
    static std::unique_ptr<TFirebirdEarlyStart> vorstartBeginnen(const QString &pProgrammVerzeichnis);
    // An engine start for the next DataModuleCreate. The main connection is
    // opened beside it, and it is held, idle, while the start-up checks
    // change the schema and after them, until the program says whether it
    // reads ahead (vorlesenBeginnen, vorlesenAuslassen). A failed start lets
    // it go at once, DataModuleDestroy breaks a read off.
    void setVorstart(std::unique_ptr<TFirebirdEarlyStart> pVorstart);
    // After a successful start with an engine started ahead: it reads the
    // INI file's club-year's bookings into the engine's page cache, on its
    // own thread, and lets go when done. The program asks for it once its
    // first window is painted and waits for the user, so that the read does
    // not share the machine with the window's own reads and paint.
    void vorlesenBeginnen();
    // The same, but it lets go without reading: a window that opens at once
    // reads what it needs itself. Only the first of the two calls counts.
    void vorlesenAuslassen();
    // Waits until the engine start has let go (see setVorstart).
    void vorstartAbwarten();
    // Identity of the factory and its current data-access objects: new for
    // every factory and after every DataModuleDestroy, never reused, even
    // when a later factory sits at the same address.
    quint64 kennung() const { return fKennung; }

    // The INI values read by the last DataModuleCreate.
    const TDorvoIniWerte &startWerte() const { return fStartWerte; }
    // Frees the data-access objects and closes the main connection.
    void DataModuleDestroy();

    // Where start-up errors are shown; the program sets its message box.
    // Without one they are only logged.
    static void setMeldungsAnzeige(MeldungsAnzeige anzeige);
    // Asks whether the program has been asked to end (a signal); the program
    // sets it. An open that fails then is no failure to report.
    static void setEndeAngefordert(std::function<bool()> pAngefordert);
    // Logs the text and passes it to the message hook.
    static void meldeFehler(const QString &text, bool pStartEndet = false);

    // Creates the factory as DBXDAOFacotry (owned by the application object).
    static TDBXDAOFacotry *createInstance();
    // Program directory for factories made by createInstance (tests run the
    // program's start-up in a folder of their own); empty = the executable's folder.
    static void setStandardProgrammVerzeichnis(const QString &directory);
    // Destroys DBXDAOFacotry, if any, and clears the global.
    static void freeInstance();

    // Schema update scripts under <program directory>/SQL/ on the main
    // connection. Errors come back as German texts (empty = success);
    // updateTable returns the schema level reached.
    int updateTable(int pDateiVersion, QString *pError = nullptr);
    // pImLaufendenTransaktion: see SchemaUpdateScripts::updateTableDate.
    QString updateTableDate(int pDateiVersion, const QString &pVereinNummer, bool pImLaufendenTransaktion = false);
    QString updateTableData(const QString &pFilename);
    QString updateTableData(const QString &pFilename, const QString &pVereinNummer);
    QString updateGenerators(const QString &pFileName);
    QStringList readSQL(const QString &pFilename, QString *pError = nullptr);

    VereinDAO *getVereinDAO() override;
    VereinTypeDAO *getVereinTypeDAO() override;
    AdresseDAO *getAdresseDAO() override;
    StammdatenDAO *getStammdatenDAO() override;
    FinanzamtDAO *getFinanzamtDAO() override;
    BeraterDAO *getBeraterDAO() override;
    VorsitzendeDAO *getVorsitzendDAO() override;
    KontoDAO *getKontoDAO() override;
    KontoPlanDAO *getKontoPlanDAO() override;
    BuchungDAO *getBuchungDAO() override;
    KostenstelleDAO *getKostenstelleDAO() override;
    AbrechnungDAO *getAbrechungDAO() override;
    PlanungDAO *getPlanungDAO() override;
    InventarDAO *getInventarDAO() override;
    InventarKontoDAO *getInventarKontoDAO() override;
    InventarKontoPlanDAO *getInventarKontoPlanDAO() override;
    SpenderDAO *getSpenderDAO() override;
    SpendQuittungDAO *getSpendQuittungDAO() override;
    EuerKontoDAO *getEuerKontoDAO() override;
    EuerKontoPlanDAO *getEuerKontoPlanDAO() override;

protected:
    // Keeps a created data-access object alive until DataModuleDestroy.
    template <typename T>
    T *behalten(std::shared_ptr<T> object)
    {
        T *raw = object.get();
        fDatenModule.push_back(std::move(object));
        return raw;
    }

private:
    bool verbinden(const QString &datenbankDatei, const QString &benutzer, const QString &passwort,
                   TFirebirdEarlyStart *pVorstart, const std::function<bool()> &pBeimWarten);
    QString sqlOrdner() const;

    QString fProgrammVerzeichnis;
    QString fVerbindungsName;
    TDorvoIniWerte fStartWerte;
    quint64 fKennung;
    std::vector<std::shared_ptr<void>> fDatenModule;
    std::unique_ptr<TFirebirdEarlyStart> fVorstart;
    // the engine started ahead waits for vorlesenBeginnen or vorlesenAuslassen
    bool fVorlesenOffen = false;
};
