/*
 * Prints two VAT forms, the application for a permanent extension and the special prepayment, from
 * one shared layout. The base class places labels that have a name but no text of their own; when
 * the detail band prints, it fills the table fWerte with club and tax office data and lets the
 * subclass add its amounts through betraegeSetzen. Each of these labels then fetches its text
 * under its own name. Layout and filling therefore have to spell a name alike, and a name without
 * an entry prints as an empty field.
 */
#include "reports/UD_Dauerfristverlaengerung.h"

#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "reports/AmtlichesFormular.h"
#include "tax/XDBA_Sondervorauszahlung.h"

namespace F = AmtlichesFormular;

TfdUStFristFormular::TfdUStFristFormular(QObject *aOwner, const QString &aTitel, const QString &aBetragFeld)
    : TfrmCustomDruckForm(aOwner)
{
    FTitel = aTitel;
    // One row, so that the detail band prints once; the texts come from the club-year in memory.
    cdsDaten.BeforeOpen = [this](TClientDataSet &) {
        qryDaten.sql().clear();
        qryDaten.add(QStringLiteral(" SELECT ID FROM VEREIN "));
        qryDaten.add(QStringLiteral(" WHERE ID = ") + QString::number(vereinID()));
    };
    // The handler is connected here by hand and before any data is opened, so the values are ready
    // when the band's labels ask for them.
    ppbDetail->BeforeGenerate = [this](TReportBand &) { ppbDetailBeforeGenerate(); };
    layoutAufbauen(aBetragFeld);
}

void TfdUStFristFormular::Init()
{
    TfrmCustomDruckForm::Init();
    datenNeuOeffnen();
}

void TfdUStFristFormular::ppbDetailBeforeGenerate()
{
    // Starts from an empty table, because the subclass inserts a "1" for a set mark but never
    // removes one; an old mark would otherwise remain on the next print.
    fWerte.clear();
    // Without a club-year the address fields stay empty, and the amounts are still set below.
    if (QVRVerein) {
        const VereinDTO &v = *QVRVerein;
        // Falls back to an empty address when the tax office or its address is missing, so the
        // lines below can read the parts without further checks. The pointer to the office has to
        // be tested before its address.
        const AdresseDTO fa = v.Finanzamt && v.Finanzamt->Adresse ? *v.Finanzamt->Adresse : AdresseDTO();
        // Street, town, telephone and e-mail of the club are those of its chairperson; only the
        // name comes from the club itself.
        const AdresseDTO va = v.Vorsetzende && v.Vorsetzende->Adresse ? *v.Vorsetzende->Adresse : AdresseDTO();
        fWerte.insert(QStringLiteral("EditSteuernummer"), v.Stammdaten ? v.Stammdaten->SteuerNummer : QString());
        fWerte.insert(QStringLiteral("EditFinanzamtName"), v.Finanzamt ? v.Finanzamt->Bezeichnung : QString());
        fWerte.insert(QStringLiteral("EditFinanzamtAdresse"), F::zeile({fa.STRASSE, fa.HAUSENUMMER, fa.HAUSENUMMER_ZUSATZ}));
        fWerte.insert(QStringLiteral("EditFinanzamtStadt"), F::zeile({fa.PLZ, fa.ORT}));
        fWerte.insert(QStringLiteral("EditVereinName"), v.Name);
        fWerte.insert(QStringLiteral("EditVereinAdresse"), F::zeile({va.STRASSE, va.HAUSENUMMER, va.HAUSENUMMER_ZUSATZ}));
        fWerte.insert(QStringLiteral("EditVereinStadt"), F::zeile({va.PLZ, va.ORT}));
        fWerte.insert(QStringLiteral("EditVereinTelfon"), F::zeile({va.TELEFON_VORWAHL, va.TELEFON_NUMMER}));
        fWerte.insert(QStringLiteral("EditVereinEmail"), va.EMAIL.trimmed());
    }
    // Runs last, so a subclass could also replace one of the shared texts. The call is virtual and
    // belongs here rather than in the constructor, where the subclass's version would not be
    // reached yet.
    betraegeSetzen(fWerte);
}

