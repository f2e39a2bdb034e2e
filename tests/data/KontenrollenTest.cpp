#include "data/Kontenrollen.h"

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
    // the groups of the Sachkonten lists: the areas, the split costs and the tax accounts, not the investments
    for (int g = 0; g <= 10; ++g)
        EXPECT_EQ(Kontenrollen::istSachkontenGruppe(g), (g >= 2 && g <= 6) || g == 8) << g;
    EXPECT_EQ(Kontenrollen::sqlSachkontenGruppe(), QStringLiteral("K.KONTO_GROUP_ID IN (2, 3, 4, 5, 6, 8)"));
    EXPECT_TRUE(Kontenrollen::wirdUebernommen(908));
    EXPECT_FALSE(Kontenrollen::wirdUebernommen(909));
    EXPECT_EQ(Kontenrollen::sqlFinanzkonto(), QStringLiteral("B.F_KONTO_NR > 99"));
    EXPECT_EQ(Kontenrollen::sqlGegenkonto(QStringLiteral("G_KONTO_NR")),
              QStringLiteral("G_KONTO_NR > 199 AND G_KONTO_NR <> 999"));
    EXPECT_EQ(Kontenrollen::sqlIn(Kontenrollen::kBereiche[1], QStringLiteral("NUMMER")),
              QStringLiteral("(NUMMER >= 260 AND NUMMER <= 279)"));
}

// A source file split into its code and its string literals. One expression
// reads every token that can hide the others: line and block comments,
// character literals and string literals, each with any prefix (u'<', u"x").
// Code keeps a blank where a token stood.
struct TQuelle
{
    QString code;
    QStringList texte;
};

