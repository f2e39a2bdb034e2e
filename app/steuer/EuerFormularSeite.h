#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class EUERKontoDTO;
class QToolButton;
class TQVREdit;

// How a field of a form page may be changed.
enum class TEuerKnopf { Keiner, Aendern, Eingabe };

// One page of the income-surplus form as the window shows it: which lines it
// has, which of them may be changed, and the headings of its sections.
struct TEuerSeite
{
    struct Feld
    {
        const char *Kennzahl;
        TEuerKnopf Knopf;
    };
    struct Abschnitt
    {
        int abZeile;
        const char *Text;
    };
    const char *Panel;
    const char *Titel;
    const char *Seite;
    QList<Feld> Felder;
    QList<Abschnitt> Abschnitte;
};

// A form page drawn by our own code after the official form's structure:
// header, section bands, one row per line with its form row, text, Kennzahl
// and amount box. The amount fields ("Edit" + Kennzahl) and the change, save
// and discard buttons ("btnAendern", "btnSpeichern", "btnVerwerfen" +
// Kennzahl) are direct children of the page, placed over the boxes.
class TEuerFormularSeite : public QWidget
{
    Q_OBJECT
public:
    using ZeileVon = std::function<std::shared_ptr<EUERKontoDTO>(const QString &pKennzahl)>;
    TEuerFormularSeite(const TEuerSeite &pSeite, const ZeileVon &pZeile, const QString &pJahr, QWidget *parent);

    const TEuerSeite &seite() const { return fSeite; }
    TQVREdit *edit(const QString &pKennzahl) const;

    static constexpr int Breite = 823;

signals:
    void aendern(const QString &pKennzahl);
    void speichern(const QString &pKennzahl);
    void verwerfen(const QString &pKennzahl);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Reihe
    {
        int y = 0;
        bool abschnitt = false;
        QString text;
        int zeile = 0;
        int spalte = 2;
        QString kennzahl;
    };
    QToolButton *knopf(const QString &name, const QString &text, const QString &tip, int x, int y);

    TEuerSeite fSeite;
    QString fJahr;
    QList<Reihe> fReihen;
};
