#pragma once

#include <QString>

#include <memory>

// Process-wide state of the program. One GUI thread uses it; nothing is guarded.
// Pointers to the single instances are not owning: their classes create them
// on first use and keep them for the life of the process.

class QDialog;
class VereinDTO;
class TDBXDAOFacotry;

// The calendar year this edition of the program serves.
constexpr int QVREditionYear = 2015;

extern QString QVRInstallpfad;                       // program directory, ends with "/"
extern std::shared_ptr<VereinDTO> QVRVerein;          // current club-year, empty until known
extern QDialog *QVRMessageDialog;                     // the message box while it is shown
extern bool QVRNeueVersion;                           // first start of another program version
extern QString QVRVersion;                            // INI "Version" as read at start
extern QString QVRProgrammVersion;                    // the running file version
extern bool QVRUpdateGestartet;                       // an update check has run
extern int QVRDateiVersion;                           // INI "DateiVersion": schema level
extern bool QVRSpendquittungManuellHacken;            // receipts are ticked by hand
extern bool QVRHitergrundBilder;                      // background pictures shown
extern QString QVRProgrammPfad;                       // the executable's directory, ends with "/"
extern TDBXDAOFacotry *DBXDAOFacotry;                 // the data-access factory
