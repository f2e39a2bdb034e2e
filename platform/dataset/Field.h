#pragma once

#include "platform/format/QVRFormat.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

class TClientDataSet;

// Raised for every misuse of a dataset and for database errors reaching a
// dataset or query. what() carries the UTF-8 text of message().
class EDatabaseError : public std::runtime_error
{
public:
    // pSystemFehler: the system's error number (errno) the engine reports
    // behind the refusal, 0 when it names none.
    explicit EDatabaseError(const QString &message, int pSystemError = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_systemError(pSystemError) {}
    QString message() const { return m_message; }
    int systemError() const { return m_systemError; }

private:
    QString m_message;
    int m_systemError = 0;
};

enum class TFieldType { Integer, String, Float, BCD, Date, DateTime, Boolean, Memo, Blob };

// Data: a column of the rows; Calculated: filled by OnCalcFields;
// Lookup: read from another dataset by key.
enum class TFieldKind { Data, Calculated, Lookup };

// One column of a TClientDataSet. The field keeps no value of its own: it
// reads and writes the dataset's current record (the edit buffer while the
// dataset is in edit or insert state). Fields are owned by their dataset.
//
// Null handling: a null number reads as 0, a null text as "", a null date as
// 0, a null Boolean as false. setAsString("") on a non-text field sets null.
// Writing while the dataset is not in edit/insert state raises EDatabaseError;
// text that does not fit the type raises EDatabaseError with a German message.
class TField
{
public:
    TField(TClientDataSet *dataSet, const QString &fieldName, TFieldType type, int size,
           TFieldKind kind);

    TClientDataSet *dataSet() const { return m_dataSet; }
    QString fieldName() const { return m_fieldName; }
    TFieldType dataType() const { return m_type; }
    TFieldKind fieldKind() const { return m_kind; }
    int index() const { return m_index; }              // position in the dataset's fields()
    bool isNumeric() const;                            // Integer, Float, BCD
    bool isText() const;                               // String, Memo

    bool isNull() const;
    void clear();

    QString asString() const;
    void setAsString(const QString &value);
    int asInteger() const;
    void setAsInteger(int value);
    qint64 asLargeInt() const;
    void setAsLargeInt(qint64 value);
    double asFloat() const;
    void setAsFloat(double value);
    QVRFormat::TDateTime asDateTime() const;
    void setAsDateTime(QVRFormat::TDateTime value);
    QDate asDate() const;                              // invalid when null
    void setAsDate(const QDate &value);
    bool asBoolean() const;
    void setAsBoolean(bool value);
    QVariant asVariant() const;                        // null: invalid QVariant
    void setAsVariant(const QVariant &value);          // converted to the field's type

    // Text for display: displayFormat applied (numbers: FormatFloat pattern,
    // dates: a date pattern such as "dd.mm.yyyy"), else asString.
    QString displayText() const;
    // Text while the value is being edited: editFormat applied, else asString.
    QString editText() const;
    // What data-aware controls call with typed text: OnSetText when set, else setAsString.
    void setText(const QString &text);

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    QString editFormat() const { return m_editFormat; }
    void setEditFormat(const QString &format) { m_editFormat = format; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    int displayWidth() const;                          // characters; default from size/type
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    int size() const { return m_size; }
    // Part of the key by which the provider finds the row when writing a change.
    bool inKey() const { return m_inKey; }
    void setInKey(bool inKey) { m_inKey = inKey; }
    // Read from the database after the rows, when first needed (see
    // TClientDataSet): for wide rows of which a view shows a few columns.
    bool fetchOnDemand() const { return m_fetchOnDemand; }
    void setFetchOnDemand(bool onDemand) { m_fetchOnDemand = onDemand; }

    // Lookup definition (kind Lookup): the value of lookupResultField in the
    // row of lookupDataSet whose lookupKeyFields equal this dataset's keyFields
    // ("A;B" lists of equal length).
    TClientDataSet *lookupDataSet() const { return m_lookupDataSet; }
    QString keyFields() const { return m_keyFields; }
    QString lookupKeyFields() const { return m_lookupKeyFields; }
    QString lookupResultField() const { return m_lookupResultField; }
    void setLookup(TClientDataSet *lookupDataSet, const QString &keyFields,
                   const QString &lookupKeyFields, const QString &lookupResultField);

    // Field events.
    std::function<void(TField &field, const QString &text)> OnSetText;
    std::function<void(TField &field)> OnChange;

    // Converts any value to this field's storage type (invalid = null).
    QVariant convert(const QVariant &value) const;

private:
    friend class TClientDataSet;
    void store(const QVariant &value);

    TClientDataSet *m_dataSet;
    QString m_fieldName;
    TFieldType m_type;
    int m_size;
    TFieldKind m_kind;
    int m_index = -1;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_displayLabel;
    int m_displayWidth = -1;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_inKey = false;
    bool m_fetchOnDemand = false;
    TClientDataSet *m_lookupDataSet = nullptr;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
};

namespace DatasetFormat {
// Formats a date/time by a date pattern with the tokens d dd ddd dddd m mm
// mmm mmmm yy yyyy h hh n nn s ss (m after h means minutes); other characters
// are copied, text in quotes is literal.
QString formatDateTime(const QString &pattern, QVRFormat::TDateTime value);
} // namespace DatasetFormat
