#include "bookkeeping/VereinUebernahme.h"

#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinsjahrTeile.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Adresse.h"
#include "data/DTOA_Konto.h"
#include "data/DTO_VereinDaten.h"

#include <QDate>

namespace {

constexpr int kKontoGrenze = 909;
const QString kFrei = QStringLiteral("frei");

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

QString key(int n) { return QString::number(n); }

QVRFormat::TDateTime tag(int jahr, int monat, int t) { return QVRFormat::fromQDate(QDate(jahr, monat, t)); }

bool istOffenesFinanzkonto(const KontoDTO &k)
{
    return k.Nummer >= 100 && k.Nummer <= 199 && k.Status.isEmpty();
}

// Step 2: accounts; returns the opened cash and bank accounts of the file.
QList<int> konten(int vereinID, const VereinDatenDTO &d)
{
    BuchungBO *buchung = BuchungBO::getInstance();
    const TDTOList<KontoDTO> ziel = buchung->getKontoList(vereinID);
    QList<int> offen;
    for (const auto &[k, datei] : d.KontoList) {
        if (istOffenesFinanzkonto(*datei))
            offen << datei->Nummer;
        if (datei->Nummer >= kKontoGrenze || datei->Bezeichnung == kFrei)
            continue;
        const std::shared_ptr<KontoDTO> vorhanden = ziel.find(key(datei->Nummer));
        if (!vorhanden) {
            auto neu = std::make_shared<KontoDTO>(*datei);
            neu->ID = buchung->getNextKontoID(vereinID);
            neu->VereinID = vereinID;
            buchung->insertKonto(neu);
        } else if (datei->IstManuell == 1 || istOffenesFinanzkonto(*datei)) {
            auto neu = std::make_shared<KontoDTO>(*datei);
            neu->ID = vorhanden->ID;
            neu->VereinID = vorhanden->VereinID;
            buchung->updateKonto(neu);
        } else if (!KontoDTOA::equal(datei, vorhanden)) {
            vorhanden->Bezeichnung = datei->Bezeichnung;
            vorhanden->SollDrucken = datei->SollDrucken;
            buchung->updateKonto(vorhanden);
        }
    }
    return offen;
}

// Step 3: one opening booking per opened account with the file's closing balance.
void eroeffnungsbuchungen(int vereinID, const VereinDatenDTO &d, const QList<int> &offen)
{
    BuchungBO *buchung = BuchungBO::getInstance();
    for (const int nummer : offen) {
        // Summed in memory: rounded to cents so no binary remainder is carried.
        const double saldo = QVRFormat::roundCents(BuchungBO::getFinanzKontoSaldo(nummer, d.BuchungList));
        if (auto vorhanden = buchung->getEroeffenungsbuchung(vereinID, nummer)) {
            vorhanden->Betrag = saldo;
            buchung->updateBuchung(vorhanden);
            continue;
        }
        auto b = std::make_shared<BuchungDTO>();
        b->ID = buchung->getNextBuchungID(vereinID);
        b->BelegNr = 1;
        b->Datum = tag(d.Verein->RegisterJahr + 1, 1, 1);
        b->Betrag = saldo;
        b->GKontoNr = 999;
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

// Step 4: unsold assets with their closing value as the opening value,
// recomputed for the target year.
void inventar(int vereinID, int zielJahr, const VereinDatenDTO &d)
{
    InventarBO *bo = InventarBO::getInstance();
    for (const auto &[k, datei] : d.InventarList) {
        if (datei->Verkauft >= 1)
            continue;
        std::shared_ptr<InventarDTO> i = bo->getInventarByAltID(vereinID, datei->ID);
        const bool neu = !i;
        if (neu) {
            i = std::make_shared<InventarDTO>();
            i->ID = bo->getInventarID(vereinID);
            i->TeilNr = datei->TeilNr;
            i->VereinID = vereinID;
        }
        i->InventarAltID = datei->ID;
        i->Nummer = datei->Nummer;
        i->Beschreibung = datei->Beschreibung;
        i->AFA = datei->AFA;
        i->Jahre = datei->Jahre;
        i->ABetrag = datei->ABetrag;
        i->ADatum = datei->ADatum;
        i->BBetrag = datei->EBetrag;
        i->BDatum = tag(zielJahr, 1, 1);
        i->EBetrag = 0;
        i->EDatum = tag(zielJahr, 12, 31);
        i->Gebraucht = datei->Gebraucht;
        i->Geaendert = datei->Geaendert;
        i->Verkauft = 0;
        i->Abschreibung = datei->Abschreibung;
        i->AbschreibungArt = datei->AbschreibungArt;
        i->InventarGroupID = datei->InventarGroupID;
        // The new year's figures; the year is the target's, whichever club-year is current.
        InventarBO::calculateInventar(i, zielJahr);
        if (neu)
            bo->insertInventar(i);
        else
            bo->updateInventar(i);
    }
}

// Step 5: asset accounts.
void inventarKonten(int vereinID, const VereinDatenDTO &d)
{
    InventarBO *bo = InventarBO::getInstance();
    const TDTOList<InventarKontoDTO> ziel = bo->getInventarKontoList(vereinID);
    for (const auto &[k, datei] : d.InventarKontoList) {
        if (datei->Bezeichnung == kFrei)
            continue;
        std::shared_ptr<InventarKontoDTO> vorhanden;
        for (const auto &[zk, z] : ziel) {
            if (z->InventarNr == datei->InventarNr) {
                vorhanden = z;
                break;
            }
        }
        if (!vorhanden) {
            auto neu = std::make_shared<InventarKontoDTO>(*datei);
            neu->ID = bo->getNextInventarKontoID(vereinID);
            neu->VereinID = vereinID;
            bo->insertInventarKonto(neu);
        } else if (datei->IstManuell == 1) {
            auto neu = std::make_shared<InventarKontoDTO>(*datei);
            neu->ID = vorhanden->ID;
            neu->VereinID = vereinID;
            bo->updateInventarKonto(neu);
        }
    }
}

// Step 6: cost centres, matched by number.
void kostenstellen(int vereinID, const VereinDatenDTO &d)
{
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    for (const auto &[k, datei] : d.KostenstelleList) {
        auto ks = std::make_shared<KostenstelleDTO>(*datei);
        ks->VereinID = vereinID;
        if (auto vorhanden = bo->getKostenstelleByNummer(vereinID, datei->Nummer)) {
            ks->ID = vorhanden->ID;
            bo->updateKostenstelle(ks);
        } else {
            ks->ID = bo->getNextKostenstelleID(vereinID);
            bo->insertKostenstelle(ks);
        }
    }
}

// Step 7: plan lines of the target year and later.
void planung(int vereinID, int zielJahr, const VereinDatenDTO &d)
{
    BetriebWirtschaftBO *bo = BetriebWirtschaftBO::getInstance();
    for (const auto &[k, datei] : d.PlanungList) {
        if (datei->Jahr < zielJahr)
            continue;
        auto p = std::make_shared<PlanungDTO>(*datei);
        p->VereinID = vereinID;
        if (auto vorhanden = bo->getPlanung(vereinID, datei->KostenstelleNummer, datei->KontoNummer)) {
            p->ID = vorhanden->ID;
            bo->updatePlanung(p);
        } else {
            p->ID = bo->getNextPlanungID(vereinID);
            bo->insertPlanung(p);
        }
    }
}

// Step 8: donors with their addresses, matched by name and first name.
void spender(int vereinID, const VereinDatenDTO &d)
{
    SpendBO *bo = SpendBO::getInstance();
    VereinBO *verein = VereinBO::getInstance();
    AdresseDAO *adressen = DBXDAOFacotry->getAdresseDAO();
    for (const auto &[k, datei] : d.SpenderList) {
        auto s = std::make_shared<SpenderDTO>(*datei);
        s->VereinID = vereinID;
        std::shared_ptr<AdresseDTO> dateiAdresse;
        if (auto a = verein->getAdresse(datei->AdresseID, d.AdresseList))
            dateiAdresse = std::make_shared<AdresseDTO>(*a);

        const std::shared_ptr<SpenderDTO> vorhanden = bo->getSpender(vereinID, datei->Name, datei->Vorname);
        std::shared_ptr<AdresseDTO> zielAdresse =
            vorhanden ? verein->getAdresse(vereinID, vorhanden->AdresseID) : nullptr;
        if (zielAdresse) {
            if (dateiAdresse) {
                dateiAdresse->ID = zielAdresse->ID;
                dateiAdresse->VereinID = vereinID;
                zielAdresse = dateiAdresse;
            }
            verein->updateAdresse(vereinID, zielAdresse);
        } else {
            // New donor, or a present donor whose address row is missing: a new address.
            zielAdresse = dateiAdresse ? dateiAdresse : std::make_shared<AdresseDTO>();
            zielAdresse->ID = adressen->getID(vereinID);
            zielAdresse->VereinID = vereinID;
            verein->insertAdresse(vereinID, zielAdresse);
        }
        s->AdresseID = zielAdresse->ID;
        if (vorhanden) {
            s->ID = vorhanden->ID;
            bo->updateSpender(s);
        } else {
            s->ID = bo->getNextSpenderID(vereinID);
            bo->insertSpender(s);
        }
    }
}

std::shared_ptr<AdresseDTO> adresseKopie(const std::shared_ptr<AdresseDTO> &a, int id, int vereinID)
{
    auto k = a ? std::make_shared<AdresseDTO>(*a) : std::make_shared<AdresseDTO>();
    k->ID = id;
    k->VereinID = vereinID;
    return k;
}

// Step 10: master data of the file for the target.
void stammdaten(int vereinID, const VereinDTO &f)
{
    VereinBO *bo = VereinBO::getInstance();
    debug(QStringLiteral("Start Stammdaten übernahme"));
    if (f.Stammdaten) {
        auto s = std::make_shared<StammdatenDTO>(*f.Stammdaten);
        s->ID = 1;
        bo->updateStammdaten(vereinID, s);
    }
    debug(QStringLiteral("End Stammdaten übernahme"));

    debug(QStringLiteral("Start Vorsitzende übernahme"));
    if (f.Vorsetzende) {
        auto v = std::make_shared<VorsitzendeDTO>(*f.Vorsetzende);
        v->ID = 1;
        v->Adresse = adresseKopie(v->Adresse, AdresseDTO::VorsitzendeAdresseID, vereinID);
        bo->updateVorsizende(vereinID, v);
        bo->updateAdresse(vereinID, v->Adresse);
    }
    debug(QStringLiteral("Ende Vorsitzende übernahme"));

    debug(QStringLiteral("Start Finanzamt übernahme"));
    if (f.Finanzamt) {
        auto fa = std::make_shared<FinanzamtDTO>(*f.Finanzamt);
        fa->ID = 1;
        fa->Adresse = adresseKopie(fa->Adresse, AdresseDTO::FinanzamtAdresseID, vereinID);
        bo->updateFinanzamt(vereinID, fa);
        bo->updateAdresse(vereinID, fa->Adresse);
    }
    debug(QStringLiteral("End Finanzamt übernahme"));

    debug(QStringLiteral("Start Verein Adresse übernahme"));
    bo->updateAdresse(vereinID, adresseKopie(f.Adresse, AdresseDTO::VereinAdresseID, vereinID));
    debug(QStringLiteral("End Verein Adresse übernahme"));

    debug(QStringLiteral("Start Berater übernahme"));
    if (f.Berater) {
        auto b = std::make_shared<BeraterDTO>(*f.Berater);
        b->ID = 1;
        b->Adresse = adresseKopie(b->Adresse, AdresseDTO::BeraterAdresseID, vereinID);
        bo->updateBerater(vereinID, b);
        bo->updateAdresse(vereinID, b->Adresse);
    }
    debug(QStringLiteral("End Berater übernahme"));
}

} // namespace

QString VereinUebernahme::quellePruefen(const VereinDTO &pZiel, const VereinDatenDTO &pDaten)
{
    const VereinDTO *datei = pDaten.Verein.get();
    const int zielTyp = pZiel.VereinType ? pZiel.VereinType->ID : -1;
    const bool passt = datei && datei->VereinType && datei->Nummer == pZiel.Nummer
                       && datei->VereinType->ID == zielTyp && pZiel.RegisterJahr == datei->RegisterJahr + 1;
    if (passt)
        return QString();
    return QStringLiteral("Dies ist keine Sicherung für diesen ")
           + (pZiel.VereinType ? pZiel.VereinType->Bezeichnung : QString()) + QStringLiteral(" : \r") + pZiel.Name
           + QStringLiteral(" Jahr ") + QString::number(pZiel.RegisterJahr - 1)
           + QStringLiteral("\r\rBitte wählen Sie eine andere Sicherung aus!");
}

QString VereinUebernahme::uebernehmen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)
{
    VereinBO::setProzent(pProzent, 0);
    debug(QStringLiteral("Start Daten Übernahme....."));
    const std::shared_ptr<VereinDTO> ziel = VereinBO::getInstance()->getVerein(pVereinID);
    if (!ziel)
        return QStringLiteral("Das Verein wird nicht gefunden!");
    const QString fehler = quellePruefen(*ziel, pDaten);
    if (!fehler.isEmpty()) {
        TLogger::getInstance().Info(fehler);
        return fehler;
    }
    const int zielJahr = ziel->RegisterJahr;
    BaseBO::inTransaktion([&] {
        VereinBO::setProzent(pProzent, 5);
        debug(QStringLiteral("Start konto übernahme"));
        const QList<int> offen = konten(pVereinID, pDaten);
        debug(QStringLiteral("end konto übernahme"));
        VereinBO::setProzent(pProzent, 15);

        debug(QStringLiteral("Start Buchung übernahme"));
        eroeffnungsbuchungen(pVereinID, pDaten, offen);
        debug(QStringLiteral("Ende Buchung übernahme"));
        VereinBO::setProzent(pProzent, 20);

        debug(QStringLiteral("Start Inventar übernahme"));
        inventar(pVereinID, zielJahr, pDaten);
        debug(QStringLiteral("End Inventar übernahme"));
        VereinBO::setProzent(pProzent, 30);

        debug(QStringLiteral("Start InventarKonto übernahme"));
        inventarKonten(pVereinID, pDaten);
        debug(QStringLiteral("End InventarKonto übernahme"));
        VereinBO::setProzent(pProzent, 65);

        debug(QStringLiteral("Start Kostenstelle übernahme"));
        kostenstellen(pVereinID, pDaten);
        debug(QStringLiteral("End Kostenstelle übernahme"));

        debug(QStringLiteral("Start Planung übernahme"));
        planung(pVereinID, zielJahr, pDaten);
        debug(QStringLiteral("End Planung übernahme"));
        VereinBO::setProzent(pProzent, 80);

        debug(QStringLiteral("Start Spender übernahme"));
        spender(pVereinID, pDaten);
        debug(QStringLiteral("End Spender übernahme"));

        for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
            if (teil.uebernehmen)
                teil.uebernehmen(pVereinID, zielJahr, pDaten, pProzent);
        }

        stammdaten(pVereinID, *pDaten.Verein);
    });
    VereinBO::setProzent(pProzent, 100);
    return QString();
}

