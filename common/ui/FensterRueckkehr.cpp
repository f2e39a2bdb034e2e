#include "common/ui/FensterRueckkehr.h"

#include <QApplication>

namespace {

// The opener a closed dialog is on its way back to. A dialog opened before
// it is back (a list closes, the working window opens) opens over it: no
// window is active in between.
QPointer<QWidget> &unterwegs()
{
    static QPointer<QWidget> oeffner;
    return oeffner;
}

using Fenster = QList<QPointer<QWidget>>;

Fenster sichtbareFenster()
{
    Fenster liste;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            liste << w;
    return liste;
}

// A window shown since (or the dialog shown again) stays where it came;
// tool tips and popups come and go by themselves.
bool neuesFenster(const Fenster &vorher)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup && !vorher.contains(w))
            return true;
    return false;
}

// Raises and activates the opener unless it is gone or hidden, or a window
// shown meanwhile or a dialog opened meanwhile is on top.
void zurueckZum(QWidget *oeffner, const Fenster &vorher)
{
    if (!oeffner->isVisible() || neuesFenster(vorher))
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != oeffner)
        return;
    oeffner->raise();
    oeffner->activateWindow();
}

} // namespace

TFensterRueckkehr::TFensterRueckkehr(QWidget *pDialog)
    : m_dialog(pDialog ? pDialog->window() : nullptr)
    , m_oeffner(QApplication::activeWindow())
{
    if (!m_oeffner)
        m_oeffner = unterwegs();
    if (m_oeffner == m_dialog)
        m_oeffner = nullptr;
    // no window active (none has the keyboard yet): the one the dialog opens over
    if (!m_oeffner && m_dialog && m_dialog->parentWidget())
        m_oeffner = m_dialog->parentWidget()->window();
}

TFensterRueckkehr::~TFensterRueckkehr()
{
    if (!m_oeffner)
        return;
    unterwegs() = m_oeffner;
    // Once the event loop runs again: an activation asked for while a click
    // is still taking the dialog's window down is lost on an X server without
    // a window manager, and the keyboard then goes to the root window.
    QMetaObject::invokeMethod(
        m_oeffner.data(), [oeffner = m_oeffner, vorher = sichtbareFenster()] {
            if (!oeffner)
                return;
            if (unterwegs() == oeffner)
                unterwegs() = nullptr;
            zurueckZum(oeffner, vorher);
        },
        Qt::QueuedConnection);
}
