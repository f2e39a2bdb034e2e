/*
 * Reads, writes and deletes the rows of one table whose structure it learns from the database
 * itself. tableInfo loads columns, text widths and number limits once, and the SQL statements are
 * built from them. For writing, a fill function puts the object into a dataset row, which is read
 * out as checked values and then cancelled; the values go to the database by separate SQL.
 * ValueRowWriter takes ready values for bulk loads and splits the work into convert and write.
 * List inserts move the club-years' generators in the same transaction. rowValues and checkedValue
 * use the cached structure directly, so tableInfo must have run before them.
 */
#include "data/DBX_DAO_Basic.h"

#include "common/QVRLogger.h"
#include "common/QVRUtils.h"
#include "data/DatenbankFehler.h"
#include "data/GeneratorNachzug.h"
#include "data/Transaktion.h"
#include "platform/dataset/FirebirdBulkStatement.h"
#include "platform/format/QVRFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

// --- TDatenKette -------------------------------------------------------------

TDatenKette::TDatenKette(const QSqlDatabase &db) : qry(db), dsp(&qry)
{
    // Query, provider and dataset are linked by address, so a chain must stay where it was
    // created. Its users keep it as a local object or behind a unique_ptr.
    cds.setProvider(&dsp);
}

TClientDataSet &TDatenKette::open(const QStringList &lines, const QVariantMap &params)
{
    // A chain can be used again: the old result is closed before the query text changes, and the
    // old parameters are cleared so that none of them reaches the new statement.
    if (cds.active())
        cds.close();
    qry.setSQL(lines);
    qry.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qry.setParam(it.key(), it.value());
    cds.open();
    cds.first();
    return cds;
}

// --- TBasicDBXDAO ------------------------------------------------------------

struct TBasicDBXDAO::TableInfo
{
    QStringList columns;               // data fields of a row, in table order
    QHash<QString, int> textWidth;     // text column -> characters allowed
    // Largest magnitude a number of each column (in table order) may have;
    // infinity for floating-point columns, which only refuse NaN and infinity.
    std::vector<double> numberLimit;
    // Decimals of each exact number column (in table order), -1 for others.
    std::vector<int> numberScale;
    int idColumn = -1;                 // of the column ID, -1 without one
    QString insertSql;
    // Named parameters: binding by name is much cheaper in the SQL layer
    // than by position, which builds a name for every value.
    QStringList insertParams;
};

namespace {

// Turns a field into the value bound to a statement; an invalid QVariant stands for SQL NULL. The
// resulting type matters, because checkedValue recognises numbers with limits by the type double.
QVariant bindValue(const TField *field)
{
    if (field->isNull())
        return QVariant();
    switch (field->dataType()) {
    case TFieldType::Integer:
        // Read as 64 bits, so that BIGINT columns keep their full range.
        return QVariant(field->asLargeInt());
    case TFieldType::String:
    case TFieldType::Memo:
        return QVariant(field->asString());
    case TFieldType::Float:
    case TFieldType::BCD:
        return QVariant(field->asFloat());
    case TFieldType::Date:
        return QVariant(field->asDate());
    case TFieldType::DateTime:
        return QVariant(QVRFormat::toQDateTime(field->asDateTime()));
    case TFieldType::Boolean:
        return QVariant(field->asBoolean() ? 1 : 0);
    // Blobs take the same way as types not listed, through asVariant.
    case TFieldType::Blob:
        break;
    }
    return field->asVariant();
}

// The type of the key value, not that of the field, decides how the two are compared. A null value
// matches only a null field.
bool sameValue(const TField *field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return field->isNull();
    if (field->isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return field->asString() == value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return field->asLargeInt() == value.toLongLong();
    case QMetaType::Double:
        return field->asFloat() == value.toDouble();
    default:
        return bindValue(field) == value;
    }
}

// Builds the name without the colon, as setParam expects it; the SQL text adds the colon. The
// first key column gets K0, the second K1.
QString paramName(int i)
{
    return QStringLiteral("K%1").arg(i);
}

} // namespace

QVariant TBasicDBXDAO::fieldBindValue(const TField *field)
{
    return bindValue(field);
}

