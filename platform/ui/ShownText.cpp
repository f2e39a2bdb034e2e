/*
 * Turns carriage returns in label, button and group box texts into newlines. install() puts one
 * filter on the application, which sees the widgets' events and rewrites a text through lines()
 * when it holds a carriage return.
 */
#include "platform/ui/ShownText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>

namespace ShownText {

QString lines(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    // Pairs go first: otherwise "a\r\nb" would become "a\n\nb", with an extra empty line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

namespace {

bool isPlainText(const QLabel *label)
{
    switch (label->textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        // Qt decides the format from the text here, so the same guess is made.
        return !Qt::mightBeRichText(label->text());
    default:
        return false;
    }
}

// Takes a control's text through lines() before the control is laid out
// (polish) and before it paints, so texts set later are caught as well.
class TLineBreakFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::Paint)
            mend(watched);
        return false;
    }

private:
    // Setting a text during a paint requests another paint; the check for a carriage return ends
    // this, as the new text has none.
    static void mend(QObject *watched)
    {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            if (label->text().contains(QLatin1Char('\r')) && isPlainText(label))
                label->setText(lines(label->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
            if (button->text().contains(QLatin1Char('\r')))
                button->setText(lines(button->text()));
        } else if (auto *box = qobject_cast<QGroupBox *>(watched)) {
            if (box->title().contains(QLatin1Char('\r')))
                box->setTitle(lines(box->title()));
        }
    }
};

} // namespace

void install()
{
    // Becomes null when the application deletes the filter, its child. Calls before the
    // application exists do nothing, repeated ones add no second filter.
    static QPointer<QObject> filter;
    QCoreApplication *app = QCoreApplication::instance();
    if (filter || !app)
        return;
    filter = new TLineBreakFilter(app);
    app->installEventFilter(filter);
}

} // namespace ShownText
