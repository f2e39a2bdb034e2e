// Build step: creates the shipped database file of a fresh program directory
// from the SQL scripts. An existing database file is left as it is.
//
// CreateDatabase <database file> <SQL folder> [user] [password]

#include "data/DatabaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "Aufruf: CreateDatabase <Datenbankdatei> <SQL-Ordner> [Benutzer] [Passwort]\n";
        return 2;
    }
    const QString file = QFileInfo(args.at(1)).absoluteFilePath();
    const QString sqlFolder = args.at(2);
    const QString user = args.size() > 3 ? args.at(3) : QStringLiteral("SYSDBA");
    const QString password = args.size() > 4 ? args.at(4) : QString();

    if (QFileInfo::exists(file))
        return 0;
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        err << "Der Ordner von " << QDir::toNativeSeparators(file) << " kann nicht angelegt werden.\n";
        return 1;
    }
    const QString error = DatabaseSchema::createDatabaseFile(file, user, password, sqlFolder);
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "Datenbank angelegt: " << QDir::toNativeSeparators(file) << '\n';
    return 0;
}
