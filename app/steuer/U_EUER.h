#pragma once

#include "app/U_CustomDialog.h"
#include "tax/ElsterUebermittlung.h"

#include <QByteArray>
#include <QString>

class QFileDialog;
class QFrame;
class QScrollArea;
class QTabBar;
class TEuerFormularSeite;
class TQVREdit;

// The income-surplus statement of the current club-year, page by page: the
// three pages of the Anlage EÜR, the asset annex and (for partnerships) the
// Anlage SZE. Lines are changed in place or through the line dialog and
// stored at once; the statement is reset, previewed, test-submitted and printed.
class TfrmEUER : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmEUER(QWidget *parent = nullptr);

    // Refreshes the EÜR business object, shows the window modally; 1 for OK, 2 for Abbrechen.
    static int DoIt();
    // The team named in the notice shown on opening.
    static QString &teamName();

    void disableEdit();
    // The transfer document with the given test marker (the builder's call).
    QByteArray erklaerung(const QString &pTestmerker, QString *pFehler = nullptr);

    QTabBar *TabEuer = nullptr;
    QScrollArea *scbEUER = nullptr;
    TEuerFormularSeite *panelAnlage01 = nullptr;
    TEuerFormularSeite *PanelAnlage02 = nullptr;
    TEuerFormularSeite *panelAnlage03 = nullptr;
    QWidget *panelInventar = nullptr;
    TEuerFormularSeite *panelSZE = nullptr;
    TQVRButton *btnzuruecksetzen = nullptr;
    TQVRButton *BtnTest = nullptr;
    TQVRButton *btnSend = nullptr;
    TQVRButton *btnSeitenansicht = nullptr;
    TQVRButton *btnDrucken = nullptr;
    QFrame *panWarten = nullptr;
    QFileDialog *sdgSave = nullptr;

    void TabEuerChange();
    void btnAendernClick(const QString &pKennzahl);
    void btnSpeichernClick(const QString &pKennzahl);
    void btnVerwerfenClick(const QString &pKennzahl);
    void btnzuruecksetzenClick();
    void BtnTestClick();
    void btnSeitenansichtClick();
    void btnDruckenClick();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void uebermitteln(ElsterUebermittlung::TVorgang pVorgang);

    void PanelAktualisieren(QWidget *pPanel);
    void AVEUERAktualisieren();
    QWidget *panelDesTabs(int pTab) const;
    QWidget *aktuellesPanel() const;
    TQVREdit *feld(const QString &pKennzahl) const;
    void eingabeOeffnen(const QString &pKennzahl, bool pOffen);
    QWidget *aveuerSeite(QWidget *parent);
};
