#include "common/ui/PinFeld.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace PinFeld {

GuardedPin lesen(QLineEdit *pFeld)
{
    // text() shares the field's characters: no copy of them is made.
    return GuardedPin(pFeld->text());
}

void zeigen(QLineEdit *pFeld, const GuardedPin &pPin)
{
    pFeld->setText(pPin.plainCopy());
}

void leeren(QLineEdit *pFeld)
{
    QString text = pFeld->text();
    const qsizetype laenge = text.size();
    GuardedPin::wipe(text);
    const QSignalBlocker still(pFeld);
    // setText() empties the undo history but leaves its entries, one for
    // each key typed, in its memory; as many new entries overwrite them.
    pFeld->setText(QString());
    pFeld->insert(QString(4 * laenge + 16, u'*'));
    pFeld->setText(QString());
}

} // namespace PinFeld
