#include "app/QVRDateiDialog.h"

#include "common/ui/FensterRueckkehr.h"
#include "common/ui/QVRUtilsUi.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace QVRDateiDialog {

namespace {
const QString kNameMitSteuerzeichen = QStringLiteral("Der Dateiname darf keinen Zeilenumbruch und keine anderen "
                                                     "Steuerzeichen enthalten.\rBitte wählen Sie einen anderen "
                                                     "Namen!");

TAntwort &antwortFunktion()
{
    static TAntwort antwort;
    return antwort;
}

// The folder last chosen per kind of file, for this run of the program.
QHash<QString, QString> &letzteOrdner()
{
    static QHash<QString, QString> ordner;
    return ordner;
}

QString plattformDialog(QWidget *parent, const TAnfrage &anfrage)
{
    QString start = anfrage.ordner;
    if (!anfrage.dateiName.isEmpty())
        start = start.isEmpty() ? anfrage.dateiName : start + QLatin1Char('/') + anfrage.dateiName;
    if (anfrage.speichern)
        return QFileDialog::getSaveFileName(parent, anfrage.titel, start, qtFilter(anfrage.filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getOpenFileName(parent, anfrage.titel, start, qtFilter(anfrage.filter));
}

QString frage(QWidget *parent, TAnfrage anfrage)
{
    const QString art = dateiArt(anfrage.filter);
    if (anfrage.ordner.isEmpty())
        anfrage.ordner = letzteOrdner().value(art);
    QString gewaehlt;
    {
        const TFensterRueckkehr rueckkehr;
        gewaehlt = antwortFunktion() ? antwortFunktion()(anfrage) : plattformDialog(parent, anfrage);
    }
    if (!gewaehlt.isEmpty())
        letzteOrdner().insert(art, QFileInfo(gewaehlt).absolutePath());
    return gewaehlt;
}
} // namespace

QString dateiArt(const QString &filter)
{
    const QStringList teile = filter.split(QLatin1Char('|'));
    QString muster = teile.size() > 1 ? teile.at(1).section(QLatin1Char(';'), 0, 0).trimmed() : filter;
    if (muster.startsWith(QStringLiteral("*.")))
        muster.remove(0, 2);
    return muster.toLower();
}

QString letzterOrdner(const QString &filter, const QString &sonst)
{
    return letzteOrdner().value(dateiArt(filter), sonst);
}

void ordnerVergessen() { letzteOrdner().clear(); }

QString qtFilter(const QString &filter)
{
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList zeilen;
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString text = teile.at(i);
        const int klammer = text.indexOf(QLatin1Char('('));
        if (klammer >= 0)
            text = text.left(klammer).trimmed();
        QStringList muster = teile.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList beide;
        for (const QString &m : muster) {
            beide << m.toLower();
            if (m.toLower() != m)
                beide << m;
        }
        zeilen << text + QStringLiteral(" (") + beide.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return zeilen.join(QStringLiteral(";;"));
}

QString mitEndung(const QString &pfad, const QString &standardEndung)
{
    if (pfad.isEmpty() || standardEndung.isEmpty())
        return pfad;
    if (!QFileInfo(pfad).suffix().isEmpty())
        return pfad;
    QString endung = standardEndung;
    if (!endung.startsWith(QLatin1Char('.')))
        endung.prepend(QLatin1Char('.'));
    return pfad + endung;
}

QString oeffnen(QWidget *parent, const QString &filter, const QString &ordner)
{
    TAnfrage anfrage;
    anfrage.titel = QStringLiteral("Öffnen");
    anfrage.filter = filter;
    anfrage.ordner = ordner;
    return frage(parent, anfrage);
}

QString speichern(QWidget *parent, const QString &filter, const QString &dateiName,
                  const QString &standardEndung, const QString &ordner)
{
    TAnfrage anfrage;
    anfrage.speichern = true;
    anfrage.titel = QStringLiteral("Speichern unter");
    anfrage.filter = filter;
    anfrage.dateiName = dateiName;
    anfrage.standardEndung = standardEndung;
    anfrage.ordner = ordner;
    const QString pfad = frage(parent, anfrage);
    // A name with a line break or another control character is refused, as if cancelled.
    for (const QChar c : QFileInfo(pfad).fileName()) {
        if (c.category() == QChar::Other_Control) {
            QVRUtils::ShowMessageDialog(kNameMitSteuerzeichen, QVRUtils::mtError, QVRUtils::mbOK);
            return QString();
        }
    }
    return mitEndung(pfad, standardEndung);
}

void setAntwort(TAntwort antwort)
{
    antwortFunktion() = std::move(antwort);
}

} // namespace QVRDateiDialog