void TfdUStFristFormular::layoutAufbauen(const QString &aBetragFeld)
{
    ppbDetail->setHeight(284);
    TReportBand *b = ppbDetail;
    // Ties a label to the table: the text is looked up by the label's name at printing time, so
    // one layout serves any later values. Returns the label so that the alignment can be set in
    // the same statement.
    const auto wert = [this](TReportLabel *l) {
        l->OnGetText = [this](TReportTextComponent &c, QString &t) { t = fWerte.value(c.name()); };
        return l;
    };
    F::text(b, QStringLiteral("lblSteuernummerCaption"), QStringLiteral("Steuernummer"), 0, 0, 60, 6.5);
    wert(F::kasten(b, QStringLiteral("EditSteuernummer"), QString(), 0, 3, 60, 5.5))
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    F::text(b, QStringLiteral("lblFormular1"), QStringLiteral("Antrag auf Dauerfristverlängerung"), 100, 0, 97, 11, true,
            Qt::AlignRight);
    F::text(b, QStringLiteral("lblFormular2"), QStringLiteral("Anmeldung der Sondervorauszahlung"), 100, 6, 97, 11, true,
            Qt::AlignRight);
    // The year is read while the layout is built, so it is fixed at construction, unlike the
    // values from fWerte.
    F::text(b, QStringLiteral("lblFormular3"),
            QStringLiteral("(§§ 46 bis 48 UStDV) ") + QString::number(registerJahr()), 100, 12, 97, 9, false,
            Qt::AlignRight);

    F::rahmen(b, 0, 11, 95, 20);
    F::text(b, QStringLiteral("lblFinanzamt"), QStringLiteral("Finanzamt"), 1, 11.5, 60, 6.5, true);
    // i counts the lines of the address block, 4.5 apart: 15.5, 20 and 24.5.
    int i = 0;
    for (const char *n : {"EditFinanzamtName", "EditFinanzamtAdresse", "EditFinanzamtStadt"})
        wert(F::text(b, QLatin1String(n), QString(), 2, 15.5 + 4.5 * i++, 92, 8));

    F::rahmen(b, 0, 34, 95, 34);
    F::text(b, QStringLiteral("lblUnternehmer"),
            QStringLiteral("Unternehmer – ggf. abweichende Firmenbezeichnung – Anschrift – Telefon – E-Mail"), 1, 34.5,
            93, 6.5, true);
    // Starts again for the second block. After the loop i is 4, which puts the e-mail at 38.5 + 18
    // = 56.5, one line below the telephone at 52.
    i = 0;
    for (const char *n : {"EditVereinName", "EditVereinAdresse", "EditVereinStadt", "EditVereinTelfon"})
        wert(F::text(b, QLatin1String(n), QString(), 2, 38.5 + 4.5 * i++, 92, 8));
    wert(F::text(b, QStringLiteral("EditVereinEmail"), QString(), 2, 38.5 + 4.5 * i, 92, 8, false, Qt::AlignRight));

    F::beschreibung(b, QStringLiteral("lblBerichtigt"),
                    QStringLiteral("Berichtigte Anmeldung (falls ja, bitte eine „1“ eintragen)"), 105, 46, 70, 5, 6.5);
    // Of the two forms only the special prepayment fills this box, and the same holds for 38, 29
    // and 26; on the other form they print without a value.
    wert(F::kasten(b, QStringLiteral("EditKZ10"), QStringLiteral("10"), 190, 45.5, 7))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    F::text(b, QStringLiteral("lblAbschnitt1"), QStringLiteral("I. Antrag auf Dauerfristverlängerung"), 0, 76, 150, 9,
            true);
    F::beschreibung(b, QStringLiteral("lblAbschnitt1Text"),
                    QStringLiteral("(Bei Abgabe der Voranmeldungen vierteljährlich bitte nur diesen Abschnitt ausfüllen; "
                                   "die Fristverlängerung gilt bis auf Widerruf.)"),
                    0, 81, 150, 6);

    F::text(b, QStringLiteral("lblAbschnitt2"), QStringLiteral("II. Anmeldung der Sondervorauszahlung"), 0, 94, 150, 9,
            true);
    F::beschreibung(b, QStringLiteral("lblAbschnitt2Text"),
                    QStringLiteral("(nur auszufüllen von Unternehmern, die ihre Voranmeldungen monatlich abzugeben haben)"),
                    0, 99, 150, 6);
    F::text(b, QStringLiteral("lblVolleEUR"), QStringLiteral("volle EUR"), 150, 106, 47, 6.5, false, Qt::AlignRight);
    F::linie(b, 0, 110, 197.3, 0.3);
    F::beschreibung(b, QStringLiteral("lblZeile1"),
                    QStringLiteral("1. Summe der verbleibenden Umsatzsteuer-Vorauszahlungen zuzüglich der angerechneten "
                                   "Sondervorauszahlung für das vorangegangene Kalenderjahr"),
                    0, 110.6, 130, 6);
    // Holds EditKZ09 or EditKZX, depending on the subclass that built the form.
    wert(F::kasten(b, aBetragFeld, QString(), 150, 111, 47));
    F::linie(b, 0, 117.5, 197.3, 0.3);
    F::beschreibung(b, QStringLiteral("lblZeile2"), QStringLiteral("2. Davon 1/11 = Sondervorauszahlung"), 0, 118.1, 130,
                    6);
    wert(F::kasten(b, QStringLiteral("EditKZ38"), QStringLiteral("38"), 150, 118.5, 47));
    F::linie(b, 0, 125, 197.3, 0.3);

    F::text(b, QStringLiteral("lblAbschnitt3"), QStringLiteral("III. Sonstige Angaben"), 0, 132, 150, 9, true);
    F::beschreibung(b, QStringLiteral("lblKz29"),
                    QStringLiteral("Verrechnung des Erstattungsbetrags erwünscht / Erstattungsbetrag ist abgetreten "
                                   "(falls ja, bitte eine „1“ eintragen)"),
                    0, 138, 170, 6);
    wert(F::kasten(b, QStringLiteral("EditKZ29"), QStringLiteral("29"), 190, 138, 7))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    F::beschreibung(b, QStringLiteral("lblKz26"),
                    QStringLiteral("Das SEPA-Lastschriftmandat wird ausnahmsweise (z. B. wegen Verrechnungswünschen) für "
                                   "diese Anmeldung widerrufen (falls ja, bitte eine „1“ eintragen)"),
                    0, 146, 170, 6);
    wert(F::kasten(b, QStringLiteral("EditKZ26"), QStringLiteral("26"), 190, 146, 7))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

TfdDauerfristverlaengerung::TfdDauerfristverlaengerung(QObject *aOwner)
    : TfdUStFristFormular(aOwner, QStringLiteral("Dauerfristverlängerung"), QStringLiteral("EditKZ09"))
{
}

// Supplies the single amount of this form, under the name its constructor handed to the layout.
void TfdDauerfristverlaengerung::betraegeSetzen(QHash<QString, QString> &aWerte)
{
    aWerte.insert(QStringLiteral("EditKZ09"), QVRUtils::FloatToIntText(DauerfristverlaengerungXDBA::getInstance()->getKZ09()));
}

TfdSondervorauszahlung::TfdSondervorauszahlung(QObject *aOwner)
    : TfdUStFristFormular(aOwner, QStringLiteral("Sondervorauszahlung"), QStringLiteral("EditKZX"))
{
}

// Fills both amounts and the marks from the one shared special prepayment object, so the form
// shows what that object holds at the moment of printing.
void TfdSondervorauszahlung::betraegeSetzen(QHash<QString, QString> &aWerte)
{
    const SondervorauszahlungXDBA *s = SondervorauszahlungXDBA::getInstance();
    aWerte.insert(QStringLiteral("EditKZX"), QVRUtils::FloatToIntText(s->getKZX()));
    aWerte.insert(QStringLiteral("EditKZ38"), QVRUtils::FloatToIntText(s->getKZ38()));
    // Writes "1" only for the value 1. Any other value adds no entry, so the box stays empty
    // instead of showing "0", as the form asks for a "1" only where the answer is yes.
    const auto haken = [&aWerte](const char *aName, int aWert) {
        if (aWert == 1)
            aWerte.insert(QLatin1String(aName), QStringLiteral("1"));
    };
    haken("EditKZ10", s->getKZ10());
    haken("EditKZ26", s->getKZ26());
    haken("EditKZ29", s->getKZ29());
}
