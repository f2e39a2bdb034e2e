// Field checks, field defaults and the editor's state by account of the
// booking window.

#include "app/buchung/U_Buchung.h"

#include "bookkeeping/BO_Buchung.h"
#include "common/ui/QVRButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"

#include <QGroupBox>
#include <QLineEdit>

namespace {

const QString dq = QStringLiteral("\"");

bool zwischen(int wert, int von, int bis)
{
    return wert >= von && wert <= bis;
}

qint64 cent(double euro)
{
    return QVRFormat::roundHalfEven(euro * 100.0);
}

// Day and month as typed ("0312" without separators, else "03.12" with any
// rest), the year always the club-year's.
QDate datumAusEingabe(const QString &text, int jahr)
{
    const QString monat = text.size() == 4 ? text.mid(2, 2) : text.mid(3, 2);
    return QDate::fromString(text.left(2) + QLatin1Char('.') + monat + QLatin1Char('.') + QString::number(jahr),
                             QStringLiteral("dd.MM.yyyy"));
}

bool istSatz(double p, int satz)
{
    return cent(p) == qint64(satz) * 100;
}

bool ohneKonto(int nummer)
{
    return nummer <= 0;
}

const QString kSteuerAenderung = QStringLiteral(
    "Achtung:  Änderungen in der Umsatz- Vorsteuerberechnung!!!\r\rMit dieser Buchung verändern Sie die "
    "Umsatz- bzw. Vorsteuerberechnung.\rÜberprüfen Sie die Änderungen!!\rSollten Sie nicht Sicher sein, besprechen "
    "Sie die Änderungen mit Ihrem Steuerberater \roder mit dem Finanzamt.");
const QString kVorsteuerPruefen = QStringLiteral(
    "Achtung  - Bitte prüfen Sie hier den Vorsteuerabzug!!!\r\rBei bestimmten - im Gesetz genannten Umsätzen - ist "
    "hier zusätzlich ein Vorsteuerabzug \rmöglich oder nicht möglich.\rBesprechen Sie die Vorsterabzugmölichkeit mit "
    "Ihrem Steuerberater oder mit Ihrem Finanzamt.\r\rDie im Fenster rechts stehenden Zahlen werden in die "
    "Umsatzsteuervoranmeldung übernommen.");
const QString kAnteilAusserhalb =
    QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W muss zwischen 0 und 100 liegen!");
const QString kSpeichernFrage = QStringLiteral("\r\rWollen Sie diese Buchung speichern?");
const QString kPauschal935 = QStringLiteral(
    "Das Umsatz- und Vorsteuerkonto 935 darf nur bei Pauschalierung der Vorsteuer \rnach §23 und § 23a UStG "
    "angewandt werden.\r\rDie Pauschalierung nach §23 und §23a UStG muss beim Finanzamt gesondert\rbeantragt werden "
    "und muss mindestens 5 Jahre durchgeführt werden.");

} // namespace

// --- checks ---------------------------------------------------------------------

QString TfrmBuchung::pruefeBelegNr() const
{
    if (feld("BELEG_NR")->asInteger() < 0)
        return QStringLiteral("Die von Ihnen eingegebene Belegnummer ist nicht gültig. \rBitte korrigieren Sie Ihre "
                              "Eingabe.");
    return QString();
}

QString TfrmBuchung::pruefeDatum()
{
    const QString text = editDatum->text();
    const QDate datum = datumAusEingabe(text, QVRVerein->RegisterJahr);
    if (!datum.isValid())
        return QStringLiteral("Die Eingabe ") + dq + text + dq + QStringLiteral(" ist kein gültiges Datum. ");
    if (editierend() && feld("DATUM")->asDate() != datum)
        feld("DATUM")->setAsDate(datum);
    return QString();
}

QString TfrmBuchung::pruefeInventarVerkauf() const
{
    if (iBuchung && iBuchung->GKontoNr == 990 && gKonto() == 990 && betrag() * iBuchung->Betrag < 0)
        return QStringLiteral("Eine Inventarzukaufsbuchung darf nicht zu einer Inventarverkaufsbuchung geaendert "
                              "werden!\rWollen Sie den alten Betrag wieder zurücksetzen? ");
    return QString();
}