// Does not touch the database; the table structure is read at the first access that needs it.
TBasicDBXDAO::TBasicDBXDAO(const QSqlDatabase &db, const QString &tableName)
    : fDatabase(db), fTableName(tableName)
{
}

TBasicDBXDAO::~TBasicDBXDAO() = default;

// For table ADRESSE and club-year 7 this gives SEQ_ADRESSE_7. Each club-year thus counts its own
// IDs, which are unique only together with the club-year.
QString TBasicDBXDAO::generatorName(const QString &tableName, int vereinID)
{
    return QStringLiteral("SEQ_") + tableName + QLatin1Char('_') + QString::number(vereinID);
}

// Needed after the table's columns have changed, as the structure is otherwise kept for the life
// of the object. Field pointers into fNewRow become invalid, and with them a ValueRowWriter that
// still exists.
void TBasicDBXDAO::resetTableInfo()
{
    fNewRow.reset();
    fTableInfo.reset();
}

TBasicDBXDAO::TableInfo &TBasicDBXDAO::tableInfo()
{
    if (fTableInfo)
        return *fTableInfo;

    auto info = std::make_unique<TableInfo>();
    auto newRow = std::make_unique<TDatenKette>(fDatabase);
    // The condition is never true, so the query brings the fields but no row. The dataset stays
    // open and later serves as the scratch row for inserts.
    newRow->open({QStringLiteral(" SELECT * FROM ") + fTableName, QStringLiteral(" WHERE 1 = 0 ")});
    // Only fields of kind Data are real columns; others must not appear in an INSERT or UPDATE.
    for (TField *field : newRow->cds.fields()) {
        if (field->fieldKind() == TFieldKind::Data)
            info->columns << field->fieldName();
    }
    if (info->columns.isEmpty())
        throw EDatabaseError(QStringLiteral("Die Tabelle %1 hat keine Spalten.").arg(fTableName));

    // Width, type and scale come from Firebird's system tables. The name is compared exactly, so
    // fTableName has to be spelled as in the catalogue, which means upper case for unquoted names.
    QSqlQuery widths(fDatabase);
    widths.prepare(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE"
        " FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " WHERE RF.RDB$RELATION_NAME = ?"));
    widths.addBindValue(fTableName);
    if (!widths.exec())
        throw EDatabaseError(widths.lastError().text());
    QHash<QString, double> limits;
    QHash<QString, int> scales;
    while (widths.next()) {
        // System names are padded with blanks, which would spoil the lookup by column name.
        const QString column = widths.value(0).toString().trimmed().toUpper();
        if (!widths.value(1).isNull())
            info->textWidth.insert(column, widths.value(1).toInt());
        // Exact numbers are stored as integers scaled by 10^-scale:
        // SMALLINT (7), INTEGER (8) and BIGINT (16).
        const int type = widths.value(2).toInt();
        // Firebird stores the scale as a negative number: two decimals appear as -2 and become 2
        // here.
        const int scale = -widths.value(3).toInt();
        const double bits = type == 7 ? 15.0 : type == 8 ? 31.0 : type == 16 ? 63.0 : 0.0;
        // An INTEGER column with two decimals gets 2^31 / 100 = 21474836.48 as its limit. Types
        // without an entry in bits get infinity and no scale.
        limits.insert(column, bits > 0 ? std::ldexp(1.0, int(bits)) / std::pow(10.0, scale)
                                       : std::numeric_limits<double>::infinity());
        if (bits > 0)
            scales.insert(column, scale);
    }
    // Both vectors follow the column order, so that checkedValue can address them by position. A
    // column not found in the catalogue gets infinity and -1, which means no limit and no
    // rounding.
    for (const QString &column : info->columns) {
        info->numberLimit.push_back(limits.value(column.toUpper(), std::numeric_limits<double>::infinity()));
        info->numberScale.push_back(scales.value(column.toUpper(), -1));
    }

    info->idColumn = int(info->columns.indexOf(QStringLiteral("ID")));
    for (int i = 0; i < info->columns.size(); ++i)
        info->insertParams << QStringLiteral(":C%1").arg(i);
    const QStringList &marks = info->insertParams;
    // Column list and parameter marks have the same order, so value c of a row belongs to the
    // parameter :Cc.
    info->insertSql = QStringLiteral("INSERT INTO ") + fTableName + QStringLiteral(" (")
        + info->columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
        + marks.join(QStringLiteral(", ")) + QLatin1Char(')');

    // Stored only after all steps have succeeded. An exception further up leaves the cache empty,
    // and the next call starts from the beginning.
    fNewRow = std::move(newRow);
    fTableInfo = std::move(info);
    return *fTableInfo;
}

// Pairs each column with its field and allowed text width, -1 meaning no width check. Resolving
// the names once spares the lookup for each row, but the pointers belong to this dataset and must
// not be used with another.
TBasicDBXDAO::RowColumns TBasicDBXDAO::columnsOf(const TClientDataSet &row)
{
    const TableInfo &info = tableInfo();
    RowColumns columns;
    columns.reserve(size_t(info.columns.size()));
    for (const QString &column : info.columns) {
        const TField *field = row.fieldByName(column);
        columns.emplace_back(field, field->isText() ? info.textWidth.value(column.toUpper(), -1) : -1);
    }
    return columns;
}

namespace {

// A value of the record with the ID pID refused: the record named with it
// (where the table has an ID).
[[noreturn]] void datensatzFehler(const EDatabaseError &e, const QVariant &pID)
{
    // Without an ID there is nothing to add, and the error goes on unchanged. The function throws
    // in either case.
    if (!pID.isValid() || pID.isNull())
        throw e;
    throw EDatabaseError(e.message() + QStringLiteral(" Es ist der Datensatz mit der ID %1.").arg(pID.toString()));
}

} // namespace

// Returns the values in table order, which the INSERT and UPDATE statements rely on. The first
// refused value ends the run, and its error is extended by the record's ID.
QVariantList TBasicDBXDAO::rowValues(const RowColumns &columns) const
{
    QVariantList values;
    values.reserve(qsizetype(columns.size()));
    try {
        for (std::size_t c = 0; c < columns.size(); ++c)
            values << checkedValue(int(c), bindValue(columns[c].first), columns[c].second);
    } catch (const EDatabaseError &e) {
        const qsizetype id = fTableInfo->columns.indexOf(QStringLiteral("ID"));
        datensatzFehler(e, id >= 0 ? bindValue(columns[std::size_t(id)].first) : QVariant());
    }
    return values;
}

// A list brings its own IDs, and the generator must be able to continue after them. An ID outside
// the bounds is therefore refused before the row is written. An empty ID fails as well, because
// its conversion to a number leaves ok false.
void TBasicDBXDAO::listenIDPruefen(const QVariant &pID) const
{
    bool ok = false;
    const qint64 id = pID.toLongLong(&ok);
    const qint64 niedrigste = niedrigsteListenID();
    if (ok && id >= niedrigste && id <= GeneratorNachzug::kHoechsteID)
        return;
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    throw EDatabaseError(QStringLiteral("Die ID %1 in der Tabelle %2 liegt außerhalb der Nummern, mit denen das "
                                        "Vereinsjahr weitergeführt werden kann (%3 bis %4).")
                             .arg(pID.isNull() ? QStringLiteral("(leer)") : pID.toString(), fTableName,
                                  deutsch.toString(niedrigste), deutsch.toString(GeneratorNachzug::kHoechsteID)));
}

// Last check of a value before it is bound; c is its position in table order. It returns the value
// to be stored, which may differ from the one passed in. Null passes unchecked, so a NOT NULL rule
// is left to the database.
QVariant TBasicDBXDAO::checkedValue(int c, QVariant value, int width) const
{
    if (!value.isValid() || value.isNull())
        return value;
    const TableInfo &info = *fTableInfo;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // The limit itself is 2^bits scaled and lies outside the range.
        if (!std::isfinite(number) || std::abs(number) >= info.numberLimit[size_t(c)]) {
            throw EDatabaseError(QStringLiteral("Der Wert %1 im Feld %2 der Tabelle %3 liegt außerhalb des Bereichs, "
                                                "den die Datenbank speichern kann.")
                                     .arg(QString::number(number, 'g', 17), info.columns.at(c), fTableName));
        }
        // Both ways to the database (SQL driver and client library) get the
        // value already rounded to the column's decimals by the money rule.
        const int scale = info.numberScale[size_t(c)];
        if (scale > 0 && !QVRFormat::fitsExactDigits(number, scale)) {
            throw EDatabaseError(QStringLiteral("Der Wert %1 im Feld %2 der Tabelle %3 hat mehr als %4 Stellen und "
                                                "lässt sich nicht genau speichern.")
                                     .arg(QVRFormat::formatFloat(QStringLiteral("0.") + QString(scale, QLatin1Char('0')), number),
                                          info.columns.at(c), fTableName)
                                     .arg(QVRFormat::kExactDigits));
        }
        // Only exact columns with decimals are rounded; the scale -1 of floating-point columns and
        // the scale 0 of whole numbers leave the value as it is.
        if (scale > 0)
            return QVariant(QVRFormat::roundTo(number, scale));
        return value;
    }
    // A negative width marks columns that are not text or have no length limit; their values skip
    // this block.
    if (width >= 0) {
        QString text = value.toString();
        // The text is adapted before its length is measured, so the check applies to what will be
        // stored.
        if (!QVRUtils::IstXmlTauglich(text)) {
            text = QVRUtils::XmlTauglich(text);
            value = text;
        }
        // Nothing is cut off: with a width of 30, a text of 30 characters passes and one of 31 is
        // refused with an error naming the field.
        if (text.size() > width) {
            throw EDatabaseError(
                QStringLiteral("Der Text im Feld %1 der Tabelle %2 ist zu lang: %3 Zeichen, erlaubt sind %4.")
                    .arg(info.columns.at(c), fTableName)
                    .arg(text.size())
                    .arg(width));
        }
    }
    return value;
}

