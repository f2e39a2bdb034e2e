/*
 * Builds the bar from a stretching text label and a fixed-width 0 to 100 gauge at its right.
 */
#include "app/StatusLeiste.h"

#include <QLabel>
#include <QProgressBar>

TStatusLeiste::TStatusLeiste(const QString &gaugeName, QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_panel0 = new QLabel(this);
    m_panel0->setObjectName(QStringLiteral("panel0"));
    addWidget(m_panel0, 1);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(gaugeName);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);
    m_gauge->setFixedWidth(240);
    addPermanentWidget(m_gauge);
}

QString TStatusLeiste::text() const
{
    return m_panel0->text();
}

void TStatusLeiste::setText(const QString &text)
{
    m_panel0->setText(text);
    // Paints immediately, so the text appears even if the caller keeps the event loop busy
    // afterwards.
    repaint();
}
