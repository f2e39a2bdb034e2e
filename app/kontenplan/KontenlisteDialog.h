#pragma once

#include "app/U_CustomGridDialog.h"
#include "common/ui/QVRKnopfZeile.h"

#include <QStringList>

class TQVRButton;

// A pick list of the club-year's accounts: the grid shows number, title and
// status of the accounts a subclass selects, a row of buttons below the
// explanation, and keeps the cursor on an account across a reload.
class TKontenlisteDialog : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    // pNummerTitel: the caption of the number column.
    explicit TKontenlisteDialog(const QString &pNummerTitel, QWidget *parent = nullptr);

protected:
    // The lines of the query after the selection from KONTO, ahead of the club's condition.
    virtual QStringList kontenBedingung() const = 0;
    // Called after every open and every change of the current row.
    virtual void zeileGewechselt() = 0;

    void cdsDatenAfterOpen() override;
    void fraGriddbgDatenDblClick() override;

    // A button appended to the row below the explanation.
    TQVRButton *addKnopf(const char *name, const QString &caption);
    // Reopens the list with the cursor on account aNummer.
    void neuLaden(int aNummer);
    // Number of the current account; -1 when the list is closed or empty.
    int nummer() const;
    // True when the current account is open (its status is empty).
    bool eroeffnet() const;
    static int vereinID();

    int fZielNummer = -1;

private:
    void cdsDatenBeforeOpen();

    QString fNummerTitel;
    TQVRKnopfZeile fKnoepfe;
};
