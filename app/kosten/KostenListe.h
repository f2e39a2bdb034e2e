#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TSQLQuery;

// A read list of a window: its own query on the main connection, the
// provider, the client dataset and a data source for grids and controls.
// Every open gives dates the form "dd.mm.yyyy" and amounts "###,##0.00".
class TKostenListe : public QObject
{
    Q_OBJECT
public:
    explicit TKostenListe(const QString &name, QObject *parent);
    ~TKostenListe() override;

    TClientDataSet *cds = nullptr;
    TDataSource *dsc = nullptr;

    // Closes the list, sets the statement's lines and opens it.
    void oeffnen(const QStringList &sql);
    // Re-runs the last statement, keeping the cursor where possible.
    void neuOeffnen();
    bool leer() const;
    // Runs after every open (field labels, formats).
    std::function<void()> nachOeffnen;

private:
    void formate();

    std::unique_ptr<TSQLQuery> m_qry;
    std::unique_ptr<TDataSetProvider> m_dsp;
    QStringList m_sql;
};

namespace KostenFormate {
// Amount display format of the settlement windows.
inline const char *const betrag = "###,##0.00";
// Sets title and display width of a field, when the dataset has it.
void feld(TClientDataSet *cds, const QString &name, const QString &titel, int breite = -1);
// The amount as a number edit shows it (two decimals, grouped).
QString betragText(double betrag);
} // namespace KostenFormate
