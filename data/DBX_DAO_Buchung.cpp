#include "data/DBX_DAO_Buchung.h"

#include "data/DTOA_Buchung.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {
std::shared_ptr<BuchungDTO> lesen(TClientDataSet &row)
{
    return BuchungDTOA::toBuchungDTO(row);
}

const QString kGezaehlt = QStringLiteral(" AND ((IS_INFO IS NULL) OR (IS_INFO = 0))");

// Rows written per statement by the list insert.
constexpr int kZeilenJeBlock = 15;

// One statement inserting `zeilen` rows: the columns' own types declare the parameters.
QString blockSql(const QStringList &spalten, int zeilen)
{
    QStringList parameter;
    QStringList inserts;
    const QString spaltenText = spalten.join(QStringLiteral(", "));
    for (int z = 0; z < zeilen; ++z) {
        QStringList werte;
        for (int c = 0; c < spalten.size(); ++c) {
            const QString name = QStringLiteral("P%1_%2").arg(z).arg(c);
            parameter << name + QStringLiteral(" TYPE OF COLUMN BUCHUNG.") + spalten.at(c) + QStringLiteral(" = ?");
            werte << QLatin1Char(':') + name;
        }
        inserts << QStringLiteral(" INSERT INTO BUCHUNG (") + spaltenText + QStringLiteral(") VALUES (")
                + werte.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    return QStringLiteral("EXECUTE BLOCK (") + parameter.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN")
        + inserts.join(QString()) + QStringLiteral(" END");
}

[[noreturn]] void schreibFehler(const QSqlQuery &query)
{
    throw EDatabaseError(QStringLiteral("Die Datenbank hat die Änderung in der Tabelle BUCHUNG abgelehnt: ")
                         + query.lastError().text().trimmed());
}
} // namespace

TBuchungDBXDAO::TBuchungDBXDAO(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("BUCHUNG")) {}

void TBuchungDBXDAO::insert(const std::shared_ptr<BuchungDTO> &pBuchung)
{
    insertRow([&](TClientDataSet &row) { BuchungDTOA::toBuchungEO(pBuchung, row); });
}

void TBuchungDBXDAO::insert(const TDTOList<BuchungDTO> &pBuchungListe)
{
    QList<int> vereine;
    for (const auto &entry : pBuchungListe) {
        if (!vereine.contains(entry.second->VereinID))
            vereine << entry.second->VereinID;
    }
    const int anzahl = pBuchungListe.count();
    if (anzahl == 0)
        return;

    // A backup brings tens of thousands of bookings: they go in blocks of
    // rows per statement, all in one transaction, filled by the converter.
    TDatenKette leer(database());
    TClientDataSet &row = leer.open({QStringLiteral(" SELECT * FROM BUCHUNG "), QStringLiteral(" WHERE 1 = 0 ")});
    QList<const TField *> felder;
    QStringList spalten;
    for (const TField *field : row.fields()) {
        if (field->fieldKind() == TFieldKind::Data) {
            felder << field;
            spalten << field->fieldName();
        }
    }

    inTransaction([&] {
        QSqlQuery voll(database());
        if (anzahl >= kZeilenJeBlock && !voll.prepare(blockSql(spalten, kZeilenJeBlock)))
            schreibFehler(voll);
        QSqlQuery rest(database());
        for (int start = 0; start < anzahl; start += kZeilenJeBlock) {
            const int zeilen = std::min(kZeilenJeBlock, anzahl - start);
            QSqlQuery &query = zeilen == kZeilenJeBlock ? voll : rest;
            if (zeilen != kZeilenJeBlock && !rest.prepare(blockSql(spalten, zeilen)))
                schreibFehler(rest);
            int p = 0;
            for (int i = start; i < start + zeilen; ++i) {
                row.append();
                try {
                    BuchungDTOA::toBuchungEO(pBuchungListe.object(i), row);
                } catch (...) {
                    row.cancel();
                    throw;
                }
                for (const TField *field : felder)
                    query.bindValue(p++, fieldBindValue(field));
                row.cancel();
            }
            if (!query.exec())
                schreibFehler(query);
        }
        for (int vereinID : vereine)
            generatorNachziehen(vereinID);
    });
}

void TBuchungDBXDAO::update(const std::shared_ptr<BuchungDTO> &pBuchung)
{
    updateRow(vereinUndID(pBuchung->VereinID, pBuchung->ID),
              [&](TClientDataSet &row) { BuchungDTOA::toBuchungEO(pBuchung, row); });
}

void TBuchungDBXDAO::deleteBuchung(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

void TBuchungDBXDAO::deleteBuchung(int pVereinID)
{
    execSQL({QStringLiteral(" DELETE FROM BUCHUNG"), QStringLiteral(" WHERE VEREIN_ID = ") + zahl(pVereinID)});
}

void TBuchungDBXDAO::updateBuchungTable(int)
{
    // The table's schema comes from the update scripts.
}

int TBuchungDBXDAO::getID(int pVereinID)
{
    return nextID(pVereinID);
}

std::shared_ptr<BuchungDTO> TBuchungDBXDAO::getBuchung(int pVereinID, int pID)
{
    return getRow<BuchungDTO>(vereinUndID(pVereinID, pID), lesen);
}

TDTOList<BuchungDTO> TBuchungDBXDAO::liste(const QStringList &lines)
{
    return getRows<BuchungDTO>(lines, {}, lesen, [](const BuchungDTO &b) { return QString::number(b.ID); });
}

TDTOList<BuchungDTO> TBuchungDBXDAO::getBuchungListe(int pVereinID)
{
    return liste({QStringLiteral(" SELECT * FROM BUCHUNG B "), QStringLiteral(" WHERE B.VEREIN_ID = ") + zahl(pVereinID)});
}

TDTOList<BuchungDTO> TBuchungDBXDAO::getBuchungListe(int pVereinID, int pFinanzKontoNr, int pGegenKontoNr)
{
    return liste({QStringLiteral(" SELECT * FROM BUCHUNG "), QStringLiteral(" WHERE F_KONTO_NR = ") + zahl(pFinanzKontoNr),
                  QStringLiteral(" AND G_KONTO_NR = ") + zahl(pGegenKontoNr),
                  QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}

TDTOList<BuchungDTO> TBuchungDBXDAO::getBuchungListeByInventarID(int pVereinID, int pInventarID)
{
    return liste({QStringLiteral(" SELECT * FROM BUCHUNG "), QStringLiteral(" WHERE INVENTAR_ID = ") + zahl(pInventarID),
                  QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID)});
}

double TBuchungDBXDAO::getFinanzKontoSaldo(int pVereinID, int pKontoNummer)
{
    return sumValue({QStringLiteral(" SELECT SUM(BETRAG) AS SUMME FROM BUCHUNG"),
                     QStringLiteral(" WHERE F_KONTO_NR = ") + zahl(pKontoNummer),
                     QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID), kGezaehlt});
}

double TBuchungDBXDAO::getLineSaldo(int pVereinID, int pFKontoNr, int pID)
{
    // The running balance in entry (ID) order up to and including pID; the
    // database adds the exact decimals.
    return sumValue({QStringLiteral(" SELECT SUM(BETRAG) AS SUMME FROM BUCHUNG"),
                     QStringLiteral(" WHERE F_KONTO_NR = ") + zahl(pFKontoNr),
                     QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" AND ID <= ") + zahl(pID),
                     kGezaehlt});
}
