#pragma once

#include "platform/format/QVRFormat.h"

#include <QString>

class TClientDataSet;

// Column access of the row converters on a dataset's current row. A missing
// column raises the dataset's EDatabaseError; a NULL column reads as 0, day
// zero or empty text.
namespace DTOARow {

int readInt(const TClientDataSet &row, const QString &column);
double readFloat(const TClientDataSet &row, const QString &column);
QVRFormat::TDateTime readDate(const TClientDataSet &row, const QString &column);
QString readText(const TClientDataSet &row, const QString &column);

void writeInt(TClientDataSet &row, const QString &column, int value);
void writeFloat(TClientDataSet &row, const QString &column, double value);
void writeDate(TClientDataSet &row, const QString &column, QVRFormat::TDateTime value);
void writeText(TClientDataSet &row, const QString &column, const QString &value);

// LAST_UPDATE_DATE := today.
void touchLastUpdate(TClientDataSet &row);

} // namespace DTOARow
