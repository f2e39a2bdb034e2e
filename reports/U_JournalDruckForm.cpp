#include "reports/U_JournalDruckForm.h"

#include "platform/format/QVRFormat.h"

QString TfrmJournalDruckForm::keineInfo(const QString &aAlias)
{
    return QStringLiteral(" AND ((%1.IS_INFO IS NULL) OR (%1.IS_INFO <> 1)) ").arg(aAlias);
}

QString TfrmJournalDruckForm::datumSql(const QDate &aDatum)
{
    return QLatin1Char('\'') + QVRFormat::sqlDate(aDatum) + QLatin1Char('\'');
}

QString TfrmJournalDruckForm::zeitTitel(const QString &aPrefix, int aZeitType, const int aBlanks[3][4])
{
    static const char *const kWort[] = {"monatlich", "vierteljährlich", "jährlich"};
    if (aZeitType < 1 || aZeitType > 3)
        return QString();
    const int *b = aBlanks[aZeitType - 1];
    const auto leer = [](int n) { return QString(n, QLatin1Char(' ')); };
    return aPrefix + leer(b[0]) + QLatin1Char('-') + leer(b[1]) + QString::fromUtf8(kWort[aZeitType - 1]) + leer(b[2])
           + QLatin1Char('-') + leer(b[3]);
}

qint64 TfrmJournalDruckForm::cent(double aWert) { return QVRFormat::cents(aWert); }

double TfrmJournalDruckForm::euro(qint64 aCent) { return QVRFormat::euros(aCent); }

QString TfrmJournalDruckForm::betragText(const QString &aFormat, double aWert)
{
    return QVRFormat::formatFloat(aFormat, aWert);
}

void TfrmJournalDruckForm::felder(std::initializer_list<TFeld> aFelder)
{
    for (const TFeld &f : aFelder) {
        TField *feld = cdsDaten.addField(QLatin1String(f.name), f.typ, f.groesse);
        if (f.typ == TFieldType::BCD)
            feld->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

void TfrmJournalDruckForm::kopfZweizeilig()
{
    ppbTitel->setHeight(kTitelSpalten + 2 * kKopfZeile + 12);
    ppbHeader->setHeight(kHeaderSpalten + 2 * kKopfZeile + 12);
    shpTitel->setHeight(2 * kKopfZeile + 6);
    shpHeader->setHeight(2 * kKopfZeile + 6);
}

void TfrmJournalDruckForm::kopf(int aZeile, const QString &aCaption, double aLinks, double aBreite,
                                Qt::Alignment aAusrichtung)
{
    for (TReportBand *band : {ppbTitel, ppbHeader}) {
        const bool titel = band == ppbTitel;
        auto *l = band->add<TReportLabel>(QStringLiteral("%1Kopf%2_%3").arg(titel ? QStringLiteral("lblTitel") : QStringLiteral("lbl")).arg(aZeile).arg(int(aLinks)));
        l->setCaption(aCaption);
        l->setGeometry(aLinks, (titel ? kTitelSpalten : kHeaderSpalten) + 1 + aZeile * kKopfZeile, aBreite, kKopfZeile);
        l->setFontSize(8);
        l->setBold(true);
        l->setAlignment(aAusrichtung | Qt::AlignTop);
    }
}

TReportLabel *TfrmJournalDruckForm::text(TReportComponentOwner *aBand, const QString &aName, double aLinks,
                                         double aOben, double aBreite, double aSchrift, Qt::Alignment aAusrichtung,
                                         std::function<QString()> aText, bool aFett)
{
    TReportLabel *l = beschriftung(aBand, aName, QString(), aLinks, aOben, aBreite, aSchrift, aAusrichtung, aFett);
    l->OnGetText = [t = std::move(aText)](TReportTextComponent &, QString &s) { s = t(); };
    return l;
}

TReportDBCalc *TfrmJournalDruckForm::summe(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld,
                                           double aLinks, double aOben, double aBreite, const QString &aFormat,
                                           TReportGroup *aGruppe)
{
    auto *c = aBand->add<TReportDBCalc>(aName);
    c->setDataField(aFeld);
    c->setResetGroup(aGruppe);
    c->setDisplayFormat(aFormat);
    c->setGeometry(aLinks, aOben, aBreite, 16);
    c->setFontSize(8);
    c->setBold(true);
    c->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return c;
}

TReportLabel *TfrmJournalDruckForm::buchungstext(TReportComponentOwner *aBand, double aLinks, double aBreite,
                                                 const QString &aKontoName)
{
    return text(aBand, QStringLiteral("varDBuchungstext"), aLinks, 1, aBreite, 8, Qt::AlignLeft, [this, aKontoName] {
        const QString b = zeichen(QStringLiteral("BEMERKUNG"));
        return b.isEmpty() ? zeichen(aKontoName) : b;
    });
}

TReportLabel *TfrmJournalDruckForm::fgKonto(TReportComponentOwner *aBand, double aLinks, double aBreite)
{
    return text(aBand, QStringLiteral("varDFGKonto"), aLinks, 1, aBreite, 8, Qt::AlignHCenter, [this] {
        return zeichen(QStringLiteral("F_KONTO_NR")) + QStringLiteral(" / ") + zeichen(QStringLiteral("G_KONTO_NR"));
    });
}

QVariant TfrmJournalDruckForm::wert(const QString &aFeld) const { return pppDaten.value(aFeld); }

double TfrmJournalDruckForm::zahl(const QString &aFeld) const { return pppDaten.value(aFeld).toDouble(); }

int TfrmJournalDruckForm::ganz(const QString &aFeld) const { return pppDaten.value(aFeld).toInt(); }

QString TfrmJournalDruckForm::zeichen(const QString &aFeld) const { return pppDaten.value(aFeld).toString(); }
