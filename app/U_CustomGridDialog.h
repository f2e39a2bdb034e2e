#pragma once

#include "app/U_CustomDialog.h"

#include <QSqlDatabase>

#include <memory>

class QKeyEvent;
class TClientDataSet;
class TDataSetProvider;
class TDataSource;
class TSQLQuery;
class TfraGrid;

// Pick list dialog: a data grid over cdsDaten with search, digit-key jumps
// to an account group and sorting by column title.
class TfrmCustomGridDialog : public TfrmCustomDialog
{
    Q_OBJECT
public:
    // db: the connection of qryDaten; the factory's main connection when not given.
    explicit TfrmCustomGridDialog(QWidget *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~TfrmCustomGridDialog() override;

    TfraGrid *fraGrid = nullptr;
    TDataSource *dscDaten = nullptr;
    TClientDataSet *cdsDaten = nullptr;
    std::unique_ptr<TDataSetProvider> dspDaten;
    std::unique_ptr<TSQLQuery> qryDaten;
    bool fDescending = true;
    QString fSortFieldNames = QStringLiteral("ID");

    // The main connection of the program (for the forms' own queries).
    static QSqlDatabase mainConnection();

protected:
    void FormShow() override;
    virtual void fraGriddbgDatenDblClick();
    virtual void fraGridbtnSuchenClick();
    // True when the key was used (a digit jump).
    virtual bool fraGriddbgDatenKeyDown(QKeyEvent *event);
    virtual void fraGriddbgDatenTitleClick(const QString &fieldName);
    virtual void cdsDatenAfterOpen() {}
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace GridDialogs {
// Sorts through the client index "INDEX_SORT" on the clicked field,
// alternating descending and ascending; index errors are ignored.
void sortByTitle(TClientDataSet *dataSet, const QString &fieldName, bool &descending);
// Moves to the first record whose NUMMER div 100 is digit; stays where it
// was when there is none. False when the dataset has no field NUMMER.
bool jumpToGroup(TClientDataSet *dataSet, int digit);
// The group digit of a key of the main block or the numeric pad (1..9,
// pad multiply 10, pad add 11); 0 for any other key.
int groupDigit(const QKeyEvent *event);
} // namespace GridDialogs
