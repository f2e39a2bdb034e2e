#pragma once

#include "tests/app/ShellTestSupport.h"

#include "app/buchung/U_Buchung.h"
#include "platform/ui/DBControls.h"

#include <gtest/gtest.h>

// Starts a new booking in the booking window and types its receipt number,
// date, amount and counter account, leaving each field as the user does.
inline void neueBuchung(TfrmBuchung &f, const QString &beleg, const QString &datum, const QString &betrag,
                        const QString &gegenkonto)
{
    ASSERT_TRUE(f.btnNeu->isEnabled());
    QTest::mouseClick(f.btnNeu, Qt::LeftButton);
    tippen(f.editBelegNr, beleg);
    tippen(f.editDatum, datum);
    tippen(f.editBetrag, betrag);
    tippen(f.editGKonto, gegenkonto);
}
