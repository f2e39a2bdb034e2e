#include "bookkeeping/VereinUebernahme.h"

#include "bookkeeping/BO_Buchung.h"
#include "bookkeeping/BO_Verein.h"
#include "bookkeeping/VereinsjahrTeile.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRLogger.h"
#include "data/DTO_VereinDaten.h"
#include "data/Kontenrollen.h"

namespace {

const QString kFrei = QStringLiteral("frei");

void debug(const QString &text) { TLogger::getInstance().Debug(text); }

QString key(int n) { return QString::number(n); }

} // namespace

QString VereinUebernahme::quellePruefen(const VereinDTO &pZiel, const VereinDatenDTO &pDaten)
{
    const VereinDTO *datei = pDaten.Verein.get();
    const int zielTyp = pZiel.VereinType ? pZiel.VereinType->ID : -1;
    const bool passt = datei && datei->VereinType && datei->Nummer == pZiel.Nummer
                       && datei->VereinType->ID == zielTyp && pZiel.RegisterJahr == datei->RegisterJahr + 1;
    if (passt)
        return QString();
    return QStringLiteral("Dies ist keine Sicherung für diesen ")
           + (pZiel.VereinType ? pZiel.VereinType->Bezeichnung : QString()) + QStringLiteral(" : \r") + pZiel.Name
           + QStringLiteral(" Jahr ") + QString::number(pZiel.RegisterJahr - 1)
           + QStringLiteral("\r\rBitte wählen Sie eine andere Sicherung aus!");
}

QString VereinUebernahme::uebernehmen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)
{
    VereinBO::setProzent(pProzent, 0);
    debug(QStringLiteral("Start Daten Übernahme....."));
    const std::shared_ptr<VereinDTO> ziel = VereinBO::getInstance()->getVerein(pVereinID);
    if (!ziel)
        return QStringLiteral("Das Verein wird nicht gefunden!");
    const QString fehler = quellePruefen(*ziel, pDaten);
    if (!fehler.isEmpty()) {
        TLogger::getInstance().Info(fehler);
        return fehler;
    }
    const int zielJahr = ziel->RegisterJahr;
    BaseBO::inTransaktion([&] {
        VereinBO::setProzent(pProzent, 5);
        for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
            if (teil.uebernehmen)
                teil.uebernehmen(pVereinID, zielJahr, pDaten, pProzent);
        }
    });
    VereinBO::setProzent(pProzent, 100);
    return QString();
}

QString VereinUebernahme::kontenUebernehmen(int pVereinID, const VereinDatenDTO &pDaten, const QVRProgress &pProzent)
{
    VereinBO::setProzent(pProzent, 0);
    const std::shared_ptr<VereinDTO> ziel = VereinBO::getInstance()->getVerein(pVereinID);
    if (!ziel)
        return QStringLiteral("Das Verein wird nicht gefunden!");
    const QString fehler = quellePruefen(*ziel, pDaten);
    if (!fehler.isEmpty())
        return fehler;
    BuchungBO *buchung = BuchungBO::getInstance();
    BaseBO::inTransaktion([&] {
        const TDTOList<KontoDTO> zielKonten = buchung->getKontoList(pVereinID);
        const int anzahl = pDaten.KontoList.count();
        for (int i = 0; i < anzahl; ++i) {
            const std::shared_ptr<KontoDTO> datei = pDaten.KontoList.object(i);
            const std::shared_ptr<KontoDTO> vorhanden = zielKonten.find(key(datei->Nummer));
            if (datei->Bezeichnung != kFrei && vorhanden && Kontenrollen::wirdUebernommen(datei->Nummer)
                && (vorhanden->SollDrucken != datei->SollDrucken || vorhanden->Bezeichnung != datei->Bezeichnung)) {
                vorhanden->SollDrucken = datei->SollDrucken;
                vorhanden->Bezeichnung = datei->Bezeichnung;
                buchung->updateKonto(vorhanden);
            }
            VereinBO::setProzent(pProzent, static_cast<int>(QVRFormat::roundHalfEven(i * 100.0 / anzahl)));
        }
    });
    return QString();
}

