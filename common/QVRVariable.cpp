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
ElsterBO *ElsterBOInstance = nullptr;
InventarBO *InventarBOInstance = nullptr;
BuchungBO *BuchungBOInstance = nullptr;
SpendBO *SpendBOInstance = nullptr;
BetriebWirtschaftBO *BetriebWirtschaftBOInstance = nullptr;
EuerBO *EuerBOInstance = nullptr;
EinnahmenueberschussrechnungXDBA *EinnahmenueberschussrechnungXDBAInstance = nullptr;
DauerfristverlaengerungXDBA *DauerfristverlaengerungXDBAInstance = nullptr;
SondervorauszahlungXDBA *SondervorauszahlungXDBAInstance = nullptr;
