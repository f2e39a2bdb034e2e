#include "common/ui/QVREdit.h"

#include "platform/format/QVRFormat.h"
#include "platform/ui/GanzAuswahl.h"

#include <QKeyEvent>

namespace {
const QChar kDecimalSeparator = QLatin1Char(',');
const QChar kThousandsSeparator = QLatin1Char('.');
} // namespace

TQVREdit::TQVREdit(QWidget *parent)
    : QLineEdit(parent)
{
    resize(100, 21);
    // typing replaces the amount
    new TGanzAuswahl(this);
}

void TQVREdit::setDec(int decimals)
{
    m_dec = decimals < 1 ? 2 : decimals;
}

double TQVREdit::value()
{
    QString t = text();
    const qsizetype minus = t.indexOf(QLatin1Char('-'));
    if (minus >= 0) {
        t.remove(minus, 1);
        t.prepend(QLatin1Char('-'));
        setText(t);
    }
    // a plus sign wherever it was typed ("5+") only says the number is positive
    const qsizetype plus = t.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        t.remove(plus, 1);
        setText(t);
    }
    t.remove(kThousandsSeparator);
    bool ok = false;
    const double v = QVRFormat::strToFloat(t, &ok);
    return ok ? v : 0.0;
}

void TQVREdit::setValue(double value)
{
    setText(QVRFormat::formatFloat(QStringLiteral("#,##0.") + QString(m_dec, QLatin1Char('0')), value));
}

bool TQVREdit::acceptsCharacter(QChar c) const
{
    if (c.isDigit() && c.unicode() < 128)
        return true;
    if (c == QLatin1Char('\b') || c == QLatin1Char('\r'))
        return true;
    // The typed character replaces the selection.
    QString t = text();
    if (hasSelectedText())
        t.remove(selectionStart(), selectedText().size());
    if (c == QLatin1Char('+') || c == QLatin1Char('-'))
        return !t.contains(QLatin1Char('-')) && !t.contains(QLatin1Char('+'));
    if (c == kDecimalSeparator)
        return !t.contains(kDecimalSeparator);
    return false;
}

void TQVREdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // shortcuts (copy, paste, undo) and keys without a character pass unchanged
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && typed.size() == 1 && (typed[0].isPrint() || typed[0] == QLatin1Char('\b'))
        && !acceptsCharacter(typed[0])) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TQVREdit::focusOutEvent(QFocusEvent *event)
{
    setValue(value());
    QLineEdit::focusOutEvent(event);
    emit exited();
}
