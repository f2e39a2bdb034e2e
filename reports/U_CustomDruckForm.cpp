/*
 * Wires one query through to one report and supplies the small parts that report layouts are put
 * together from. The short constructor builds the whole chain; the long one delegates to it and
 * only adds period and title, so both leave the same wiring behind. verbindung and vereinID look
 * at program-wide pointers on each call and have an answer ready for when these are null. The
 * layout helpers hand back the component they made, so the caller can go on adjusting it.
 */
#include "reports/U_CustomDruckForm.h"

#include "bookkeeping/Vereinsjahr.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_Verein.h"

#include <QFileInfo>

namespace {
QSqlDatabase programmVerbindung() { return DBXDAOFacotry ? DBXDAOFacotry->sccAktDorvo : QSqlDatabase(); }
} // namespace

// Members are initialised in the order of their declaration, so each link takes the address of one
// that already exists. Keep that order when adding a link.
TfrmCustomDruckForm::TfrmCustomDruckForm(QObject *aOwner)
    : QObject(aOwner), qryDaten(programmVerbindung()), dspDaten(&qryDaten), dscDaten(&cdsDaten),
      pppDaten(&dscDaten, QStringLiteral("pppDaten"))
{
    cdsDaten.setProvider(&dspDaten);
    pprReport.setPipeline(&pppDaten);
    ppbDetail = pprReport.detailBand();
}

TfrmCustomDruckForm::TfrmCustomDruckForm(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                         const QDate &aEndeDatum)
    : TfrmCustomDruckForm(aOwner)
{
    FBeginnDatum = aBeginnDatum;
    FEndeDatum = aEndeDatum;
    FTitel = aTitel;
}

TfrmCustomDruckForm::~TfrmCustomDruckForm()
{
    // The body runs before the members are destroyed, so the dataset is closed while its provider
    // and query still exist.
    if (cdsDaten.active())
        cdsDaten.close();
}

QSqlDatabase TfrmCustomDruckForm::verbindung() { return programmVerbindung(); }

int TfrmCustomDruckForm::vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

int TfrmCustomDruckForm::registerJahr() { return Vereinsjahr::registerJahr(); }

QDate TfrmCustomDruckForm::jahresBeginn() { return QDate(registerJahr(), 1, 1); }

QDate TfrmCustomDruckForm::jahresEnde() { return QDate(registerJahr(), 12, 31); }

QString TfrmCustomDruckForm::zeitraumText(const QDate &aBeginn, const QDate &aEnde)
{
    return aBeginn.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + aEnde.toString(QStringLiteral("dd.MM.yyyy"));
}

void TfrmCustomDruckForm::logoLaden(TReportImage *aImage)
{
    const QString datei = QVRInstallpfad + QStringLiteral("data/") + QString::number(vereinID()) + QStringLiteral(".jpg");
    // The file is only loaded once it is known to exist; a file that is there but can't be loaded
    // hides the image as well.
    aImage->setVisible(QFileInfo::exists(datei) && aImage->loadFromFile(datei));
}

void TfrmCustomDruckForm::datenNeuOeffnen()
{
    cdsDaten.close();
    cdsDaten.open();
}

TReportDBText *TfrmCustomDruckForm::feld(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld,
                                         double aLinks, double aOben, double aBreite, double aSchrift,
                                         Qt::Alignment aAusrichtung, const QString &aFormat)
{
    auto *t = aBand->add<TReportDBText>(aName);
    t->setDataField(aFeld);
    // The box is twice as high as the font size: size 9 gives 18 units.
    t->setGeometry(aLinks, aOben, aBreite, aSchrift * 2);
    t->setFontSize(aSchrift);
    t->setAlignment(aAusrichtung | Qt::AlignTop);
    t->setDisplayFormat(aFormat);
    return t;
}

TReportLabel *TfrmCustomDruckForm::beschriftung(TReportComponentOwner *aBand, const QString &aName,
                                                const QString &aCaption, double aLinks, double aOben, double aBreite,
                                                double aSchrift, Qt::Alignment aAusrichtung, bool aFett)
{
    auto *l = aBand->add<TReportLabel>(aName);
    l->setCaption(aCaption);
    l->setGeometry(aLinks, aOben, aBreite, aSchrift * 2);
    l->setFontSize(aSchrift);
    l->setBold(aFett);
    l->setAlignment(aAusrichtung | Qt::AlignTop);
    return l;
}
