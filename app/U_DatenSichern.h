#pragma once

#include "app/U_CustomDialog.h"

#include <QDateTime>

class TDBGrid;
class TStatusLeiste;
class TVereinJahrListe;

// Backs up any club-year to a file chosen by the user.
class TfrmDatenSichern : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDatenSichern(QWidget *parent = nullptr);
    static int DoIt();

    // "<name>_<year>_sicherung_<dd.MM.yyyy_hh_mm>.xqvr"; characters a file
    // name cannot hold become "_".
    static QString dateiVorschlag(const QString &name, int jahr, const QDateTime &zeit);

    TDBGrid *dbgJahr = nullptr;
    TStatusLeiste *stbStatus = nullptr;
    TVereinJahrListe *liste = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
};
