/*
 * Reads and writes bookings and works out account balances. Single bookings pass through dataset
 * rows of the base class, while lists bypass them: reading uses a plain query, and writing uses a
 * list writer that first converts all values and then sends them. Balances are summed by the
 * database, with info bookings left out. One balance can also be read beside the running work on a
 * second connection, which delivers its result through a callback.
 */
#include "data/DBX_DAO_Buchung.h"

#include "data/DTOA_Buchung.h"
#include "platform/dataset/FirebirdAttachment.h"
#include "platform/dataset/FirebirdCursor.h"
#include "platform/dataset/FirebirdSideRead.h"
#include "platform/dataset/ConnectionTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {
std::shared_ptr<BuchungDTO> lesen(TClientDataSet &row)
{
    return BuchungDTOA::toBuchungDTO(row);
}

// Info bookings stay out of the balances. The null test is needed because a comparison with null
// is not true, so IS_INFO = 0 alone would also drop bookings whose flag was never set.
const QString kGezaehlt = QStringLiteral(" AND ((IS_INFO IS NULL) OR (IS_INFO = 0))");

} // namespace

TBuchungDBXDAO::TBuchungDBXDAO(const QSqlDatabase &db) : TVereinTabelleDBXDAO(db, QStringLiteral("BUCHUNG")) {}

void TBuchungDBXDAO::insert(const std::shared_ptr<BuchungDTO> &pBuchung)
{
    insertRow([&](TClientDataSet &row) { BuchungDTOA::toBuchungEO(pBuchung, row); });
}

void TBuchungDBXDAO::insert(const TDTOList<BuchungDTO> &pBuchungListe)
{
    // Bookings of club-years 5, 5 and 7 give the list 5, 7, so that the generator is moved once
    // per club-year after the rows are written and not once per booking.
    QList<int> vereine;
    for (const auto &entry : pBuchungListe) {
        if (!vereine.contains(entry.second->VereinID))
            vereine << entry.second->VereinID;
    }
    if (pBuchungListe.isEmpty())
        return;
    // A backup brings tens of thousands of bookings: their values go straight
    // from the data objects to the statement, all in one transaction.
    inTransaction([&] {
        listenSchreiber()->insert(pBuchungListe);
        for (const int vereinID : vereine)
            moveGenerator(vereinID);
    });
}

namespace {

// Splits bulk writing into two steps: vorbereiten() turns data objects into plain values without
// changing the writer, and schreiben() passes a prepared batch to the database.
class BuchungListenSchreiber : public BuchungDAO::ListenSchreiber
{
public:
    BuchungListenSchreiber(std::vector<BuchungDTOA::TBuchungWert> pWerte,
                           std::unique_ptr<TBasicDBXDAO::ValueRowWriter> pZeilen)
        : fWerte(std::move(pWerte)), fZeilen(std::move(pZeilen))
    {
    }

    std::unique_ptr<Stapel> vorbereiten(const TDTOList<BuchungDTO> &pBuchungListe) const override
    {
        auto stapel = std::make_unique<Bereit>();
        stapel->zeilen = fZeilen->convert(pBuchungListe.count(), [&](int i, QVariantList &zeile) {
            const BuchungDTO &b = *pBuchungListe.object(i);
            // Appends one value per conversion function, in the order of fWerte. That order
            // decides which column a value ends up in, so a row must neither skip a value nor add
            // one.
            for (const BuchungDTOA::TBuchungWert &wert : fWerte)
                zeile << wert(b);
        });
        return stapel;
    }

    void schreiben(const Stapel &pStapel) override
    {
        // The cast is unchecked, so pStapel has to be a batch that vorbereiten() of this class
        // returned.
        fZeilen->write(static_cast<const Bereit &>(pStapel).zeilen);
    }

private:
    // Callers hold the batch as a plain Stapel and so need not know the row writer's types.
    struct Bereit : Stapel
    {
        TBasicDBXDAO::ValueRowWriter::Batch zeilen;
    };

    const std::vector<BuchungDTOA::TBuchungWert> fWerte;
    const std::unique_ptr<TBasicDBXDAO::ValueRowWriter> fZeilen;
};

} // namespace

std::unique_ptr<BuchungDAO::ListenSchreiber> TBuchungDBXDAO::listenSchreiber()
{
    // The conversion functions are chosen once from the table's column types, so the loop over the
    // bookings just calls them.
    return std::make_unique<BuchungListenSchreiber>(BuchungDTOA::toBuchungWerte(columnTypes()), valueRowWriter());
}

void TBuchungDBXDAO::moveBuchungGenerator(int pVereinID, qint64 pHoechsteID)
{
    moveGeneratorTo(pVereinID, pHoechsteID);
}

void TBuchungDBXDAO::update(const std::shared_ptr<BuchungDTO> &pBuchung)
{
    // The key comes from the booking itself: an object with a changed ID addresses another row and
    // does not rename the old one.
    updateRow(vereinUndID(pBuchung->VereinID, pBuchung->ID),
              [&](TClientDataSet &row) { BuchungDTOA::toBuchungEO(pBuchung, row); });
}