QString VereinUebernahme::kontenUebernehmen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)
{
    VereinBO::setProzent(pProzent, 0);
    const std::shared_ptr<VereinDTO> ziel = VereinBO::getInstance()->getVerein(pVereinID);
    if (!ziel)
        return QStringLiteral("Das Verein wird nicht gefunden!");
    const QString fehler = quellePruefen(*ziel, pDaten);
    if (!fehler.isEmpty())
        return fehler;
    BuchungBO *buchung = BuchungBO::getInstance();
    BaseBO::inTransaktion([&] {
        const TDTOList<KontoDTO> zielKonten = buchung->getKontoList(pVereinID);
        const int anzahl = pDaten.KontoList.count();
        for (int i = 0; i < anzahl; ++i) {
            const std::shared_ptr<KontoDTO> datei = pDaten.KontoList.object(i);
            const std::shared_ptr<KontoDTO> vorhanden = zielKonten.find(key(datei->Nummer));
            if (datei->Bezeichnung != kFrei && vorhanden && datei->Nummer < kKontoGrenze
                && (vorhanden->SollDrucken != datei->SollDrucken || vorhanden->Bezeichnung != datei->Bezeichnung)) {
                vorhanden->SollDrucken = datei->SollDrucken;
                vorhanden->Bezeichnung = datei->Bezeichnung;
                buchung->updateKonto(vorhanden);
            }
            VereinBO::setProzent(pProzent, static_cast<int>(QVRFormat::roundHalfEven(i * 100.0 / anzahl)));
        }
    });
    return QString();
}

