#include "app/U_CustomGridDialog.h"

#include "app/U_Grid.h"
#include "app/U_Suchen.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QKeyEvent>
#include <QVBoxLayout>

QSqlDatabase TfrmCustomGridDialog::mainConnection()
{
    return DBXDAOFacotry ? DBXDAOFacotry->sccAktDorvo : QSqlDatabase();
}

TfrmCustomGridDialog::TfrmCustomGridDialog(QWidget *parent, const QSqlDatabase &db)
    : TfrmCustomDialog(parent)
{
    fraGrid = new TfraGrid(panRight);
    fraGrid->setObjectName(QStringLiteral("fraGrid"));
    panRightLayout->addWidget(fraGrid, 1);

    qryDaten = std::make_unique<TSQLQuery>(db.isValid() ? db : mainConnection());
    dspDaten = std::make_unique<TDataSetProvider>(qryDaten.get());
    cdsDaten = new TClientDataSet(this);
    cdsDaten->setObjectName(QStringLiteral("cdsDaten"));
    cdsDaten->setProvider(dspDaten.get());
    cdsDaten->AfterOpen = [this](TClientDataSet &) { cdsDatenAfterOpen(); };
    dscDaten = new TDataSource(cdsDaten, this);
    dscDaten->setObjectName(QStringLiteral("dscDaten"));
    fraGrid->dbgDaten->setDataSource(dscDaten);

    connect(fraGrid->dbgDaten, &TDBGrid::rowDoubleClicked, this, [this] { fraGriddbgDatenDblClick(); });
    fraGrid->dbgDaten->installEventFilter(this);
    connect(fraGrid->dbgDaten, &TDBGrid::titleClick, this,
            [this](const QString &field) { fraGriddbgDatenTitleClick(field); });
    connect(fraGrid->btnSuchen, &TQVRSpeedButton::clicked, this, [this] {
        if (checkFocusedField())
            fraGridbtnSuchenClick();
    });
}

TfrmCustomGridDialog::~TfrmCustomGridDialog()
{
    // The dataset refers to the provider and the query: it goes first.
    delete dscDaten;
    delete cdsDaten;
}

void TfrmCustomGridDialog::FormShow()
{
    TfrmCustomDialog::FormShow();
    fraGrid->dbgDaten->setFocus(Qt::OtherFocusReason);
}

void TfrmCustomGridDialog::fraGriddbgDatenDblClick()
{
    if (cdsDaten->active() && !cdsDaten->isEmpty())
        done(1);
}

void TfrmCustomGridDialog::fraGridbtnSuchenClick()
{
    for (;;) {
        bool nachNr = false;
        bool nachBez = false;
        int kontoNr = 0;
        QString kontoBez;
        if (TfrmSuchen::DoIt(QStringLiteral("Konto"), nachNr, nachBez, kontoNr, kontoBez) != 1)
            return;
        bool found = false;
        if (nachNr && nachBez)
            found = cdsDaten->locate(QStringLiteral("KONTONR;KONTOBEZ"), QVariantList{kontoNr, kontoBez}, loPartialKey);
        else if (nachNr)
            found = cdsDaten->locate(QStringLiteral("KONTONR"), QVariant(kontoNr));
        else if (nachBez)
            found = cdsDaten->locate(QStringLiteral("KONTOBEZ"), QVariant(kontoBez), loPartialKey);
        if (found)
            return;
        const int answer = QVRUtils::ShowMessageDialog(
            QStringLiteral("Das gesuchte Konto wurde nicht gefunden!\r\rWenn Sie weiter suchen wollen, klicken Sie "
                           "bitte \"Ja\".\rWenn Sie ein neues Konto anlegen wollen, klicken Sie bitte \"Nein\"."),
            QVRUtils::mtInformation, QVRUtils::mbYesNoCancel);
        if (answer == QVRUtils::mrYes)
            continue;
        if (answer == QVRUtils::mrNo)
            cdsDaten->refresh();
        return;
    }
}

bool TfrmCustomGridDialog::fraGriddbgDatenKeyDown(QKeyEvent *event)
{
    const int digit = GridDialogs::groupDigit(event);
    return digit > 0 && GridDialogs::jumpToGroup(cdsDaten, digit);
}

bool TfrmCustomGridDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A digit jump replaces the grid's own search by typed text.
    if (fraGrid && watched == fraGrid->dbgDaten && event->type() == QEvent::KeyPress
        && fraGriddbgDatenKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return TfrmCustomDialog::eventFilter(watched, event);
}

void TfrmCustomGridDialog::fraGriddbgDatenTitleClick(const QString &fieldName)
{
    GridDialogs::sortByTitle(cdsDaten, fieldName, fDescending);
}

namespace GridDialogs {

void sortByTitle(TClientDataSet *dataSet, const QString &fieldName, bool &descending)
{
    const QString sortIndex = QStringLiteral("INDEX_SORT");
    try {
        if (dataSet->indexNames().contains(sortIndex, Qt::CaseInsensitive)) {
            if (dataSet->indexName().compare(sortIndex, Qt::CaseInsensitive) == 0)
                dataSet->setIndexName(QString());
            dataSet->deleteIndex(sortIndex);
        }
        if (descending) {
            dataSet->addIndex(sortIndex, fieldName, ixDescending);
            descending = false;
        } else {
            dataSet->addIndex(sortIndex, fieldName);
            descending = true;
        }
        dataSet->setIndexName(sortIndex);
    } catch (const std::exception &) {
        // a column that cannot be sorted leaves the order as it is
    }
}

bool jumpToGroup(TClientDataSet *dataSet, int digit)
{
    if (!dataSet || !dataSet->active())
        return false;
    TField *nummer = dataSet->findField(QStringLiteral("NUMMER"));
    if (!nummer)
        return false;
    const TBookmark before = dataSet->bookmark();
    dataSet->disableControls();
    bool found = false;
    dataSet->first();
    while (!dataSet->eof()) {
        if (nummer->asInteger() / 100 == digit) {
            found = true;
            break;
        }
        dataSet->next();
    }
    if (!found && before != 0 && dataSet->bookmarkValid(before))
        dataSet->gotoBookmark(before);
    dataSet->enableControls();
    return true;
}

int groupDigit(const QKeyEvent *event)
{
    const int key = event->key();
    const bool pad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    if (pad && key == Qt::Key_Asterisk)
        return 10;
    if (pad && key == Qt::Key_Plus)
        return 11;
    return 0;
}

} // namespace GridDialogs
