#pragma once

#include "app/U_CustomGridEditDialog.h"

#include <memory>

class SpenderDTO;
class TDBEdit;
class TQVRButton;

// "Spender verwalten": the club-year's donors with their addresses.
class TfrmSpender : public TfrmCustomGridEditDialog
{
    Q_OBJECT
public:
    explicit TfrmSpender(QWidget *parent = nullptr);

    // pState 0 browse, 1 change the shown donor, 2 new donor; pSpenderID is
    // the donor to show and afterwards the donor handed back (-1 cancelled).
    static int DoIt(int &pSpenderID, int pState);

    TQVRButton *btnLoeschen = nullptr;
    TDBEdit *editTitel = nullptr, *editName = nullptr, *editVorname = nullptr, *editStrasse = nullptr,
            *editHausnummer = nullptr, *editHausnummerZusatz = nullptr, *editPLZ = nullptr, *editOrt = nullptr,
            *editTelefonVorwahl = nullptr, *editTelefonNummer = nullptr, *editFaxVorwahl = nullptr,
            *editFaxNummer = nullptr, *editMobileVorwahl = nullptr, *editMobileNummer = nullptr, *editEmail = nullptr,
            *editHomepage = nullptr;

    int iSpenderId = -1;
    int iFormState = 0;
    std::shared_ptr<SpenderDTO> iSpender;

protected:
    void FormShow() override;
    void erzeugen() override;
    bool speichern() override;
    // The save left the list on the saved donor.
    void gespeichert() override {}
    bool requitedField() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;
    void fraGridbtnSuchenClick() override;
    void fraGriddbgDatenDblClick() override {}

private:
    void btnLoeschenClick();
    void oeffnen();
};
