#include "app/U_BasicForm.h"

#include "app/EditProtokoll.h"
#include "app/FensterPlatz.h"
#include "app/QVRApplication.h"

#include "common/ui/FensterRueckkehr.h"
#include "common/ui/QVRButton.h"
#include "common/QVRLogger.h"
#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/ShownText.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <stdexcept>

TfrmBasicForm::TfrmBasicForm(QWidget *parent)
    : QDialog(parent)
{
    LOGGER = &TLogger::getInstance();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QVRUtils::DelphiColor(QVRUtils::clQVRBackground));
    setPalette(pal);
    setAutoFillBackground(true);
    // Every window shows the line breaks of its texts.
    ShownText::install();
    // Key preview: the form sees the keys of its controls before they do.
    qApp->installEventFilter(this);
}

TfrmBasicForm::~TfrmBasicForm()
{
    qApp->removeEventFilter(this);
    // The fields are deleted after this object's members.
    for (auto it = m_exitChecks.cbegin(); it != m_exitChecks.cend(); ++it)
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
}

namespace {

bool isEditControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractScrollArea *>(w);
}

// Controls whose inner children are parts of themselves, not further controls.
bool isCompound(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const TQVRButton *>(w);
}

void setEditable(QWidget *aControl, bool writable)
{
    const QColor base = writable ? QApplication::palette().color(QPalette::Base)
                                 : QVRUtils::DelphiColor(QVRUtils::clQVRBackground);
    const QList<QWidget *> children = aControl->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            edit->setReadOnly(!writable);
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, base);
            edit->setPalette(pal);
        } else if (auto *check = qobject_cast<TDBCheckBox *>(child)) {
            check->setReadOnly(!writable);
        } else if (auto *radio = qobject_cast<QRadioButton *>(child)) {
            radio->setEnabled(writable);
        }
        if (!isCompound(child) && !child->children().isEmpty())
            setEditable(child, writable);
    }
}

} // namespace

void TfrmBasicForm::enableEdit(QWidget *aControl)
{
    if (aControl)
        setEditable(aControl, true);
}

void TfrmBasicForm::disableEdit(QWidget *aControl)
{
    if (aControl)
        setEditable(aControl, false);
}

void TfrmBasicForm::setExitCheck(QWidget *field, std::function<bool()> check)
{
    if (!field)
        return;
    if (!m_exitChecks.contains(field))
        connect(field, &QObject::destroyed, this, [this, field] { m_exitChecks.remove(field); });
    m_exitChecks.insert(field, std::move(check));
}

bool TfrmBasicForm::runExitCheck(QWidget *field)
{
    const auto it = m_exitChecks.constFind(field);
    if (it == m_exitChecks.constEnd() || !it.value())
        return true;
    const std::function<bool()> check = it.value();
    const bool ok = check();
    if (!ok)
        m_refusedField = field;
    else if (m_refusedField == field)
        m_refusedField = nullptr;
    return ok;
}

