#include "bookkeeping/Kontenrollen.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

namespace {

// The edges of every range and the single accounts: what each role says of a number.
TEST(Kontenrollen, RangesAndSingleAccountsAtTheirEdges)
{
    struct Fall
    {
        int nummer;
        int gruppe;
        int bereich;
        bool sachkonto;
        bool finanzkonto;
        bool steuerkonto;
    };
    const Fall faelle[] = {
        {0, 9, -1, false, false, false},    {99, 9, -1, false, false, false},   {100, 1, -1, false, true, false},
        {199, 1, -1, false, true, false},   {200, 2, 0, true, false, false},    {259, 2, 0, true, false, false},
        {260, 3, 1, true, false, false},    {279, 3, 1, true, false, false},    {280, 4, 2, true, false, false},
        {499, 4, 2, true, false, false},    {500, 5, 3, true, false, false},    {599, 5, 3, true, false, false},
        {600, 6, -1, true, false, false},   {899, 6, -1, true, false, false},   {900, -1, -1, false, false, true},
        {925, -1, -1, false, false, true},  {989, -1, -1, false, false, true},  {990, 7, -1, true, false, false},
        {991, -1, -1, false, false, false}, {999, -1, -1, false, false, false}, {1000, -1, -1, false, false, false},
        {-1, -1, -1, false, false, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.nummer);
        EXPECT_EQ(Kontenrollen::gruppe(f.nummer), f.gruppe);
        EXPECT_EQ(Kontenrollen::bereich(f.nummer), f.bereich);
        EXPECT_EQ(Kontenrollen::istSachkonto(f.nummer), f.sachkonto);
        EXPECT_EQ(Kontenrollen::kFinanzkonten.enthaelt(f.nummer), f.finanzkonto);
        EXPECT_EQ(Kontenrollen::kSteuerkonten.enthaelt(f.nummer), f.steuerkonto);
    }
    EXPECT_TRUE(Kontenrollen::kSteuerkonten.enthaelt(Kontenrollen::kSteuerfrei));
    EXPECT_EQ(Kontenrollen::sqlFinanzkonto(), QStringLiteral("B.F_KONTO_NR > 99"));
    EXPECT_EQ(Kontenrollen::sqlGegenkonto(QStringLiteral("G_KONTO_NR")),
              QStringLiteral("G_KONTO_NR > 199 AND G_KONTO_NR <> 999"));
    EXPECT_EQ(Kontenrollen::sqlIn(Kontenrollen::kBereiche[1], QStringLiteral("NUMMER")),
              QStringLiteral("(NUMMER >= 260 AND NUMMER <= 279)"));
}

// The text of a source file without its comments, and its string literals
// apart: code gets blanks where a literal stood, so numbers in texts and
// numbers in code are told apart.
struct TQuelle
{
    QString code;
    QStringList texte;
};

TQuelle zerlegen(const QString &s)
{
    TQuelle q;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'/') {
            while (i < s.size() && s[i] != u'\n')
                ++i;
            q.code += u'\n';
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? s.size() : e + 1;
            q.code += u' ';
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && s[i - 1].isLetterOrNumber()))) {
            QString text;
            for (++i; i < s.size() && s[i] != c; ++i) {
                if (s[i] == u'\\')
                    ++i;
                else
                    text += s[i];
            }
            if (c == u'"')
                q.texte << text;
            q.code += u' ';
        } else {
            q.code += c;
        }
    }
    return q;
}

// Numbers that only name an account role, and the edges of the ranges that
// count only where a number is compared (elsewhere they are sizes and places;
// 100 is left to the percentages).
const std::set<int> kImmer{199, 214, 259, 279, 499, 599, 899, 925, 989, 990, 999};
const std::set<int> kVergleich{99, 200, 210, 260, 280, 500, 600, 900};

QStringList funde(const QString &aPfad, const QString &aText)
{
    static const QRegularExpression zahl(QStringLiteral("(?<![\\w.])(\\d+)(?![\\w.])"));
    static const QRegularExpression vergleich(QStringLiteral("(?:[<>]|==|!=)=?\\s*$"));
    static const QRegularExpression vergleichDanach(QStringLiteral("^\\s*(?:[<>]|==|!=)"));
    static const QRegularExpression sql(QStringLiteral("(?:<>|<=|>=|<|>|=)\\s*(\\d+)\\b"));
    const TQuelle q = zerlegen(aText);
    QStringList r;
    auto it = zahl.globalMatch(q.code);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int n = m.captured(1).toInt();
        const QString davor = q.code.mid(qMax<qsizetype>(0, m.capturedStart() - 4), qMin<qsizetype>(4, m.capturedStart()));
        const QString danach = q.code.mid(m.capturedEnd(), 4);
        const bool verglichen = vergleich.match(davor).hasMatch() || vergleichDanach.match(danach).hasMatch()
                                || q.code.lastIndexOf(QStringLiteral("zwischen("), m.capturedStart())
                                       > q.code.lastIndexOf(u';', m.capturedStart());
        if (kImmer.count(n) || (kVergleich.count(n) && verglichen))
            r << aPfad + QStringLiteral(": ") + m.captured(1);
    }
    for (const QString &t : q.texte) {
        auto s = sql.globalMatch(t);
        while (s.hasNext()) {
            const int n = s.next().captured(1).toInt();
            if (kImmer.count(n) || kVergleich.count(n))
                r << aPfad + QStringLiteral(": \"") + t.simplified() + u'"';
        }
    }
    return r;
}

// No file of the layers above the data types the numbers of the account
// roles: they ask bookkeeping/Kontenrollen.
TEST(Kontenrollen, NoOtherFileTypesTheRoleNumbers)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList alle;
    for (const char *ordner : {"bookkeeping", "tax", "reports", "app"}) {
        QDirIterator it(wurzel + u'/' + QLatin1String(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next().mid(wurzel.size() + 1);
            // the asset register numbers its asset accounts in ranges of their own
            if (pfad.startsWith(QLatin1String("bookkeeping/Kontenrollen.")) || pfad == QLatin1String("bookkeeping/BO_Inventar.cpp"))
                continue;
            QFile f(wurzel + u'/' + pfad);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
            alle << funde(pfad, QString::fromUtf8(f.readAll()));
        }
    }
    EXPECT_TRUE(alle.isEmpty()) << alle.join(u'\n').toStdString();
}

// The check itself: a number in a comparison or an SQL text counts, a caption or a size does not.
TEST(Kontenrollen, CheckTellsRoleNumbersFromCaptionsAndSizes)
{
    EXPECT_EQ(funde(QStringLiteral("a"), QStringLiteral("if (g == 990) resize(600, 260);")).size(), 1);
    EXPECT_EQ(funde(QStringLiteral("a"), QStringLiteral("bool b = n >= 200 && n <= 259; // 990")).size(), 2);
    EXPECT_EQ(funde(QStringLiteral("a"), QStringLiteral("q.add(\" WHERE NUMMER > 99 \"); x = \"Konten 200 - 259\";")).size(), 1);
    EXPECT_EQ(funde(QStringLiteral("a"), QStringLiteral("zwischen(g, 200, 300);")).size(), 1);
    EXPECT_TRUE(funde(QStringLiteral("a"), QStringLiteral("setGeometry(500, 600, 100, 20); x = \"Konto 999\";")).isEmpty());
}

} // namespace
