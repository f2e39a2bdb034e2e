#include "platform/dataset/ConnectionTransaction.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The lines of pText that begin, commit or roll back a connection's
// transaction past ConnectionTransaction, each as "pName:line: text".
QStringList umgehungen(const QString &pName, const QString &pText)
{
    static const QRegularExpression aufruf(QStringLiteral("\\.\\s*(transaction|commit|rollback)\\s*\\(\\s*\\)"));
    // Those of other types with the same names (TTransaktion, TConnectionTransaction, QSaveFile).
    static const QRegularExpression andere(QStringLiteral("(transaktion|transaction|pDatei|datei|file)\\s*\\.\\s*commit"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList gefunden;
    const QStringList zeilen = pText.split(u'\n');
    for (int i = 0; i < zeilen.size(); ++i)
        if (!zeilen[i].trimmed().startsWith(QLatin1String("//")) && zeilen[i].contains(aufruf)
            && !zeilen[i].contains(andere))
            gefunden << QStringLiteral("%1:%2: %3").arg(pName).arg(i + 1).arg(zeilen[i].trimmed());
    return gefunden;
}

} // namespace

// Reads outside the connection's transaction run in read-only transactions
// that see nothing of it: a transaction begun past ConnectionTransaction
// would have its own rows missing from the reads made inside it.
TEST(ConnectionTransaction, TheProgramBeginsAndEndsTransactionsOnlyThroughIt)
{
    const QString wurzel = QStringLiteral(QVR_SOURCE_DIR);
    QStringList alle;
    for (const char *ordner : {"platform", "common", "data", "bookkeeping", "tax", "reports", "app", "bench"}) {
        QDirIterator it(wurzel + u'/' + QLatin1String(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next().mid(wurzel.size() + 1);
            if (pfad == QLatin1String("platform/dataset/ConnectionTransaction.cpp"))
                continue;
            QFile f(wurzel + u'/' + pfad);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
            alle << umgehungen(pfad, QString::fromUtf8(f.readAll()));
        }
    }
    EXPECT_TRUE(alle.isEmpty()) << alle.join(u'\n').toStdString();
}

TEST(ConnectionTransaction, TheCheckFindsTheDriversCallsAndPassesOthers)
{
    EXPECT_EQ(umgehungen(QStringLiteral("a.cpp"), QStringLiteral("if (!db.transaction())\n  m_db.commit();\n"
                                                                   "fDb . rollback ();"))
                  .size(),
              3);
    EXPECT_TRUE(umgehungen(QStringLiteral("b.cpp"),
                           QStringLiteral("transaktion.commit();\nif (!pDatei.commit())\n"
                                          "ConnectionTransaction::begin(db);\n// then db.commit() ends it"))
                    .isEmpty());
}
