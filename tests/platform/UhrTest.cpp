/*
 * Checks that the clock can be held at a chosen moment and that the program's sources read the
 * time through it alone. The source check works in two stages: ohneKommentare strips the comments
 * from a C++ text, then uhrFragen searches the rest for calls and SQL words that read the system's
 * date or time. One test proves this pair on small samples, and the last one runs it over the
 * program folders. The scan's result is only as good as the samples, so a new pattern needs a
 * sample row as well.
 */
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
        // The clock stays fixed only while this object lives; the end of the inner block lets it
        // run again for the checks below.
        const Uhr::Gestellt uhr(QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(Uhr::heute(), QDate(2015, 12, 31));
        EXPECT_EQ(QVRFormat::toQDate(QVRFormat::date()), QDate(2015, 12, 31));
        EXPECT_EQ(QVRFormat::toQDateTime(QVRFormat::now()), QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59)));
        // the year changes at once for every reader, the day kept for a second included
        Uhr::stellen(QDateTime(QDate(2016, 1, 1), QTime(0, 0)));
        EXPECT_EQ(QVRFormat::toQDate(QVRFormat::date()), QDate(2016, 1, 1));
    }
    // Read before the calls below, so that midnight passing in between can only make their answers
    // later, hence GE and not EQ. A clock still held at 2016-01-01 would fall behind this day and
    // fail.
    const QDate heute = QDate::currentDate();
    EXPECT_GE(Uhr::heute(), heute);
    EXPECT_GE(QVRFormat::toQDate(QVRFormat::date()), heute);
}

// The text of a C++ source without its comments; string and character
// literals stay as they are (a "//" in a string is no comment, nor is a
// quote inside a character literal an opening one).
QString ohneKommentare(const QString &pText)
{
    QString aus;
    aus.reserve(pText.size());
    const qsizetype n = pText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pText[i];
        const QChar next = i + 1 < n ? pText[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            // Stops on the newline itself, which the loop's ++i then steps over; the newline is
            // added back by hand so that the lines stay apart.
            while (i < n && pText[i] != u'\n')
                ++i;
            aus += u'\n';
        } else if (c == u'/' && next == u'*') {
            const qsizetype ende = pText.indexOf(QStringLiteral("*/"), i + 2);
            // Points at the closing slash, so the loop goes on right behind it. A comment without
            // an end swallows the rest of the text.
            i = ende < 0 ? n : ende + 1;
            aus += u' ';
        } else if (c == u'R' && next == u'"' && (i == 0 || !pText[i - 1].isLetterOrNumber())) {
            // raw string R"delim( ... )delim"
            const qsizetype klammer = pText.indexOf(u'(', i + 2);
            // The closing mark repeats the delimiter: for R"x(a)x" at i = 0 the bracket is at 3,
            // mid(2, 1) gives x, and the mark is )x".
            const QString schluss = u')' + pText.mid(i + 2, klammer - i - 2) + u'"';
            const qsizetype ende = klammer < 0 ? -1 : pText.indexOf(schluss, klammer);
            const qsizetype bis = ende < 0 ? n : ende + schluss.size();
            aus += pText.mid(i, bis - i);
            i = bis - 1;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && pText[i - 1].isDigit() && next.isDigit()))) {
            qsizetype j = i + 1;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. The newline is a stop too, which keeps an unclosed quote from hiding more
            // than its own line.
            while (j < n && pText[j] != c && pText[j] != u'\n')
                j += pText[j] == u'\\' ? 2 : 1;
            aus += pText.mid(i, j + 1 - i);
            i = j;
        } else {
            aus += c;
        }
    }
    return aus;
}

