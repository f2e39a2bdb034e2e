// The bookings and accounts as a part of the club-year.
#include "bookkeeping/BO_Buchung.h"
#include "data/Kontenrollen.h"
#include "bookkeeping/SicherungsListe.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Buchung.h"
#include "data/DTOA_Buchung.h"
#include "data/DTOA_Konto.h"
#include "data/DTO_VereinDaten.h"
#include "platform/format/QVRFormat.h"

#include <QDate>

#include <algorithm>

namespace {

// The takeover skips an account of the file whose name is exactly this text; the comparison is
// case-sensitive.
const QString kFrei = QStringLiteral("frei");

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

bool istOffenesFinanzkonto(const KontoDTO &k)
{
    // Both conditions must hold: the number belongs to the finance accounts and the status is
    // empty. A finance account with any status text gets no opening booking.
    return Kontenrollen::kFinanzkonten.enthaelt(k.Nummer) && k.Status.isEmpty();
}

// Takeover: accounts; returns the opened cash and bank accounts of the file.
QList<int> konten(int vereinID, const VereinDatenDTO &d)
{
    BuchungBO *buchung = BuchungBO::getInstance();
    // The target's accounts are read once, before the loop, and looked up by account number as
    // text. IDs are not compared, because the file and the target club number their records
    // independently.
    const TDTOList<KontoDTO> ziel = buchung->getKontoList(vereinID);
    QList<int> offen;
    for (const auto &[k, datei] : d.KontoList) {
        // Collected before the filter below, so an open finance account gets its opening booking
        // even when the account record itself is not taken over.
        if (istOffenesFinanzkonto(*datei))
            offen << datei->Nummer;
        if (!Kontenrollen::wirdUebernommen(datei->Nummer) || datei->Bezeichnung == kFrei)
            continue;
        const std::shared_ptr<KontoDTO> vorhanden = ziel.find(QString::number(datei->Nummer));
        if (!vorhanden) {
            // A copy is changed, not the file's object, so the data read from the file keeps its
            // own ID and club for the steps that follow.
            auto neu = std::make_shared<KontoDTO>(*datei);
            neu->ID = buchung->getNextKontoID(vereinID);
            neu->VereinID = vereinID;
            buchung->insertKonto(neu);
        } else if (datei->IstManuell == 1 || istOffenesFinanzkonto(*datei)) {
            // Accounts entered by hand and open finance accounts are replaced as a whole by the
            // file's version. Only the ID and the club stay those of the target, so the update
            // hits the existing row.
            auto neu = std::make_shared<KontoDTO>(*datei);
            neu->ID = vorhanden->ID;
            neu->VereinID = vorhanden->VereinID;
            buchung->updateKonto(neu);
        } else if (!KontoDTOA::equal(datei, vorhanden)) {
            // For the other accounts the target's record stays in force and only the name and the
            // print setting come from the file. Nothing is written when the two already count as
            // equal.
            vorhanden->Bezeichnung = datei->Bezeichnung;
            vorhanden->SollDrucken = datei->SollDrucken;
            buchung->updateKonto(vorhanden);
        }
    }
    return offen;
}

// Takeover: one opening booking per opened account with the file's closing balance.
void eroeffnungsbuchungen(int vereinID, const VereinDatenDTO &d, const QList<int> &offen)
{
    BuchungBO *buchung = BuchungBO::getInstance();
    for (const int nummer : offen) {
        // Summed in memory: rounded to cents so no binary remainder is carried.
        const double saldo = QVRFormat::roundCents(BuchungBO::getFinanzKontoSaldo(nummer, d.BuchungList));
        // An account that already has an opening booking only gets the new amount. Running the
        // takeover again therefore corrects the balance instead of adding a second opening booking
        // that would count it twice.
        if (auto vorhanden = buchung->getEroeffenungsbuchung(vereinID, nummer)) {
            vorhanden->Betrag = saldo;
            buchung->updateBuchung(vorhanden);
            continue;
        }
        auto b = std::make_shared<BuchungDTO>();
        b->ID = buchung->getNextBuchungID(vereinID);
        b->BelegNr = 1;
        // The opening falls on the first day of the year after the file's: a file for 2023 gives 1
        // January 2024. The year comes from the file's club record, so that record must be
        // present.
        b->Datum = QVRFormat::fromQDate(QDate(d.Verein->RegisterJahr + 1, 1, 1));
        b->Betrag = saldo;
        // The balance is booked between the opening account and the finance account; no tax
        // account is involved, hence 0 below.
        b->GKontoNr = Kontenrollen::kEroeffnung;
        b->FKontoNr = nummer;
        b->SKontoNR = 0;
        b->Bemerkung = QStringLiteral("Konto Eröffnung");
        b->FBuchungID = -1;
        b->InventarID = -1;
        b->InventarZweck = -1;
        b->SpendenQuittungID = -1;
        b->InventarBetrag = 0;
        b->VereinID = vereinID;
        buchung->insertBuchung(b);
    }
}

// Restore: the bookings of the club-year replaced batch by batch.
class BuchungenSchreiber : public VereinsjahrListenSchreiber
{
public:
    // The list writer is obtained from the DAO in the initialiser list. This relies on fDao being
    // declared before fSchreiber, since members are initialised in the order of their declaration.
    explicit BuchungenSchreiber(int pVereinID)
        : fVereinID(pVereinID), fDao(DBXDAOFacotry->getBuchungDAO()), fSchreiber(fDao->listenSchreiber())
    {
    }

    // Must run before the first batch: it removes the club's present bookings, which would
    // otherwise remain beside the restored ones, and restarts the search for the highest ID.
    void beginnen() override
    {
        fDao->deleteBuchung(fVereinID);
        fHoechsteID = 0;
    }

