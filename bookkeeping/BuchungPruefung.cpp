/*
 * Turns typed booking values into findings and keeps no state between calls. pruefeGKonto and
 * pruefeSKonto open their lists with clearing findings and append what is wrong; steuerRegeln
 * holds the decision by tax account that pruefeSKonto appends. The later functions derive values
 * instead of checking them: vorgabeSatz finds the rate for an account, kontoNachSatz the account
 * for a rate, and steuerNachVorzeichen both for an amount whose sign has turned. A negative amount
 * is an expense and a positive one income, but where 0 belongs differs from function to function.
 */
#include "bookkeeping/BuchungPruefung.h"

#include "data/Kontenrollen.h"
#include "common/QVRUtils.h"
#include "platform/format/QVRFormat.h"

namespace BuchungPruefung {

namespace {

const QString dq = QStringLiteral("\"");

bool zwischen(int wert, int von, int bis)
{
    return wert >= von && wert <= bis;
}

// Compares in hundredths, as typed rates are doubles: 19 % is 1900, so 19.5 (1950) does not match.
bool istSatz(double p, int satz)
{
    return QVRFormat::cents(p) == qint64(satz) * 100;
}

// The defaults of TBefund already mean "fine" (Klar, Keiner), so naming the field is enough.
// Callers put this finding ahead of the others; applied in list order, a later finding for the
// same field then has the last word.
TBefund klar(TFeld feld)
{
    TBefund b;
    b.feld = feld;
    return b;
}

// Without weiter no answer lets the save go on, which is how the hard errors are built.
TBefund befund(TFeld feld, TArt art, TGrund grund, const QString &text, const QString &frage, int typ, int knoepfe,
               int weiter = QVRUtils::mrNone)
{
    TBefund b;
    b.feld = feld;
    b.art = art;
    b.grund = grund;
    b.text = text;
    b.frage = frage;
    b.typ = typ;
    b.knoepfe = knoepfe;
    b.weiter = weiter;
    return b;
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
const QString kSatzFrage = QStringLiteral("\r\rWollen Sie das Steuersatz ändern?");
const QString kPauschal935 = QStringLiteral(
    "Das Umsatz- und Vorsteuerkonto 935 darf nur bei Pauschalierung der Vorsteuer \rnach §23 und § 23a UStG "
    "angewandt werden.\r\rDie Pauschalierung nach §23 und §23a UStG muss beim Finanzamt gesondert\rbeantragt werden "
    "und muss mindestens 5 Jahre durchgeführt werden.");
const QString kUstIdLeer = QStringLiteral("USt ID Nr. darf nicht leer sein!");

// The rate the account demands (marks account and rate).
TBefund satz(const QString &konto, int prozent, bool frageGehtWeiter)
{
    const QString text = QStringLiteral("Bitte beachten!\r\rBei Buchungen auf ") + dq + konto + dq
                         + QStringLiteral(" darf der Steuersatz nur %1% betragen!").arg(prozent);
    // frageGehtWeiter decides reason and answer together, and the two must match: with it, No
    // saves the rate as typed; without it, neither Yes nor No gets the booking through. The kind
    // stays Fehler in both cases, so the field turns red either way.
    TBefund b = befund(TFeld::SKonto, TArt::Fehler, frageGehtWeiter ? TGrund::SatzFrage : TGrund::SatzFalsch, text,
                       text + kSatzFrage, QVRUtils::mtConfirmation, QVRUtils::mbYesNo,
                       frageGehtWeiter ? QVRUtils::mrNo : QVRUtils::mrNone);
    b.auchSatz = true;
    return b;
}

// 7 % and 19 % are not possible on the account (marks account and rate).
TBefund andereSaetze(int konto, bool frageGehtWeiter)
{
    const QString text =
        QStringLiteral("Bitte beachten!\r\rAuf Konto %1 sind Buchungen mit 7%  und 19% nicht möglich!").arg(konto);
    // Same pairing of reason and answer as in satz, with reasons of its own so that the window can
    // tell "use this rate" from "use another rate than these two".
    TBefund b = befund(TFeld::SKonto, TArt::Fehler, frageGehtWeiter ? TGrund::SaetzeNichtFrage : TGrund::SaetzeNicht,
                       text, text + kSatzFrage, QVRUtils::mtConfirmation, QVRUtils::mbYesNo,
                       frageGehtWeiter ? QVRUtils::mrNo : QVRUtils::mrNone);
    b.auchSatz = true;
    return b;
}

// A warning that only expenses get.
void warnung(TBefunde &befunde, double betrag, TGrund grund, const QString &text)
{
    // An amount of 0 counts as income here and gets no warning.
    if (betrag >= 0)
        return;
    befunde << befund(TFeld::SKonto, TArt::Warnung, grund, text, text + kSpeichernFrage, QVRUtils::mtWarning,
                      QVRUtils::mbYesNo, QVRUtils::mrYes);
}

} // namespace

QDate datumAusEingabe(const QString &pText, int pJahr)
{
    // Four characters are read as day and month without a separator, other lengths skip one
    // character after the day: "0312" and "03.12.24" both give 3 December of pJahr, and the typed
    // year is ignored. The day needs two digits, since "3.12" also has four characters and becomes
    // "3..12", which is no date.
    const QString monat = pText.size() == 4 ? pText.mid(2, 2) : pText.mid(3, 2);
    return QDate::fromString(pText.left(2) + QLatin1Char('.') + monat + QLatin1Char('.') + QString::number(pJahr),
                             QStringLiteral("dd.MM.yyyy"));
}

QString pruefeBelegNr(int pBelegNr)
{
    if (pBelegNr < 0)
        return QStringLiteral("Die von Ihnen eingegebene Belegnummer ist nicht gültig. \rBitte korrigieren Sie Ihre "
                              "Eingabe.");
    return QString();
}

QString pruefeDatum(const QString &pText, int pJahr)
{
    // Goes through the same conversion that yields the date, so check and result cannot disagree;
    // "2902" passes in a leap year and fails in others.
    if (!datumAusEingabe(pText, pJahr).isValid())
        return QStringLiteral("Die Eingabe ") + dq + pText + dq + QStringLiteral(" ist kein gültiges Datum. ");
    return QString();
}

QString pruefeInventarVerkauf(bool pAlt, int pAltGKonto, double pAltBetrag, int pGKonto, double pBetrag)
{
    const qint64 neu = QVRFormat::cents(pBetrag), alt = QVRFormat::cents(pAltBetrag);
    // Both the old and the new booking must be on the investment account, and the sign must turn,
    // in either direction: 500 to -500 is reported as well as -500 to 500. An amount of 0 on
    // either side has no direction and passes, as does a new booking (pAlt false).
    if (pAlt && pAltGKonto == Kontenrollen::kInvestition && pGKonto == Kontenrollen::kInvestition && ((neu < 0 && alt > 0) || (neu > 0 && alt < 0)))
        return QStringLiteral("Eine Inventarzukaufsbuchung darf nicht zu einer Inventarverkaufsbuchung geaendert "
                              "werden!\rWollen Sie den alten Betrag wieder zurücksetzen? ");
    return QString();
}

TBefunde pruefeGKonto(const TGKontoEingabe &e)
{
    TBefunde befunde{klar(TFeld::GKonto)};
    const int nr = e.nummer;
    const QString n = QString::number(nr);
    const KontoDTO *k = e.konto;
    // No chart row, a row with number 0 and a row named "frei" all count as a missing account. The
    // return matters: k may be null, and the test of its Status below reads it.
    if (!k || k->Nummer == 0 || k->Bezeichnung == QStringLiteral("frei")) {
        const QString text = QStringLiteral("Das Konto ") + dq + n + dq + QStringLiteral(" existiert noch nicht.");
        befunde << befund(TFeld::GKonto, TArt::Fehler, TGrund::GKontoFehlt, text,
                          text + QStringLiteral("\r\rSoll das Konto angelegt werden?"), QVRUtils::mtInformation,
                          QVRUtils::mbYesNo);
        return befunde;
    }
    // Checked after existence, so a number that is in the chart but lies in none of the bookable
    // ranges gets its own message and the offer to pick another account.
    if (!(Kontenrollen::kFinanzkonten.enthaelt(nr) || Kontenrollen::istSachkonto(nr) || nr == Kontenrollen::kEroeffnung)) {
        const QString text = dq + n + dq + QStringLiteral(" ist kein gültiges Konto.");
        befunde << befund(TFeld::GKonto, TArt::Fehler, TGrund::GKontoUngueltig, text,
                          text + QStringLiteral("\rWollen Sie das Konto aus dem Kontenplan auswählen?"),
                          QVRUtils::mtConfirmation, QVRUtils::mbYesNo);
        return befunde;
    }
    // Refused just for a new booking; an existing opening booking can still be edited and passes
    // this test.
    if (nr == Kontenrollen::kEroeffnung && e.neu) {
        const QString text = QStringLiteral("Das Konto 999 kann nicht manuell bebucht werden");
        befunde << befund(TFeld::GKonto, TArt::Fehler, TGrund::GKonto999, text,
                          text + QStringLiteral("\rWollen Sie ein Konto aus dem Kontenplan auswählen?"),
                          QVRUtils::mtConfirmation, QVRUtils::mbYesNo);
        return befunde;
    }
    // A Status that is not empty marks a financial account as not yet opened. There is no return
    // here, unlike in the tests above: Yes lets the check go on, and the comparison with the
    // Finanzkonto then follows as a second finding.
    if (Kontenrollen::kFinanzkonten.enthaelt(nr) && !k->Status.isEmpty()) {
        const QString text =
            QStringLiteral("Das Finanzkonto ") + dq + n + dq + QStringLiteral(" ist noch nicht eröffnet.");
        befunde << befund(TFeld::GKonto, TArt::Fehler, TGrund::GKontoNichtEroeffnet, text,
                          text + QStringLiteral("\r\rWollen Sie das Konto eröffnen ?"), QVRUtils::mtConfirmation,
                          QVRUtils::mbYesNo, QVRUtils::mrYes);
    }
    // Money cannot move from an account to itself. The box has just an OK button and no answer
    // that goes on, so the save ends here.
    if (nr == e.fKonto) {
        const QString text = QStringLiteral("Als Finanzkonto und Gegenkonto ist das selbe Konto eingegeben. \rEine "
                                            "solche Buchung kann nicht durchgeführt werden.");
        befunde << befund(TFeld::GKonto, TArt::Fehler, TGrund::GKontoGleichFKonto, text,
                          text + QStringLiteral(" Bitte korrigieren Sie Ihre Eingabe"), QVRUtils::mtInformation,
                          QVRUtils::mbOK);
    }
    return befunde;
}

bool ohneKonto(int pNummer)
{
    // Any number of 0 or below counts, not just the two values in use.
    return pNummer <= 0;
}

TBefunde pruefeSKonto(const TSteuerEingabe &e)
{
    // Both fields are cleared even when no tax account is given, so emptying the account also
    // removes a mark left on the rate.
    TBefunde befunde{klar(TFeld::SKonto), klar(TFeld::SProzent)};
    if (ohneKonto(e.nummer))
        return befunde;
    // The missing account returns alone: rules about rate or sign would mean little for an account
    // that is not there. Number 0 needs no test as in pruefeGKonto, because ohneKonto has already
    // returned.
    if (!e.konto || e.konto->Bezeichnung == QStringLiteral("frei")) {
        const QString text = QStringLiteral("Das Konto ") + dq + QString::number(e.nummer) + dq
                             + QStringLiteral(" existiert noch nicht.");
        befunde << befund(TFeld::SKonto, TArt::Fehler, TGrund::SKontoFehlt, text,
                          text + QStringLiteral("\r\rWollen Sie das Konto aus dem Kontenplan auswählen?"),
                          QVRUtils::mtConfirmation, QVRUtils::mbYesNo);
        return befunde;
    }
    return befunde << steuerRegeln(e);
}

// A chain in which the first group containing the account decides and returns, so an account added
// to two groups follows the earlier one. The row in e.konto is not read, which lets the rules run
// on number, rate and amount without the chart.
TBefunde steuerRegeln(const TSteuerEingabe &e)
{
    TBefunde befunde;
    const int s = e.nummer;
    const double p = e.prozent;
    const double b = e.betrag;
    const QString sText = QString::number(s);

    // These accounts accept any rate and either sign; without this line they would fall through to
    // the "not valid" error at the end.
    if (ohneKonto(s) || s == 912 || s == 916 || s == 938 || s == Kontenrollen::kNichtAbzugsfaehig || s == Kontenrollen::kSondervorauszahlung)
        return befunde;
    // 913 and 914 have a fixed rate, and no answer gets another one through. kontoNachSatz
    // normally moves the account along with the rate, so the error shows when the two were brought
    // apart afterwards.
    if (s == 913) {
        if (!istSatz(p, 19))
            befunde << satz(sText, 19, false);
        return befunde;
    }
    if (s == 914) {
        if (!istSatz(p, 7))
            befunde << satz(sText, 7, false);
        return befunde;
    }
    if (s == Kontenrollen::kUStErwerb) {
        // The counterpart of 913 and 914: 7 % and 19 % belong to those two accounts, while other
        // rates, such as 0, are accepted here.
        if (istSatz(p, 7) || istSatz(p, 19))
            befunde << andereSaetze(Kontenrollen::kUStErwerb, false);
        return befunde;
    }
    // Two findings can come from this group, the warning first. 910 with -100 at 7 % gives the
    // warning about the changed tax calculation and then the rate error; the same booking with
    // +100 gives just the rate error.
    if (s == 909 || s == 910 || s == 911 || s == 917 || s == 922 || s == Kontenrollen::kSteuerfrei) {
        warnung(befunde, b, TGrund::SteuerAenderung, kSteuerAenderung);
        if (s == 910 && !istSatz(p, 19))
            befunde << satz(sText, 19, false);
        // 911 and 909 let the user keep the typed rate by answering No, while 910 above does not.
        if (s == 911 && !istSatz(p, 7))
            befunde << satz(sText, 7, true);
        if (s == 909 && (istSatz(p, 7) || istSatz(p, 19)))
            befunde << andereSaetze(909, true);
        return befunde;
    }
    if (zwischen(s, 918, 921) || s == 923 || s == 924 || s == Kontenrollen::kUnberechtigt || Kontenrollen::kEmpfaengerSteuer.enthaelt(s)
        || Kontenrollen::kSonderumsatz.enthaelt(s)) {
        warnung(befunde, b, TGrund::VorsteuerPruefen, kVorsteuerPruefen);
        // 918 is the one account here that needs a VAT ID. Fehlt lets the field check go on but
        // fails the save, and a filled ID gets a clearing finding so that an earlier red mark
        // disappears.
        if (s == 918) {
            if (e.ustIdNr.isEmpty())
                befunde << befund(TFeld::UstIdNr, TArt::Fehlt, TGrund::UstIdLeer, kUstIdLeer,
                                  kUstIdLeer + QStringLiteral("\r\rWollen Sie die USt ID Nr. eintragen? "),
                                  QVRUtils::mtConfirmation, QVRUtils::mbYesNo);
            else
                befunde << klar(TFeld::UstIdNr);
        }
        return befunde;
    }
    if (zwischen(s, 930, 934) || s == 936 || s == 937) {
        // The reverse of warnung: on these input-tax accounts an expense is the normal case, so a
        // positive amount is what asks, because it reduces input tax already deducted. 0 does not
        // ask.
        if (b > 0)
            befunde << befund(TFeld::SKonto, TArt::Warnung, TGrund::Vorsteuerberichtigung,
                              dq + e.text + dq + QStringLiteral(" ist gerade als Vorsteuerberichtigungskonto verwendet!")
                                  + QStringLiteral("\r") + QStringLiteral("Über diese Buchung wird die Vorsteuer "
                                                                          "berichtigt."),
                              QStringLiteral("Achtung  - Berichtigung des Vorsteuerabzuges!!!\r\rMit dieser Buchung "
                                             "berichtigen Sie den Vorsteuerabzug zu Ihren Ungunsten.\rBesprechen Sie "
                                             "die Vorsteuerberichtigung mit Ihrem Steuerberater oder mit\rIhrem "
                                             "Finanzamt\r\rWollen Sie diese Buchung speichern?"),
                              QVRUtils::mtWarning, QVRUtils::mbYesNo, QVRUtils::mrYes);
        return befunde;
    }
    // Asked for either sign and for 0. The box has OK and Cancel instead of Yes and No, so the
    // answer that goes on must be mrOk.
    if (s == Kontenrollen::kPauschal) {
        befunde << befund(TFeld::SKonto, TArt::Warnung, TGrund::Pauschal935, kPauschal935, kPauschal935,
                          QVRUtils::mtWarning, QVRUtils::mbOKCancel, QVRUtils::mrOk);
        return befunde;
    }

    // Not a tax account of its direction.
    const bool ust = b >= 0;
    // The account number alone leads here, since the groups above do not test the sign to let an
    // account in. The sign merely selects the wording: 0 or more speaks of VAT accounts, below 0
    // of input-tax accounts.
    const QString text = dq + sText + dq
                         + (ust ? QStringLiteral(" ist kein gültiges USt Konto!")
                                : QStringLiteral(" ist kein gültiges VSt Konto!"))
                         + QStringLiteral("\r\r")
                         + (ust ? QStringLiteral("Über die Umsatzsteuerkonten wird die Umsatzsteuererstattung "
                                                 "berechnet.")
                                : QStringLiteral("Über die Vorsteuerkonten wird die Vorsteuererstattung berechnet."))
                         + QStringLiteral("\r")
                         + QStringLiteral("Bitte verwenden Sie möglichst das vom Programm vorgeschlagene Konto.");
    befunde << befund(TFeld::SKonto, TArt::Fehler, TGrund::SKontoUngueltig, text,
                      text + QStringLiteral("\r\rWollen Sie das Konto aus dem Kontenplan auswählen?"),
                      QVRUtils::mtConfirmation, QVRUtils::mbYesNo);
    return befunde;
}

TBefunde pruefeAnteile(int pGKonto, double pI, double pV, double pZ, double pW)
{
    // Transfers and opening bookings are not split over the areas, so their shares are not looked
    // at, whatever they hold.
    if (pGKonto == Kontenrollen::kEroeffnung || pGKonto <= Kontenrollen::kFinanzkonten.bis)
        return {};
    const double anteile[] = {pI, pV, pZ, pW};
    const TFeld felder[] = {TFeld::IAnteil, TFeld::VAnteil, TFeld::ZAnteil, TFeld::WAnteil};
    qint64 summe = 0;
    for (int i = 0; i < 4; ++i) {
        // Whole hundredths make the sum exact, where doubles might miss 100 by a tiny rest: 33.33
        // + 33.33 + 33.34 gives 3333 + 3333 + 3334 = 10000 and passes, three times 33.33 gives
        // 9999 and fails.
        const qint64 anteil = QVRFormat::cents(anteile[i]);
        // The first share out of range ends the check, so one field is marked and the sum is not
        // judged. Testing the range first also keeps -20 and 120 from passing as 100.
        if (anteil < 0 || anteil > 10000)
            return {befund(felder[i], TArt::Fehler, TGrund::AnteilAusserhalb, kAnteilAusserhalb, kAnteilAusserhalb,
                           QVRUtils::mtInformation, QVRUtils::mbOK)};
        summe += anteil;
    }
    if (summe == 10000)
        return {};
    const QString text = QStringLiteral("Die prozentuale Verteilung in die Bereiche I-V-Z-W ergibt keine 100 "
                                        "Prozent!\rBitte berichtigen Sie die Verteilungsprozente!");
    return {befund(TFeld::IAnteil, TArt::Fehler, TGrund::AnteilSumme, text, text, QVRUtils::mtInformation,
                   QVRUtils::mbOK)};
}

// An empty result is not the same as 0: 0 replaces the typed rate, an empty result leaves it. The
// lists are tried from top to bottom and the first hit counts.
std::optional<double> vorgabeSatz(int s)
{
    if (s == 910 || s == 913 || Kontenrollen::kEmpfaengerSteuer.enthaelt(s))
        return 19;
    if (s == 911 || s == 914)
        return 7;
    if (s == 912 || s == Kontenrollen::kUStErwerb || s == 916 || zwischen(s, 918, 924) || s == Kontenrollen::kSteuerfrei)
        return 0;
    if (s == 917 || s == Kontenrollen::kVStErwerb || s == 938 || Kontenrollen::kSonderumsatz.enthaelt(s))
        return 100;
    return std::nullopt;
}

// Keeps account and rate in step with steuerRegeln, which demands 19 % on 910 and 913, 7 % on 911
// and 914, and neither on 909 and 915. Typing 7 on 910 gives 911, typing 0 on 914 gives 915.
int kontoNachSatz(int s, double p)
{
    if (istSatz(p, 7)) {
        if (s == 909 || s == 910)
            return 911;
        if (s == 913 || s == Kontenrollen::kUStErwerb)
            return 914;
    } else if (istSatz(p, 19)) {
        if (s == 909 || s == 911)
            return 910;
        if (s == 914 || s == Kontenrollen::kUStErwerb)
            return 913;
    } else {
        // Any rate other than 7 and 19 lands here, not just 0: 910 at 16 % becomes 909.
        if (s == 910 || s == 911)
            return 909;
        if (s == 913 || s == 914)
            return Kontenrollen::kUStErwerb;
    }
    return s;
}

bool vorzeichenGewechselt(double pVorher, double pBetrag)
{
    const qint64 neu = QVRFormat::cents(pBetrag);
    // From 0 to -50 is a change, from 0 to 50 is not, and from -50 to 0 is none either, so the
    // account survives while the amount is briefly empty.
    return neu != 0 && (neu < 0) != (QVRFormat::cents(pVorher) < 0);
}

TSteuerVorgabe steuerNachVorzeichen(const KontoDTO &g, double pBetrag, bool pPauschal, bool pIAbzug, bool pVAbzug,
                                    bool pZAbzug)
{
    TSteuerVorgabe v;
    // Here 0 goes with the purchases, unlike in vorzeichenGewechselt. With the flat rate v keeps
    // its start value of account 0 and rate 0.
    if (QVRFormat::cents(pBetrag) <= 0) {
        if (!pPauschal)
            v = {g.VSTKonto, g.VSTProzent};
    } else {
        const int n = g.Nummer;
        // income on an own account of I, V or Z whose area does not deduct is tax-free
        const int bereich = Kontenrollen::bereich(n);
        const bool abzug[3] = {pIAbzug, pVAbzug, pZAbzug};
        // Areas 0, 1 and 2 index the three flags, so the range test must come before abzug is
        // read. Accounts outside these areas take their VAT account regardless of the flags.
        if (bereich >= 0 && bereich < 3 && !abzug[bereich])
            v = {Kontenrollen::kSteuerfrei, 0};
        else
            v = {g.USTKonto, g.USTProzent};
    }
    // The chart row may carry a rate without an account: -1 with 19 % becomes -1 with 0 %, so no
    // tax is worked out for a booking that has no tax account.
    if (ohneKonto(v.konto))
        v.prozent = 0;
    return v;
}

} // namespace BuchungPruefung