bool TfrmBasicForm::checkFocusedField()
{
    QWidget *w = QApplication::focusWidget();
    if (!w || w->window() != this)
        w = focusWidget();
    bool ok = true;
    if (w && !qobject_cast<TQVRButton *>(w)) {
        const bool registered = m_exitChecks.contains(w);
        if (w->hasFocus()) {
            // A real focus change lets the control write its pending value.
            QHash<QWidget *, std::function<bool()>> suspended;
            if (registered)
                suspended.insert(w, m_exitChecks.take(w));
            w->clearFocus();
            w->setFocus(Qt::OtherFocusReason);
            if (registered)
                m_exitChecks.insert(w, suspended.take(w));
        } else if (auto *edit = qobject_cast<TDBEdit *>(w)) {
            edit->updateRecord();
        }
        if (registered)
            ok = runExitCheck(w);
    }
    // text a field refused (a date that is none) stops the button; the
    // focus goes back to it
    if (ok) {
        for (TDBEdit *edit : findChildren<TDBEdit *>()) {
            if (edit->modified() && edit->isVisible() && !edit->updateRecord()) {
                edit->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    if (ok && m_refusedField && m_refusedField != w) {
        QWidget *refused = m_refusedField;
        ok = runExitCheck(refused);
        if (!ok)
            refused->setFocus(Qt::OtherFocusReason);
    }
    return ok;
}

void TfrmBasicForm::connectClick(TQVRButton *button, std::function<void()> action)
{
    connect(button, &TQVRButton::clicked, this, [this, action = std::move(action)] {
        if (checkFocusedField())
            TQVRApplication::runSafely(action);
    });
}

void TfrmBasicForm::connectDiscard(TQVRButton *button, std::function<void()> action)
{
    button->setProperty(TDBEdit::kVerwirft, true);
    connect(button, &TQVRButton::clicked, this, [this, action = std::move(action)] {
        m_refusedField = nullptr;
        TQVRApplication::runSafely(action);
    });
}

bool TfrmBasicForm::requiredFieldsFilled(TClientDataSet *aDataSet)
{
    if (!aDataSet)
        return true;
    for (TField *field : aDataSet->fields()) {
        if (field->required() && field->asString().isEmpty())
            throw std::runtime_error((QStringLiteral("Feld ") + field->fieldName()
                                      + QStringLiteral(" darf nicht leer sein ")).toStdString());
    }
    return true;
}

bool TfrmBasicForm::eingabeOffen()
{
    const QList<EditProtokoll *> alle = protokolle();
    return std::any_of(alle.cbegin(), alle.cend(), [](const EditProtokoll *p) { return p->bearbeitet(); });
}

bool TfrmBasicForm::eingabeVerlassen()
{
    if (!eingabeOffen())
        return true;
    // the field gives up its value as for a button; a value it refused can
    // be discarded, not saved
    const bool feldGilt = checkFocusedField();
    return EditProtokoll::verlassen(protokolle(), feldGilt);
}

bool TfrmBasicForm::FormKeyDown(QKeyEvent *)
{
    return false;
}

bool TfrmBasicForm::handleKey(QWidget *focused, QKeyEvent *event)
{
    if (!FActive)
        return false;
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // typed work is not dropped unasked, neither by a field's own undo
        // nor by closing the window
        if (eingabeOffen()) {
            if (eingabeVerlassen())
                reject();
            return true;
        }
    }
    FLastWasEdit = isEditControl(focused) && !qobject_cast<TQVRButton *>(focused);
    // A focused button handles its own keys.
    if (qobject_cast<TQVRButton *>(focused))
        return false;
    bool consumed = false;
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (FOptions & moEnter) {
            focusNextPrevChild(true);
            consumed = true;
        } else if (FEditNoBeep && FLastWasEdit) {
            consumed = true;
        }
    } else if (plain && (FOptions & moUpDn) && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        focusNextPrevChild(key == Qt::Key_Down);
        consumed = true;
    }
    if (FormKeyDown(event))
        consumed = true;
    return consumed;
}

bool TfrmBasicForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && w == QApplication::focusWidget())
            return handleKey(w, static_cast<QKeyEvent *>(event));
        break;
    }
    case QEvent::FocusOut: {
        // The application-wide filter also sees the focus events of windows
        // and other objects that are no widgets.
        if (!watched->isWidgetType())
            break;
        auto *w = static_cast<QWidget *>(watched);
        if (m_exitChecks.contains(w)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                runExitCheck(w);
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmBasicForm::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous())
        m_rueckkehr = std::make_unique<TFensterRueckkehr>(this);
    const bool ergebnis = QDialog::event(event);
    if (event->type() == QEvent::Hide && !event->spontaneous())
        m_rueckkehr.reset();
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // the size the opening gave the window, bounded by the screen's free
        // area, then its place: centred on its parent unless it placed itself
        layoutAbschliessen();
        FensterPlatz::oeffnen(this, !testAttribute(Qt::WA_Moved));
    } else if (event->type() == QEvent::Resize && isVisible()) {
        FensterPlatz::einpassen(this, false);
    }
    return ergebnis;
}

void TfrmBasicForm::layoutAbschliessen()
{
    // What FormShow filled in asks the layouts for room by posted events,
    // the innermost first; taken now, the window is mapped at its final size
    // and not resized while the window manager frames it.
    QList<QWidget *> innen = findChildren<QWidget *>();
    std::reverse(innen.begin(), innen.end());
    for (QWidget *w : std::as_const(innen))
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    if (layout())
        layout()->activate();
}

void TfrmBasicForm::FormShow()
{
    if (QVRVerein) {
        setWindowTitle(QStringLiteral("QVR Vereins-Dorvo ") + QString::number(QVRVerein->RegisterJahr)
                       + QStringLiteral(" - ") + QVRVerein->Name + QStringLiteral(" - ") + FormCaption);
    } else if (windowTitle().isEmpty()) {
        // else the window system names it after the executable
        setWindowTitle(TQVRApplication::programmName());
    }
    QVRUtils::SetFieldFormats(this, QStringLiteral("dd.mm.yyyy"), QStringLiteral("+###,##0.00;-###,##0.00;0"));
}

void TfrmBasicForm::aufFlaecheBegrenzen(const QSize &pFrei)
{
    resize(FensterPlatz::groesse(size(), minimumSize(), FensterPlatz::rand(this), pFrei));
}

void TfrmBasicForm::fokusAufErsten(std::initializer_list<QWidget *> pKnoepfe)
{
    for (QWidget *knopf : pKnoepfe) {
        if (knopf && knopf->isVisible() && knopf->isEnabled()) {
            knopf->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TfrmBasicForm::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // Every push button of the program's windows has the aqua face,
        // unless it was given colours of its own.
        for (TQVRButton *b : findChildren<TQVRButton *>()) {
            if (b->color() == QVRButtons::buttonFaceColor() && b->buttonStyle() == bsNormal && !b->isFlat())
                b->setColorStyle(lcsAqua);
        }
    }
    QDialog::showEvent(event);
}
