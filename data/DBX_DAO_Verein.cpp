/*
 * Manages the club-year rows in table VEREIN together with the database generators that belong to
 * each of them. insertVerein and deleteVerein change the row and its generators in one
 * transaction, guided by a table list that setGeneratorTabellen must fill beforehand. Reading a
 * full DTO goes through readVerein, which can fetch club type and address from other DAOs. The
 * lighter queries read a few columns directly and build no DTOs.
 */
#include "data/DBX_DAO_Verein.h"

#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DAO_Adresse.h"
#include "data/DAO_VereinType.h"
#include "data/DTOA_Verein.h"
#include "data/GeneratorNachzug.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Club type and address of a club-year row come from the factory's objects.
std::shared_ptr<VereinDTO> readVerein(TClientDataSet &row)
{
    // Before the factory exists the row is converted alone, without lookups for club type and
    // address.
    if (!DBXDAOFacotry)
        return VereinDTOA::toVereinDTO(row);
    TDBXDAOFacotry *factory = DBXDAOFacotry;
    // The lookups are passed as callbacks that ask the factory for the DAO only when they are
    // called.
    return VereinDTOA::toVereinDTO(
        row, [factory](int typeID) { return factory->getVereinTypeDAO()->getVereinTypeDTO(typeID); },
        [factory](int vereinID, int adresseID) {
            return factory->getAdresseDAO()->getAdresse(vereinID, adresseID);
        });
}

} // namespace

TVereinDBXDAO::TVereinDBXDAO(const QSqlDatabase &db) : TBasicDBXDAO(db, QStringLiteral("VEREIN")) {}

namespace {
QStringList &generatoren()
{
    // One list for the whole process, shared by all objects of the class and empty until it is
    // set. While it is empty, insertVerein creates no generators and deleteVerein drops none.
    static QStringList tabellen;
    return tabellen;
}
} // namespace

const QStringList &TVereinDBXDAO::generatorTabellen() { return generatoren(); }

// Replaces the whole list; it does not add to it.
void TVereinDBXDAO::setGeneratorTabellen(const QStringList &pTabellen) { generatoren() = pTabellen; }

void TVereinDBXDAO::insertVerein(const std::shared_ptr<VereinDTO> &pVerein)
{
    if (!pVerein)
        return;
    const int id = pVerein->ID;
    // Row and generators together: a refused generator leaves no half-made club-year.
    inTransaction([&] {
        insertRow([&](TClientDataSet &row) { VereinDTOA::toVereinEO(pVerein, row); });
        // One generator per listed table, named from the table and the club-year ID.
        for (const QString &table : generatorTabellen())
            execDDL(QStringLiteral("CREATE GENERATOR ") + generatorName(table, id) + QLatin1Char(';'));
    });
}

void TVereinDBXDAO::updateVerein(const std::shared_ptr<VereinDTO> &pVerein)
{
    if (!pVerein)
        return;
    // A club-year is found by its ID alone, unlike the rows that belong to one.
    updateRow({{QStringLiteral("ID"), pVerein->ID}},
              [&](TClientDataSet &row) { VereinDTOA::toVereinEO(pVerein, row); });
}

void TVereinDBXDAO::deleteVerein(int pID)
{
    inTransaction([&] {
        // If no row was deleted, the generators stay untouched. The return leaves only the lambda,
        // not deleteVerein itself.
        if (deleteRows({{QStringLiteral("ID"), pID}}) == 0)
            return;
        // A generator that is already gone is not missed.
        for (const QString &table : generatorTabellen()) {
            // The name must be built exactly as in insertVerein, or the generator would not be
            // found and would stay behind.
            const QString name = generatorName(table, pID);
            if (GeneratorNachzug::vorhanden(database(), name))
                execDDL(QStringLiteral("DROP GENERATOR ") + name + QLatin1Char(';'));
        }
    });
}

// Club-year IDs come from the one sequence SEQ_VEREIN, not from a generator per club-year.
int TVereinDBXDAO::getID()
{
    return GeneratorNachzug::naechsteID(database(), QStringLiteral("SEQ_VEREIN"), tableName());
}

