/*
 * Maps address objects to ADRESSE rows through the generic row methods of the base, with
 * AdresseDTOA converting in both directions. Club-year and ID together identify a row. Single
 * writes take the club-year from the argument, the list insert from each object.
 */
#include "data/DBX_DAO_Adresse.h"

#include "data/DTOA_Adresse.h"

#include <vector>

namespace {
const QString kTable = QStringLiteral("ADRESSE");

std::shared_ptr<AdresseDTO> readAdresse(TClientDataSet &row)
{
    return AdresseDTOA::toAdresseDTO(row);
}
} // namespace

TAdresseDBXDAO::TAdresseDBXDAO(const QSqlDatabase &db) : TBasicDBXDAO(db, kTable) {}

void TAdresseDBXDAO::insertAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse)
{
    if (!pAdresse)
        return;
    // insertRow moves no generator, so the object should already carry an ID drawn with getID.
    insertRow([&](TClientDataSet &row) { AdresseDTOA::toAdresseEO(pVereinID, pAdresse, row); });
}

void TAdresseDBXDAO::insertAdresseList(const TDTOList<AdresseDTO> &pAdresselist)
{
    // Null entries are dropped first, so that the row count and the index used by the fill
    // function refer to the same objects. Each club-year is noted once, since its generator needs
    // to be moved only once.
    std::vector<std::shared_ptr<AdresseDTO>> objects;
    QList<int> vereinIDs;
    for (const auto &[key, object] : pAdresselist) {
        if (!object)
            continue;
        objects.push_back(object);
        if (!vereinIDs.contains(object->VereinID))
            vereinIDs << object->VereinID;
    }
    insertRows(int(objects.size()),
               [&](int i, TClientDataSet &row) { AdresseDTOA::toAdresseEO(objects[size_t(i)], row); },
               vereinIDs);
}

void TAdresseDBXDAO::updateAdresse(int pVereinID, const std::shared_ptr<AdresseDTO> &pAdresse)
{
    if (!pAdresse)
        return;
    // The club-year passed in decides which row is found, not the one stored in the object.
    updateRow({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pAdresse->ID}},
              [&](TClientDataSet &row) { AdresseDTOA::toAdresseEO(pVereinID, pAdresse, row); });
}

void TAdresseDBXDAO::deleteAdresse(int pVereinID, int pID)
{
    deleteRows({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pID}});
}

void TAdresseDBXDAO::deleteAdresse(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

int TAdresseDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<AdresseDTO> TAdresseDBXDAO::getAdresse(int pVereinID, int pID)
{
    return getRow<AdresseDTO>({{QStringLiteral("VEREIN_ID"), pVereinID}, {QStringLiteral("ID"), pID}},
                              readAdresse);
}

TDTOList<AdresseDTO> TAdresseDBXDAO::getAdresseList(int pVereinID)
{
    return getRows<AdresseDTO>(
        {QStringLiteral(" SELECT * FROM ADRESSE "), QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(pVereinID)},
        {}, readAdresse, [](const AdresseDTO &a) { return QString::number(a.ID); });
}
