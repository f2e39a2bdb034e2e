#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/report/Report.h"

#include <QSqlDatabase>
#include <QString>

// The chart that new club-years of a kind receive, as a printable document:
// the accounts (number, title, type, VAT and input-tax account) or the asset
// accounts (number, title, group, depreciation rate, years, method) of the
// templates of one club type.
class TfdKontenplanVorlage
{
public:
    enum class TArt { Konten, Inventar };

    TfdKontenplanVorlage(const QSqlDatabase &aDb, TArt aArt, int aVereinTypeID, const QString &aTitel);
    TfdKontenplanVorlage(const TfdKontenplanVorlage &) = delete;
    TfdKontenplanVorlage &operator=(const TfdKontenplanVorlage &) = delete;

    TReport &report() { return pprReport; }
    // Writes the document; false with a German message in aFehler.
    bool exportPdf(const QString &aDatei, QString &aFehler);

private:
    void kontenAufbauen();
    void inventarAufbauen();
    void rahmenAufbauen(const QString &aTitel, const QString &aUntertitel);
    TReportDBText *spalte(TReportBand *aBand, const char *aName, const char *aFeld, double aLinks, double aBreite);
    void ueberschrift(TReportBand *aBand, const QString &aText, double aLinks, double aBreite,
                      Qt::Alignment aAusrichtung = Qt::AlignLeft | Qt::AlignTop);

    TArt fArt;
    int fVereinTypeID;
    TSQLQuery qryDaten;
    TDataSetProvider dspDaten;
    TClientDataSet cdsDaten;
    TDataSource dscDaten;
    TReportPipeline pppDaten;
    TReport pprReport;
};
