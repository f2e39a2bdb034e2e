#pragma once

#include <QString>
#include <QTemporaryDir>

// A program folder for tests that start the program's windows on its own
// factory: a temporary folder whose data folder holds a copy of the empty
// database, made the factory's standard folder with its messages silenced.
// Both settings are cleared again when the folder goes.
class TProgrammOrdner
{
public:
    TProgrammOrdner() = default;
    ~TProgrammOrdner();
    TProgrammOrdner(const TProgrammOrdner &) = delete;
    TProgrammOrdner &operator=(const TProgrammOrdner &) = delete;

    // Makes the data folder with its database and sets the factory to it;
    // false when the database could not be put there.
    [[nodiscard]] bool anlegen();

    QString path() const { return fDir.path(); }
    QString filePath(const QString &name) const { return fDir.filePath(name); }
    // data/VEREINSDATEN.FDB in the folder.
    QString datenbank() const;

private:
    QTemporaryDir fDir;
    bool fAngelegt = false;
};
