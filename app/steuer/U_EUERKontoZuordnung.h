#pragma once

#include "app/U_CustomDialog.h"
#include "data/DTO_EUERKontoMap.h"
#include "data/DTO_Konto.h"
#include "data/DTO_List.h"

#include <memory>

class EUERKontoDTO;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QToolButton;

// Moves accounts into and out of one EÜR line; the changes are stored only on OK.
class TfrmEUERKontoZuordnung : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmEUERKontoZuordnung(QWidget *parent = nullptr);

    // 1 after OK (mappings stored), 2 after Abbrechen (nothing stored).
    static int DoIt(const QString &pKennzahl);

    std::shared_ptr<EUERKontoDTO> iEUERKonto;
    TDTOList<KontoDTO> iZugeordneteKontenListe;
    TDTOList<KontoDTO> iAndereKontenListe;
    TDTOList<EUERKontoMapDTO> iNeuMapList;
    TDTOList<EUERKontoMapDTO> iRemovedMapList;

    QGroupBox *grbEuerKonto = nullptr;
    QLineEdit *editEuerKontoKennzahl = nullptr;
    QLabel *lblEuerKontoBez = nullptr;
    QGroupBox *grbNichtZugeordnetKonten = nullptr;
    QListWidget *listAndereKonten = nullptr;
    QGroupBox *grbZugeordnetKonten = nullptr;
    QListWidget *listZugeordnetKonten = nullptr;
    QToolButton *sbtAddOne = nullptr;
    QToolButton *sbtRemoveOne = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;

private:
    // Moves the selected entries from one list to the other and records the change.
    void verschieben(QListWidget *von, QListWidget *nach, bool hinzu);
    std::shared_ptr<KontoDTO> konto(const QString &text) const;
};
