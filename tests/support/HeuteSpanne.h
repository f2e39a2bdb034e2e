#pragma once

#include <QDate>
#include <gtest/gtest.h>

// The days a date stored as "today" may name: from the day this object is
// made to the day it is asked, so a test that runs across midnight holds.
class HeuteSpanne
{
public:
    ::testing::AssertionResult umfasst(const QDate &pDatum) const
    {
        const QDate bis = QDate::currentDate();
        if (pDatum.isValid() && pDatum >= fVon && pDatum <= bis)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << pDatum.toString(Qt::ISODate).toStdString() << " liegt nicht zwischen "
                                             << fVon.toString(Qt::ISODate).toStdString() << " und "
                                             << bis.toString(Qt::ISODate).toStdString();
    }

private:
    QDate fVon = QDate::currentDate();
};
