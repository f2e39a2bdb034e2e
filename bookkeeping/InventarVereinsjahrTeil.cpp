// The assets and asset accounts as a part of the club-year.
#include "bookkeeping/BO_Inventar.h"
#include "bookkeeping/SicherungsListe.h"
#include "common/QVRLogger.h"
#include "data/DTOA_Inventar.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTO_VereinDaten.h"
#include "platform/format/QVRFormat.h"

#include <QDate>

namespace {

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

QVRFormat::TDateTime tag(int jahr, int monat, int t) { return QVRFormat::fromQDate(QDate(jahr, monat, t)); }

// Takeover: unsold assets with their closing value as the opening value,
// recomputed for the target year.
void inventar(int vereinID, int zielJahr, const VereinDatenDTO &d)
{
    InventarBO *bo = InventarBO::getInstance();
    for (const auto &[k, datei] : d.InventarList) {
        // Sold assets end with the file's year and are not carried on.
        if (datei->Verkauft >= 1)
            continue;
        // The target asset is found by the ID it had in the file, kept in InventarAltID. A
        // repeated takeover thus updates the asset it created before instead of adding another.
        std::shared_ptr<InventarDTO> i = bo->getInventarByAltID(vereinID, datei->ID);
        const bool neu = !i;
        // ID, part number and club are given once, when the asset is created. An asset found again
        // keeps its own.
        if (neu) {
            i = std::make_shared<InventarDTO>();
            i->ID = bo->getInventarID(vereinID);
            i->TeilNr = datei->TeilNr;
            i->VereinID = vereinID;
        }
        // This is the key for the next lookup by getInventarByAltID; without it, another takeover
        // would not recognise the asset.
        i->InventarAltID = datei->ID;
        i->Nummer = datei->Nummer;
        i->Beschreibung = datei->Beschreibung;
        i->AFA = datei->AFA;
        i->Jahre = datei->Jahre;
        i->ABetrag = datei->ABetrag;
        i->ADatum = datei->ADatum;
        // A closing value of 800 in the file becomes an opening value of 800 on 1 January of the
        // target year. The year-end value is cleared and dated 31 December before the calculation
        // below. Fields not assigned here, such as ZBetrag and SBetrag, keep what an existing
        // asset already has.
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
        // Written only after the calculation, so that the stored record holds the new year's
        // figures.
        if (neu)
            bo->insertInventar(i);
        else
            bo->updateInventar(i);
    }
}

// Takeover: asset accounts.
void inventarKonten(int vereinID, const VereinDatenDTO &d)
{
    InventarBO *bo = InventarBO::getInstance();
    // Read once before the loop, so accounts inserted during the takeover are not searched again.
    const TDTOList<InventarKontoDTO> ziel = bo->getInventarKontoList(vereinID);
    for (const auto &[k, datei] : d.InventarKontoList) {
        if (datei->Bezeichnung == QLatin1String("frei"))
            continue;
        std::shared_ptr<InventarKontoDTO> vorhanden;
        // The match goes by the asset account number, not by the list's key, so the list is walked
        // through up to the first hit.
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
            // A hand-made account from the file replaces the target's version under the target's
            // ID. An existing account that was not made by hand is left as it is, because there is
            // no further branch.
            auto neu = std::make_shared<InventarKontoDTO>(*datei);
            neu->ID = vorhanden->ID;
            neu->VereinID = vereinID;
            bo->updateInventarKonto(neu);
        }
    }
}

} // namespace

// Supplies the callbacks for assets and asset accounts, which are handled as two lists of the same
// part. The two takeover helpers above are reached only through uebernehmen.
VereinsjahrTeil inventarTeil()
{
    using SicherungsListe::vereinSetzen;
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Inventar;
    t.Name = QStringLiteral("Inventar");
    // A new club-year gets the asset accounts for its club type but no assets. The club type must
    // be set, as it is dereferenced.
    t.anlegen = [](const VereinDTO &v) {
        InventarBO *inventar = InventarBO::getInstance();
        inventar->insertInventarKontoListe(inventar->getInventarKontoListe(v.ID, v.VereinType->ID));
    };
    t.loeschen = [](int id) {
        InventarBO *inventar = InventarBO::getInstance();
        inventar->deleteInventar(id);
        inventar->deleteInventarKonto(id);
    };
    t.sammeln = [](int id, VereinDatenDTO &d) {
        InventarBO *inventar = InventarBO::getInstance();
        d.InventarList = inventar->getInventarList(id);
        d.InventarKontoList = inventar->getInventarKontoList(id);
    };
    // Both lists follow the same order: set the target club on the records, delete the club's old
    // rows, insert the new ones. Deleting after the insert would remove the restored rows as well.
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        InventarBO *inventar = InventarBO::getInstance();
        vereinSetzen(d.InventarList, id);
        inventar->deleteInventar(id);
        inventar->insertInventarList(d.InventarList);
        QVRProgressUtil::report(pProzent, 35);
        vereinSetzen(d.InventarKontoList, id);
        inventar->deleteInventarKonto(id);
        inventar->insertInventarKontoListe(d.InventarKontoList);
        QVRProgressUtil::report(pProzent, 60);
    };
    // The target year is passed on for the assets, as their opening and closing dates and their
    // depreciation depend on it. The asset accounts carry no year and do not need it.
    t.uebernehmen = [](int id, int pZielJahr, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        debug(QStringLiteral("Start Inventar übernahme"));
        inventar(id, pZielJahr, d);
        debug(QStringLiteral("End Inventar übernahme"));
        QVRProgressUtil::report(pProzent, 30);

        debug(QStringLiteral("Start InventarKonto übernahme"));
        inventarKonten(id, d);
        debug(QStringLiteral("End InventarKonto übernahme"));
        QVRProgressUtil::report(pProzent, 65);
    };
    // The club ID is not needed: both steps depend only on the version of the file.
    t.migrieren = [](int, int pDateiVersion) {
        InventarBO *inventar = InventarBO::getInstance();
        inventar->updateInventarKontoPlanTable(pDateiVersion);
        inventar->updateInventarKontoTable(pDateiVersion);
    };
    t.Listen = {
        SicherungsListe::knoten(QStringLiteral("Inventars"), QStringLiteral("Inventar"), &VereinDatenDTO::InventarList,
                                &InventarDTOA::toInventarXMLNode, &InventarDTOA::toInventarDTO, 35),
        SicherungsListe::knoten(QStringLiteral("InventarKontos"), QStringLiteral("InventarKonto"),
                                &VereinDatenDTO::InventarKontoList, &InventarKontoDTOA::toInventarKontoXMLNode,
                                &InventarKontoDTOA::toInventarKontoDTO, 55),
    };
    t.Tabellen = {{QStringLiteral("INVENTAR"), true}, {QStringLiteral("INVENTAR_KONTO"), true}};
    return t;
}
