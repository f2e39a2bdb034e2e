// The EÜR lines and the account assignments as a part of the club-year.
#include "bookkeeping/SicherungsListe.h"
#include "common/QVRLogger.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "data/DTOA_EUERKonto.h"
#include "data/DTOA_EUERKontoMap.h"
#include "data/DTO_VereinDaten.h"
#include "tax/BO_EUER.h"
#include "tax/SteuerVereinsjahrTeile.h"

namespace {

// Assignments are taken over only for codes the target's form has.
void zuordnungenUebernehmen(int vereinID, const VereinDatenDTO &d)
{
    EuerBO *euer = EuerBO::getInstance();
    const TDTOList<EUERKontoDTO> zeilen = euer->getEuerKontoListe(vereinID);
    const TDTOList<EUERKontoMapDTO> map = euer->getEuerKontoMapListe(vereinID);
    for (const auto &[k, datei] : d.EuerKontoMapList) {
        auto m = std::make_shared<EUERKontoMapDTO>(*datei);
        m->VereinId = vereinID;
        if (map.indexOf(m->getIndex()) < 0 && zeilen.indexOf(m->Kennzahl) >= 0)
            euer->insertEuerKontoMap(m);
    }
}

} // namespace

VereinsjahrTeil euerTeil()
{
    VereinsjahrTeil t;
    t.Rang = VereinsjahrTeile::Rang::Euer;
    t.Name = QStringLiteral("EÜR");
    t.anlegen = [](const VereinDTO &v) {
        EuerBO::getInstance()->vorlageUebernehmen(v.ID, v.RegisterJahr);
    };
    t.loeschen = [](int id) {
        EuerBO *euer = EuerBO::getInstance();
        euer->deleteEuerKonto(id);
        euer->deleteEuerKontoMap(id);
    };
    t.sammeln = [](int id, VereinDatenDTO &d) {
        EuerBO *euer = EuerBO::getInstance();
        d.EuerKontoList = euer->getEuerKontoListe(id);
        d.EuerKontoMapList = euer->getEuerKontoMapListe(id);
    };
    t.ersetzen = [](int id, const VereinDatenDTO &d, const QVRProgress &) {
        // Files before version 26 carry no EÜR data: the club-year keeps its own.
        if (d.DateiVersion < 26)
            return;
        EuerBO *euer = EuerBO::getInstance();
        for (const auto &[key, zeile] : d.EuerKontoList)
            zeile->VereinId = id;
        euer->deleteEuerKonto(id);
        euer->insertEuerKontoListe(d.EuerKontoList);
        euer->deleteEuerKontoMap(id);
        euer->insertEuerKontoMapListe(d.EuerKontoMapList, id);
    };
    t.uebernehmen = [](int id, int, const VereinDatenDTO &d, const QVRProgress &pProzent) {
        TLogger &log = TLogger::getInstance();
        log.Debug(QStringLiteral("Start Euer Konto Map übernahme"));
        zuordnungenUebernehmen(id, d);
        // the new year's lines come with every area: the club's choice, taken over with its master data, holds
        if (d.Verein && d.Verein->Stammdaten)
            EuerBO::getInstance()->bereicheUebernehmen(id, *d.Verein->Stammdaten);
        log.Debug(QStringLiteral("End Euer Konto Map übernahme"));
        QVRProgressUtil::report(pProzent, 95);
    };
    t.migrieren = [](int, int pDateiVersion) {
        if (pDateiVersion >= 28)
            return;
        // Accounts of older files get the default assignment; the caches
        // follow the migrated club-year (once, whoever refreshes them).
        bool aufgefrischt = false;
        EuerBO *euer = EuerBO::getInstance(aufgefrischt);
        if (!aufgefrischt)
            euer->refresh();
    };
    // Files before version 26 carry no EÜR lists.
    t.Listen = {
        SicherungsListe::knoten(QStringLiteral("EuerKonten"), QStringLiteral("EuerKonto"),
                                &VereinDatenDTO::EuerKontoList, &EUERKontoDTOA::toEUERKontoXMLNode,
                                &EUERKontoDTOA::toEUERKontoDTO, -1,
                                [](const EUERKontoDTO &o) { return o.Kennzahl; }, 26),
        SicherungsListe::knoten(QStringLiteral("EuerKontoMaps"), QStringLiteral("EuerKontoMap"),
                                &VereinDatenDTO::EuerKontoMapList, &EUERKontoMapDTOA::toEUERKontoMapXMLNode,
                                &EUERKontoMapDTOA::toEUERKontoMapDTO, -1,
                                [](const EUERKontoMapDTO &o) { return o.getIndex(); }, 26),
    };
    t.Tabellen = {{QStringLiteral("EUER_KONTO"), false}, {QStringLiteral("MAP_EUER_KONTEN"), false}};
    return t;
}

void VereinsjahrTeile::steuerRegistrieren() { registrieren(euerTeil()); }

void VereinsjahrTeile::alleRegistrieren()
{
    buchhaltungRegistrieren();
    steuerRegistrieren();
    einfrieren();
}
