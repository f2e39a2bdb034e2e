/*
 * Moves the plain fields of a data object between dataset rows, SQL query records, DOM or streamed
 * backup records and bound SQL values, all driven by one table of entries. Each entry pairs an
 * element name and a column name with a member pointer, and its kind picks the conversion. The
 * table is filled at construction and not changed by the methods; the object to read or fill is
 * passed in. Reading a query takes two steps: queryColumns resolves the positions once, then
 * readQuery uses them row after row.
 */
#pragma once

#include "common/QVRUtils.h"
#include "data/DTOA_Row.h"
#include "data/DTOA_Values.h"
#include "data/DTOA_XmlRecord.h"
#include "platform/dataset/Field.h"

#include <QDomElement>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

// Column/element mapping of a data object's plain fields, in the order in
// which the backup writer appends the elements. One table per converter
// drives the row reader and writer and the backup reader and writer.
template <typename T>
class TFieldMap
{
public:
    // Amount and Date both live in a double member, so the member's type cannot tell them apart;
    // the kind decides whether the value is converted as a number or as a day.
    enum class Kind { Int, Amount, Date, Text };

    // Exactly one of the three member pointers may be set, the one that fits the kind; the methods
    // dereference it without a check. The static functions below keep this pairing, so entries
    // should be built through them.
    struct Entry
    {
        // Both names are held as bare pointers and not copied, so the characters have to outlive
        // the map, as string literals do.
        const char *element;
        const char *column;
        Kind kind;
        int T::*intField;
        double T::*doubleField;
        QString T::*textField;
    };

    static Entry Int(const char *element, const char *column, int T::*field)
    {
        return {element, column, Kind::Int, field, nullptr, nullptr};
    }
    static Entry Amount(const char *element, const char *column, double T::*field)
    {
        return {element, column, Kind::Amount, nullptr, field, nullptr};
    }
    // The compiler also accepts Amount for a date member, since both take a double; only the
    // choice of this function marks the value as a day.
    static Entry Date(const char *element, const char *column, double T::*field)
    {
        return {element, column, Kind::Date, nullptr, field, nullptr};
    }
    static Entry Text(const char *element, const char *column, QString T::*field)
    {
        return {element, column, Kind::Text, nullptr, nullptr, field};
    }

    TFieldMap(std::initializer_list<Entry> entries) : m_entries(entries) {}

    // Assigns mapped members only. Whatever the table leaves out, such as a group held as an
    // object, keeps its value and remains the caller's job.
    void readRow(T &object, const TClientDataSet &row) const
    {
        for (const Entry &e : m_entries) {
            switch (e.kind) {
            case Kind::Int: object.*(e.intField) = DTOARow::readInt(row, e.column); break;
            case Kind::Amount: object.*(e.doubleField) = DTOARow::readFloat(row, e.column); break;
            case Kind::Date: object.*(e.doubleField) = DTOARow::readDate(row, e.column); break;
            case Kind::Text: object.*(e.textField) = DTOARow::readText(row, e.column); break;
            }
        }
    }

    // A column that must differ from the object's value has to be written after this call, or it
    // is overwritten here.
    void writeRow(const T &object, TClientDataSet &row) const
    {
        for (const Entry &e : m_entries) {
            switch (e.kind) {
            case Kind::Int: DTOARow::writeInt(row, e.column, object.*(e.intField)); break;
            case Kind::Amount: DTOARow::writeFloat(row, e.column, object.*(e.doubleField)); break;
            case Kind::Date: DTOARow::writeDate(row, e.column, object.*(e.doubleField)); break;
            case Kind::Text: DTOARow::writeText(row, e.column, object.*(e.textField)); break;
            }
        }
    }

    void writeXml(const T &object, QDomElement &record) const
    {
        for (const Entry &e : m_entries) {
            switch (e.kind) {
            case Kind::Int: DTOAValues::appendInt(record, e.element, object.*(e.intField)); break;
            case Kind::Amount: DTOAValues::appendFloat(record, e.element, object.*(e.doubleField)); break;
            case Kind::Date: DTOAValues::appendDate(record, e.element, object.*(e.doubleField)); break;
            case Kind::Text: DTOAValues::appendText(record, e.element, object.*(e.textField)); break;
            }
        }
    }

    void readXml(T &object, const QDomElement &record) const
    {
        for (const Entry &e : m_entries) {
            switch (e.kind) {
            case Kind::Int: object.*(e.intField) = DTOAValues::xmlInt(record, e.element); break;
            case Kind::Amount: object.*(e.doubleField) = DTOAValues::xmlFloat(record, e.element); break;
            case Kind::Date: object.*(e.doubleField) = DTOAValues::xmlDate(record, e.element); break;
            case Kind::Text: object.*(e.textField) = DTOAValues::xmlText(record, e.element); break;
            }
        }
    }

