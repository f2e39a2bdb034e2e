#include "reports/BereichsZahlen.h"

#include "data/Kontenrollen.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "reports/U_JournalDruckForm.h"
#include "tax/SteuerAufteilung.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kGruppen = QStringLiteral(" AND ") + Kontenrollen::sqlSachkontenGruppe() + QLatin1Char(' ');
// an expense on a Sachkonto 200 to 899
const QString kSachkontoAusgabe = QStringLiteral(" AND B.BETRAG < 0 AND ")
                                  + Kontenrollen::sqlIn(Kontenrollen::kSachkonten, QStringLiteral("B.G_KONTO_NR"))
                                  + QLatin1Char(' ');

QHash<int, TBereichsZahlen::TBereiche> gruppiert(const QSqlDatabase &aDb, const QString &aSpalte, const QString &aVerein,
                                                 const QStringList &aFilter, bool aMitKonto)
{
    QStringList sql{QStringLiteral(" SELECT B.G_KONTO_NR, SUM(B.I_%1) AS ISUM, SUM(B.V_%1) AS VSUM, SUM(B.Z_%1) AS ZSUM, "
                                   "SUM(B.W_%1) AS WSUM ")
                        .arg(aSpalte)};
    if (aMitKonto)
        sql << QStringLiteral(" FROM BUCHUNG B INNER JOIN KONTO K ON B.G_KONTO_NR = K.NUMMER AND K.VEREIN_ID = ") + aVerein;
    else
        sql << QStringLiteral(" FROM BUCHUNG B ");
    sql << QStringLiteral(" WHERE B.VEREIN_ID = ") + aVerein << QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' ') << aFilter
        << QStringLiteral(" GROUP BY B.G_KONTO_NR ");
    QSqlQuery q(aDb);
    if (!q.exec(sql.join(QString())))
        throw EDatabaseError(q.lastError().text());
    QHash<int, TBereichsZahlen::TBereiche> r;
    while (q.next()) {
        TBereichsZahlen::TBereiche b{};
        for (int i = 0; i < 4; ++i)
            b[size_t(i)] = TfrmJournalDruckForm::cent(q.value(i + 1).toDouble());
        r.insert(q.value(0).toInt(), b);
    }
    return r;
}

} // namespace

void TBereichsZahlen::lesen(const QSqlDatabase &aDb, int aVereinID, TArt aArt, const QDate &aBeginn, const QDate &aEnde)
{
    const QString verein = QString::number(aVereinID);
    const QString info = TfrmJournalDruckForm::keineInfo();
    const bool journal = aArt == TArt::Journal;
    cdsEinnahme = gruppiert(aDb, QStringLiteral("BETRAG"), verein, {QStringLiteral(" AND B.BETRAG > 0 "), info, kGruppen}, true);
    cdsAusgabe = gruppiert(aDb, QStringLiteral("BETRAG"), verein,
                           {kSachkontoAusgabe, info},
                           false);
    cdsUSteuer = gruppiert(aDb, QStringLiteral("STEUER"), verein,
                           {QStringLiteral(" AND B.BETRAG > 0 "), info, kGruppen,
                            QStringLiteral(" AND B.S_KONTO_NR NOT IN (%1) ")
                                .arg(journal ? Kontenrollen::kSonderumsatzSachkonten.liste()
                                             : Kontenrollen::kSonderumsatz.liste())},
                           true);
    // information bookings stay out of the input tax of both forms
    cdsVSteuer = gruppiert(aDb, QStringLiteral("STEUER"), verein,
                           {journal ? QStringLiteral(" AND B.BETRAG < 0 AND ") + Kontenrollen::sqlGegenkonto() + QLatin1Char(' ')
                                    : kSachkontoAusgabe,
                            info},
                           false);

    investitionLesen(aDb, aVereinID, aBeginn, aEnde);
}

