#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TDBXDAOFacotry;

// The program's data-access factory over a test database, and a program
// folder with its data folder, for tests of the business objects. Those
// objects live once per process and notice a new factory by its address, so
// the previous test's factory is kept until the next one exists: a new
// factory never takes the old one's address.
class TProgrammUmgebung
{
public:
    explicit TProgrammUmgebung(const QSqlDatabase &db);
    ~TProgrammUmgebung();
    TProgrammUmgebung(const TProgrammUmgebung &) = delete;
    TProgrammUmgebung &operator=(const TProgrammUmgebung &) = delete;

    TDBXDAOFacotry &factory() { return *fFactory; }
    QString pfad() const { return fProgramm.path(); }
    QString filePath(const QString &name) const { return fProgramm.filePath(name); }

private:
    QTemporaryDir fProgramm;
    std::unique_ptr<TDBXDAOFacotry> fFactory;
};