QString VereinUebernahme::importieren(VereinDatenDTO &pDaten, const QVRProgress &pProzent)
{
    VereinBO *bo = VereinBO::getInstance();
    const std::shared_ptr<VereinDTO> datei = pDaten.Verein;
    if (!datei || !datei->VereinType || datei->ID <= 0)
        return QStringLiteral("Die Datei enthält keinen gültigen Verein.");
    // The file's ID must not reach a template club-year (…156789) or any existing one.
    if (datei->ID % 1000000 == 156789)
        return QStringLiteral("Die Datei enthält die ID eines Vorlage-Vereins und kann nicht importiert werden.");
    QString nummerFehler;
    if (!VereinBO::isValidVereinNummer(datei->Nummer, &nummerFehler))
        return nummerFehler;
    if (bo->getVerein(datei->ID) || bo->getVerein(datei->Nummer, datei->VereinType->ID, datei->RegisterJahr))
        return existiertBereitsText();
    struct Abbruch
    {
        QString text;
    };
    try {
        BaseBO::inTransaktion([&] {
            datei->Importiert = 1;
            bo->insertVerein(std::make_shared<VereinDTO>(*datei));
            const QString fehler = bo->loadFromDaten(datei->ID, pDaten, pProzent);
            if (!fehler.isEmpty())
                throw Abbruch{fehler}; // rolls the created club-year back
        });
    } catch (const Abbruch &a) {
        return a.text;
    }
    return QString();
}

