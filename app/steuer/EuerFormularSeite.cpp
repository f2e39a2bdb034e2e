/*
 * Lays out and paints one page of the income-surplus form from a table of fields. The constructor
 * fetches the club-year row of each field, sorts the fields and walks down the page once, creating
 * the edits and buttons and recording every line in fReihen. paintEvent draws the form from
 * fReihen with the same constants, which keeps the painted boxes under the widgets. The page
 * neither fills in nor stores amounts: callers reach an edit through its Kennzahl, and the buttons
 * only emit signals carrying it.
 */
#include "app/steuer/EuerFormularSeite.h"

#include "common/ui/QVREdit.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_EUERKonto.h"

#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int kKopf = 96;          // header and column titles
constexpr int kReihe = 28;
constexpr int kAbschnitt = 24;
constexpr int kTextX = 44;
constexpr int kTextBreite = 300;
constexpr int kKzX = 350;
constexpr int kKzBreite = 72;
constexpr int kBetragBreite = 128;
constexpr int kKnopf = 30;
// The left edge of the amount box of column 1 and 2.
int betragX(int spalte) { return spalte == 1 ? 428 : 618; }
} // namespace

TEuerFormularSeite::TEuerFormularSeite(const TEuerSeite &pSeite, const ZeileVon &pZeile, const QString &pJahr,
                                       QWidget *parent)
    : QWidget(parent), fSeite(pSeite), fJahr(pJahr)
{
    setObjectName(QLatin1String(pSeite.Panel));
    // paintEvent fills the whole page white itself.
    setAutoFillBackground(false);

    struct Eintrag
    {
        TEuerSeite::Feld feld;
        std::shared_ptr<EUERKontoDTO> zeile;
        int reihenfolge;
    };
    QList<Eintrag> eintraege;
    int n = 0;
    for (const TEuerSeite::Feld &f : pSeite.Felder)
        eintraege.append({f, pZeile(QLatin1String(f.Kennzahl)), n++});
    // In the order of the form's rows; a line the club-year lacks keeps its place.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag &a, const Eintrag &b) {
        const int za = a.zeile ? a.zeile->Zeile : 0, zb = b.zeile ? b.zeile->Zeile : 0;
        if (za != zb)
            return za < zb;
        // Within one form line column 1 comes before column 2; a missing row counts as column 2.
        const int sa = a.zeile ? a.zeile->Spalte : 2, sb = b.zeile ? b.zeile->Spalte : 2;
        return sa < sb;
    });

    int y = kKopf;
    int abschnitt = 0;
    for (const Eintrag &e : eintraege) {
        const int zeile = e.zeile ? e.zeile->Zeile : 0;
        while (abschnitt < pSeite.Abschnitte.size() && zeile >= pSeite.Abschnitte[abschnitt].abZeile) {
            Reihe r;
            r.y = y;
            r.abschnitt = true;
            r.text = QString::fromUtf8(pSeite.Abschnitte[abschnitt].Text);
            fReihen.append(r);
            y += kAbschnitt;
            ++abschnitt;
        }
        Reihe r;
        r.y = y;
        r.kennzahl = QLatin1String(e.feld.Kennzahl);
        r.zeile = zeile;
        // Any column value other than 1 is placed in column 2.
        r.spalte = e.zeile && e.zeile->Spalte == 1 ? 1 : 2;
        r.text = e.zeile ? e.zeile->Bezeichnung : QString();
        fReihen.append(r);

        const int x = betragX(r.spalte);
        auto *edit = new TQVREdit(this);
        // This name is the key by which edit() finds the field again.
        edit->setObjectName(QStringLiteral("Edit") + r.kennzahl);
        edit->setAlignment(Qt::AlignRight);
        // Sits inside the painted amount box: for column 1 at y = 96 the box starts at (428, 98)
        // with 128 x 24, the edit at (430, 100) with 124 x 20.
        edit->setGeometry(x + 2, y + 4, kBetragBreite - 4, kReihe - 8);
        edit->setToolTip(r.kennzahl);
        QVRUtils::SetReadOnlyLook(edit, true);
        const int kx = x + kBetragBreite + 3;
        // Every kind except Keiner gets the change button; Eingabe adds save and discard. Save
        // takes the same place as change, so the two must not be visible together.
        if (e.feld.Knopf != TEuerKnopf::Keiner) {
            auto *a = knopf(QStringLiteral("btnAendern") + r.kennzahl, QStringLiteral("…"),
                            QStringLiteral("Ändern"), kx, y + 3);
            // The Kennzahl is captured by value because r ends with this pass of the loop, long
            // before a click.
            connect(a, &QToolButton::clicked, this, [this, k = r.kennzahl] { emit aendern(k); });
        }
        if (e.feld.Knopf == TEuerKnopf::Eingabe) {
            auto *s = knopf(QStringLiteral("btnSpeichern") + r.kennzahl, QStringLiteral("✔"),
                            QStringLiteral("Speichern"), kx, y + 3);
            auto *v = knopf(QStringLiteral("btnVerwerfen") + r.kennzahl, QStringLiteral("✖"),
                            QStringLiteral("Verwerfen"), kx + kKnopf + 2, y + 3);
            // Hidden explicitly, as child widgets would otherwise appear together with the page.
            s->hide();
            v->hide();
            connect(s, &QToolButton::clicked, this, [this, k = r.kennzahl] { emit speichern(k); });
            connect(v, &QToolButton::clicked, this, [this, k = r.kennzahl] { emit verwerfen(k); });
        }
        y += kReihe;
    }
    // Leaves 40 pixels below the last line and is at least 400 high: five rows without headings
    // end at y = 236 and give 400, ten end at 376 and give 416.
    setFixedSize(Breite, std::max(y + 40, 400));
}

