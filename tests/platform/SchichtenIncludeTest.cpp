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

// Every project include of the layer folders (and of their tests) names
// the own layer or one beneath it; the business layers see no widget folder.
TEST(SchichtenInclude, NoFileIncludesAHigherLayer)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+(?:/ui)?)/[^\"]+\""),
                                     QRegularExpression::MultilineOption);
    QStringList verstoesse;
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
                const int eigener = raenge().at(schicht(relativ));
                QFile f(wurzel + u'/' + pfad);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
                auto treffer = include.globalMatch(QString::fromUtf8(f.readAll()));
                while (treffer.hasNext()) {
                    const QString ziel = treffer.next().captured(1);
                    const QString zielSchicht = raenge().count(ziel) ? ziel : ziel.section(u'/', 0, 0);
                    if (!raenge().count(zielSchicht))
                        continue;
                    // A test of an engine layer may drive the ui folder beside it.
                    const bool uiDaneben = !ordner.isEmpty() && zielSchicht == schicht(relativ) + QStringLiteral("/ui");
                    // data, bookkeeping, tax and reports link no widgets.
                    const bool widgetInGeschaeft = eigener >= raenge().at(QStringLiteral("data"))
                                                   && eigener < raenge().at(QStringLiteral("app"))
                                                   && zielSchicht.endsWith(QLatin1String("/ui"));
                    if ((raenge().at(zielSchicht) > eigener && !uiDaneben) || widgetInGeschaeft)
                        verstoesse << pfad + QStringLiteral(" -> ") + ziel;
                }
            }
        }
    }
    EXPECT_TRUE(verstoesse.isEmpty()) << verstoesse.join(u'\n').toStdString();
}

} // namespace
