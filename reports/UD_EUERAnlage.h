#pragma once

#include "reports/U_CustomDruckForm.h"

#include <QHash>
#include <QStringList>

#include <optional>

// The income-surplus statement on the official forms: the three pages of
// the Anlage EÜR (TfrmEUERAnlage) and the page of the Anlage SZE
// (TfdEUERSZE). Every line of a form part has its field, a variable named
// "Edit" + Kennzahl; a field whose amount is 0 stays empty. The amounts are
// the lines of EuerBO as computed now, or, when given, the figures of the
// last saved declaration.
class TfrmEUERFormular : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    void Init() override;

    // The texts of the last generation by variable name ("Edit6004901" ...).
    const QHash<QString, QString> &werte() const { return fWerte; }

    // The Kennzahlen of the fields of a form part ("ANLAGE1" .. "ANLAGE3", "SZE").
    static const QStringList &felder(const QString &pFormTeil);

protected:
    TfrmEUERFormular(QObject *aOwner, const QString &aTitel, std::optional<QHash<QString, double>> aErklaert);

    // Draws the lines of the form part on the band from aOben down.
    void zeilenZeichnen(TReportBand *aBand, const QString &aFormTeil, double aOben);
    // Fills the fields of the form part.
    void zeilenFuellen(const QString &aFormTeil);
    TReportLabel *wert(TReportLabel *aFeld);
    // Tax number and club-year header fields of the first page.
    void kopfFuellen();

    QHash<QString, QString> fWerte;

private:
    std::optional<QHash<QString, double>> fErklaert;
};

class TfrmEUERAnlage : public TfrmEUERFormular
{
    Q_OBJECT
public:
    // aErklaert: the figures of the saved declaration ("manuell"); without them the computed lines.
    explicit TfrmEUERAnlage(QObject *aOwner = nullptr, std::optional<QHash<QString, double>> aErklaert = {});

private:
    void layoutAufbauen();
};

class TfdEUERSZE : public TfrmEUERFormular
{
    Q_OBJECT
public:
    explicit TfdEUERSZE(QObject *aOwner = nullptr, std::optional<QHash<QString, double>> aErklaert = {});

private:
    void layoutAufbauen();
};
