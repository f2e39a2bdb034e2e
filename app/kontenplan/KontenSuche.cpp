#include "app/kontenplan/KontenSuche.h"

#include "app/U_CustomGridDialog.h"
#include "app/U_Suchen.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/dataset/ClientDataSet.h"

#include <QSqlQuery>
#include <QVariant>

namespace KontenSuche {

const QString kNichtGefundenEditor = QStringLiteral(
    "Das gesuchte Konto wurde nicht gefunden!\r\rWenn Sie weiter suchen wollen, klicken Sie bitte \"Ja\".\r"
    "Wenn Sie ein neuen Konto erzeugen wollen, klicken Sie bitte \"Nein\".");

const QString kNichtGefundenAuswahl = QStringLiteral(
    "Das gesuchte Konto wurden nicht gefunden!\r\rWenn Sie weiter suchen wollen, klicken Sie bitte \"Ja\".\r"
    "Wenn Sie ein neuen Konto erzeugen wollen, klicken Sie bitte \"Nein\".");

TErgebnis suchen(TClientDataSet *aDataSet, const QString &aTitel, const QString &aNichtGefunden)
{
    for (;;) {
        bool nachNr = false;
        bool nachBez = false;
        int nummer = 0;
        QString text;
        if (TfrmSuchen::DoIt(aTitel, nachNr, nachBez, nummer, text) != 1)
            return TErgebnis::Abgebrochen;
        bool gefunden = false;
        if (aDataSet->active()) {
            if (nachNr && nachBez)
                gefunden = aDataSet->locate(QStringLiteral("NUMMER;BEZEICHNUNG"), QVariantList{nummer, text},
                                            loPartialKey);
            else if (nachNr)
                gefunden = aDataSet->locate(QStringLiteral("NUMMER"), QVariant(nummer));
            else if (nachBez)
                gefunden = aDataSet->locate(QStringLiteral("BEZEICHNUNG"), QVariant(text), loPartialKey);
        }
        if (gefunden)
            return TErgebnis::Gefunden;
        const int antwort =
            QVRUtils::ShowMessageDialog(aNichtGefunden, QVRUtils::mtInformation, QVRUtils::mbYesNoCancel);
        if (antwort == QVRUtils::mrYes)
            continue;
        return antwort == QVRUtils::mrNo ? TErgebnis::Neu : TErgebnis::Abgebrochen;
    }
}

QHash<int, QString> gruppenTitel(const QString &aTabelle)
{
    QHash<int, QString> titel;
    QSqlQuery q(TfrmCustomGridDialog::mainConnection());
    if (q.exec(QStringLiteral(" SELECT ID, BEZEICHNUNG FROM ") + aTabelle)) {
        while (q.next())
            titel.insert(q.value(0).toInt(), q.value(1).toString());
    }
    return titel;
}

} // namespace KontenSuche
