#pragma once

#include "app/U_CustomDialog.h"

#include <memory>

class QComboBox;
class QLineEdit;
class VereinDTO;

// New-club dialog: creates a club-year of the edition's calendar year and
// offers to take the previous year over from the earlier installation.
class TfrmRegister : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmRegister(QWidget *parent = nullptr);
    // 1 when a club-year was created (its ID in pVereinID), 2 when cancelled.
    static int DoIt(int &pVereinID);

    // The designed ID: last two digits of the year, the type ID, then parts
    // 2 and 3 as typed. -1 when the parts are no digits or the ID leaves the
    // 32-bit range.
    static qint64 vereinID(int registerJahr, int vereinTypeID, const QString &teil2, const QString &teil3);
    // The designed ID when it is free; otherwise a fresh ID from the club-year
    // generator. Never an existing club-year's ID nor a template's (…156789).
    static int freieVereinID(int wunschID);

    QLineEdit *textJahr = nullptr;
    QComboBox *lucVereinstype = nullptr;
    QLineEdit *dbeVereinsname = nullptr;
    QLineEdit *editNummer1 = nullptr;
    QLineEdit *editNummer2 = nullptr;
    QLineEdit *editNummer3 = nullptr;

    int iVereinID = -1;
    std::shared_ptr<VereinDTO> iVerein;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;

private:
    // False (message shown) when the entries cannot form a club-year.
    bool eingabenPruefen(int &id, QString &nummer);
    void vorjahrUebernehmen();
};