void TBereichsZahlen::investitionLesen(const QSqlDatabase &aDb, int aVereinID, const QDate &aBeginn, const QDate &aEnde)
{
    const QString verein = QString::number(aVereinID);
    const QString info = TfrmJournalDruckForm::keineInfo();
    // deductible input tax on investments per area; W always deducts
    QStringList sql{QStringLiteral(" SELECT ")};
    const char *bereiche[] = {"I", "V", "Z", "W"};
    for (int i = 0; i < 4; ++i) {
        const QString b = QLatin1String(bereiche[i]);
        const QString bedingung = QStringLiteral("B.%1_STEUER < 0").arg(b)
                                  + (i < 3 ? QStringLiteral(" AND ") + SteuerAufteilung::sqlAbzugsfaehig(b) : QString());
        sql << QStringLiteral("%1 SUM(CASE WHEN %2 THEN B.%3_STEUER ELSE 0 END) ")
                   .arg(i ? QStringLiteral(",") : QString(), bedingung, b);
    }
    sql << QStringLiteral(" FROM BUCHUNG B WHERE B.VEREIN_ID = ") + verein << QStringLiteral(" AND ") + Kontenrollen::sqlFinanzkonto() + QLatin1Char(' ')
        << QStringLiteral(" AND B.G_KONTO_NR = %1 ").arg(Kontenrollen::kInvestition) << info
        << QStringLiteral(" AND B.DATUM >= ") + TfrmJournalDruckForm::datumSql(aBeginn)
        << QStringLiteral(" AND B.DATUM <= ") + TfrmJournalDruckForm::datumSql(aEnde);
    QSqlQuery q(aDb);
    if (!q.exec(sql.join(QString())))
        throw EDatabaseError(q.lastError().text());
    fInvestitionVorsteuer = {};
    if (q.next())
        for (int i = 0; i < 4; ++i)
            fInvestitionVorsteuer[size_t(i)] = TfrmJournalDruckForm::cent(q.value(i).toDouble());
}

TBereichsZahlen::TKonto TBereichsZahlen::konto(int aKontoNr) const
{
    TKonto k;
    k.einnahme = cdsEinnahme.value(aKontoNr);
    if (aKontoNr == Kontenrollen::kInvestition) {
        k.ausgabe = fInvestitionVorsteuer;
        k.usteuer = cdsUSteuer.value(aKontoNr);
        k.vsteuer = fInvestitionVorsteuer;
        return k;
    }
    k.ausgabe = cdsAusgabe.value(aKontoNr);
    k.usteuer = cdsUSteuer.value(aKontoNr);
    k.vsteuer = cdsVSteuer.value(aKontoNr);
    return k;
}

void TBereichsZahlen::zeileAddieren(int aGKonto, qint64 aBetrag, int aSKonto, const TBereiche &aBetraege,
                                    const TBereiche &aSteuern)
{
    // the filters of the journal's four queries in lesen()
    const auto plus = [](TBereiche &aSumme, const TBereiche &aWerte) {
        for (size_t i = 0; i < 4; ++i)
            aSumme[i] += aWerte[i];
    };
    if (aBetrag > 0) {
        plus(fZeilen.einnahme, aBetraege);
        if (aSKonto >= 0 && !Kontenrollen::kSonderumsatzSachkonten.enthaelt(aSKonto))
            plus(fZeilen.usteuer, aSteuern);
    }
    if (aGKonto == Kontenrollen::kInvestition) {
        fZeilenMitInvestition = true;
        return;
    }
    if (aBetrag < 0 && Kontenrollen::kSachkonten.enthaelt(aGKonto))
        plus(fZeilen.ausgabe, aBetraege);
    if (aBetrag < 0 && aGKonto > Kontenrollen::kFinanzkonten.bis && aGKonto != Kontenrollen::kEroeffnung)
        plus(fZeilen.vsteuer, aSteuern);
}

TBereichsZahlen::TKonto TBereichsZahlen::zeilenSumme() const
{
    TKonto k = fZeilen;
    if (fZeilenMitInvestition)
        for (size_t i = 0; i < 4; ++i) {
            k.ausgabe[i] += fInvestitionVorsteuer[i];
            k.vsteuer[i] += fInvestitionVorsteuer[i];
        }
    return k;
}
