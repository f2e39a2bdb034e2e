#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class TReportDBText;
class TReportImage;
class TReportLabel;

// A report form: one report layout, the query that feeds it (query,
// provider, client dataset, data source, pipeline, report on the program's
// connection) and the handlers that compute its texts. It is never shown;
// the evaluation window takes its report, previews it and frees the form.
//
// Forms are made with Erstellen: the constructor stores the parameters and
// builds the layout, then Init prepares the data for them and FormCreate
// runs last, after construction, as every form expects; the report's PDF
// title is then the form's title.
class TfrmCustomDruckForm : public QObject
{
    Q_OBJECT
public:
    explicit TfrmCustomDruckForm(QObject *aOwner = nullptr);
    TfrmCustomDruckForm(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);
    ~TfrmCustomDruckForm() override;

    template <class T, class... Args>
    static std::unique_ptr<T> Erstellen(Args &&...args)
    {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        form->Init();
        form->FormCreate();
        // its PDF file carries its title unless the caller names another
        if (form->Report()->pdfTitle().isEmpty())
            form->Report()->setPdfTitle(form->Titel());
        return form;
    }

    QDate BeginnDatum() const { return FBeginnDatum; }
    QDate EndeDatum() const { return FEndeDatum; }
    QString Titel() const { return FTitel; }
    TReport *Report() { return GetReport(); }

    // The report to preview, print or export.
    virtual TReport *GetReport() { return &pprReport; }
    // Prepares the report for the stored period and title.
    virtual void Init() {}
    virtual void FormCreate() {}

    // The program's database connection (of the data-access factory).
    static QSqlDatabase verbindung();
    // The current club-year's ID (-1 without one) and register year.
    static int vereinID();
    static int registerJahr();
    // 01.01. and 31.12. of the register year.
    static QDate jahresBeginn();
    static QDate jahresEnde();
    // "dd.MM.yyyy - dd.MM.yyyy"
    static QString zeitraumText(const QDate &aBeginn, const QDate &aEnde);
    // Shows the club's logo ("<program>/data/<club-year ID>.jpg") in aImage,
    // or hides the image when there is no such file.
    static void logoLaden(TReportImage *aImage);

    // Layout helpers: a field's value and a fixed text at a place of a band.
    static TReportDBText *feld(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld, double aLinks,
                               double aOben, double aBreite, double aSchrift, Qt::Alignment aAusrichtung = Qt::AlignLeft,
                               const QString &aFormat = QString());
    static TReportLabel *beschriftung(TReportComponentOwner *aBand, const QString &aName, const QString &aCaption,
                                      double aLinks, double aOben, double aBreite, double aSchrift,
                                      Qt::Alignment aAusrichtung = Qt::AlignLeft, bool aFett = false);

protected:
    // Closes and reopens cdsDaten, so that its BeforeOpen handler writes the query anew.
    void datenNeuOeffnen();

    TSQLQuery qryDaten;
    TDataSetProvider dspDaten;
    TClientDataSet cdsDaten;
    TDataSource dscDaten;
    TReportPipeline pppDaten;
    TReport pprReport;
    TReportBand *ppbDetail = nullptr;

    QDate FBeginnDatum;
    QDate FEndeDatum;
    QString FTitel;
};
