#pragma once

#include "TempDatabase.h"

// A database at file version 32 with every table and the lookup and template
// rows, in its own temporary folder. The schema is built once per test run
// into a template file; each object opens a fresh copy of it.
class SchemaDatabase : public TempDatabase
{
public:
    SchemaDatabase();

    // The template file of this run (created on first use).
    static QString templateFile();

    // The tables whose rows take their IDs from a generator of each club-year:
    // those keyed by (VEREIN_ID, ID) in the schema script.
    static QStringList tabellenMitGenerator();

    // Number of rows of a query such as "SELECT COUNT(*) FROM KONTO"; -1 on an error.
    int count(const QString &sql);
};