// Ends with an exception on every path, so callers need no return after it. The system error code
// is kept in the exception for those who evaluate it.
void TBasicDBXDAO::raiseWriteError(const QString &driverText, int systemFehler) const
{
    QString text = QStringLiteral("Die Datenbank hat die Änderung in der Tabelle %1 abgelehnt").arg(fTableName);
    const QString detail = driverText.trimmed();
    // the engine's own words for the log; the user reads the cause
    TLogger::getInstance().Error(text + QStringLiteral(": ") + detail);
    // Without driver text and error code there is no cause to name, and the sentence just ends.
    text += detail.isEmpty() && systemFehler == 0 ? QStringLiteral(".")
                                                  : QStringLiteral(": ") + DatenbankFehler::grund(detail, systemFehler);
    throw EDatabaseError(text, systemFehler);
}

void TBasicDBXDAO::inTransaction(const std::function<void()> &fn)
{
    TTransaktion::ausfuehren(fDatabase, fn);
}

void TBasicDBXDAO::insertRow(const RowFill &fill)
{
    // The empty club-year list means that neither the ID range is checked nor a generator moved. A
    // single row is expected to bring an ID already drawn from its generator.
    insertRows(1, [&fill](int, TClientDataSet &row) { fill(row); }, {});
}

void TBasicDBXDAO::insertRows(int count, const IndexedRowFill &fill, const QList<int> &generatorVereinIDs)
{
    if (count <= 0)
        return;
    TableInfo &info = tableInfo();
    TClientDataSet &row = fNewRow->cds;
    // Resolved once for the whole list, because all rows pass through the same scratch row.
    const RowColumns columns = columnsOf(row);

    inTransaction([&] {
        QSqlQuery insert(fDatabase);
        if (!insert.prepare(info.insertSql))
            raiseWriteError(insert.lastError().text());
        for (int i = 0; i < count; ++i) {
            QVariantList values;
            // The scratch row is never posted. Its values are copied out first and the row is then
            // cancelled, also after an error, so the dataset is empty again for the next object.
            row.append();
            try {
                fill(i, row);
                values = rowValues(columns);
            } catch (...) {
                row.cancel();
                throw;
            }
            row.cancel();
            // Only list inserts that move generators need the range check.
            if (!generatorVereinIDs.isEmpty() && info.idColumn >= 0)
                listenIDPruefen(values.at(info.idColumn));
            for (int c = 0; c < values.size(); ++c)
                insert.bindValue(info.insertParams.at(c), values.at(c));
            if (!insert.exec())
                raiseWriteError(insert.lastError().text());
        }
        // Inside the transaction: a club-year without its generator keeps none of the rows.
        moveGenerators(generatorVereinIDs);
    });
}

