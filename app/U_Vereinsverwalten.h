#pragma once

#include "app/U_CustomDialog.h"

#include <memory>

class QGroupBox;
class TDBGrid;
class TVereinJahrListe;
class VereinDTO;

// Club-year administration: lists all club-years, opens, deletes or creates one.
class TfrmVereinsverwalten : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmVereinsverwalten(QWidget *parent = nullptr);
    // 1 with the club-year to open in pVerein, 2 when nothing changes.
    static int DoIt(std::shared_ptr<VereinDTO> &pVerein);

    QGroupBox *grbVereinsdaten = nullptr;
    TDBGrid *dbgVereinsdaten = nullptr;
    TQVRButton *btnLoeschen = nullptr;
    TQVRButton *btnNeu = nullptr;
    TVereinJahrListe *cdsJahr = nullptr;
    std::shared_ptr<VereinDTO> iVerein;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;
    void btnLoeschenClick();
    void btnNeuClick();

private:
    // Öffnen and Abbrechen need a club-year in the list.
    void leereListePruefen();
};
