#include "common/ui/QVRUtilsUi.h"

#include "common/QVRVariable.h"
#include "common/ui/FensterRueckkehr.h"
#include "common/ui/QVRButton.h"
#include "platform/system/OpenForUser.h"
#include "platform/ui/ShownText.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace QVRUtils {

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

} // namespace

int ShowMessageDialog(const QString &text, int dialogKind, int buttonSet, int defaultResult)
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
    TQVRButton *vorgabe = nullptr;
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
        if (def.result == defaultResult)
            vorgabe = button;
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    if (vorgabe)
        vorgabe->setDefault(true);   // also when the focus left the buttons
    else
        vorgabe = first;
    if (vorgabe)
        vorgabe->setFocus();

    QVRMessageDialog = dialog.get();
    const TFensterRueckkehr rueckkehr(dialog.get());
    const int result = dialog->exec();
    QVRMessageDialog = nullptr;
    return result;
}

bool AskDelete(const QString &text)
{
    return ShowMessageDialog(text, mtConfirmation, mbYesNo, mrNo) == mrYes;
}

void MarkFieldRed(QWidget *control, const QString &message)
{
    markField(control, message, clRed);
}

void MarkFieldYellow(QWidget *control, const QString &message)
{
    markField(control, message, clYellow);
}

QVRProgress GaugeProgress(QProgressBar *gauge)
{
    if (!gauge)
        return {};
    return [bar = QPointer<QProgressBar>(gauge)](int pProzent) {
        if (bar)
            bar->setValue(pProzent);
    };
}

void SetReadOnlyLook(QWidget *control, bool readOnly)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(readOnly);
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, readOnly ? DelphiColor(clQVRBackground) : QApplication::palette().color(QPalette::Base));
    control->setPalette(pal);
}

void SignToFrontWhileTyping(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString vorn = SignToFront(text);
        if (vorn != text)
            edit->setText(vorn);
    });
}

QColor DisabledTextColor() { return QColor(80, 80, 80); }

double ContrastRatio(const QColor &a, const QColor &b)
{
    const auto luminanz = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminanz(a);
    const double lb = luminanz(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void SetReadableDisabledColors(QApplication &app)
{
    QPalette pal = app.palette();
    for (QPalette::ColorRole rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, rolle, DisabledTextColor());
    app.setPalette(pal);
}

bool OpenForUser(const QString &pathOrUrl)
{
    if (QVRSystem::openForUser(pathOrUrl))
        return true;
    const QUrl url = QVRSystem::urlForUser(pathOrUrl);
    const QString name = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : pathOrUrl;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        ShowMessageDialog(QStringLiteral("Die Datei \"") + name + QStringLiteral("\" wurde nicht gefunden."), mtError, mbOK);
    else
        ShowMessageDialog(QStringLiteral("\"") + name
                              + QStringLiteral("\" konnte nicht geöffnet werden.\r\rAuf diesem Rechner ist kein Programm "
                                               "eingerichtet, das diese Art von Datei oder Adresse anzeigt "
                                               "(zum Beispiel ein PDF-Betrachter oder ein Web-Browser)."),
                          mtError, mbOK);
    return false;
}

} // namespace QVRUtils
