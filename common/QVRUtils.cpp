#include "common/QVRUtils.h"

#include "common/QVRButton.h"
#include "common/QVRFormat.h"
#include "common/QVRVariable.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ui/ShownText.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace QVRUtils {

QColor DelphiColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

namespace {

// Widest text column of the message box before its lines wrap.
constexpr int kMessageWidth = 480;

// The message box: closing it without a button answers Abbrechen.
class TQVRMessageBox : public QDialog
{
public:
    using QDialog::QDialog;
    void reject() override { done(mrCancel); }
};

QString titleFor(int kind)
{
    switch (kind) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Informationen");
    case mtConfirmation:
        return QStringLiteral("Bestätigen");
    default:
        return QString();
    }
}

QIcon iconFor(int kind)
{
    QStyle *style = QApplication::style();
    switch (kind) {
    case mtWarning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mtError:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case mtInformation:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mtConfirmation:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    default:
        return QIcon();
    }
}

void markField(QWidget *control, const QString &message, int colour)
{
    const bool edit = qobject_cast<QLineEdit *>(control) || qobject_cast<QTextEdit *>(control)
                      || qobject_cast<QPlainTextEdit *>(control);
    if (!edit)
        return;
    QPalette pal = control->palette();
    if (message.isEmpty()) {
        pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        control->setPalette(pal);
        control->setToolTip(QString());
        return;
    }
    pal.setColor(QPalette::Base, DelphiColor(colour));
    control->setPalette(pal);
    control->setToolTip(message);
}

QString padWith(const QString &text, int width, QChar filler, bool fillLeft)
{
    if (width < 1)
        return QString();
    const QString cut = text.left(width);
    return fillLeft ? cut.rightJustified(width, filler) : cut.leftJustified(width, filler);
}

// A German number text whose full stops stand only between groups of three
// digits before the decimal comma ("1.234,56", "12.345.678").
bool dotsGroupThousands(const QString &text)
{
    static const QRegularExpression grouped(
        QStringLiteral("^\\s*[+-]?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]*)?\\s*$"));
    return !text.contains(QLatin1Char('.')) || grouped.match(text).hasMatch();
}

} // namespace

int ShowMessageDialog(const QString &text, int dialogKind, int buttonSet)
{
    ShownText::install();
    auto dialog = std::make_unique<TQVRMessageBox>(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("QVRMessageDialog"));
    dialog->setWindowTitle(titleFor(dialogKind));
    dialog->setModal(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, DelphiColor(clQVRBackground));
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(dialog.get());
    auto *row = new QHBoxLayout;
    const QIcon icon = iconFor(dialogKind);
    if (!icon.isNull()) {
        auto *iconLabel = new QLabel(dialog.get());
        iconLabel->setPixmap(icon.pixmap(32, 32));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel);
    }
    // the text as given stays readable on the box; the label shows its lines
    dialog->setProperty("message", text);
    auto *textLabel = new QLabel(ShownText::lines(text), dialog.get());
    textLabel->setObjectName(QStringLiteral("Message"));
    textLabel->setWordWrap(true);
    textLabel->setTextFormat(Qt::PlainText);
    // The box keeps every line whole at any size: as wide as its longest line
    // (long texts wrap at a readable width) and as high as all lines.
    const QFontMetrics fm(textLabel->font());
    int breite = 0;
    for (const QString &zeile : textLabel->text().split(QLatin1Char('\n')))
        breite = std::max(breite, fm.horizontalAdvance(zeile));
    breite = std::min(breite + 2, kMessageWidth);
    textLabel->setMinimumSize(breite, textLabel->heightForWidth(breite));
    row->addWidget(textLabel, 1);
    outer->addLayout(row);

    struct ButtonDef
    {
        int bit;
        const char *caption;
        int result;
    };
    static const ButtonDef defs[] = {{0, "&Ja", mrYes}, {1, "&Nein", mrNo}, {2, "OK", mrOk}, {3, "Abbrechen", mrCancel}};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    TQVRButton *first = nullptr;
    for (const ButtonDef &def : defs) {
        if (!(buttonSet & (1 << def.bit)))
            continue;
        auto *button = new TQVRButton(dialog.get());
        button->setCaption(QString::fromUtf8(def.caption));
        button->setModalResult(def.result);
        button->setColorStyle(lcsAqua);
        button->setFixedSize(75, 25);
        buttons->addWidget(button);
        if (!first)
            first = button;
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    if (first)
        first->setFocus();

    QVRMessageDialog = dialog.get();
    const int result = dialog->exec();
    QVRMessageDialog = nullptr;
    return result;
}

