#pragma once

#include "app/U_CustomDialog.h"
#include "app/auswertung/Bericht.h"

#include <QFrame>
#include <QHash>
#include <QString>
#include <QStringList>

class QLabel;
class QScrollArea;

// A coloured tile of the print centre: a group, an entry or a sub-entry.
// A mouse movement over it is its hover; a click anywhere on it (its label
// included) is its click.
class TDruckKachel : public QFrame
{
    Q_OBJECT
public:
    TDruckKachel(QWidget *aParent, const QString &aName, const QString &aCaption, bool aZweizeilig);

    QString caption() const { return fCaption; }
    QLabel *label() const { return fLabel; }
    void setFarbe(const QColor &aHintergrund, const QColor &aSchrift);
    void setAktiv(bool aAktiv);
    bool aktiv() const { return fAktiv; }

signals:
    void hover();
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString fCaption;
    QLabel *fLabel = nullptr;
    bool fAktiv = true;
};

// The print centre: the evaluations as tiles, four groups across the top,
// the entries of the hovered group below it and the sub-entries of a
// hovered entry in the next column. A click opens the evaluation window on
// that report (request 118 by the report it names); a further tile opens the CSV
// export. Tiles whose report is not built yet stay inactive.
class TfrmDrucken : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmDrucken(QWidget *parent = nullptr);
    ~TfrmDrucken() override;

    static int DoIt();
    // The open print centre, nullptr when there is none.
    static TfrmDrucken *instance();
    // Shows or hides the notice "Der Ausdruck wird geladen ..." of the open print centre.
    static void hinweisZeigen(bool aSichtbar);

    TDruckKachel *kachel(const QString &aName) const { return fKacheln.value(aName); }
    QStringList kachelNamen() const { return fReihenfolge; }
    // The report a tile opens, Keiner for a group or submenu tile.
    TBericht bericht(const QString &aName) const { return fAnfragen.value(aName, TBericht::Keiner); }

    QScrollArea *Panel1 = nullptr;
    QLabel *imgDrucken = nullptr;
    QFrame *panHinweise = nullptr;

protected:
    void FormShow() override;

private:
    void kachelnAufbauen();
    TDruckKachel *neu(const char *aName, const QString &aCaption, int aSpalte, int aZeile, int aBreite = 240,
                      bool aZweizeilig = false);
    void hoverGruppe(TDruckKachel *aGruppe);
    void hoverKachel(const QString &aName);
    void zeigen(const QStringList &aNamen, bool aSichtbar);
    void anfrage(TBericht aBericht);

    QHash<QString, TDruckKachel *> fKacheln;
    QStringList fReihenfolge;
    QHash<QString, TBericht> fAnfragen;   // the report each entry tile opens
    QWidget *fFlaeche = nullptr;
};