// Lists the columns in the order in which a ValueFill has to supply its values.
QList<QPair<QString, TFieldType>> TBasicDBXDAO::columnTypes()
{
    const TableInfo &info = tableInfo();
    QList<QPair<QString, TFieldType>> types;
    for (const QString &column : info.columns)
        types.append({column, fNewRow->cds.fieldByName(column)->dataType()});
    return types;
}

namespace {

// One INSERT that writes `zeilen` rows: a union of one-row selects of named
// parameters, each cast to its column's own type.
QString blockInsertSql(const QString &table, const QStringList &columns, int zeilen)
{
    QStringList selects;
    for (int z = 0; z < zeilen; ++z) {
        QStringList werte;
        for (int c = 0; c < columns.size(); ++c) {
            // Row 1, column 0 gets the parameter :V1_0. The cast is needed because Firebird cannot
            // derive a type for a bare parameter in a select list.
            werte << QStringLiteral("CAST(:V%1_%2 AS TYPE OF COLUMN %3.%4)").arg(z).arg(c).arg(table, columns.at(c));
        }
        // RDB$DATABASE has exactly one row, so each SELECT yields one record. UNION ALL keeps
        // records with equal values, which a plain UNION would merge.
        selects << QStringLiteral("SELECT ") + werte.join(QStringLiteral(", ")) + QStringLiteral(" FROM RDB$DATABASE");
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") ") + selects.join(QStringLiteral(" UNION ALL "));
}

} // namespace