    // The same elements straight onto a stream, as the DOM form serialises
    // them (an empty text gives an empty element).
    void writeXml(const T &object, QXmlStreamWriter &xml) const
    {
        // A change to the text of one kind here needs the same change in the DOM writer above, or
        // the two forms of a record drift apart.
        for (const Entry &e : m_entries) {
            QString text;
            switch (e.kind) {
            case Kind::Int: text = DTOAValues::intText(object.*(e.intField)); break;
            case Kind::Amount: text = DTOAValues::floatText(object.*(e.doubleField)); break;
            case Kind::Date: text = DTOAValues::dateText(object.*(e.doubleField)); break;
            case Kind::Text: text = QVRUtils::XmlTauglich(object.*(e.textField)); break;
            }
            xml.writeStartElement(QLatin1String(e.element));
            if (!text.isEmpty())
                xml.writeCharacters(text);
            xml.writeEndElement();
        }
    }

    void readXml(T &object, const TXmlRecord &record) const
    {
        for (const Entry &e : m_entries) {
            const QString text = record.childText(QLatin1String(e.element));
            switch (e.kind) {
            case Kind::Int: object.*(e.intField) = DTOAValues::readInt(text); break;
            case Kind::Amount: object.*(e.doubleField) = DTOAValues::readAmount(text, QLatin1String(e.element)); break;
            case Kind::Date: object.*(e.doubleField) = DTOAValues::readDate(text); break;
            case Kind::Text: object.*(e.textField) = text; break;
            }
        }
    }

    // Column positions of the mapped fields in a query's record; a missing
    // column raises EDatabaseError as the row reader does.
    std::vector<int> queryColumns(const QSqlRecord &record) const
    {
        // Position k of the result belongs to entry k of the table. With entries for ID and NUMMER
        // and a query selecting NUMMER, ID, the result is {1, 0}.
        std::vector<int> columns;
        for (const Entry &e : m_entries) {
            const int i = record.indexOf(QLatin1String(e.column));
            if (i < 0)
                throw EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(QLatin1String(e.column)));
            columns.push_back(i);
        }
        return columns;
    }

    // The current row of a query read as the row reader reads a dataset
    // row: NULL gives 0, day zero or empty text; dates are whole days.
    void readQuery(T &object, const QSqlQuery &query, const std::vector<int> &columns) const
    {
        // The columns must come from queryColumns of this same map, for a query with the same
        // select list, because the index is not checked. The query must also stand on a row:
        // otherwise value() yields invalid variants, which are read as NULL and give an object
        // full of zeros.
        for (std::size_t k = 0; k < m_entries.size(); ++k) {
            const Entry &e = m_entries[k];
            const QVariant v = query.value(columns[k]);
            const bool null = !v.isValid() || v.isNull();
            switch (e.kind) {
            case Kind::Int: object.*(e.intField) = null ? 0 : int(v.toLongLong()); break;
            case Kind::Amount: object.*(e.doubleField) = null ? 0.0 : v.toDouble(); break;
            // The column's value may arrive with a time of day; rounding down drops it, so
            // 45000.75 becomes 45000.
            case Kind::Date:
                if (null)
                    object.*(e.doubleField) = 0.0;
                else if (v.metaType().id() == QMetaType::QDateTime)
                    object.*(e.doubleField) = std::floor(QVRFormat::fromQDateTime(v.toDateTime()));
                else
                    object.*(e.doubleField) = QVRFormat::fromQDate(v.toDate());
                break;
            case Kind::Text:
                // Text that arrives as raw bytes is decoded explicitly as UTF-8; other values use
                // the variant's own string conversion.
                object.*(e.textField) = null ? QString()
                                        : v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                                      : v.toString();
                break;
            }
        }
    }

    // The value the row writer binds for a column of the given type, taken
    // straight from the object. Null function: the column is not mapped.
    // Throws std::invalid_argument when the column's type is not the one the
    // field is written as.
    std::function<QVariant(const T &)> bindForm(const QString &column, TFieldType type) const
    {
        // The returned function captures only the member pointer, not the entry or the map, so it
        // may outlive both. It can be resolved once per column and then called for each object.
        for (const Entry &e : m_entries) {
            if (column.compare(QLatin1String(e.column), Qt::CaseInsensitive) != 0)
                continue;
            switch (e.kind) {
            case Kind::Int:
                if (type == TFieldType::Integer) {
                    const auto f = e.intField;
                    return [f](const T &o) { return QVariant(qint64(o.*f)); };
                }
                break;
            case Kind::Amount:
                if (type == TFieldType::Float || type == TFieldType::BCD) {
                    const auto f = e.doubleField;
                    return [f](const T &o) { return QVariant(o.*f); };
                }
                break;
            case Kind::Date:
                if (type == TFieldType::Date) {
                    const auto f = e.doubleField;
                    // Rounding down first keeps a time part out of the bound date: 45000.75 is
                    // bound as day 45000.
                    return [f](const T &o) { return QVariant(QVRFormat::toQDate(std::floor(o.*f))); };
                }
                break;
            case Kind::Text:
                if (type == TFieldType::String || type == TFieldType::Memo) {
                    const auto f = e.textField;
                    return [f](const T &o) { return QVariant(o.*f); };
                }
                break;
            }
            // Reached only when the name matched but the type did not, as when an Int entry meets
            // a String column. An unmapped column leaves the loop instead and gives the empty
            // function.
            throw std::invalid_argument(std::string("column type differs: ") + e.column);
        }
        return {};
    }

private:
    std::vector<Entry> m_entries;
};
