#include "bookkeeping/Zeitraum.h"

#include <gtest/gtest.h>

TEST(ZeitraumTest, MonthsQuartersAndYearOfTheRegisterYear)
{
    struct Fall
    {
        int jahr, art, nr;
        QDate beginn, ende;
    };
    const Fall faelle[] = {
        {2024, 1, 2, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {2023, 1, 2, QDate(2023, 2, 1), QDate(2023, 2, 28)},
        // divisible by 4 but no leap year: February has 28 days
        {2100, 1, 2, QDate(2100, 2, 1), QDate(2100, 2, 28)},
        {2000, 1, 2, QDate(2000, 2, 1), QDate(2000, 2, 29)},
        {2024, 1, 1, QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {2024, 1, 4, QDate(2024, 4, 1), QDate(2024, 4, 30)},
        {2024, 1, 12, QDate(2024, 12, 1), QDate(2024, 12, 31)},
        {2024, 2, 1, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {2024, 2, 3, QDate(2024, 7, 1), QDate(2024, 9, 30)},
        {2024, 2, 4, QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {2024, 3, 0, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {2024, 3, 7, QDate(2024, 1, 1), QDate(2024, 12, 31)},
    };
    for (const Fall &f : faelle) {
        QDate b, e;
        EXPECT_TRUE(Zeitraum::berechnen(f.jahr, f.art, f.nr, b, e)) << f.jahr << " " << f.art << " " << f.nr;
        EXPECT_EQ(b, f.beginn) << f.jahr << " " << f.art << " " << f.nr;
        EXPECT_EQ(e, f.ende) << f.jahr << " " << f.art << " " << f.nr;
    }
    // another kind or number leaves the dates as they were
    for (const auto &[art, nr] : {std::pair{1, 0}, {1, 13}, {2, 5}, {2, 0}, {4, 1}, {0, 1}}) {
        QDate b(2020, 5, 5), e(2020, 6, 6);
        EXPECT_FALSE(Zeitraum::berechnen(2024, art, nr, b, e));
        EXPECT_EQ(b, QDate(2020, 5, 5));
        EXPECT_EQ(e, QDate(2020, 6, 6));
    }
}
