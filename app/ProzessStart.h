#pragma once

class QCoreApplication;
class QString;

// What the program sets up in its process before its first window, in one
// place for the program and for the benchmarks, so that both run alike.
namespace ProzessStart {

// Before the application object: every file the process creates is readable
// by its owner only, and a file that reaches the size limit fails its write
// (which is reported) instead of ending the process.
void vorDerAnwendung();

// Right after the application object: the heap reserve, the German locale
// with Qt's German texts, and the club-year parts. Once per process.
void einrichten(QCoreApplication &pApp);
// True once einrichten has run in this process.
bool eingerichtet();

// The log as the program writes it: configuration and files in the folder
// log/ of pProgrammVerzeichnis.
void logEinrichten(const QString &pProgrammVerzeichnis);

} // namespace ProzessStart
