#include "TempDatabase.h"

#include "platform/dataset/FirebirdSideRead.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace {

const QString kBenutzer = QStringLiteral("SYSDBA");
const QString kPasswort = QStringLiteral("masterkey");

// The values delivered to a context object, on its thread.
struct Empfang
{
    int anzahl = 0;
    std::optional<QVariant> wert;
    TFirebirdSideRead::Delivery delivery()
    {
        return [this](std::optional<QVariant> pWert) {
            ++anzahl;
            wert = std::move(pWert);
        };
    }
};

// The delivery waits on the context's thread until it has come.
void eingehenLassen(const Empfang &pEmpfang)
{
    while (pEmpfang.anzahl == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// What was posted by finished tasks is handled (or dropped) here.
void nachgereichtesAbarbeiten()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Holds the attach of a side read back until released, from the pool's thread.
class Sperre
{
public:
    std::function<void()> vorDerAnmeldung()
    {
        return [this] {
            std::unique_lock lock(fMutex);
            fErreicht = true;
            fSignal.notify_all();
            fSignal.wait(lock, [this] { return fFrei; });
        };
    }
    void erreichtAbwarten()
    {
        std::unique_lock lock(fMutex);
        fSignal.wait(lock, [this] { return fErreicht; });
    }
    void freigeben()
    {
        std::lock_guard lock(fMutex);
        fFrei = true;
        fSignal.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fSignal;
    bool fErreicht = false;
    bool fFrei = false;
};

} // namespace

// A figure read beside the connection: its first value as the connection
// would give it, delivered once to the context on its thread; none without
// a row, a number or a database.
TEST(FirebirdSideRead, DeliversTheFirstValueItReadToItsContext)
{
    struct Fall
    {
        const char *name;
        QString select;
        std::optional<QVariant> wert;
    };
    const Fall faelle[] = {
        {"scaled decimal", QStringLiteral("SELECT CAST(1234.25 AS NUMERIC(18,2)) FROM RDB$DATABASE"), QVariant(1234.25)},
        {"integer", QStringLiteral("SELECT CAST(7 AS INTEGER) FROM RDB$DATABASE"), QVariant(qint64(7))},
        {"double", QStringLiteral("SELECT CAST(2.5 AS DOUBLE PRECISION) FROM RDB$DATABASE"), QVariant(2.5)},
        {"sum of no rows", QStringLiteral("SELECT SUM(RDB$RELATION_ID) FROM RDB$DATABASE WHERE 1 = 0"), QVariant()},
        {"no row", QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"), std::nullopt},
        {"not a number", QStringLiteral("SELECT 'Text' FROM RDB$DATABASE"), std::nullopt},
        {"refused", QStringLiteral("SELECT NICHTDA FROM RDB$DATABASE"), std::nullopt},
    };
    TempDatabase db;
    QTemporaryDir dir;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        QObject kontext;
        Empfang empfang;
        TFirebirdSideRead lesen(db.filePath(), kBenutzer, kPasswort, fall.select, &kontext, empfang.delivery());
        eingehenLassen(empfang);
        nachgereichtesAbarbeiten();
        EXPECT_EQ(empfang.anzahl, 1);
        ASSERT_EQ(empfang.wert.has_value(), fall.wert.has_value());
        if (empfang.wert) {
            EXPECT_EQ(empfang.wert->isNull(), fall.wert->isNull());
            EXPECT_EQ(*empfang.wert, *fall.wert);
        }
    }

    QObject kontext;
    Empfang empfang;
    TFirebirdSideRead ohne(dir.filePath(QStringLiteral("FEHLT.FDB")), kBenutzer, kPasswort,
                           QStringLiteral("SELECT 1 FROM RDB$DATABASE"), &kontext, empfang.delivery());
    ohne.waitForValue();
    EXPECT_EQ(empfang.anzahl, 1);
    EXPECT_FALSE(empfang.wert);
}

// The caller's thread never waits for the attach (held back here until the
// end): starting the read and dropping it return while it is held; a read
// dropped, or whose context is gone (a window closed mid-read), delivers
// nothing once it has run.
TEST(FirebirdSideRead, TheCallerDoesNotWaitForTheAttachAndAClosedContextGetsNothing)
{
    TempDatabase db;
    const QString summe = QStringLiteral("SELECT CAST(7 AS INTEGER) FROM RDB$DATABASE");
    for (const bool kontextZuerst : {false, true}) {
        SCOPED_TRACE(kontextZuerst ? "context closed first" : "read dropped");
        Sperre sperre;
        Empfang empfang;
        auto kontext = std::make_unique<QObject>();
        auto lesen = std::make_unique<TFirebirdSideRead>(db.filePath(), kBenutzer, kPasswort, summe, kontext.get(),
                                                         empfang.delivery(), sperre.vorDerAnmeldung());
        sperre.erreichtAbwarten();
        if (kontextZuerst)
            kontext.reset();
        lesen.reset();    // returns with the attach still held
        kontext.reset();
        sperre.freigeben();
        nachgereichtesAbarbeiten();
        EXPECT_EQ(empfang.anzahl, 0);
    }
    // the attachment was let go: the file has no other
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}