QString VereinUebernahme::hinweisText()
{
    const QChar q(u'"');
    const QStringList zeilen{
        QStringLiteral("Inventarliste prüfen und wenn nötig ändern!"),
        QString(),
        QStringLiteral("Damit ab dem Kalenderjahr 2013 die neue EÜR (Einnahmenüberschußrechnung)"),
        QStringLiteral("richtig erstellt werden kann,"),
        QString(),
        QStringLiteral("mussten ab dem 01.01.2013 einige Inventarkonten geändert werden."),
        QString(),
        QStringLiteral("Bitte prüfen Sie in Ihrer Inventarliste 2013 nach, ob die bis 31.12.2012"),
        QStringLiteral("angeschafften"),
        QString(),
        QStringLiteral("Wirtschaftsgüter am 01.01.2013 richtig betextet sind."),
        QString(),
        QStringLiteral("Sollten in Ihrer Inventarliste Wirtschaftsgüter mit falschen Inventarnummern"),
        QStringLiteral("und falschen Texten"),
        QString(),
        QStringLiteral("stehen, bitten wir Sie, diese zum 01.01.2013 entsprechend dem neuen"),
        QStringLiteral("Inventarkontenplan 2013,"),
        QString(),
        QStringLiteral("zum 01.01.2013 auf die neuen Konten umzubuchen."),
        QString(),
        QStringLiteral("Erstellen Sie dazu in ") + q + QStringLiteral("Inventar verwalten") + q
            + QStringLiteral(" zuerst die neue Inventarnummer"),
        QStringLiteral("mit den selben Werten, wie diese"),
        QString(),
        QStringLiteral("auf der alten Inventarnummer am 01.01.2013 berechnet sind und löschen Sie"),
        QStringLiteral("dann, die alte Inventarnummer im"),
        QString(),
        QStringLiteral("gleichen Fenster über ") + q + QStringLiteral("Löschen") + q + QStringLiteral("."),
        QString(),
        QStringLiteral("Bitte beachten:"),
        QStringLiteral("Die Übernahmewerte vom 31.12.2012 zum 01.01.2013 dürfen sich durch diese"),
        QStringLiteral("Änderungen nicht verändern!"),
    };
    return zeilen.join(QLatin1Char('\r'));
}