void MarkFieldRed(QWidget *control, const QString &message)
{
    markField(control, message, clRed);
}

void MarkFieldYellow(QWidget *control, const QString &message)
{
    markField(control, message, clYellow);
}

void SetFieldFormats(QObject *owner, const QString &dateFormat, const QString &numberFormat)
{
    if (!owner)
        return;
    // fields belong to the datasets the owner holds directly
    for (QObject *child : owner->children()) {
        auto *dataSet = qobject_cast<TClientDataSet *>(child);
        if (!dataSet)
            continue;
        for (TField *field : dataSet->fields()) {
            switch (field->dataType()) {
            case TFieldType::Date:
            case TFieldType::DateTime:
                field->setDisplayFormat(dateFormat);
                break;
            case TFieldType::Float:
            case TFieldType::BCD:
                field->setDisplayFormat(numberFormat);
                break;
            default:
                break;
            }
        }
    }
}

QStringList StringToList(const QString &text)
{
    static const QString separator = QStringLiteral("|||");
    QStringList items;
    QString rest = text;
    for (;;) {
        const qsizetype p = rest.indexOf(separator);
        if (p < 0)
            break;
        items << rest.left(p);
        rest.remove(0, p + separator.size());
    }
    return items;
}

QString SignToFront(const QString &text)
{
    QString out = text;
    if (out.endsWith(QLatin1Char('-')))
        out = QLatin1Char('-') + out.chopped(1);
    if (out.endsWith(QLatin1Char('+')))
        out = QLatin1Char('+') + out.chopped(1);
    return out;
}

QString PadWithBlanks(const QString &text, int width)
{
    return padWith(text, width, QLatin1Char(' '), false);
}

QString PadWithZeros(const QString &text, int width)
{
    return padWith(text, width, QLatin1Char('0'), true);
}

QString GetProgramVersion()
{
#ifdef QVR_PROGRAM_VERSION
    QStringList parts = QString::fromLatin1(QVR_PROGRAM_VERSION).split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 4)
        return QString();
    QStringList numbers;
    for (int i = 0; i < 4; ++i) {
        bool ok = true;
        const int n = i < parts.size() ? parts.at(i).toInt(&ok) : 0;
        if (!ok)
            return QString();
        numbers << QString::number(n);
    }
    return numbers.join(QLatin1Char('.'));
#else
    return QString();
#endif
}

double TextToFloat(const QString &text)
{
    // a full stop anywhere else is no thousands separator: the text is no number
    if (!dotsGroupThousands(text))
        return 0.0;
    QString plain = text;
    plain.remove(QLatin1Char('.'));
    bool ok = false;
    const double v = QVRFormat::strToFloat(plain, &ok);
    return ok ? v : 0.0;
}

QString FloatToIntText(double value)
{
    return QVRFormat::formatFloat(QStringLiteral("0"), value);
}

QString FloatToDotText(double value)
{
    return QVRFormat::formatFloat(QStringLiteral("0.00"), value).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString CentsText(double value)
{
    const qint64 cents = std::llabs(QVRFormat::roundHalfEven(value * 100.0) % 100);
    return cents < 10 ? QStringLiteral("0") + QString::number(cents) : QString::number(cents);
}

} // namespace QVRUtils