// Counterpart of insertRows for callers that supply plain values instead of filling a dataset row.
// Rows and generators again share one transaction.
void TBasicDBXDAO::insertValueRows(int count, const ValueFill &fill, const QList<int> &generatorVereinIDs)
{
    if (count <= 0)
        return;
    inTransaction([&] {
        valueRowWriter()->write(count, fill);
        moveGenerators(generatorVereinIDs);
    });
}

// The writer refers to this object and its cached fields, so it must not outlive the object or a
// call of resetTableInfo.
std::unique_ptr<TBasicDBXDAO::ValueRowWriter> TBasicDBXDAO::valueRowWriter()
{
    return std::unique_ptr<ValueRowWriter>(new ValueRowWriter(*this));
}

TBasicDBXDAO::ValueRowWriter::ValueRowWriter(TBasicDBXDAO &dao) : fDao(dao)
{
    const TableInfo &info = fDao.tableInfo();
    fColumns = fDao.columnsOf(fDao.fNewRow->cds);
    // One row per statement through the client library: prepared once,
    // every run only fills the buffers.
    QStringList marks;
    for (qsizetype c = 0; c < info.columns.size(); ++c)
        marks << QStringLiteral("?");
    // When no direct statement is available, fDirect is empty, and convertRow and writeBlocks take
    // the way through the SQL driver.
    fDirect = TFirebirdBulkStatement::prepare(
        fDao.fDatabase, QStringLiteral("INSERT INTO ") + fDao.fTableName + QStringLiteral(" (")
                            + info.columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                            + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // A mismatch is caught here, before values could be assigned to wrong or missing positions.
    if (fDirect && fDirect->parameterCount() != info.columns.size())
        throw EDatabaseError(QStringLiteral("Für die Tabelle %1 fehlen Werte.").arg(fDao.fTableName));
}

TBasicDBXDAO::ValueRowWriter::~ValueRowWriter() = default;

// Checks and converts the rows without running a statement, so a refused value shows up before
// anything of this batch is written. The fill function must append exactly one value per column,
// in table order.
TBasicDBXDAO::ValueRowWriter::Batch
TBasicDBXDAO::ValueRowWriter::convert(int count, const std::function<void(int index, QVariantList &values)> &fill) const
{
    Batch batch;
    const int spalten = int(fColumns.size());
    const qsizetype idSpalte = fDao.fTableInfo->columns.indexOf(QStringLiteral("ID"));
    QVariantList values;
    for (int i = 0; i < count; ++i) {
        values.clear();
        fill(i, values);
        if (values.size() != spalten)
            throw EDatabaseError(QStringLiteral("Für die Tabelle %1 fehlen Werte.").arg(fDao.fTableName));
        // Checked for every row here, unlike in insertRows. The call stands outside the try block
        // because its message already names the ID.
        if (idSpalte >= 0)
            fDao.listenIDPruefen(values.at(idSpalte));
        try {
            convertRow(values, batch);
        } catch (const EDatabaseError &e) {
            datensatzFehler(e, idSpalte >= 0 ? values.at(idSpalte) : QVariant());
        }
    }
    return batch;
}

// Fills one of the two lists of the batch, depending on fDirect. A batch therefore has to be
// written by the writer that converted it.
void TBasicDBXDAO::ValueRowWriter::convertRow(const QVariantList &values, Batch &batch) const
{
    const int spalten = int(fColumns.size());
    if (!fDirect) {
        QVariantList checked;
        checked.reserve(spalten);
        for (int c = 0; c < spalten; ++c)
            checked << fDao.checkedValue(c, values.at(c), fColumns[size_t(c)].second);
        batch.fWerte.push_back(std::move(checked));
        return;
    }
    TFirebirdBulkStatement::Row zeile = fDirect->newRow();
    for (int c = 0; c < spalten; ++c) {
        // Stays outside the inner try block, so that a refused value keeps its own message; only
        // errors from setValue are reported as rejected by the database.
        const QVariant value = fDao.checkedValue(c, values.at(c), fColumns[size_t(c)].second);
        try {
            fDirect->setValue(zeile, c, value);
        } catch (const EDatabaseError &e) {
            fDao.raiseWriteError(e.message());
        }
    }
    batch.fZeilen.push_back(std::move(zeile));
}

// Writes the rows in the order of their conversion. It opens no transaction itself;
// insertValueRows calls the writer inside one.
void TBasicDBXDAO::ValueRowWriter::write(const Batch &batch)
{
    if (!fDirect)
        return writeBlocks(batch.fWerte);
    for (const TFirebirdBulkStatement::Row &zeile : batch.fZeilen) {
        try {
            fDirect->execute(zeile);
        } catch (const EDatabaseError &e) {
            fDao.raiseWriteError(e.message(), e.systemError());
        }
    }
}

// Without the client library's path: several rows per statement through the
// SQL driver, whose every statement run costs far more than a row. The text
// stays well below the engine's 64 KB limit.
void TBasicDBXDAO::ValueRowWriter::writeBlocks(const std::vector<QVariantList> &rows)
{
    const TableInfo &info = *fDao.fTableInfo;
    const int spalten = int(info.columns.size());
    const int count = int(rows.size());
    // Estimates the rows per statement from the text length of a row. With 10 columns 24000 / 590
    // gives 40, limited to 12; with 40 columns 24000 / 2270 gives 10. The lower bound of 1 keeps
    // the loop below advancing for very wide tables.
    const int jeBlock = std::clamp(24000 / (spalten * 56 + 30), 1, 12);
    auto prepare = [&](QSqlQuery &query, int zeilen, QStringList &namen) {
        if (!query.prepare(blockInsertSql(fDao.fTableName, info.columns, zeilen)))
            fDao.raiseWriteError(query.lastError().text());
        namen.clear();
        for (int z = 0; z < zeilen; ++z) {
            for (int c = 0; c < spalten; ++c)
                namen << QStringLiteral(":V%1_%2").arg(z).arg(c);
        }
    };
    QSqlQuery voll(fDao.fDatabase);
    QStringList vollNamen;
    // The full block is prepared once and reused; a list shorter than one block does not need it.
    if (count >= jeBlock)
        prepare(voll, jeBlock, vollNamen);
    QSqlQuery rest(fDao.fDatabase);
    QStringList restNamen;
    for (int start = 0; start < count; start += jeBlock) {
        const int zeilen = std::min(jeBlock, count - start);
        // With 25 rows and blocks of 12, two runs use voll and the last one writes a single row
        // through rest. Only the final block can be shorter, so rest is prepared at most once.
        QSqlQuery &query = zeilen == jeBlock ? voll : rest;
        QStringList &namen = zeilen == jeBlock ? vollNamen : restNamen;
        if (zeilen != jeBlock)
            prepare(rest, zeilen, restNamen);
        for (int z = 0; z < zeilen; ++z) {
            const QVariantList &values = rows[size_t(start + z)];
            // The names lie row after row: with 10 columns, row 1 and column 2 are at position 12,
            // which holds :V1_2.
            for (int c = 0; c < spalten; ++c)
                query.bindValue(namen.at(z * spalten + c), values.at(c));
        }
        if (!query.exec())
            fDao.raiseWriteError(query.lastError().text());
    }
}

void TBasicDBXDAO::moveGenerators(const QList<int> &vereinIDs)
{
    for (int vereinID : vereinIDs)
        moveGenerator(vereinID);
}

// Leaves the chain standing on the matching row, which updateRow then edits. When it returns
// false, the chain has no usable position.
bool TBasicDBXDAO::findRow(TDatenKette &chain, const TKeyValues &key)
{
    QStringList lines{QStringLiteral(" SELECT * FROM ") + fTableName};
    QVariantMap params;
    for (int i = 0; i < key.size(); ++i) {
        lines << (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + key.at(i).first
                + QStringLiteral(" = :") + paramName(i);
        params.insert(paramName(i), key.at(i).second);
    }
    TClientDataSet &rows = chain.open(lines, params);
    // The database ignores trailing blanks when comparing texts; the key must match whole.
    for (rows.first(); !rows.eof(); rows.next()) {
        bool all = true;
        for (const auto &[column, value] : key) {
            if (!sameValue(rows.fieldByName(column), value)) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

// Returns false without an error when no row has this key, so callers that need the row must check
// the result.
bool TBasicDBXDAO::updateRow(const TKeyValues &key, const RowFill &fill)
{
    TDatenKette chain(fDatabase);
    if (!findRow(chain, key))
        return false;
    TClientDataSet &row = chain.cds;
    QVariantList values;
    row.edit();
    // The fill function changes only the fields it knows; the others keep the values just read and
    // are written back. The values have to be taken before cancel, which restores the old content.
    try {
        fill(row);
        values = rowValues(columnsOf(row));
    } catch (...) {
        row.cancel();
        throw;
    }
    row.cancel();

    const TableInfo &info = tableInfo();
    QStringList sets;
    for (const QString &column : info.columns)
        sets << column + QStringLiteral(" = ?");
    QStringList conditions;
    for (const auto &[column, value] : key) {
        // Key values follow the column values, as the WHERE marks follow those of SET: with 5
        // columns and 2 key parts, positions 0 to 4 belong to SET, 5 and 6 to WHERE. As these are
        // the old key values, the fill function may even change a key column.
        values << value;
        conditions << column + QStringLiteral(" = ?");
    }
    QSqlQuery update(fDatabase);
    if (!update.prepare(QStringLiteral("UPDATE ") + fTableName + QStringLiteral(" SET ")
                        + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                        + conditions.join(QStringLiteral(" AND "))))
        raiseWriteError(update.lastError().text());
    for (int c = 0; c < values.size(); ++c)
        update.bindValue(c, values.at(c));
    if (!update.exec())
        raiseWriteError(update.lastError().text());
    return true;
}

// Updates many rows with one read per club-year and one prepared statement, instead of a search
// for each row. keyOf returns the club-year first and the ID second.
void TBasicDBXDAO::updateRows(int count, const std::function<QPair<int, int>(int index)> &keyOf,
                              const IndexedRowFill &fill)
{
    if (count <= 0)
        return;
    const TableInfo &info = tableInfo();

    // One read per club-year of the list; rows found by ID through a hash.
    std::vector<std::unique_ptr<TDatenKette>> chains;
    QHash<int, TDatenKette *> chainOf;
    QHash<int, RowColumns> columnsFor;
    QHash<int, QHash<int, TBookmark>> rowOf;
    for (int i = 0; i < count; ++i) {
        const int vereinID = keyOf(i).first;
        if (chainOf.contains(vereinID))
            continue;
        chains.push_back(std::make_unique<TDatenKette>(fDatabase));
        TDatenKette *chain = chains.back().get();
        chainOf.insert(vereinID, chain);
        TClientDataSet &rows = chain->open({QStringLiteral(" SELECT * FROM ") + fTableName,
                                            QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID)});
        // Each club-year has its own dataset and so its own field pointers; the set must match the
        // dataset when the values are read.
        columnsFor.insert(vereinID, columnsOf(rows));
        QHash<int, TBookmark> &ids = rowOf[vereinID];
        const TField *id = rows.fieldByName(QStringLiteral("ID"));
        for (rows.first(); !rows.eof(); rows.next()) {
            // Rows without an ID cannot be addressed and are left out; if an ID occurs twice, the
            // first row read is the one used.
            if (!id->isNull() && !ids.contains(id->asInteger()))
                ids.insert(id->asInteger(), rows.bookmark());
        }
    }

    QStringList sets;
    for (const QString &column : info.columns)
        sets << column + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE ") + fTableName + QStringLiteral(" SET ")
        + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE VEREIN_ID = ? AND ID = ?");

    inTransaction([&] {
        QSqlQuery update(fDatabase);
        if (!update.prepare(sql))
            raiseWriteError(update.lastError().text());
        for (int i = 0; i < count; ++i) {
            const QPair<int, int> key = keyOf(i);
            const auto found = rowOf[key.first].constFind(key.second);
            // An object whose row does not exist is skipped without an error; nothing is inserted
            // in its place.
            if (found == rowOf[key.first].constEnd())
                continue;
            TClientDataSet &row = chainOf.value(key.first)->cds;
            // The stored row is selected before editing, so that fields the fill function leaves
            // alone keep their values. Since the edit is cancelled afterwards, an ID listed twice
            // starts both times from the values read at the beginning.
            row.gotoBookmark(*found);
            QVariantList values;
            row.edit();
            try {
                fill(i, row);
                values = rowValues(*columnsFor.constFind(key.first));
            } catch (...) {
                row.cancel();
                throw;
            }
            row.cancel();
            values << key.first << key.second;
            for (int c = 0; c < values.size(); ++c)
                update.bindValue(c, values.at(c));
            if (!update.exec())
                raiseWriteError(update.lastError().text());
        }
    });
}

// Returns the result of execSQL. The key must name at least one column: an empty one produces no
// WHERE clause, and the statement then covers the whole table.
int TBasicDBXDAO::deleteRows(const TKeyValues &key)
{
    QStringList lines{QStringLiteral(" DELETE FROM ") + fTableName};
    QVariantMap params;
    for (int i = 0; i < key.size(); ++i) {
        lines << (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + key.at(i).first
                + QStringLiteral(" = :") + paramName(i);
        params.insert(paramName(i), key.at(i).second);
    }
    return execSQL(lines, params);
}

int TBasicDBXDAO::deleteVereinRows(int vereinID)
{
    return execSQL({QStringLiteral(" DELETE FROM ") + fTableName,
                    QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID)});
}

qint64 TBasicDBXDAO::generatorValue(const QString &generator, qint64 step)
{
    return GeneratorNachzug::wert(fDatabase, generator, step);
}

int TBasicDBXDAO::nextID(int vereinID)
{
    return GeneratorNachzug::naechsteID(fDatabase, fTableName, vereinID);
}

void TBasicDBXDAO::moveGenerator(int vereinID)
{
    GeneratorNachzug::nachziehen(fDatabase, fTableName, vereinID);
}

// For callers that already know the highest ID and pass it on.
void TBasicDBXDAO::moveGeneratorTo(int vereinID, qint64 highest)
{
    GeneratorNachzug::nachziehen(fDatabase, fTableName, vereinID, highest);
}

double TBasicDBXDAO::sumValue(const QStringList &lines, const QVariantMap &params)
{
    TSQLQuery query(fDatabase);
    query.setSQL(lines);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.setParam(it.key(), it.value());
    const std::optional<QVariant> sum = query.firstValue();
    // SUM over no rows yields a row with NULL, which counts as 0.0 here, just like a query without
    // a result row. Callers cannot tell an empty selection from a sum of zero.
    return sum && !sum->isNull() ? sum->toDouble() : 0.0;
}

int TBasicDBXDAO::execSQL(const QStringList &lines, const QVariantMap &params)
{
    TSQLQuery query(fDatabase);
    query.setSQL(lines);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.setParam(it.key(), it.value());
    return query.execSQL();
}

// The statement runs as plain text, without parameters. The cached structure is left as it is, so
// a change to this table's columns calls for resetTableInfo afterwards.
void TBasicDBXDAO::execDDL(const QString &statement)
{
    QSqlQuery query(fDatabase);
    if (!query.exec(statement))
        raiseWriteError(query.lastError().text());
}
