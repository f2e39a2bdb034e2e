#include "bookkeeping/LaufenderSaldo.h"

#include "platform/format/QVRFormat.h"

#include <gtest/gtest.h>

// Balances worked out by hand: 1000,00 opening (ID 1), +0,10 (ID 4), +0,20
// (ID 7), -119,00 (ID 9), read in another order than entered.
TEST(LaufenderSaldo, BalanceUpToEachBookingInEntryOrder)
{
    TLaufenderSaldo saldo;
    saldo.setzen({{9, -119.00}, {1, 1000.00}, {7, 0.20}, {4, 0.10}});
    struct Fall
    {
        int id;
        qint64 erwartet;
    };
    const Fall faelle[] = {{0, 0}, {1, 100000}, {3, 100000}, {4, 100010}, {7, 100030}, {8, 100030}, {9, 88130}, {50, 88130}};
    for (const Fall &f : faelle)
        EXPECT_EQ(QVRFormat::cents(saldo.bis(f.id)), f.erwartet) << f.id;
    EXPECT_EQ(QVRFormat::cents(saldo.gesamt()), 88130);
    EXPECT_EQ(saldo.anzahl(), 4);
}

TEST(LaufenderSaldo, OneBookingAddedChangedOrRemovedMovesTheSumsAfterIt)
{
    TLaufenderSaldo saldo;
    saldo.setzen({{1, 1000.00}, {4, 0.10}, {9, -119.00}});
    saldo.buchen(12, 25.00);              // a new booking at the end
    EXPECT_EQ(QVRFormat::cents(saldo.bis(12)), 90610);
    saldo.buchen(5, -0.35);               // entered with a lower ID
    EXPECT_EQ(QVRFormat::cents(saldo.bis(4)), 100010);
    EXPECT_EQ(QVRFormat::cents(saldo.bis(5)), 99975);
    EXPECT_EQ(QVRFormat::cents(saldo.gesamt()), 90575);
    saldo.buchen(4, 10.00);               // amount changed
    EXPECT_EQ(QVRFormat::cents(saldo.bis(4)), 101000);
    EXPECT_EQ(QVRFormat::cents(saldo.gesamt()), 91565);
    saldo.entfernen(9);
    saldo.entfernen(77);                  // not there: nothing changes
    EXPECT_EQ(QVRFormat::cents(saldo.bis(9)), 100965);
    EXPECT_EQ(QVRFormat::cents(saldo.gesamt()), 103465);
    saldo.leeren();
    EXPECT_EQ(QVRFormat::cents(saldo.gesamt()), 0);
    EXPECT_EQ(QVRFormat::cents(saldo.bis(1)), 0);
}
