#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

// The layers from the bottom up; a ui/ folder sits just above its engine.
const std::map<QString, int> &raenge()
{
    static const std::map<QString, int> r{{"platform", 0}, {"platform/ui", 1}, {"common", 2}, {"common/ui", 3},
                                          {"data", 4},     {"bookkeeping", 5}, {"tax", 6},    {"reports", 7},
                                          {"app", 8}};
    return r;
}

// The layer of a path below the tree root ("data/DAO_Konto.h" -> data).
QString schicht(const QString &pfad)
{
    for (const char *ui : {"platform/ui", "common/ui"})
        if (pfad.startsWith(QLatin1String(ui) + u'/'))
            return QLatin1String(ui);
    return pfad.section(u'/', 0, 0);
}

// The includes of a project folder in pText, with quotes or angle brackets,
// that break the order for a file at pRelativ (its path below the tree root
// or below tests/, pTest for the latter), each as "pRelativ -> folder".
QStringList verstoesse(const QString &pRelativ, const QString &pText, bool pTest)
{
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*(?:\"([a-z]+(?:/ui)?)/[^\"]+\"|<([a-z]+(?:/ui)?)/[^>]+>)"),
        QRegularExpression::MultilineOption);
    const int eigener = raenge().at(schicht(pRelativ));
    QStringList gefunden;
    auto treffer = include.globalMatch(pText);
    while (treffer.hasNext()) {
        const QRegularExpressionMatch m = treffer.next();
        const QString ziel = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString zielSchicht = raenge().count(ziel) ? ziel : ziel.section(u'/', 0, 0);
        if (!raenge().count(zielSchicht))
            continue;
        // A test of an engine layer may drive the ui folder beside it.
        const bool uiDaneben = pTest && zielSchicht == schicht(pRelativ) + QStringLiteral("/ui");
        // data, bookkeeping, tax and reports link no widgets.
        const bool widgetInGeschaeft = eigener >= raenge().at(QStringLiteral("data"))
                                       && eigener < raenge().at(QStringLiteral("app"))
                                       && zielSchicht.endsWith(QLatin1String("/ui"));
        if ((raenge().at(zielSchicht) > eigener && !uiDaneben) || widgetInGeschaeft)
            gefunden << pRelativ + QStringLiteral(" -> ") + ziel;
    }
    return gefunden;
}

// Every project include of the layer folders (and of their tests) names
// the own layer or one beneath it; the business layers see no widget folder.
TEST(SchichtenInclude, NoFileIncludesAHigherLayer)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList alle;
    for (const QString &ordner : {QString(), QStringLiteral("tests/")}) {
        for (const auto &[name, rang] : raenge()) {
            if (name.endsWith(QLatin1String("/ui")))
                continue;
            QDirIterator it(wurzel + u'/' + ordner + name, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString pfad = it.next().mid(wurzel.size() + 1);
                const QString relativ = pfad.mid(ordner.size());
                if (relativ.startsWith(QLatin1String("data/tool/")))
                    continue;
                QFile f(wurzel + u'/' + pfad);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
                for (const QString &v : verstoesse(relativ, QString::fromUtf8(f.readAll()), !ordner.isEmpty()))
                    alle << ordner + v;
            }
        }
    }
    EXPECT_TRUE(alle.isEmpty()) << alle.join(u'\n').toStdString();
}

// Both forms of an include are read; other libraries' headers and includes
// within the order pass.
TEST(SchichtenInclude, CatchesQuotedAndAngledIncludesUpTheOrder)
{
    const struct
    {
        const char *datei, *zeile;
        bool test;
        const char *erwartet;
    } faelle[] = {
        {"data/DAO_Konto.cpp", "#include \"app/U_Buchung.h\"", false, "data/DAO_Konto.cpp -> app"},
        {"data/DAO_Konto.cpp", "#include <app/U_Buchung.h>", false, "data/DAO_Konto.cpp -> app"},
        {"tax/BO_Elster.h", "  #  include <reports/UD_Titel.h>", false, "tax/BO_Elster.h -> reports"},
        {"reports/UD_Titel.cpp", "#include <platform/ui/ReportPreview.h>", false,
         "reports/UD_Titel.cpp -> platform/ui"},
        {"platform/Format.cpp", "#include<common/QVRUtils.h>", false, "platform/Format.cpp -> common"},
        {"app/U_Haupt.cpp", "#include <data/DAO_Konto.h>", false, ""},
        {"platform/report/Report.cpp", "#include <platform/system/QVRSaveFile.h>", false, ""},
        {"platform/Format.cpp", "#include <sys/mman.h>", false, ""},
        {"platform/Format.cpp", "#include <gtest/gtest.h>", false, ""},
        {"platform/Format.cpp", "#include <QtCore/QString>", false, ""},
        {"platform/Format.cpp", "// #include <app/U_Haupt.h>", false, ""},
        {"platform/Format.cpp", "#include <platform/ui/ReportPreview.h>", true, ""},
        {"platform/Format.cpp", "#include <platform/ui/ReportPreview.h>", false, "platform/Format.cpp -> platform/ui"},
    };
    for (const auto &f : faelle) {
        const QStringList v = verstoesse(QLatin1String(f.datei), QLatin1String(f.zeile) + u'\n', f.test);
        EXPECT_EQ(v.join(u'|'), QLatin1String(f.erwartet)) << f.zeile;
    }
}

} // namespace
