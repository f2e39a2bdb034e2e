#include "common/ui/FensterRueckkehr.h"

#include <QApplication>

TFensterRueckkehr::TFensterRueckkehr(QWidget *pDialog)
    : m_dialog(pDialog ? pDialog->window() : nullptr)
    , m_oeffner(QApplication::activeWindow())
{
    if (m_oeffner == m_dialog)
        m_oeffner = nullptr;
    // no window active (none has the keyboard yet): the one the dialog opens over
    if (!m_oeffner && m_dialog && m_dialog->parentWidget())
        m_oeffner = m_dialog->parentWidget()->window();
}

TFensterRueckkehr::~TFensterRueckkehr()
{
    if (!m_oeffner || !m_oeffner->isVisible())
        return;
    // a dialog opened meanwhile stays on top
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_oeffner && modal != m_dialog)
        return;
    m_oeffner->raise();
    m_oeffner->activateWindow();
}
