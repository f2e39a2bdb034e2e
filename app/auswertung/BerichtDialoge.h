#pragma once

#include <QStringList>

class TQVRButton;
class TfrmCustomDialog;

// What the report parameter dialogs share.
namespace BerichtDialoge {

// "01 Januar" ... "12 Dezember" and "1. Quartal" ... "4. Quartal".
QStringList monate();
QStringList quartale();

// The button "A&lle" beside OK.
TQVRButton *alleKnopf(TfrmCustomDialog *aDialog);

// The club-year's ID written into the dialogs' SQL text.
QString vereinID();

} // namespace BerichtDialoge