QToolButton *TEuerFormularSeite::knopf(const QString &name, const QString &text, const QString &tip, int x, int y)
{
    // The page is the parent and deletes the button with itself.
    auto *b = new QToolButton(this);
    b->setText(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Reachable with Tab, but a click does not take the focus away from the edit.
    b->setFocusPolicy(Qt::TabFocus);
    b->setGeometry(x, y, kKnopf, kReihe - 6);
    return b;
}

TQVREdit *TEuerFormularSeite::edit(const QString &pKennzahl) const
{
    // Gives nullptr when the page has no field with this Kennzahl.
    return findChild<TQVREdit *>(QStringLiteral("Edit") + pKennzahl, Qt::FindDirectChildrenOnly);
}

void TEuerFormularSeite::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QColor linie(60, 60, 60);
    const QColor band(225, 232, 240);
    const QColor kasten(245, 245, 245);
    p.setPen(linie);
    // With a one-pixel pen drawRect reaches one pixel further right and down than the rectangle,
    // so -5 there leaves the same 4 pixel margin as on the left and top.
    p.drawRect(rect().adjusted(4, 4, -5, -5));

    QFont titel = font();
    titel.setPointSizeF(titel.pointSizeF() * 1.6);
    titel.setBold(true);
    p.setFont(titel);
    p.drawText(QRect(16, 10, 400, 30), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(fSeite.Titel));
    QFont klein = font();
    klein.setPointSizeF(klein.pointSizeF() * 0.85);
    p.setFont(klein);
    p.drawText(QRect(16, 40, 560, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Einnahmenüberschussrechnung nach § 4 Abs. 3 EStG für das Kalenderjahr ") + fJahr);
    // Year and page number in boxes at the top right, as on the form.
    const QRect jahrBox(Breite - 190, 12, 80, 26);
    const QRect seiteBox(Breite - 100, 12, 80, 26);
    p.fillRect(jahrBox, kasten);
    p.drawRect(jahrBox);
    p.fillRect(seiteBox, kasten);
    p.drawRect(seiteBox);
    p.setFont(titel);
    p.drawText(jahrBox, Qt::AlignCenter, fJahr);
    p.drawText(seiteBox, Qt::AlignCenter, QString::fromUtf8(fSeite.Seite));

    // Column titles.
    p.setFont(klein);
    // The title band runs from y = 70 to 92, just above the first row at 96.
    const int ty = kKopf - 26;
    p.fillRect(QRect(8, ty, Breite - 16, 22), band);
    p.drawText(QRect(8, ty, 32, 22), Qt::AlignCenter, QStringLiteral("Zeile"));
    p.drawText(QRect(kTextX, ty, kTextBreite, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Bezeichnung"));
    p.drawText(QRect(kKzX, ty, kKzBreite, 22), Qt::AlignCenter, QStringLiteral("Kennzahl"));
    p.drawText(QRect(betragX(1), ty, kBetragBreite, 22), Qt::AlignCenter, QStringLiteral("EUR"));
    p.drawText(QRect(betragX(2), ty, kBetragBreite, 22), Qt::AlignCenter, QStringLiteral("EUR"));

    QFont fett = klein;
    fett.setBold(true);
    for (const Reihe &r : fReihen) {
        if (r.abschnitt) {
            p.fillRect(QRect(8, r.y + 2, Breite - 16, kAbschnitt - 4), band);
            p.setFont(fett);
            p.drawText(QRect(14, r.y + 2, Breite - 30, kAbschnitt - 4), Qt::AlignLeft | Qt::AlignVCenter, r.text);
            continue;
        }
        p.setFont(klein);
        p.drawLine(8, r.y + kReihe, Breite - 9, r.y + kReihe);
        const QRect nr(10, r.y + 4, 28, kReihe - 8);
        p.drawRect(nr);
        if (r.zeile > 0)
            p.drawText(nr, Qt::AlignCenter, QString::number(r.zeile));
        // The text may wrap onto two lines of 300 pixels, so it is shortened at 580; the 20 in
        // reserve allow for space lost at the line break.
        p.drawText(QRect(kTextX, r.y + 1, kTextBreite, kReihe - 2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   p.fontMetrics().elidedText(r.text, Qt::ElideRight, kTextBreite * 2 - 20));
        const QRect kz(kKzX, r.y + 4, kKzBreite, kReihe - 8);
        p.fillRect(kz, kasten);
        p.drawRect(kz);
        p.drawText(kz, Qt::AlignCenter, r.kennzahl);
        // The same betragX as in the constructor: a change to the column positions moves box and
        // edit together.
        p.drawRect(QRect(betragX(r.spalte), r.y + 2, kBetragBreite, kReihe - 4));
    }
}
