/*
 * Builds two ready-styled widgets for dialogs: a framed yellow notice that starts hidden, and a
 * word-wrapped label with a fixed minimum size.
 */
#include "app/steuer/WartenPanel.h"

#include "common/QVRUtils.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QFrame *neuesWartenPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("panWarten"));
    panel->setFrameShape(QFrame::Box);
    // Without this the child would not paint its palette's Window colour.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QVRUtils::DelphiColor(QVRUtils::clYellow));
    panel->setPalette(p);
    auto *layout = new QVBoxLayout(panel);
    auto *text = new QLabel(QStringLiteral("Bitte warten Sie ......"), panel);
    QFont f = text->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    panel->setVisible(false);
    return panel;
}

QLabel *umbruchLabel(const QString &text, QWidget *parent, int breite)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setMinimumWidth(breite);
    // Text needs the most lines at its narrowest, so this height also suffices when the label gets
    // wider.
    label->setMinimumHeight(label->heightForWidth(breite));
    return label;
}