    // Prepares a batch without touching the writer's own state: the batch carries its highest ID
    // itself, and schreiben merges it later. The club is set first, so that the prepared rows
    // already belong to the target club. An empty batch reports 0.
    std::unique_ptr<Stapel> vorbereiten(const VereinDatenDTO &pDaten) const override
    {
        SicherungsListe::vereinSetzen(pDaten.BuchungList, fVereinID);
        auto stapel = std::make_unique<Bereit>();
        stapel->buchungen = fSchreiber->vorbereiten(pDaten.BuchungList);
        for (const auto &[key, b] : pDaten.BuchungList)
            stapel->hoechsteID = std::max<qint64>(stapel->hoechsteID, b->ID);
        return stapel;
    }

    void schreiben(const Stapel &pStapel) override
    {
        // The cast is unchecked, so only batches made by vorbereiten of this class may be passed
        // in.
        const Bereit &bereit = static_cast<const Bereit &>(pStapel);
        fSchreiber->schreiben(*bereit.buchungen);
        // The maximum is kept over all batches, in whatever order their IDs come: batches ending
        // at 40 and 25 leave 40, which abschliessen hands to the ID generator.
        fHoechsteID = std::max(fHoechsteID, bereit.hoechsteID);
    }

    // Every booking of the club-year was written here: its highest ID is known.
    void abschliessen() override { fDao->moveBuchungGenerator(fVereinID, fHoechsteID); }

private:
    // Keeps the DAO's prepared batch together with the highest ID found in it, so both travel from
    // vorbereiten to schreiben as one object.
    struct Bereit : Stapel
    {
        std::unique_ptr<BuchungDAO::ListenSchreiber::Stapel> buchungen;
        qint64 hoechsteID = 0;
    };

    const int fVereinID;
    BuchungDAO *const fDao;
    const std::unique_ptr<BuchungDAO::ListenSchreiber> fSchreiber;
    qint64 fHoechsteID = 0;
};

} // namespace

// Assembles the part from callbacks that hold no state of their own: each gets the club ID as a
// parameter and fetches the BuchungBO instance when it is called.
VereinsjahrTeil buchungTeil()
{
    using SicherungsListe::vereinSetzen;
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Buchungen;
    t.Name = QStringLiteral("Buchungen");
    // A new club-year starts with the chart of accounts for its club type and without bookings.
    // The type is dereferenced, so it must be set.
    t.anlegen = [](const VereinDTO &v) {
        BuchungBO *buchung = BuchungBO::getInstance();
        buchung->insertKontoListe(buchung->getKontoPlanListe(v.ID, v.VereinType->ID));
    };
    t.loeschen = [](int id) {
        BuchungBO *buchung = BuchungBO::getInstance();
        buchung->deleteBuchung(id);
        buchung->deleteKonto(id);
    };
    t.sammeln = [](int id, VereinDatenDTO &d) {
        BuchungBO *buchung = BuchungBO::getInstance();
        d.BuchungList = buchung->getBuchungList(id);
        d.KontoList = buchung->getKontoList(id);
    };
    // Replaces only the accounts. The club is set on the records before the insert, and the old
    // accounts are deleted before the new ones go in.
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        // The bookings are written by their list's writer before.
        BuchungBO *buchung = BuchungBO::getInstance();
        QVRProgressUtil::report(pProzent, 15);
        vereinSetzen(d.KontoList, id);
        buchung->deleteKonto(id);
        buchung->insertKontoListe(d.KontoList);
        QVRProgressUtil::report(pProzent, 30);
    };
    // The accounts must come first, because konten returns the list of accounts that
    // eroeffnungsbuchungen opens. The target year is left unnamed: the opening date follows from
    // the file's year.
    t.uebernehmen = [](int id, int, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        debug(QStringLiteral("Start konto übernahme"));
        const QList<int> offen = konten(id, d);
        debug(QStringLiteral("end konto übernahme"));
        QVRProgressUtil::report(pProzent, 15);

        debug(QStringLiteral("Start Buchung übernahme"));
        eroeffnungsbuchungen(id, d, offen);
        debug(QStringLiteral("Ende Buchung übernahme"));
        QVRProgressUtil::report(pProzent, 20);
    };
    t.migrieren = [](int id, int pDateiVersion) {
        BuchungBO *buchung = BuchungBO::getInstance();
        buchung->updateKontoTable(id, pDateiVersion);
        buchung->updateKontoPlan(pDateiVersion);
        buchung->updateBuchungTable(pDateiVersion);
    };
    VereinsjahrListe buchungen =
        SicherungsListe::direkt(QStringLiteral("Buchungs"), QStringLiteral("Buchung"), &VereinDatenDTO::BuchungList,
                                &BuchungDTOA::toBuchungXMLStream, &BuchungDTOA::toBuchungDTO, 15);
    // Each call creates a fresh writer for the club, so no highest ID is carried from one restore
    // into the next. It has to be attached before the list is moved into t.Listen below.
    buchungen.schreiber = [](int id) { return std::make_unique<BuchungenSchreiber>(id); };
    t.Listen = {
        std::move(buchungen),
        SicherungsListe::knoten(QStringLiteral("Kontos"), QStringLiteral("Konto"), &VereinDatenDTO::KontoList,
                                &KontoDTOA::toKontoXMLNode, &KontoDTOA::toKontoDTO, 30),
    };
    t.Tabellen = {{QStringLiteral("BUCHUNG"), true}, {QStringLiteral("KONTO"), true}};
    return t;
}
