#include "common/QVRVariable.h"

QString QVRInstallpfad;
std::shared_ptr<VereinDTO> QVRVerein;
QDialog *QVRMessageDialog = nullptr;
bool QVRNeueVersion = false;
QString QVRVersion;
QString QVRProgrammVersion;
bool QVRUpdateGestartet = false;
int QVRDateiVersion = 0;
bool QVRSpendquittungManuellHacken = false;
bool QVRHitergrundBilder = false;
QString QVRProgrammPfad;
TDBXDAOFacotry *DBXDAOFacotry = nullptr;
