/*
 * Stores and queries the rows of INVENTAR_KONTO and logs the course of inserts and single updates.
 * Writing a list is all or nothing: a failure is logged with the position reached and then passed
 * on to the caller. One query reads INVENTAR instead, to find the numbers in use there.
 */
#include "data/DBX_DAO_InventarKonto.h"

#include "common/QVRLogger.h"
#include "data/DTOA_InventarKonto.h"

#include <exception>

namespace {
std::shared_ptr<InventarKontoDTO> lesen(TClientDataSet &row)
{
    return InventarKontoDTOA::toInventarKontoDTO(row);
}

// Turns a caught exception into text for the log. Rethrowing it is the way to get back to its
// type; handlers are tried from top to bottom, so the database error with its own message comes
// first. An exception of an unrelated type gives an empty string. The pointer must not be null,
// which holds when it is taken inside a catch block.
QString fehlerText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}
} // namespace

TInventarKontoDBXDAO::TInventarKontoDBXDAO(const QSqlDatabase &db)
    : TVereinTabelleDBXDAO(db, QStringLiteral("INVENTAR_KONTO"))
{
}

void TInventarKontoDBXDAO::insert(const std::shared_ptr<InventarKontoDTO> &pInventarKonto)
{
    TLogger &log = TLogger::getInstance();
    log.Debug(QStringLiteral("Start Insert Inventar Konto ") + QString::number(pInventarKonto->InventarNr));
    insertRow([&](TClientDataSet &row) { InventarKontoDTOA::toInventarKontoEO(pInventarKonto, row); });
    // Reached only if the insert did not throw, so a start entry without its end entry in the log
    // points to a failed insert.
    log.Debug(QStringLiteral("End Insert Inventar Konto ") + QString::number(pInventarKonto->InventarNr));
}

void TInventarKontoDBXDAO::insert(const TDTOList<InventarKontoDTO> &pInventarKontoListe)
{
    TLogger &log = TLogger::getInstance();
    log.Debug(QStringLiteral("start inser inventar konto liste ") + QString::number(pInventarKontoListe.count()));
    log.Info(QStringLiteral("Begin procedure TInventarKontoDBXDAO.insert(pInventarKontoListe)--->"));
    QList<int> vereine;
    for (const auto &entry : pInventarKontoListe)
        vereine << entry.second->VereinID;
    // Declared outside the try block so that the handler can still read it. It holds the row that
    // was last begun; if the failure comes before the first row is filled, it is still 0.
    int index = 0;
    try {
        insertListe(
            pInventarKontoListe.count(),
            [&](int i, TClientDataSet &row) {
                index = i;
                InventarKontoDTOA::toInventarKontoEO(pInventarKontoListe.object(i), row);
            },
            vereine);
    } catch (...) {
        // The whole list is rolled back; the caller learns of it.
        log.Error(QStringLiteral("Inventar Konto Liste nicht gespeichert, Index ") + QString::number(index) + QStringLiteral(": ")
                  + fehlerText(std::current_exception()));
        // A bare throw passes on the original exception with its type intact; the closing log
        // entry is then skipped.
        throw;
    }
    log.Info(QStringLiteral("End procedure TInventarKontoDBXDAO.insert(pInventarKontoListe)<---"));
}

void TInventarKontoDBXDAO::update(const std::shared_ptr<InventarKontoDTO> &pInventarKonto)
{
    TLogger &log = TLogger::getInstance();
    const QString nummer = QString::number(pInventarKonto->InventarNr);
    log.Debug(QStringLiteral("start update Inventar Konto ") + nummer);
    // The result only decides whether the extra log entry is written. No insert follows if the row
    // is not found.
    const bool gefunden = updateRow(vereinUndID(pInventarKonto->VereinID, pInventarKonto->ID), [&](TClientDataSet &row) {
        InventarKontoDTOA::toInventarKontoEO(pInventarKonto, row);
    });
    if (gefunden)
        log.Debug(QStringLiteral("Inventar konto ") + nummer + QStringLiteral(" wird gefunden"));
    log.Debug(QStringLiteral("end update Inventar Konto ") + nummer);
}

void TInventarKontoDBXDAO::update(const TDTOList<InventarKontoDTO> &pInventarKontoListe)
{
    // The first callback gives the key of entry i as the pair VereinID and ID, the second fills
    // the row for the same i. The pair must keep this order, as both parts are numbers and a swap
    // would go unnoticed by the compiler.
    updateRows(
        pInventarKontoListe.count(),
        [&](int i) { return qMakePair(pInventarKontoListe.object(i)->VereinID, pInventarKontoListe.object(i)->ID); },
        [&](int i, TClientDataSet &row) { InventarKontoDTOA::toInventarKontoEO(pInventarKontoListe.object(i), row); });
}

void TInventarKontoDBXDAO::deleteInventarKonto(int pVereinID)
{
    deleteVereinRows(pVereinID);
}

void TInventarKontoDBXDAO::deleteInventarKonto(int pVereinID, int pInventarKontoID)
{
    deleteRows(vereinUndID(pVereinID, pInventarKontoID));
}

int TInventarKontoDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

// Reads INVENTAR, not this class's own table: the result lists each number once that at least one
// item of the Verein uses, however many items share it.
QStringList TInventarKontoDBXDAO::getBenutztInventarNrList(int pVereinID)
{
    return textListe({QStringLiteral(" SELECT DISTINCT NUMMER FROM INVENTAR "),
                      QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)});
}

std::shared_ptr<InventarKontoDTO> TInventarKontoDBXDAO::getInventarKonto(int pVereinID, int pID)
{
    return getRow<InventarKontoDTO>(vereinUndID(pVereinID, pID), lesen);
}

// Searches by NUMMER within the Verein, while getInventarKonto searches by ID.
std::shared_ptr<InventarKontoDTO> TInventarKontoDBXDAO::getInventarKontoByNummer(int pVereinID, int pNummer)
{
    return getRow<InventarKontoDTO>(vereinUnd(pVereinID, QStringLiteral("NUMMER"), pNummer), lesen);
}

TDTOList<InventarKontoDTO> TInventarKontoDBXDAO::getInventarKontoList(int pVereinID)
{
    // The list is keyed by InventarNr and not by ID, so a lookup in it needs the number.
    return getRows<InventarKontoDTO>(
        {QStringLiteral(" SELECT * FROM INVENTAR_KONTO "), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)}, {},
        lesen, [](const InventarKontoDTO &k) { return QString::number(k.InventarNr); });
}