TQuelle zerlegen(const QString &aText)
{
    static const QRegularExpression token(QStringLiteral(
        R"re(//[^\n]*|/\*[\s\S]*?\*/|(?:u8|[uUL])?'(?:\\.|[^'\\\n])*'|(?:u8|[uUL])?"((?:\\.|[^"\\\n])*)")re"));
    TQuelle q;
    qsizetype bis = 0;
    for (auto it = token.globalMatch(aText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        q.code += aText.mid(bis, m.capturedStart() - bis) + u' ';
        if (m.hasCaptured(1))
            q.texte << m.captured(1);
        bis = m.capturedEnd();
    }
    q.code += aText.mid(bis);
    return q;
}

// What the check deliberately does not look for: numbers in captions and
// messages (a text that compares no account column); sizes, places and
// counts in code that stand beside no comparison (a range's start without
// one); 100, which is left to the percentages; the single tax accounts the
// table does not name (910, the output tax at 19 %, and its like: the VAT
// checks and the pre-declaration's lines go by them one by one); a number
// reached by arithmetic; a comparison split over two literals or whose number
// is added to the text at run time; a column of another name than NUMMER,
// ..._KONTO_NR, ..._KONTO_NUMMER or KONTO_GROUP_ID (an alias of the group
// table's ID, G.ID); a placeholder compared with a number that is no account
// role ("%1 = 1"); and the folders it does not read (platform, the tests, the
// benchmarks, the SQL scripts).

// Code: numbers that only name an account role, anywhere; the starts of the
// ranges where a comparison stands beside them or where they are bound as a
// query's value; the table's single tax accounts there and where they are
// assigned, and the ends of its tax ranges where they are assigned (a
// constant of their own, as "constexpr int x = 909"). Compared, those ends
// are the single accounts the VAT checks go by, like 910.
const std::set<int> kImmer{199, 214, 259, 279, 499, 599, 899, 925, 989, 990, 999};
const std::set<int> kVergleich{99, 200, 210, 260, 280, 500, 600, 610, 900};
const std::set<int> kSteuerrollen{Kontenrollen::kUStErwerb,     Kontenrollen::kUnberechtigt,
                                  Kontenrollen::kUStBerichtigung, Kontenrollen::kVStErwerb,
                                  Kontenrollen::kVStBerichtigung, Kontenrollen::kPauschal,
                                  Kontenrollen::kNichtAbzugsfaehig, Kontenrollen::kSondervorauszahlung};
const std::set<int> kSteuerGrenzen = [] {
    namespace K = Kontenrollen;
    std::set<int> s;
    for (const K::TKonten &k : {K::kUmsatzsteuer, K::kVorsteuer, K::kAbziehbareVorsteuer, K::kEmpfaengerSteuer,
                                K::kEmpfaengerVerknuepft, K::kSonderumsatz, K::kSonderumsatzSachkonten})
        s.insert({k.von, k.bis});
    return s;
}();

bool kontoZahl(int n) { return kImmer.count(n) || kVergleich.count(n) || kSteuerrollen.count(n); }

QStringList funde(const QString &aPfad, const QString &aText)
{
    static const QRegularExpression zahl(QStringLiteral(R"((?<![\w.])(\d+)(?![\w.]))"));
    static const QRegularExpression vergleich(QStringLiteral(R"(([<>]=?|[=!]=)\s*$)"));
    static const QRegularExpression zuweisung(QStringLiteral(R"((?<![<>=!])=\s*$)"));
    static const QRegularExpression vergleichDanach(QStringLiteral(R"(^\s*([<>]|[=!]=))"));
    // the value of a bound parameter: q.bind(":von", 600), setParam("VON", 600)
    static const QRegularExpression gebunden(QStringLiteral(R"(\b(bind|bindValue|addBindValue|setParam)\s*\((?:[^(){};]|\([^(){};]*\))*$)"));
    // SQL: an account-number or account-group column compared with a number
    // other than 0 and -1 (no account), on either side of the operator; the
    // range belongs in a fragment of the table.
    const QString spalte = QStringLiteral(R"(\b(?:NUMMER|\w*KONTO_(?:NR|NUMMER|GROUP_ID))\b)");
    const QString operatorVor = QStringLiteral(R"((?:<>|<=|>=|<|>|=|BETWEEN|(?:NOT\s+)?IN\s*\())");
    const QString operatorNach = QStringLiteral(R"((?:<>|<=|>=|<|>|=))");
    static const QRegularExpression sql(spalte + QStringLiteral(R"(\s*)") + operatorVor + QStringLiteral(R"(\s*[1-9])"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sqlUmgekehrt(QStringLiteral(R"((?<![\w.%])[1-9]\d*\s*)") + operatorNach
                                                     + QStringLiteral(R"(\s*(?:\w+\.)?)") + spalte,
                                                 QRegularExpression::CaseInsensitiveOption);
    // a placeholder for the column: "%1 > 199", "600 <= %2"
    static const QRegularExpression platzhalter(QStringLiteral(R"(%\d+\s*)") + operatorVor + QStringLiteral(R"(\s*(\d+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression platzhalterUmgekehrt(QStringLiteral(R"((?<![\w.%])(\d+)\s*)") + operatorNach
                                                         + QStringLiteral(R"(\s*%\d)"));
    const TQuelle q = zerlegen(aText);
    QStringList r;
    for (auto it = zahl.globalMatch(q.code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int n = m.captured(1).toInt();
        const bool verglichen = vergleich.match(q.code.left(m.capturedStart()).right(4)).hasMatch()
                                || vergleichDanach.match(q.code.mid(m.capturedEnd(), 4)).hasMatch()
                                || gebunden.match(q.code.left(m.capturedStart()).right(60)).hasMatch();
        const bool zugewiesen = zuweisung.match(q.code.left(m.capturedStart()).right(4)).hasMatch();
        if (kImmer.count(n) || (kontoZahl(n) && verglichen)
            || ((kSteuerrollen.count(n) || kSteuerGrenzen.count(n)) && zugewiesen))
            r << aPfad + QStringLiteral(": ") + m.captured(1);
    }
    const auto platzhalterMitKonto = [](const QRegularExpression &aMuster, const QString &aText) {
        for (auto it = aMuster.globalMatch(aText); it.hasNext();)
            if (kontoZahl(it.next().captured(1).toInt()))
                return true;
        return false;
    };
    for (const QString &t : q.texte)
        if (sql.match(t).hasMatch() || sqlUmgekehrt.match(t).hasMatch() || platzhalterMitKonto(platzhalter, t)
            || platzhalterMitKonto(platzhalterUmgekehrt, t))
            r << aPfad + QStringLiteral(": \"") + t.simplified() + u'"';
    return r;
}

// No file of the program but the table types the numbers of the account
// roles: they ask data/Kontenrollen.
TEST(Kontenrollen, NoOtherFileTypesTheRoleNumbers)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList alle;
    for (const char *ordner : {"data", "bookkeeping", "tax", "reports", "app"}) {
        QDirIterator it(wurzel + u'/' + QLatin1String(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next().mid(wurzel.size() + 1);
            // the asset register numbers its asset accounts in ranges of their own
            if (pfad.startsWith(QLatin1String("data/Kontenrollen.")) || pfad == QLatin1String("bookkeeping/BO_Inventar.cpp"))
                continue;
            QFile f(wurzel + u'/' + pfad);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
            alle << funde(pfad, QString::fromUtf8(f.readAll()));
        }
    }
    EXPECT_TRUE(alle.isEmpty()) << alle.join(u'\n').toStdString();
}

// The check itself, on each form it is to catch and on what it must let
// pass; every case also stands after character literals that hold quotes
// and comparison signs, as real files have them.
TEST(Kontenrollen, CheckCatchesEveryFormAndPassesCaptionsAndSizes)
{
    struct Fall
    {
        const char *quelle;
        int funde;
    };
    const Fall faelle[] = {
        {R"(if (g == 990) resize(600, 260);)", 1},
        {R"(bool b = n >= 200 && n <= 259;)", 2},
        {R"(bool b = 600 <= n;)", 1},
        {R"(zwischen(g, 280, 499);)", 1},
        {R"(q.add(" WHERE NUMMER > 99 ");)", 1},
        {R"(q.add(" AND B.G_KONTO_NR <> 999 ");)", 1},
        {R"(q.add(" AND (NUMMER >909 AND NUMMER <930) ");)", 1},
        {R"(q.add(QStringLiteral(" CASE WHEN NUMMER BETWEEN 100 AND 199 THEN 1 END "));)", 1},
        {R"(q.add(u" AND B.S_KONTO_NR IN (925, 0) ");)", 1},
        {R"(q.add(" AND b.s_konto_nr not in (933) ");)", 1},
        {R"(q.add(" AND K.UST_KONTO_NUMMER = 910 ");)", 1},
        {R"(if (s == 939) return;)", 1},
        {R"(constexpr int x = 909;)", 1},
        {R"(bool b = n == 935 || m != 926;)", 2},
        {R"(q.add(" AND 199 < B.G_KONTO_NR ");)", 1},
        {R"(q.add(QStringLiteral("%1 > 199").arg(spalte));)", 1},
        {R"(q.add(QStringLiteral(" AND 600 <= %2 ").arg(spalte));)", 1},
        {R"(q.add(" AND K.KONTO_NUMMER >= 200 ");)", 1},
        {R"(q.add(" AND P.UST_KONTO_NR = 910 ");)", 1},
        {R"(q.add(" AND P.VST_KONTO_NR <> 939 ");)", 1},
        {R"(q.add(" AND K.KONTO_GROUP_ID IN (2,3,4,5,6,8) ");)", 1},
        {R"(q.bind(":von", 600);)", 1},
        {R"(q.setParam(QStringLiteral("BIS"), 900);)", 1},
        {R"(case 910: s.setHeight(940); v[938 - 900] = 1; b = s == 938 || s == 910;)", 0},
        {R"(q.add(" AND B.S_KONTO_NR <> 0 AND NUMMER = -1 ");)", 0},
        {R"(resize(960, 600); q.bind(":id", 1);)", 0},
        {R"(q.add(QStringLiteral(" AND %1 = 1 AND B.ID = 939 ").arg(spalte));)", 0},
        {R"(q.add(" AND G.ID IN (2, 3) ");)", 0},
        {R"(x = "Konten 200 - 259"; y = QStringLiteral("Konto 999");)", 0},
        {R"(setGeometry(500, 600, 100, 20); // g == 990)", 0},
        {R"(/* NUMMER > 99 and 999 */ int a = 1;)", 0},
        {R"(q.add(" NUMMER = %1 ").arg(Kontenrollen::kInvestition);)", 0},
    };
    const QString zeichen = QStringLiteral(R"(if (c == u'<' || c == '"' || c == '\'' || c == u'\\') ++i;)");
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.quelle);
        const QString quelle = QString::fromUtf8(f.quelle);
        EXPECT_EQ(funde(QStringLiteral("a"), quelle).size(), f.funde);
        EXPECT_EQ(funde(QStringLiteral("a"), zeichen + u'\n' + quelle + u'\n' + zeichen).size(), f.funde);
    }
}

} // namespace
