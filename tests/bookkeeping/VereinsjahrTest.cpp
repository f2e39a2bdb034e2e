#include "bookkeeping/Vereinsjahr.h"

#include <gtest/gtest.h>

namespace {

TEST(VereinsjahrTest, TodayInTheClubYear)
{
    const struct
    {
        int jahr;
        QDate heute;
        QDate erwartet;
    } faelle[] = {
        {2015, QDate(2026, 12, 15), QDate(2015, 12, 15)},
        {2015, QDate(2016, 2, 29), QDate(2015, 2, 28)}, // no 29 February in 2015
        {2012, QDate(2016, 2, 29), QDate(2012, 2, 29)},
        {2016, QDate(2015, 3, 31), QDate(2016, 3, 31)},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Vereinsjahr::heute(f.jahr, f.heute), f.erwartet) << f.jahr << " " << f.heute.toString().toStdString();
}

TEST(VereinsjahrTest, BeginAndEnd)
{
    EXPECT_EQ(QVRFormat::toQDate(Vereinsjahr::beginn(2015)), QDate(2015, 1, 1));
    EXPECT_EQ(QVRFormat::toQDate(Vereinsjahr::ende(2015)), QDate(2015, 12, 31));
}

} // namespace
