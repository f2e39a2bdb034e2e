#include "platform/system/IcuSuche.h"

#include "TempDatabase.h"

#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <dlfcn.h>

// A bare ICU name is answered from the folder of the ICU already loaded:
// the installed version opens that very library, any other fails.
TEST(IcuSuche, NamenAusDemOrdnerDerGeladenenIcu)
{
    const std::string ordner = IcuSuche::ordner();
    ASSERT_FALSE(ordner.empty()) << "Qt lädt ICU mit";
#if !defined(__SANITIZE_ADDRESS__)
    // (the AddressSanitizer's own dlopen comes first and hands on to this one)
    Dl_info info{};
    ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "dlopen"), &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("libqvr_platform"), std::string::npos)
        << "dlopen kommt aus " << info.dli_fname;
#endif

    const int vorher = IcuSuche::beantwortet();
    EXPECT_EQ(dlopen("libicuuc.so.4_19", RTLD_NOW), nullptr);
    EXPECT_NE(dlerror(), nullptr);
    EXPECT_EQ(IcuSuche::beantwortet(), vorher + 1);
}

// The engine attaches with its ICU found at once, and UTF8 with umlauts,
// upper case and the Unicode collation work as before.
TEST(IcuSuche, EngineFindetIcuUndUmlauteBleiben)
{
    const int vorher = IcuSuche::beantwortet();
    TempDatabase db;
    db.exec(QStringLiteral("CREATE TABLE T (S VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE_CI)"));
    db.exec(QStringLiteral("INSERT INTO T VALUES ('Größe Äpfel')"));
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT S, UPPER(S), CHAR_LENGTH(S) FROM T WHERE S = 'größe äpfel'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Größe Äpfel"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("GRÖßE ÄPFEL"));
    EXPECT_EQ(q.value(2).toInt(), 11);
    // each test runs in a process of its own: the engine asked in this one
    EXPECT_GT(IcuSuche::beantwortet(), vorher);
}
