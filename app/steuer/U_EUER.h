#pragma once

#include "app/U_CustomDialog.h"
#include "tax/ElsterUebermittlung.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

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
// Each line opened in place runs its own editing protocol and is stored by
// its own save; OK stores every line still open, Escape, the close box and
// Abbrechen ask once for all of them. A refused store keeps the line open
// with the typed amount (and the window open).
class TfrmEUER : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmEUER(QWidget *parent = nullptr);
    ~TfrmEUER() override;

    // Refreshes the EÜR business object, shows the window modally; 1 for OK, 2 for Abbrechen.
    // While no club area is chosen for the statement it says so and shows nothing (2).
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
    void btnOKClick() override;
    // The lines opened in place.
    QList<EditProtokoll *> protokolle() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Eingabe;

    void uebermitteln(ElsterUebermittlung::TVorgang pVorgang);
    // The in-place entry of the line, made on first use.
    Eingabe &eingabe(const QString &pKennzahl);
    void betragZeigen(const QString &pKennzahl);

    void PanelAktualisieren(QWidget *pPanel);
    void AVEUERAktualisieren();
    QWidget *panelDesTabs(int pTab) const;
    QWidget *aktuellesPanel() const;
    TQVREdit *feld(const QString &pKennzahl) const;
    void eingabeOeffnen(const QString &pKennzahl, bool pOffen);
    QWidget *aveuerSeite(QWidget *parent);

    std::map<QString, std::unique_ptr<Eingabe>> m_eingaben;
};