QString VereinUebernahme::importieren(VereinDatenDTO &pDaten, const QVRProgress &pProzent)
{
    VereinBO *bo = VereinBO::getInstance();
    const std::shared_ptr<VereinDTO> datei = pDaten.Verein;
    if (!datei || !datei->VereinType || datei->ID <= 0)
        return QStringLiteral("Die Datei enthält keinen gültigen Verein.");
    // The file's ID must not reach a template club-year (…156789) or any existing one.
    if (datei->ID % 1000000 == 156789)
        return QStringLiteral("Die Datei enthält die ID eines Vorlage-Vereins und kann nicht importiert werden.");
    QString nummerFehler;
    if (!VereinBO::isValidVereinNummer(datei->Nummer, &nummerFehler))
        return nummerFehler;
    if (bo->getVerein(datei->ID) || bo->getVerein(datei->Nummer, datei->VereinType->ID, datei->RegisterJahr))
        return existiertBereitsText();
    struct Abbruch
    {
        QString text;
    };
    try {
        BaseBO::inTransaktion([&] {
            datei->Importiert = 1;
            bo->insertVerein(std::make_shared<VereinDTO>(*datei));
            const QString fehler = bo->loadFromDaten(datei->ID, pDaten, pProzent);
            if (!fehler.isEmpty())
                throw Abbruch{fehler}; // rolls the created club-year back
        });
    } catch (const Abbruch &a) {
        return a.text;
    }
    return QString();
}

QString VereinUebernahme::hinweisText()
{
    const QChar q(u'"');
    const QStringList zeilen{
        QStringLiteral("Inventarliste prüfen und wenn nötig ändern!"),
        QString(),
        QStringLiteral("Damit ab dem Kalenderjahr 2013 die neue EÜR (Einnahmenüberschußrechnung)"),
        QStringLiteral("richtig erstellt werden kann,"),
        QString(),
        QStringLiteral("mussten ab dem 01.01.2013 einige Inventarkonten geändert werden."),
        QString(),
        QStringLiteral("Bitte prüfen Sie in Ihrer Inventarliste 2013 nach, ob die bis 31.12.2012"),
        QStringLiteral("angeschafften"),
        QString(),
        QStringLiteral("Wirtschaftsgüter am 01.01.2013 richtig betextet sind."),
        QString(),
        QStringLiteral("Sollten in Ihrer Inventarliste Wirtschaftsgüter mit falschen Inventarnummern"),
        QStringLiteral("und falschen Texten"),
        QString(),
        QStringLiteral("stehen, bitten wir Sie, diese zum 01.01.2013 entsprechend dem neuen"),
        QStringLiteral("Inventarkontenplan 2013,"),
        QString(),
        QStringLiteral("zum 01.01.2013 auf die neuen Konten umzubuchen."),
        QString(),
        QStringLiteral("Erstellen Sie dazu in ") + q + QStringLiteral("Inventar verwalten") + q
            + QStringLiteral(" zuerst die neue Inventarnummer"),
        QStringLiteral("mit den selben Werten, wie diese"),
        QString(),
        QStringLiteral("auf der alten Inventarnummer am 01.01.2013 berechnet sind und löschen Sie"),
        QStringLiteral("dann, die alte Inventarnummer im"),
        QString(),
        QStringLiteral("gleichen Fenster über ") + q + QStringLiteral("Löschen") + q + QStringLiteral("."),
        QString(),
        QStringLiteral("Bitte beachten:"),
        QStringLiteral("Die Übernahmewerte vom 31.12.2012 zum 01.01.2013 dürfen sich durch diese"),
        QStringLiteral("Änderungen nicht verändern!"),
    };
    return zeilen.join(QLatin1Char('\r'));
}