std::shared_ptr<VereinDTO> TVereinDBXDAO::getVereinDTO(const QString &pVereinNummer, int pVereinTypeID,
                                                       int pRegJahr)
{
    // Number, club type and register year are needed together, since the same number can occur in
    // several years, as getVereinJahrList shows.
    return getRow<VereinDTO>({{QStringLiteral("NUMMER"), pVereinNummer},
                              {QStringLiteral("VEREIN_TYPE_ID"), pVereinTypeID},
                              {QStringLiteral("REGISTER_JAHR"), pRegJahr}},
                             readVerein);
}

std::shared_ptr<VereinDTO> TVereinDBXDAO::getVereinDTO(int pID)
{
    return getRow<VereinDTO>({{QStringLiteral("ID"), pID}}, readVerein);
}

namespace {

// Shared by getVereinList and getVereinEintraege so that both give a club-year the same text: 2023
// and "Musikverein" become "2023 | Musikverein".
QString vereinSchluessel(int pRegisterJahr, const QString &pName)
{
    return QString::number(pRegisterJahr) + QStringLiteral(" | ") + pName;
}

} // namespace

TDTOList<VereinDTO> TVereinDBXDAO::getVereinList()
{
    return getRows<VereinDTO>({QStringLiteral(" SELECT * FROM VEREIN"), QStringLiteral(" ORDER BY REGISTER_JAHR, NAME ")},
                              {}, readVerein,
                              [](const VereinDTO &v) { return vereinSchluessel(v.RegisterJahr, v.Name); });
}

// Cheaper than getVereinList when only ID and label are needed: three columns are read, and no
// club type or address is looked up.
QList<VereinEintrag> TVereinDBXDAO::getVereinEintraege()
{
    TDatenKette chain(database());
    TClientDataSet &rows = chain.open(
        {QStringLiteral(" SELECT ID, REGISTER_JAHR, NAME FROM VEREIN"), QStringLiteral(" ORDER BY REGISTER_JAHR, NAME ")});
    // The field pointers are fetched once; each pass of the loop reads the current row through
    // them.
    const TField *id = rows.fieldByName(QStringLiteral("ID"));
    const TField *jahr = rows.fieldByName(QStringLiteral("REGISTER_JAHR"));
    const TField *name = rows.fieldByName(QStringLiteral("NAME"));
    QList<VereinEintrag> eintraege;
    for (rows.first(); !rows.eof(); rows.next())
        eintraege.append({id->asInteger(), vereinSchluessel(jahr->asInteger(), name->asString())});
    return eintraege;
}

QStringList TVereinDBXDAO::getVereinJahrList(const QString &pVereinNummer, int pVereinType)
{
    TDatenKette chain(database());
    // The number is bound as a parameter because it is text, while the numeric club type is
    // written into the SQL.
    TClientDataSet &rows = chain.open({QStringLiteral(" SELECT REGISTER_JAHR, NUMMER FROM VEREIN "),
                                       QStringLiteral(" WHERE NUMMER = :NUMMER "),
                                       QStringLiteral(" AND VEREIN_TYPE_ID = ") + QString::number(pVereinType),
                                       QStringLiteral(" ORDER BY REGISTER_JAHR ")},
                                      {{QStringLiteral("NUMMER"), pVereinNummer}});
    QStringList years;
    const TField *nummer = rows.fieldByName(QStringLiteral("NUMMER"));
    const TField *jahr = rows.fieldByName(QStringLiteral("REGISTER_JAHR"));
    // For "12" the query can also return a row stored as "12 ", which the string comparison drops.
    // With no rows the loop does not run and the list stays empty.
    for (rows.first(); !rows.eof(); rows.next()) {
        // The database ignores trailing blanks; the number must match whole.
        if (nummer->asString() == pVereinNummer)
            years << QString::number(jahr->asInteger());
    }
    return years;
}
