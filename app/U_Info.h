#pragma once

#include "app/U_CustomDialog.h"

// Version dialog: calendar year and program version, whether a new version
// is offered, and the contact data of the installation.
class TfrmInfo : public TfrmCustomDialog
{
    Q_OBJECT
public:
    TfrmInfo(bool pIsNeu, QWidget *parent = nullptr);
    static int DoIt(bool pIsNeu);

    // "Kalenderjahr <edition year> (<file version>)"
    static QString kalenderjahrText();
    // The contact lines of the installation's settings (empty when none are set).
    static QString kontaktText();

    QLabel *lblKalenderjahr = nullptr;
    QLabel *lblAktuell = nullptr;
    QLabel *lblNeu = nullptr;

private:
    bool fIsNeu;
};
