/*
 * Builds a data grid with a column of buttons beside it and lets two of them move the current
 * record of the data set behind the grid. The constructor lays out the widgets and connects the up
 * and down buttons; their handlers go from the grid through its data source to the data set. The
 * search button is laid out here but gets no handler here.
 */
#include "app/U_Grid.h"

#include "common/ui/QVRSpeedButton.h"
#include "platform/ui/DBControls.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfraGrid::TfraGrid(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grbGrid = new QGroupBox(this);
    grbGrid->setObjectName(QStringLiteral("grbGrid"));
    auto *gridLayout = new QVBoxLayout(grbGrid);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    dbgDaten = new TDBGrid(grbGrid);
    dbgDaten->setObjectName(QStringLiteral("dbgDaten"));
    gridLayout->addWidget(dbgDaten);
    // Stretch 1 gives the grid all the extra width, while the button column keeps its own.
    layout->addWidget(grbGrid, 1);

    panUpDown = new QFrame(this);
    panUpDown->setObjectName(QStringLiteral("panUpDown"));
    auto *buttons = new QVBoxLayout(panUpDown);
    sbtUP = new TQVRSpeedButton(panUpDown);
    sbtUP->setObjectName(QStringLiteral("sbtUP"));
    sbtUP->setCaption(QStringLiteral("▲"));
    sbtDown = new TQVRSpeedButton(panUpDown);
    sbtDown->setObjectName(QStringLiteral("sbtDown"));
    sbtDown->setCaption(QStringLiteral("▼"));
    btnSuchen = new TQVRSpeedButton(panUpDown);
    btnSuchen->setObjectName(QStringLiteral("btnSuchen"));
    btnSuchen->setCaption(QStringLiteral("Suchen"));
    btnSuchen->setToolTip(QStringLiteral("Suchen"));
    buttons->addWidget(sbtUP);
    buttons->addWidget(sbtDown);
    buttons->addStretch(1);
    buttons->addWidget(btnSuchen);
    layout->addWidget(panUpDown);

    connect(sbtUP, &TQVRSpeedButton::clicked, this, &TfraGrid::sbtUPClick);
    connect(sbtDown, &TQVRSpeedButton::clicked, this, &TfraGrid::sbtDownClick);
}

void TfraGrid::sbtUPClick()
{
    // The conditions are checked from left to right, so a click does nothing when there is no data
    // source, no data set or none that is open.
    if (dbgDaten->dataSource() && dbgDaten->dataSource()->dataSet() && dbgDaten->dataSource()->dataSet()->active())
        dbgDaten->dataSource()->dataSet()->prior();
}

void TfraGrid::sbtDownClick()
{
    if (dbgDaten->dataSource() && dbgDaten->dataSource()->dataSet() && dbgDaten->dataSource()->dataSet()->active())
        dbgDaten->dataSource()->dataSet()->next();
}