// Every way a source asks the system for the day or the time, after its comments are gone.
QStringList uhrFragen(const QString &pText)
{
    // The look-behind in the C library part lets wert.time() and p->time() pass as member calls,
    // while std::time( is still found because a colon is not excluded. Case is ignored, since SQL
    // words may be written either way.
    static const QRegularExpression frage(QStringLiteral(
        R"(\bQ(?:Date|DateTime|Time)::current\w*)"              // Qt: currentDate ... currentMSecsSinceEpoch
        R"(|\bsystem_clock\b)"                                    // std::chrono
        R"(|(?<![\w.>])(?:time|gettimeofday|clock_gettime|localtime(?:_r)?|gmtime(?:_r)?)\s*\()"  // C library
        R"(|\bCURRENT_(?:DATE|TIME|TIMESTAMP)\b|\bLOCALTIMESTAMP\b|'(?:NOW|TODAY|YESTERDAY|TOMORROW)')"),  // SQL
        QRegularExpression::CaseInsensitiveOption);
    QStringList gefunden;
    QRegularExpressionMatchIterator it = frage.globalMatch(ohneKommentare(pText));
    while (it.hasNext())
        gefunden << it.next().captured();
    return gefunden;
}

TEST(Uhr, TheClockCheckFindsEveryWayToAskTheSystemAndNothingInComments)
{
    const struct { const char *text; bool frage; } faelle[] = {
        {"const QDate d = QDate::currentDate();", true},
        {"auto t = QDateTime::currentDateTimeUtc();", true},
        {"qint64 ms = QDateTime::currentMSecsSinceEpoch();", true},
        {"QTime::currentTime()", true},
        {"auto n = std::chrono::system_clock::now();", true},
        {"std::time_t t = std::time(nullptr);", true},
        {"time_t t = time(nullptr);", true},
        {"q.prepare(\"SELECT CURRENT_DATE FROM RDB$DATABASE\");", true},
        {"\"INSERT INTO T VALUES (current_timestamp)\"", true},
        {"\"UPDATE T SET D = 'NOW'\"", true},
        {"\"WHERE D < 'today'\"", true},
        {"const char c = u'<'; q.prepare(\"SELECT CURRENT_DATE\");", true},   // a quote in a character literal
        {"const char c = '\"'; QDate::currentDate();", true},
        {"R\"(SELECT 'NOW' FROM X)\"", true},
        {"// QDate::currentDate() was asked here once", false},
        {"/* SELECT CURRENT_DATE\n  std::time(nullptr) */ int x;", false},
        {"\"http://host\"; int y; // QDate::currentDate()", false},
        {"const QTime t = wert.time(); const QTime u = p->time();", false},
        {"QDateTime::fromString(s); QTime(10, 0); setTime(t);", false},
        {"int n = 1'000; QString s = \"CURRENT_USER\";", false},
    };
    // Each row is compared both ways: a missed question fails as well as a false find.
    for (const auto &fall : faelle)
        EXPECT_EQ(!uhrFragen(QString::fromUtf8(fall.text)).isEmpty(), fall.frage) << fall.text;
}

// The program asks only the clock above for the day and the time; the tax
// authority's stand-in library is a program of its own.
TEST(Uhr, NoOtherProgramFileAsksTheSystemClock)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList gefunden;
    // Only the folders named here are searched; a new source folder must be added to be covered.
    for (const char *ordner : {"platform", "common", "data", "bookkeeping", "tax", "reports", "app", "resources/SQL"}) {
        QDirIterator it(wurzel + u'/' + QLatin1String(ordner),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.sql")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The extra 1 drops the slash behind the root, which leaves a path such as
            // platform/system/Uhr.cpp to compare with the exceptions.
            const QString pfad = it.next().mid(wurzel.size() + 1);
            if (pfad == QLatin1String("platform/system/Uhr.cpp") || pfad.startsWith(QLatin1String("platform/eric/lib/")))
                continue;
            QFile f(it.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
            for (const QString &frage : uhrFragen(QString::fromUtf8(f.readAll())))
                gefunden << pfad + QStringLiteral(": ") + frage;
        }
    }
    // The finds are collected first, so that one run lists all places as "path: text".
    EXPECT_TRUE(gefunden.isEmpty()) << gefunden.join(u'\n').toStdString();
}

} // namespace
