#pragma once

#include "data/DTO_Verein.h"

#include <memory>

// A club-year whose ELSTER master data pass the filing check with the
// program's stand-in library: Stuttgart office 2893, complete sender and adviser.
inline std::shared_ptr<VereinDTO> elsterVollstaendig()
{
    auto v = std::make_shared<VereinDTO>();
    v->Name = QStringLiteral("Turnverein Müßig e.V.");
    v->Nummer = QStringLiteral("12-3456-78");
    v->Stammdaten->SteuerNummer = QStringLiteral("93815/08152");
    v->Stammdaten->ElsterSteuerNummer = QStringLiteral("2893081508152");
    v->Finanzamt->LandNummer = QStringLiteral("28");
    v->Finanzamt->LandName = QStringLiteral("Baden-Württemberg");
    v->Finanzamt->Nummer = QStringLiteral("2893");
    v->Finanzamt->Bezeichnung = QStringLiteral("Stuttgart I");
    v->Vorsetzende->Name = QStringLiteral("Müßig");
    v->Vorsetzende->Vorname = QStringLiteral("Anna");
    v->Berater->Name = QStringLiteral("Klug");
    v->Berater->Vorname = QStringLiteral("Bernd");
    for (const auto &a : {v->Vorsetzende->Adresse, v->Berater->Adresse}) {
        a->STRASSE = QStringLiteral("Hauptstraße");
        a->HAUSENUMMER = QStringLiteral("1");
        a->PLZ = QStringLiteral("70173");
        a->ORT = QStringLiteral("Stuttgart");
    }
    return v;
}
