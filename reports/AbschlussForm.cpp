#include "reports/AbschlussForm.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Inventar.h"
#include "data/Kontenrollen.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/Field.h"
#include "platform/format/QVRFormat.h"

const TfrmAbschlussForm::TSpalte TfrmAbschlussForm::kSpalten[5] = {
    {"Einnahmen", "EINNAHME", 250},    {"Ausgaben", "AUSGABE", 340}, {"Abschreibung", "ABSCHREIBUNG", 430},
    {"Gewinn", "GEWINN", 520},         {"Verlust", "VERLUST", 610},
};

TfrmAbschlussForm::TfrmAbschlussForm(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                     const QDate &aEndeDatum)
    : TfrmCustomDruckHeadFootForm(aOwner, aTitel, aBeginnDatum, aEndeDatum)
{
    imgLogo = ppbTitel->add<TReportImage>(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(kBreite - 80, 38, 80, 30);
    imgLogo->setStretch(true);
    imgLogo->setMaintainAspectRatio(true);
    imgLogo->setVisible(false);
}

double TfrmAbschlussForm::abschreibungVon(int aBereich) const
{
    switch (aBereich) {
    case 2: return IAbschreibung;
    case 3: return VAbschreibung;
    case 4: return ZAbschreibung;
    case 5: return WAbschreibung;
    default: return 0;
    }
}

void TfrmAbschlussForm::gewinnVerlust(double aEinnahme, double aAusgabe, double aAbschreibung, double &aGewinn,
                                      double &aVerlust)
{
    const qint64 r = QVRFormat::cents(aEinnahme) + QVRFormat::cents(aAusgabe) - QVRFormat::cents(aAbschreibung);
    aGewinn = r > 0 ? r / 100.0 : 0;
    aVerlust = r > 0 ? 0 : r / 100.0;
}

double TfrmAbschlussForm::bereichAusgabe(int aBereich, const QDate &aBeginn, const QDate &aEnde, bool aMitVorsteuer)
{
    BuchungBO *bo = BuchungBO::getInstance();
    const auto beginn = QVRFormat::fromQDate(aBeginn);
    const auto ende = QVRFormat::fromQDate(aEnde);
    const int id = vereinID();
    double a = bo->BereichAusgabe(id, aBereich, beginn, ende, -1)
               - bo->BereichAusgabe(id, aBereich, beginn, ende, Kontenrollen::kInvestition);
    if (aMitVorsteuer)
        a += bo->BereichZuteilenAbzugfaehigVorsteuer(id, aBereich, beginn, ende, Kontenrollen::kInvestition);
    return QVRFormat::roundCents(a);
}

void TfrmAbschlussForm::bereichFelder(TClientDataSet &aDaten)
{
    for (const TSpalte &s : kSpalten)
        aDaten.addCalcField(QLatin1String(s.feld), TFieldType::Float);
}

void TfrmAbschlussForm::bereichRechnen(TClientDataSet &aDaten, bool aMitVorsteuer)
{
    const int g = aDaten.fieldByName(QStringLiteral("ID"))->asInteger();
    const double einnahme = BuchungBO::getInstance()->BereichEinnahme(
        vereinID(), g, QVRFormat::fromQDate(FBeginnDatum), QVRFormat::fromQDate(FEndeDatum), -1);
    const double ausgabe = bereichAusgabe(g, FBeginnDatum, FEndeDatum, aMitVorsteuer);
    const double abschreibung = abschreibungVon(g);
    double gewinn = 0;
    double verlust = 0;
    gewinnVerlust(einnahme, ausgabe, abschreibung, gewinn, verlust);
    const double werte[] = {einnahme, ausgabe, abschreibung, gewinn, verlust};
    for (int i = 0; i < 5; ++i)
        aDaten.fieldByName(QLatin1String(kSpalten[i].feld))->setAsFloat(werte[i]);
}

void TfrmAbschlussForm::titelErweitern(double aZusatz)
{
    fTitelZusatz = aZusatz;
    ppbTitel->setHeight(ppbTitel->height() + aZusatz);
    shpTitel->setTop(shpTitel->top() + aZusatz);
}

void TfrmAbschlussForm::spalte(const QString &aCaption, double aLinks, double aBreite, Qt::Alignment aAusrichtung)
{
    for (TReportBand *band : {ppbTitel, ppbHeader}) {
        const bool titel = band == ppbTitel;
        auto *l = band->add<TReportLabel>((titel ? QStringLiteral("lblTitelSpalte%1") : QStringLiteral("lblSpalte%1"))
                                              .arg(int(aLinks)));
        l->setCaption(aCaption);
        l->setGeometry(aLinks, (titel ? kTitelSpalten + fTitelZusatz : kHeaderSpalten) + 1, aBreite, 16);
        l->setFontSize(9);
        l->setBold(true);
        l->setAlignment(aAusrichtung | Qt::AlignTop);
    }
}

void TfrmAbschlussForm::abschreibungVerteilen()
{
    anteileBerechnen(InventarBO::getInstance()->getJahresabschluss(vereinID()));
}

void TfrmAbschlussForm::bestaetigung(TReportBand *aBand, double aOben, const QString &aVereinVorsatz)
{
    constexpr double kSchrift = 10;
    beschriftung(aBand, QStringLiteral("lblBestaetigung1"),
                 QStringLiteral("Die vorstehende Gewinnermittlung enthält alle Beträge und Werte"), 20, aOben, 600,
                 kSchrift);
    beschriftung(aBand, QStringLiteral("lblBestaetigung2"), QString(), 20, aOben + 22, 600, kSchrift)->OnGetText =
        [aVereinVorsatz](TReportTextComponent &, QString &t) {
            t = aVereinVorsatz + QLatin1Char(' ') + (QVRVerein ? QVRVerein->Name : QString());
        };
    const auto linie = [aBand](const QString &aName, double aLinks, double aY, double aBreite) {
        auto *l = aBand->add<TReportLine>(aName);
        l->setGeometry(aLinks, aY, aBreite, 2);
        l->setWeight(0.5);
    };
    beschriftung(aBand, QStringLiteral("lblErstelltVon"), QStringLiteral("Die Gewinnermittlung wurde von"), 20,
                 aOben + 56, 200, kSchrift);
    linie(QStringLiteral("linErstelltVon"), 224, aOben + 70, 300);
    beschriftung(aBand, QStringLiteral("lblGeprueftVon"), QStringLiteral("erstellt und von"), 20, aOben + 84, 200,
                 kSchrift);
    linie(QStringLiteral("linGeprueftVon"), 224, aOben + 98, 300);
    beschriftung(aBand, QStringLiteral("lblAm"), QStringLiteral("am"), 20, aOben + 112, 200, kSchrift);
    linie(QStringLiteral("linAm"), 224, aOben + 126, 160);
    beschriftung(aBand, QStringLiteral("lblGeprueft"), QStringLiteral("geprüft!"), 392, aOben + 112, 100, kSchrift);
    linie(QStringLiteral("linDatum"), 20, aOben + 180, 200);
    beschriftung(aBand, QStringLiteral("lblDatum"), QStringLiteral("Datum"), 20, aOben + 184, 200, kSchrift,
                 Qt::AlignHCenter);
    linie(QStringLiteral("linUnterschrift"), 400, aOben + 180, 280);
    beschriftung(aBand, QStringLiteral("lblUnterschrift"), QStringLiteral("Unterschrift"), 400, aOben + 184, 280,
                 kSchrift, Qt::AlignHCenter);
}

TReportDBCalc *TfrmAbschlussForm::summe(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld,
                                        double aLinks, double aOben, double aBreite, const QString &aFormat, bool aFett)
{
    auto *c = aBand->add<TReportDBCalc>(aName);
    c->setDataField(aFeld);
    c->setDisplayFormat(aFormat);
    c->setGeometry(aLinks, aOben, aBreite, 18);
    c->setFontSize(9);
    c->setBold(aFett);
    c->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return c;
}
