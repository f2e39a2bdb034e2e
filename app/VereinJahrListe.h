#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TDBGrid;
class TSQLQuery;

// All club-years with their club type, read on the main connection into a
// client dataset and shown in a grid with the columns year, type, name, number.
class TVereinJahrListe : public QObject
{
    Q_OBJECT
public:
    TVereinJahrListe(TDBGrid *grid, const QString &jahrTitel, const QString &orderBy, QObject *parent);
    ~TVereinJahrListe() override;

    TClientDataSet *cds() const { return m_cds; }

    // Sets the query text and reads the list again.
    void oeffnen();
    bool leer() const;
    // Moves to the club-year with this ID; false when it is not in the list.
    bool positionieren(int id);
    // ID of the selected row, -1 when the list is empty.
    int ausgewaehlteID() const;
    QString ausgewaehlt(const QString &feld) const;

private:
    QString m_orderBy;
    std::unique_ptr<TSQLQuery> m_qry;
    std::unique_ptr<TDataSetProvider> m_dsp;
    TClientDataSet *m_cds = nullptr;
    TDataSource *m_dsc = nullptr;
};
