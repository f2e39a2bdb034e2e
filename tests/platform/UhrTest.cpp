#include "platform/format/QVRFormat.h"
#include "platform/system/Uhr.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Uhr, AFixedClockIsEveryTodayAndNowUntilItRunsAgain)
{
    {
        const Uhr::Gestellt uhr(QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(Uhr::heute(), QDate(2015, 12, 31));
        EXPECT_EQ(QVRFormat::toQDate(QVRFormat::date()), QDate(2015, 12, 31));
        EXPECT_EQ(QVRFormat::toQDateTime(QVRFormat::now()), QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59)));
        // the year changes at once for every reader, the day kept for a second included
        Uhr::stellen(QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
        EXPECT_EQ(QVRFormat::toQDate(QVRFormat::date()), QDate(2016, 1, 1));
    }
    const QDate heute = QDate::currentDate();
    EXPECT_GE(Uhr::heute(), heute);
    EXPECT_GE(QVRFormat::toQDate(QVRFormat::date()), heute);
}

// The program asks only the clock above for the day and the time; the tax
// authority's stand-in library is a program of its own.
TEST(Uhr, NoOtherProgramFileAsksTheSystemClock)
{
    static const QRegularExpression frage(
        QStringLiteral(R"(\bQ(?:Date|DateTime|Time)::current(?:Date|DateTime|Time)\b)"));
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList gefunden;
    for (const char *ordner : {"platform", "common", "data", "bookkeeping", "tax", "reports", "app"}) {
        QDirIterator it(wurzel + u'/' + QLatin1String(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next().mid(wurzel.size() + 1);
            if (pfad == QLatin1String("platform/system/Uhr.cpp") || pfad.startsWith(QLatin1String("platform/eric/lib/")))
                continue;
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
            if (frage.match(QString::fromUtf8(f.readAll())).hasMatch())
                gefunden << pfad;
        }
    }
    EXPECT_TRUE(gefunden.isEmpty()) << gefunden.join(u' ').toStdString();
}

} // namespace
