#pragma once

#include <QWidget>

class QGroupBox;
class QFrame;
class TDBGrid;
class TQVRSpeedButton;

// Grid frame of the list dialogs: the data grid in a group box and a column
// of buttons to move up and down and to search.
class TfraGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TfraGrid(QWidget *parent = nullptr);

    QGroupBox *grbGrid = nullptr;
    TDBGrid *dbgDaten = nullptr;
    QFrame *panUpDown = nullptr;
    TQVRSpeedButton *sbtDown = nullptr;
    TQVRSpeedButton *sbtUP = nullptr;
    TQVRSpeedButton *btnSuchen = nullptr;

    void sbtUPClick();
    void sbtDownClick();
};