bool TfrmBuchung::pruefeGKonto(bool a)
{
    markRot(editGKonto, QString());
    const int nr = gKonto();
    const QString n = QString::number(nr);
    iGKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, nr);

    if (!iGKonto || iGKonto->Nummer == 0 || iGKonto->Bezeichnung == QStringLiteral("frei")) {
        const QString text = QStringLiteral("Das Konto ") + dq + n + dq + QStringLiteral(" existiert noch nicht.");
        if (!a) {
            markRot(editGKonto, text);
            return false;
        }
        if (frage(text + QStringLiteral("\r\rSoll das Konto angelegt werden?"), QVRUtils::mtInformation,
                  QVRUtils::mbYesNo)
            == QVRUtils::mrYes) {
            int nummer = nr;
            if (dialoge().Kontenplan && dialoge().Kontenplan(3, nummer) == 1) {
                setzeInt("G_KONTO_NR", nummer);
                gKontoExit();
            }
        } else {
            editGKonto->setFocus();
        }
        return false;
    }
    if (!(zwischen(nr, 100, 899) || nr == 990 || nr == 999)) {
        const QString text = dq + n + dq + QStringLiteral(" ist kein gültiges Konto.");
        if (!a) {
            markRot(editGKonto, text);
            return false;
        }
        if (frage(text + QStringLiteral("\rWollen Sie das Konto aus dem Kontenplan auswählen?"),
                  QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
            != QVRUtils::mrYes) {
            editGKonto->setFocus();
            return false;
        }
        const int vorher = gKonto();
        gKontoPicker();
        if (gKonto() == vorher)
            return false;
        return pruefeGKonto(a);
    }
    if (nr == 999 && iState == 3) {
        const QString text = QStringLiteral("Das Konto 999 kann nicht manuell bebucht werden");
        if (!a) {
            markRot(editGKonto, text);
        } else if (frage(text + QStringLiteral("\rWollen Sie ein Konto aus dem Kontenplan auswählen?"),
                         QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                   == QVRUtils::mrYes) {
            gKontoPicker();
        } else {
            editGKonto->setFocus();
        }
        return false;
    }
    if (zwischen(nr, 100, 199) && !iGKonto->Status.isEmpty()) {
        const QString text =
            QStringLiteral("Das Finanzkonto ") + dq + n + dq + QStringLiteral(" ist noch nicht eröffnet.");
        if (!a) {
            markRot(editGKonto, text);
            editBemerkung->setFocus();
            return false;
        }
        if (frage(text + QStringLiteral("\r\rWollen Sie das Konto eröffnen ?"), QVRUtils::mtConfirmation,
                  QVRUtils::mbYesNo)
            != QVRUtils::mrYes) {
            editGKonto->setFocus();
            return false;
        }
        if (!dialoge().KontoEroeffnen || dialoge().KontoEroeffnen(nr) != 1) {
            editGKonto->setFocus();
            return false;
        }
    }
    if (nr == feld("F_KONTO_NR")->asInteger()) {
        const QString text = QStringLiteral("Als Finanzkonto und Gegenkonto ist das selbe Konto eingegeben. \rEine "
                                            "solche Buchung kann nicht durchgeführt werden.");
        if (!a) {
            markRot(editGKonto, text);
            editBemerkung->setFocus();
        } else {
            QVRUtils::ShowMessageDialog(text + QStringLiteral(" Bitte korrigieren Sie Ihre Eingabe"),
                                        QVRUtils::mtInformation, QVRUtils::mbOK);
            editGKonto->setFocus();
        }
        return false;
    }
    return true;
}

bool TfrmBuchung::pruefeSKonto(bool a)
{
    markRot(editSKonto, QString());
    markRot(editSProzent, QString());
    bool ergebnis = true;
    int s = sKonto();
    // 0 and -1 mean "no tax account": the chart need not hold a row for them.
    if (ohneKonto(s)) {
        iSKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, s);
        return true;
    }
    iSKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, s);
    if (!iSKonto || iSKonto->Bezeichnung == QStringLiteral("frei")) {
        const QString text =
            QStringLiteral("Das Konto ") + dq + QString::number(s) + dq + QStringLiteral(" existiert noch nicht.");
        if (!a) {
            markRot(editSKonto, text);
            return false;
        }
        if (frage(text + QStringLiteral("\r\rWollen Sie das Konto aus dem Kontenplan auswählen?"),
                  QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
            == QVRUtils::mrYes)
            sKontoPicker();
        ergebnis = false;
        s = sKonto();
        if (ohneKonto(s))
            return false;
    }

    const double p = feld("S_PROZENT")->asFloat();
    const double b = betrag();
    const QString sText = QString::number(s);

    // The rate the account demands: asks (a) or marks both fields; true when
    // the user chose to change the rate.
    auto satzMeldung = [&](int satz) {
        const QString text = QStringLiteral("Bitte beachten!\r\rBei Buchungen auf ") + dq + sText + dq
                             + QStringLiteral(" darf der Steuersatz nur %1% betragen!").arg(satz);
        if (!a) {
            markRot(editSKonto, text);
            markRot(editSProzent, text);
            return false;
        }
        const bool ja = frage(text + QStringLiteral("\r\rWollen Sie das Steuersatz ändern?"),
                              QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                        == QVRUtils::mrYes;
        if (ja)
            editSProzent->setFocus();
        return ja;
    };
    auto andereSaetze = [&](int konto) {
        const QString text = QStringLiteral("Bitte beachten!\r\rAuf Konto %1 sind Buchungen mit 7%  und 19% nicht "
                                            "möglich!")
                                 .arg(konto);
        if (!a) {
            markRot(editSKonto, text);
            markRot(editSProzent, text);
            return false;
        }
        const bool ja = frage(text + QStringLiteral("\r\rWollen Sie das Steuersatz ändern?"),
                              QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                        == QVRUtils::mrYes;
        if (ja)
            editSProzent->setFocus();
        return ja;
    };
    // A warning for expenses: marks yellow (a = false) or asks whether to
    // save; false when the user said no.
    auto warnung = [&](const QString &text) {
        if (b >= 0)
            return true;
        if (!a) {
            markGelb(editSKonto, text);
            return true;
        }
        if (frage(text + kSpeichernFrage, QVRUtils::mtWarning, QVRUtils::mbYesNo) != QVRUtils::mrYes) {
            editSKonto->setFocus();
            return false;
        }
        return true;
    };

    if (s == 912 || s == 916 || s == 938 || s == 939 || s == 940)
        return ergebnis;
    if (s == 913) {
        if (!istSatz(p, 19)) {
            satzMeldung(19);
            return false;
        }
        return ergebnis;
    }
    if (s == 914) {
        if (!istSatz(p, 7)) {
            satzMeldung(7);
            return false;
        }
        return ergebnis;
    }
    if (s == 915) {
        if (istSatz(p, 7) || istSatz(p, 19)) {
            andereSaetze(915);
            return false;
        }
        return ergebnis;
    }
    if (s == 909 || s == 910 || s == 911 || s == 917 || s == 922 || s == 925) {
        if (!warnung(kSteuerAenderung))
            return false;
        if (s == 910 && !istSatz(p, 19)) {
            satzMeldung(19);
            return false;
        }
        if (s == 911 && !istSatz(p, 7)) {
            if (!a || satzMeldung(7)) {
                if (!a)
                    satzMeldung(7);
                return false;
            }
        }
        if (s == 909 && (istSatz(p, 7) || istSatz(p, 19))) {
            if (!a || andereSaetze(909)) {
                if (!a)
                    andereSaetze(909);
                return false;
            }
        }
        return ergebnis;
    }
    if (zwischen(s, 918, 921) || s == 923 || s == 924 || s == 926 || zwischen(s, 944, 948)
        || zwischen(s, 950, 954)) {
        if (!warnung(kVorsteuerPruefen))
            return false;
        if (s == 918) {
            if (feld("UST_ID_NR")->asString().isEmpty()) {
                if (a) {
                    if (frage(QStringLiteral("USt ID Nr. darf nicht leer sein!\r\rWollen Sie die USt ID Nr. "
                                             "eintragen? "),
                              QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
                        == QVRUtils::mrYes)
                        btnManuellClick();
                    return false;
                }
                markRot(editUstIdNr, QStringLiteral("USt ID Nr. darf nicht leer sein!"));
            } else {
                markRot(editUstIdNr, QString());
            }
        }
        return ergebnis;
    }
    if (zwischen(s, 930, 934) || s == 936 || s == 937) {
        if (b > 0) {
            if (!a) {
                markGelb(editSKonto, dq + editSKonto->text() + dq
                                         + QStringLiteral(" ist gerade als Vorsteuerberichtigungskonto verwendet!")
                                         + QStringLiteral("\r") + QStringLiteral("Über diese Buchung wird die "
                                                                                 "Vorsteuer berichtigt."));
            } else if (frage(QStringLiteral("Achtung  - Berichtigung des Vorsteuerabzuges!!!\r\rMit dieser Buchung "
                                            "berichtigen Sie den Vorsteuerabzug zu Ihren Ungunsten.\rBesprechen Sie "
                                            "die Vorsteuerberichtigung mit Ihrem Steuerberater oder mit\rIhrem "
                                            "Finanzamt\r\rWollen Sie diese Buchung speichern?"),
                             QVRUtils::mtWarning, QVRUtils::mbYesNo)
                       != QVRUtils::mrYes) {
                editSKonto->setFocus();
                return false;
            }
        }
        return ergebnis;
    }
    if (s == 935) {
        if (!a) {
            markGelb(editSKonto, kPauschal935);
            return ergebnis;
        }
        if (frage(kPauschal935, QVRUtils::mtWarning, QVRUtils::mbOKCancel) != QVRUtils::mrOk)
            return false;
        return ergebnis;
    }

    // Not a tax account of its direction.
    const bool ust = b >= 0;
    const QString text = dq + sText + dq
                         + (ust ? QStringLiteral(" ist kein gültiges USt Konto!") : QStringLiteral(" ist kein gültiges "
                                                                                                   "VSt Konto!"))
                         + QStringLiteral("\r\r")
                         + (ust ? QStringLiteral("Über die Umsatzsteuerkonten wird die Umsatzsteuererstattung "
                                                 "berechnet.")
                                : QStringLiteral("Über die Vorsteuerkonten wird die Vorsteuererstattung berechnet."))
                         + QStringLiteral("\r")
                         + QStringLiteral("Bitte verwenden Sie möglichst das vom Programm vorgeschlagene Konto.");
    if (!a) {
        markRot(editSKonto, text);
        return false;
    }
    if (frage(text + QStringLiteral("\r\rWollen Sie das Konto aus dem Kontenplan auswählen?"),
              QVRUtils::mtConfirmation, QVRUtils::mbYesNo)
        == QVRUtils::mrYes)
        sKontoPicker();
    editSKonto->setFocus();
    return false;
}

bool TfrmBuchung::pruefeAnteile()
{
    const int g = gKonto();
    if (g == 999 || g < 200)
        return true;
    qint64 summe = 0;
    int i = 0;
    for (const char *name : {"I_ANTEIL", "V_ANTEIL", "Z_ANTEIL", "W_ANTEIL"}) {
        const qint64 anteil = cent(feld(name)->asFloat());
        if (anteil < 0 || anteil > 10000) {
            QVRUtils::ShowMessageDialog(kAnteilAusserhalb, QVRUtils::mtInformation, QVRUtils::mbOK);
            bereich[i].editAnteil->setFocus();
            return false;
        }
        summe += anteil;
        ++i;
    }
    if (summe == 10000)
        return true;
    QVRUtils::ShowMessageDialog(QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 "
                                               "Prozent!\rBitte berichtigen Sie die Verteilungsprozente!"),
                                QVRUtils::mtInformation, QVRUtils::mbOK);
    return false;
}

bool TfrmBuchung::requitedField()
{
    TfrmCustomMainForm::requitedField(cdsDaten);
    QString text = pruefeBelegNr();
    if (!text.isEmpty()) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
        editBelegNr->setFocus();
        return false;
    }
    text = pruefeDatum();
    if (!text.isEmpty()) {
        QVRUtils::ShowMessageDialog(text, QVRUtils::mtError, QVRUtils::mbOK);
        editDatum->setFocus();
        return false;
    }
    text = pruefeInventarVerkauf();
    if (!text.isEmpty()) {
        if (frage(text, QVRUtils::mtWarning, QVRUtils::mbYesNo) == QVRUtils::mrYes)
            setzeWert("BETRAG", iBuchung->Betrag);
        editBetrag->setFocus();
        return false;
    }
    if (!pruefeGKonto(true))
        return false;
    if (!pruefeSKonto(true))
        return false;
    if (!pruefeAnteile()) {
        bereich[0].editAnteil->setFocus();
        return false;
    }
    return true;
}

// --- exits ------------------------------------------------------------------------

void TfrmBuchung::belegNrExit()
{
    editBelegNr->updateRecord();
    markRot(editBelegNr, pruefeBelegNr());
}

void TfrmBuchung::datumExit()
{
    markRot(editDatum, pruefeDatum());
    editDatum->setText(feld("DATUM")->displayText());
    editDatum->setModified(false);
}

void TfrmBuchung::datumGetippt(const QString &text)
{
    if (!editierend() || text.size() != 4)
        return;
    const QDate datum = datumAusEingabe(text, QVRVerein->RegisterJahr);
    if (datum.isValid())
        feld("DATUM")->setAsDate(datum);
}

void TfrmBuchung::standardSteuerkonto()
{
    if (!iGKonto)
        return;
    const double b = betrag();
    if (b < 0) {
        const bool pauschal = feld("IS_PAUSCHAL")->asInteger() == 1;
        setzeInt("S_KONTO_NR", pauschal ? 0 : iGKonto->VSTKonto);
        setzeWert("S_PROZENT", pauschal ? 0 : iGKonto->VSTProzent);
        if (ohneKonto(iGKonto->VSTKonto))
            setzeWert("S_PROZENT", 0);
    } else {
        setzeInt("S_KONTO_NR", iGKonto->USTKonto);
        setzeWert("S_PROZENT", iGKonto->USTProzent);
        if (ohneKonto(iGKonto->USTKonto))
            setzeWert("S_PROZENT", 0);
    }
}

void TfrmBuchung::betragExit()
{
    editBetrag->updateRecord();
    markRot(editBetrag, pruefeInventarVerkauf());
    const double b = betrag();
    if (b * iBetrag < 0 && iGKonto) {
        const int g = gKonto();
        if (b <= 0) {
            const bool pauschal = feld("IS_PAUSCHAL")->asInteger() == 1;
            setzeInt("S_KONTO_NR", pauschal ? 0 : iGKonto->VSTKonto);
            setzeWert("S_PROZENT", pauschal ? 0 : iGKonto->VSTProzent);
        } else {
            const char *flag = zwischen(g, 200, 259)   ? "IS_I_ABZUGFAEHIG"
                               : zwischen(g, 260, 279) ? "IS_V_ABZUGFAEHIG"
                               : zwischen(g, 280, 499) ? "IS_Z_ABZUGFAEHIG"
                                                       : nullptr;
            if (flag && feld(flag)->asInteger() == 0) {
                setzeInt("S_KONTO_NR", 925);
                setzeWert("S_PROZENT", 0);
            } else {
                setzeInt("S_KONTO_NR", iGKonto->USTKonto);
                setzeWert("S_PROZENT", iGKonto->USTProzent);
            }
        }
    }
    if (iBuchung && cent(iBuchung->Betrag) != cent(b)) {
        for (const auto &anhang : m_anhaenge)
            anhang->leeren(*this);
    }
    VisibleBySKonto();
    berechnen();
    iBetrag = betrag();
}

void TfrmBuchung::gKontoExit()
{
    editGKonto->updateRecord();
    const int g = gKonto();
    if (iGKonto && iGKonto->Nummer == g) {
        berechnen();
        return;
    }
    iGKonto = BuchungBO::getInstance()->getKontoByNummer(QVRVerein->ID, g);
    EnableEditByGKonto();
    VisibleByGKonto();
    if (iGKonto) {
        standardSteuerkonto();
        const double b = betrag();
        auto anteile = [this](double i, double v, double z, double w) {
            setzeWert("I_ANTEIL", i);
            setzeWert("V_ANTEIL", v);
            setzeWert("Z_ANTEIL", z);
            setzeWert("W_ANTEIL", w);
        };
        auto steuerfrei = [this, b](const char *flag) {
            if (b > 0 && feld(flag)->asInteger() == 0) {
                setzeInt("S_KONTO_NR", 925);
                setzeWert("S_PROZENT", 0);
            }
        };
        if (zwischen(g, 100, 199)) {
            anteile(0, 0, 0, 0);
            for (const char *name : {"I_BETRAG", "V_BETRAG", "Z_BETRAG", "W_BETRAG", "I_STEUER", "V_STEUER",
                                     "Z_STEUER", "W_STEUER", "S_PROZENT", "S_BETRAG"})
                setzeWert(name, 0);
            setzeInt("S_KONTO_NR", 0);
            setzeInt("IS_PAUSCHAL", 0);
            editBemerkung->setFocus();
        } else if (zwischen(g, 200, 259)) {
            anteile(100, 0, 0, 0);
            steuerfrei("IS_I_ABZUGFAEHIG");
            if (g == 255 && b < 0) {
                setzeInt("S_KONTO_NR", 0);
                setzeWert("S_PROZENT", 0);
            }
        } else if (zwischen(g, 260, 279)) {
            anteile(0, 100, 0, 0);
            steuerfrei("IS_V_ABZUGFAEHIG");
        } else if (zwischen(g, 280, 499)) {
            anteile(0, 0, 100, 0);
            steuerfrei("IS_Z_ABZUGFAEHIG");
        } else if (zwischen(g, 500, 599)) {
            anteile(0, 0, 0, 100);
            berechnen();
        } else if (zwischen(g, 600, 899) || g == 990) {
            anteile(iGKonto->IAnteil, iGKonto->VAnteil, iGKonto->ZAnteil, iGKonto->WAnteil);
            if (g == 675)
                setzeWert("S_PROZENT", 100);
        }
        if (g == 990) {
            for (const auto &anhang : m_anhaenge)
                anhang->leeren(*this);
        }
    }
    if (iBuchung && iBuchung->GKontoNr != g) {
        for (const auto &anhang : m_anhaenge)
            anhang->leeren(*this);
    }
    pruefeGKonto(false);
    pruefeSKonto(false);
    VisibleByGKonto();
    VisibleBySKonto();
    berechnen();
}

void TfrmBuchung::sKontoExit()
{
    editSKonto->updateRecord();
    const int s = sKonto();
    if (iSKonto && iSKonto->Nummer == s)
        return;
    EnableEditBySKonto();
    VisibleBySKonto();
    if (s == 910 || s == 913 || zwischen(s, 944, 948))
        setzeWert("S_PROZENT", 19);
    else if (s == 911 || s == 914)
        setzeWert("S_PROZENT", 7);
    else if (s == 912 || s == 915 || s == 916 || zwischen(s, 918, 925))
        setzeWert("S_PROZENT", 0);
    else if (s == 917 || s == 933 || s == 938 || zwischen(s, 950, 954))
        setzeWert("S_PROZENT", 100);
    if (grpUStVA->isVisible() && QVRVerein->Stammdaten)
        feld("UST_ID_NR")->setAsString(QVRVerein->Stammdaten->UStIdNr);
    if (pruefeSKonto(false))
        berechnen();
}

void TfrmBuchung::prozentExit()
{
    editSProzent->updateRecord();
    const double p = feld("S_PROZENT")->asFloat();
    const int s = sKonto();
    int neu = s;
    if (istSatz(p, 7)) {
        if (s == 909 || s == 910)
            neu = 911;
        else if (s == 913 || s == 915)
            neu = 914;
    } else if (istSatz(p, 19)) {
        if (s == 909 || s == 911)
            neu = 910;
        else if (s == 914 || s == 915)
            neu = 913;
    } else {
        if (s == 910 || s == 911)
            neu = 909;
        else if (s == 913 || s == 914)
            neu = 915;
    }
    setzeInt("S_KONTO_NR", neu);
    if (pruefeSKonto(false))
        berechnen();
}

// --- editor state by account --------------------------------------------------------

void TfrmBuchung::EnableEditByGKonto()
{
    auto steuerFelder = [this](bool an) {
        for (QWidget *w : std::initializer_list<QWidget *>{editSKonto, editSProzent, editSBetrag, sbtSKonto})
            w->setEnabled(an);
    };
    auto bereiche = [this](bool i, bool v, bool z, bool w) {
        const bool an[4] = {i, v, z, w};
        for (int k = 0; k < 4; ++k)
            bereich[k].box->setEnabled(an[k]);
    };
    steuerFelder(true);
    editBemerkung->setEnabled(true);
    const int g = gKonto();
    if (zwischen(g, 100, 199)) {
        bereiche(false, false, false, false);
        steuerFelder(false);
    } else if (zwischen(g, 200, 259)) {
        bereiche(true, false, false, false);
        if (g == 255) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (zwischen(g, 260, 279)) {
        bereiche(false, true, false, false);
    } else if (zwischen(g, 280, 499)) {
        bereiche(false, false, true, false);
        if (zwischen(g, 496, 498)) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (zwischen(g, 500, 599)) {
        bereiche(false, false, false, true);
        if (zwischen(g, 596, 598)) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (zwischen(g, 600, 899) || g == 990) {
        bereiche(true, true, true, true);
        editSKonto->setFocus();
        if (zwischen(g, 675, 679)) {
            steuerFelder(false);
            editBemerkung->setFocus();
        }
    } else if (g == 999) {
        bereiche(false, false, false, false);
        steuerFelder(false);
        editBemerkung->setEnabled(false);
        for (QLineEdit *e : std::initializer_list<QLineEdit *>{editDatum, editGKonto})
            QVRUtils::SetReadOnlyLook(e, true);
        btnKopien->setEnabled(false);
        btnNeu->setFocus();
    }
    if (iGKonto) {
        const double b = betrag();
        if ((b < 0 && ohneKonto(iGKonto->VSTKonto)) || (b >= 0 && ohneKonto(iGKonto->USTKonto)))
            steuerFelder(false);
    }
}

void TfrmBuchung::EnableEditBySKonto()
{
    const int s = sKonto();
    auto satzUndSteuer = [this](bool an) {
        editSProzent->setEnabled(an);
        editSBetrag->setEnabled(an);
        if (!an)
            editBemerkung->setFocus();
    };
    if (s == -1 || s == 912 || s == 922 || s == 925 || zwischen(s, 918, 921))
        satzUndSteuer(false);
    else if (s == 935)
        satzUndSteuer(betrag() >= 0);
    else
        satzUndSteuer(true);
}

void TfrmBuchung::VisibleByGKonto()
{
    const int g = gKonto();
    const bool pauschalMoeglich = QVRVerein->Stammdaten && QVRVerein->Stammdaten->IsPauschal == 1 && editing;
    bool kostenstelle = true;
    bool pauschal = pauschalMoeglich;
    bool quittung = false;
    if (g == 0) {
        pauschal = false;
    } else if (zwischen(g, 100, 199) || g == 999) {
        kostenstelle = false;
        btnBWVerteilen->setEnabled(false);
        pauschal = false;
    } else if (g == 990) {
        btnBWVerteilen->setEnabled(false);
    } else {
        btnBWVerteilen->setEnabled(true);
        quittung = zwischen(g, 210, 214) && !editing && quittungMoeglich;
    }
    grpKostenstelle->setVisible(kostenstelle);
    btnQuittung->setVisible(quittung);
    chkPauschal->setVisible(pauschal);
    const bool eigeneMeldung = zwischen(g, 200, 259) || !(g == 0 || zwischen(g, 100, 199) || zwischen(g, 260, 899)
                                                          || g == 990 || g == 999);
    if (!eigeneMeldung)
        statusText(1, QString());
}

void TfrmBuchung::VisibleBySKonto()
{
    const int s = sKonto();
    bool sichtbar;
    if (zwischen(s, 913, 916) || zwischen(s, 918, 921) || s == 923 || s == 924 || s == 933 || s == 938
        || zwischen(s, 944, 948) || zwischen(s, 950, 954))
        sichtbar = true;
    else if (s == -1 || s == 925 || s == 939)
        sichtbar = false;
    else
        sichtbar = feld("IS_PAUSCHAL")->asInteger() == 1 && betrag() > 0 && gKonto() != 0;
    grpUStVA->setVisible(sichtbar);
}