void TBuchungDBXDAO::deleteBuchung(int pVereinID, int pID)
{
    deleteRows(vereinUndID(pVereinID, pID));
}

void TBuchungDBXDAO::deleteBuchung(int pVereinID)
{
    // Without an ID the overload removes all bookings of the club-year in one statement.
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

// The lines are joined without a separator, so each fragment has to bring its own blanks. The SQL
// passed in must select all the columns that BuchungDTOA expects.
TDTOList<BuchungDTO> TBuchungDBXDAO::liste(const QStringList &lines)
{
    // A club-year holds tens of thousands of bookings: they are read straight
    // from a forward-only query rather than through a dataset.
    QSqlQuery query(database());
    // Has to be set before exec(); it lets the driver drop rows already passed instead of caching
    // the whole result.
    query.setForwardOnly(true);
    if (!query.exec(lines.join(QString())))
        throw EDatabaseError(QStringLiteral("Die Buchungen konnten nicht gelesen werden: ")
                             + query.lastError().text().trimmed());
    const std::optional<QSqlRecord> beschrieben = TFirebirdCursor::describe(database(), query.executedQuery());
    // Column positions are worked out once before the loop, so the rows are read by index and not
    // by name. The query's own record stands in when describe() returns nothing.
    const std::vector<int> spalten = BuchungDTOA::toBuchungSpalten(beschrieben ? *beschrieben : query.record());
    TDTOList<BuchungDTO> list;
    while (query.next()) {
        std::shared_ptr<BuchungDTO> b = BuchungDTOA::toBuchungDTO(query, spalten);
        // The key is taken before the pointer is moved into the list; in a single call the order
        // of the arguments is not fixed, and b could already be empty. The ID suffices as key
        // because the list queries here each restrict VEREIN_ID.
        const QString key = QString::number(b->ID);
        list.add(key, std::move(b));
    }
    return list;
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
    return sumValue(finanzKontoSaldoSql(pVereinID, pKontoNummer));
}

namespace {

// Owns the side read and translates its result: a sum that is null because no booking matched
// becomes 0.0, while a read that brought no value arrives as nullopt. The callback can thus tell
// an empty account from a missing result.
class FinanzKontoSaldoNebenher : public BuchungDAO::SaldoNebenher
{
public:
    FinanzKontoSaldoNebenher(const QSqlDatabase &db, const QString &pSelect, QObject *pKontext,
                             std::function<void(std::optional<double>)> pGelesen)
        : fLesen(db.databaseName(), db.userName(), db.password(), pSelect, pKontext,
                 [gelesen = std::move(pGelesen)](std::optional<QVariant> wert) {
                     // as sumValue reads it: no booking, no balance
                     gelesen(wert ? std::optional<double>(wert->isNull() ? 0.0 : wert->toDouble()) : std::nullopt);
                 })
    {
    }

    void abwarten() override { fLesen.waitForValue(); }

private:
    TFirebirdSideRead fLesen;
};

} // namespace

std::unique_ptr<BuchungDAO::SaldoNebenher>
TBuchungDBXDAO::getFinanzKontoSaldoNebenher(int pVereinID, int pKontoNummer, QObject *pKontext,
                                            std::function<void(std::optional<double>)> pGelesen)
{
    // A null return means that no side read was started and pGelesen will not be called; the
    // caller then has to use getFinanzKontoSaldo().
    const QSqlDatabase db = database();
    // another connection sees nothing of a transaction running on this one
    if (!firebirdAttachment(db) || ConnectionTransaction::isOpen(db))
        return nullptr;
    // The statement is the one getFinanzKontoSaldo() runs, so both ways give the same balance for
    // the same data.
    return std::make_unique<FinanzKontoSaldoNebenher>(
        db, finanzKontoSaldoSql(pVereinID, pKontoNummer).join(QLatin1Char('\n')), pKontext, std::move(pGelesen));
}

QStringList TBuchungDBXDAO::finanzKontoSaldoSql(int pVereinID, int pKontoNummer)
{
    return {QStringLiteral(" SELECT SUM(BETRAG) AS SUMME FROM BUCHUNG"),
            QStringLiteral(" WHERE F_KONTO_NR = ") + zahl(pKontoNummer),
            QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID), kGezaehlt};
}

// Bookings of 100, -30 and 50 with IDs 1, 2 and 3 give 70 for pID 2. The booking pID need not
// exist: an unused ID yields the sum of the smaller ones.
double TBuchungDBXDAO::getLineSaldo(int pVereinID, int pFKontoNr, int pID)
{
    // The running balance in entry (ID) order up to and including pID; the
    // database adds the exact decimals.
    return sumValue({QStringLiteral(" SELECT SUM(BETRAG) AS SUMME FROM BUCHUNG"),
                     QStringLiteral(" WHERE F_KONTO_NR = ") + zahl(pFKontoNr),
                     QStringLiteral(" AND VEREIN_ID = ") + zahl(pVereinID), QStringLiteral(" AND ID <= ") + zahl(pID),
                     kGezaehlt});
}
