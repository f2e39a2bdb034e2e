#pragma once

#include "SchemaDatabase.h"

#include "platform/format/QVRFormat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>

// A level-32 database whose club-years have their per-table generators, as
// the club-year data access creates them with a new club-year.
class VereinsjahrDatenbank : public SchemaDatabase
{
public:
    explicit VereinsjahrDatenbank(std::initializer_list<int> vereinIDs)
    {
        for (int id : vereinIDs)
            generatorenAnlegen(id);
    }

    void generatorenAnlegen(int vereinID)
    {
        static const QStringList tabellen{"ADRESSE", "FINANZAMT", "ABRECHNUNG", "BUCHUNG", "INVENTAR",
                                          "INVENTAR_KONTO", "KONTO", "KOSTENSTELLE", "PLANUNG", "SPEND_QUITTUNG",
                                          "SPENDER", "VORSITZENDE", "STAMMDATEN", "BERATER"};
        for (const QString &t : tabellen)
            exec(QStringLiteral("CREATE GENERATOR SEQ_%1_%2").arg(t).arg(vereinID));
    }

    // Current value of the table's generator of the club-year.
    qint64 generator(const QString &tabelle, int vereinID)
    {
        QSqlQuery q(database());
        const QString sql = QStringLiteral("SELECT GEN_ID(SEQ_%1_%2, 0) FROM RDB$DATABASE").arg(tabelle).arg(vereinID);
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toLongLong();
    }

    void generatorSetzen(const QString &tabelle, int vereinID, qint64 wert)
    {
        exec(QStringLiteral("SET GENERATOR SEQ_%1_%2 TO %3").arg(tabelle).arg(vereinID).arg(wert));
    }
};

inline QVRFormat::TDateTime datum(const char *ddMMyyyy)
{
    return QVRFormat::fromQDate(QDate::fromString(QString::fromLatin1(ddMMyyyy), QStringLiteral("dd.MM.yyyy")));
}
