#pragma once

#include "reports/U_CustomDruckForm.h"

#include <QHash>

// The one-page official form of the permanent filing extension and the
// special prepayment (one paper form serves both), filled with the header
// of the current club-year and the values of its holder.
class TfdUStFristFormular : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    void Init() override;

    // The texts of the last generation by variable name ("EditSteuernummer" ...).
    const QHash<QString, QString> &werte() const { return fWerte; }

protected:
    // aBetragFeld: the variable on the amount line 1 ("EditKZ09" or "EditKZX").
    TfdUStFristFormular(QObject *aOwner, const QString &aTitel, const QString &aBetragFeld);
    // The form's own variables (amounts and ticks).
    virtual void betraegeSetzen(QHash<QString, QString> &aWerte) = 0;

private:
    void layoutAufbauen(const QString &aBetragFeld);
    void ppbDetailBeforeGenerate();

    QHash<QString, QString> fWerte;
};

class TfdDauerfristverlaengerung : public TfdUStFristFormular
{
    Q_OBJECT
public:
    explicit TfdDauerfristverlaengerung(QObject *aOwner = nullptr);

protected:
    void betraegeSetzen(QHash<QString, QString> &aWerte) override;
};

class TfdSondervorauszahlung : public TfdUStFristFormular
{
    Q_OBJECT
public:
    explicit TfdSondervorauszahlung(QObject *aOwner = nullptr);

protected:
    void betraegeSetzen(QHash<QString, QString> &aWerte) override;
};
