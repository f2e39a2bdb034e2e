#pragma once

#include "app/steuer/U_ElsterErklaerung.h"

class QCheckBox;
class QFrame;
class TQVREdit;

// The special prepayment with its two amounts and three boxes; the values
// live in the builder and in the club-year's values file.
class TfrmElsterSondervorauszahlung : public TfrmElsterErklaerung
{
    Q_OBJECT
public:
    explicit TfrmElsterSondervorauszahlung(QWidget *parent = nullptr);
    static int DoIt();

    QFrame *panelSondervorauszahlung = nullptr;
    QCheckBox *chkKZ10 = nullptr;
    TQVREdit *EditKZX = nullptr;
    TQVREdit *EditKZ38 = nullptr;
    QCheckBox *chkKZ29 = nullptr;
    QCheckBox *chkKZ26 = nullptr;

    // The edits and boxes from the builder's values.
    void aktualisieren();

protected:
    void FormShow() override;
    QByteArray bauen(const QString &pTestmerker) override;
    void speichern() override;
};
