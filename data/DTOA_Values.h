#pragma once

#include "platform/format/QVRFormat.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Value forms shared by the record converters: the texts of backup XML
// elements and the pieces of older "|||" records.

// A text that had to be a whole number was not one.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An older record has fewer pieces than the converter reads.
class EListError : public std::runtime_error
{
public:
    explicit EListError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

namespace DTOAValues {

// Texts written into backup elements.
QString intText(int value);                       // decimal, minus for negatives
QString floatText(double value);                  // general form, decimal comma
QString dateText(QVRFormat::TDateTime value);     // dd.MM.yyyy[ HH:mm:ss]; day zero: time alone

// Lenient readers: leading blanks allowed, anything unreadable gives the default.
int readInt(const QString &text, int defaultValue = 0);
double readFloat(const QString &text);
// As readFloat, but a number no column of the database can hold (not
// finite, or 2^63 cents and more) raises EConvertError naming the field.
double readAmount(const QString &text, const QString &field);
// Whether an amount fits a NUMERIC(18,2) column.
bool istSpeicherbarerBetrag(double value);
QVRFormat::TDateTime readDate(const QString &text);
// Strict: a whole decimal number or EConvertError.
int readIntStrict(const QString &text);

// Backup record elements: appends <name>text</name> to the record element.
void appendText(QDomElement &record, const QString &name, const QString &text);
void appendInt(QDomElement &record, const QString &name, int value);
void appendFloat(QDomElement &record, const QString &name, double value);
void appendDate(QDomElement &record, const QString &name, QVRFormat::TDateTime value);
// Appends an empty child element for an inner record and returns it.
QDomElement appendRecord(QDomElement &record, const QString &name);

// Child elements looked up by name; a missing one reads as empty text.
QString xmlText(const QDomElement &record, const QString &name);
int xmlInt(const QDomElement &record, const QString &name, int defaultValue = 0);
int xmlIntStrict(const QDomElement &record, const QString &name);
double xmlFloat(const QDomElement &record, const QString &name);
QVRFormat::TDateTime xmlDate(const QDomElement &record, const QString &name);

// Pieces of one older "|||" record, numbered from 0; asking for a piece the
// record does not have raises EListError.
class RecordPieces
{
public:
    explicit RecordPieces(const QString &record);

    int count() const { return static_cast<int>(m_pieces.size()); }
    const QString &text(int index) const;
    int integer(int index) const { return readInt(text(index)); }
    int integerStrict(int index) const { return readIntStrict(text(index)); }
    double number(int index) const
    {
        return readAmount(text(index), QStringLiteral("Feld %1").arg(index));
    }
    QVRFormat::TDateTime date(int index) const { return readDate(text(index)); }

private:
    QStringList m_pieces;
};

} // namespace DTOAValues
