#pragma once

#include "platform/format/QVRFormat.h"

#include <QByteArray>
#include <QString>

// Builds the ELSTER document of one VAT pre-declaration of the current
// club-year from the booking sums, keeps the document and the transfer
// document in the data folder and returns the transfer document.
class USTVoranmeldungXDBA
{
public:
    // pZeitType 1 month, 2 quarter, 3 year; pZeitNr the month or quarter;
    // every sum but the special prepayment's runs over the two days inclusive.
    static QByteArray newUStVoranmeldung(int pZeitType, int pZeitNr, bool pBerichtigt,
                                         QVRFormat::TDateTime pBeginnDatum, QVRFormat::TDateTime pEndeDatum,
                                         const QString &pTestmerker);

    // "01".."12" for months, "41".."44" for quarters, "00" for the year;
    // empty for any other type (then no Zeitraum is written).
    static QString zeitraum(int pZeitType, int pZeitNr);
};
