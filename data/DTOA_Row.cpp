#include "data/DTOA_Row.h"

#include "platform/dataset/ClientDataSet.h"

namespace DTOARow {

int readInt(const TClientDataSet &row, const QString &column)
{
    return row.fieldByName(column)->asInteger();
}

double readFloat(const TClientDataSet &row, const QString &column)
{
    return row.fieldByName(column)->asFloat();
}

QVRFormat::TDateTime readDate(const TClientDataSet &row, const QString &column)
{
    return row.fieldByName(column)->asDateTime();
}

QString readText(const TClientDataSet &row, const QString &column)
{
    return row.fieldByName(column)->asString();
}

void writeInt(TClientDataSet &row, const QString &column, int value)
{
    row.fieldByName(column)->setAsInteger(value);
}

void writeFloat(TClientDataSet &row, const QString &column, double value)
{
    row.fieldByName(column)->setAsFloat(value);
}

void writeDate(TClientDataSet &row, const QString &column, QVRFormat::TDateTime value)
{
    row.fieldByName(column)->setAsDateTime(value);
}

void writeText(TClientDataSet &row, const QString &column, const QString &value)
{
    row.fieldByName(column)->setAsString(value);
}

void touchLastUpdate(TClientDataSet &row)
{
    writeDate(row, QStringLiteral("LAST_UPDATE_DATE"), QVRFormat::date());
}

} // namespace DTOARow
