#pragma once

#include <QMainWindow>
#include <QString>

class QLabel;
class QPushButton;
class QStatusBar;

// The main window. Its creation starts the data layer (the data-access
// factory); its destruction writes the INI file and the closing banner.
class TfrmHauptDialog : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmHauptDialog(QWidget *parent = nullptr);
    ~TfrmHauptDialog() override;

    // False when start-up failed and the program has to end without a window.
    bool startErfolgreich() const { return fStartErfolgreich; }

    // Captions and status after the current club-year changed.
    void aktualisieren();

    QString FormCaption;

public slots:
    // A second start asked for this window: restore it and bring it to the front.
    void AppMessage();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void FormDestroy();
    void btnBeendenClick();

    bool fStartErfolgreich = false;
    QLabel *lblVereinsdorvo = nullptr;
    QLabel *lblVerein = nullptr;
    QPushButton *btnBeenden = nullptr;
    QStatusBar *stbHauptmenue = nullptr;
};
