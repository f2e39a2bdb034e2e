// What a transfer document can carry: typographic marks mapped, everything
// else outside Latin-9 refused with the field and the character named.
#include "ElsterVerein.h"

#include "data/DTOA_Vorsitzende.h"
#include "tax/ElsterZeichen.h"

#include <gtest/gtest.h>

namespace {

QString zeichen(char32_t c) { return QString::fromUcs4(&c, 1); }

} // namespace

TEST(ElsterZeichen, TypographicMarksBecomeTheirPlainEquivalents)
{
    const std::vector<std::pair<QString, QString>> faelle = {
        {QStringLiteral("Verein „Frohsinn“ e.V."), QStringLiteral("Verein \"Frohsinn\" e.V.")},
        {QStringLiteral("“Eins” und ‚zwei‘ und Müller’s"), QStringLiteral("\"Eins\" und 'zwei' und Müller's")},
        {QStringLiteral("Haus 3–5 — hinten"), QStringLiteral("Haus 3-5 - hinten")},
        {QStringLiteral("und so weiter…"), QStringLiteral("und so weiter...")},
        {QStringLiteral("……"), QStringLiteral("......")},
        {QStringLiteral("12\u00A0345"), QStringLiteral("12 345")},
        // a letter and its diaeresis typed apart (as some systems paste them) are one letter
        {QStringLiteral("Mu\u0308ller"), QStringLiteral("Müller")},
        // Latin-9 itself stays as it is
        {QStringLiteral("Šaric Žak Œuvre Ÿvonne 12 € Müßig"), QStringLiteral("Šaric Žak Œuvre Ÿvonne 12 € Müßig")},
    };
    for (const auto &[ein, aus] : faelle) {
        EXPECT_EQ(ElsterZeichen::abbilden(ein), aus) << ein.toStdString();
        EXPECT_EQ(ElsterZeichen::fremdesZeichen(ein), 0u) << ein.toStdString();
        EXPECT_TRUE(ElsterZeichen::zeichenFehler(QStringLiteral("Name"), ein).isEmpty()) << ein.toStdString();
    }
}

TEST(ElsterZeichen, EverythingElseOutsideLatin9IsRefusedWithFieldAndCharacter)
{
    struct TFall
    {
        char32_t c;
        bool sichtbar;   // the message shows the character itself
    };
    const TFall faelle[] = {
        {0x1F389, true},   // 🎉
        {0x2603, true},    // ☃
        {0x202E, false},   // right-to-left override: would turn the message around
        {0x200B, false},   // zero-width space
        {0x0085, false},   // C1: next line
        {0x009F, false},   // C1: application program command
        {0x0080, false},
        {0x0007, false},   // C0: bell
        {0x0009, false},   // tab
        {0x007F, false},   // delete
        {0x00A4, true},    // ¤ and ½ are Latin-1 but not Latin-9
        {0x00BD, true},
        {0x2009, false},   // thin space: no plain equivalent listed
        {0x0142, true},    // ł
    };
    for (const TFall &f : faelle) {
        const QString text = QStringLiteral("Fest ") + zeichen(f.c) + QStringLiteral(" e.V.");
        EXPECT_EQ(ElsterZeichen::fremdesZeichen(text), f.c) << std::hex << uint(f.c);
        const QString meldung = ElsterZeichen::zeichenFehler(QStringLiteral("Name des Vereins"), text);
        const QString code = QStringLiteral("U+%1").arg(uint(f.c), 4, 16, QLatin1Char('0')).toUpper();
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Im Feld \"Name des Vereins\" steht "))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(code)) << meldung.toStdString();
        EXPECT_EQ(meldung.contains(zeichen(f.c)), f.sichtbar) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("nichts gesendet oder gespeichert"))) << meldung.toStdString();
    }
    // A lone surrogate half is no character at all.
    QString halb = QStringLiteral("ab");
    halb.insert(1, QChar(0xD83C));
    EXPECT_NE(ElsterZeichen::fremdesZeichen(halb), 0u);
    // The first offending character is the one named.
    EXPECT_EQ(ElsterZeichen::fremdesZeichen(QStringLiteral("„ok“ ☃ 🎉")), char32_t(0x2603));
}

TEST(ElsterZeichen, SemicolonIsRefusedOnlyInTheSendersHeaderFields)
{
    const QString text = QStringLiteral("Hauptstr. 1; Hinterhaus");
    EXPECT_TRUE(ElsterZeichen::zeichenFehler(QStringLiteral("Straße"), text).isEmpty());
    const QString meldung = ElsterZeichen::kopfFehler(QStringLiteral("Straße des Vorsitzenden"), text);
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Im Feld \"Straße des Vorsitzenden\" ist das Semikolon \";\" "
                                                  "nicht zulässig")))
        << meldung.toStdString();
    EXPECT_FALSE(ElsterZeichen::kopfFehler(QStringLiteral("Ort"), QStringLiteral("Köln ☃")).isEmpty());
    EXPECT_TRUE(ElsterZeichen::kopfFehler(QStringLiteral("Ort"), QStringLiteral("Köln – Süd")).isEmpty());
}

// The chairman's one-line header is nine parts joined by "; ": every field that
// feeds it refuses ";", and no other field is held to that.
TEST(ElsterZeichen, TheHeaderKeepsItsEightSeparatorsForEveryFieldThatFeedsIt)
{
    const auto vollerKopf = [] {
        auto v = elsterVollstaendig();
        v->Vorsetzende->NameVorsatz = QStringLiteral("Herr");
        v->Vorsetzende->Adresse->HAUSENUMMER_ZUSATZ = QStringLiteral("a");
        v->Vorsetzende->Adresse->LAENDER_NAME = QStringLiteral("Deutschland");
        v->Vorsetzende->Adresse->TELEFON_VORWAHL = QStringLiteral("0711");
        v->Vorsetzende->Adresse->TELEFON_NUMMER = QStringLiteral("123");
        v->Vorsetzende->Adresse->EMAIL = QStringLiteral("a@b.de");
        return v;
    };
    const auto v = vollerKopf();
    EXPECT_TRUE(ElsterZeichen::pruefen(*v, ElsterZeichen::TDokument::UStVoranmeldung).isEmpty());
    EXPECT_EQ(VorsitzendeDTOA::toVorsitzendeString(v->Vorsetzende).count(u';'), 8);

    // Each chairman field in turn gets a ";": it reaches the header exactly when
    // the check holds that field to the header's rule, and then the check names it.
    const QString marke = QStringLiteral("Müller; Meier");
    int imKopf = 0;
    for (int k = 0; k < 19; ++k) {
        auto m = vollerKopf();
        VorsitzendeDTO &c = *m->Vorsetzende;
        AdresseDTO &a = *c.Adresse;
        QString *ziele[] = {&c.NameVorsatz,     &c.Name,          &c.Vorname,         &c.NameZusatz,
                            &a.STRASSE,         &a.HAUSENUMMER,   &a.HAUSENUMMER_ZUSATZ, &a.ANSCHRIFTEN_ZUSATZ,
                            &a.PLZ,             &a.ORT,           &a.AUSLAND_PLZ,     &a.LAENDER_NAME,
                            &a.POSTFACH_ORT,    &a.POSTFACH,      &a.POSTFACH_PLZ,    &a.GROSSKUNDEN_PLZ,
                            &a.TELEFON_VORWAHL, &a.TELEFON_NUMMER, &a.EMAIL};
        *ziele[k] = marke;
        const ElsterZeichen::TFeld *feld = nullptr;
        const QList<ElsterZeichen::TFeld> felder = ElsterZeichen::felder(*m);
        for (const ElsterZeichen::TFeld &f : felder) {
            if (f.text == marke && !f.zusammengesetzt)
                feld = &f;
        }
        ASSERT_NE(feld, nullptr) << k;
        const QString kopf = VorsitzendeDTOA::toVorsitzendeString(m->Vorsetzende);
        const bool erreichtKopf = kopf.contains(marke);
        EXPECT_EQ(feld->kopf, erreichtKopf) << feld->name.toStdString();
        // the characters only: the mark is longer than some elements admit
        const QString meldung = ElsterZeichen::pruefen(*m, ElsterZeichen::TDokument::Einnahmenueberschussrechnung);
        if (erreichtKopf) {
            ++imKopf;
            // one part more than the header has: the reason for the refusal
            EXPECT_EQ(kopf.count(u';'), 9) << feld->name.toStdString();
            EXPECT_TRUE(meldung.contains(u'"' + feld->name + u'"')) << meldung.toStdString();
            EXPECT_TRUE(meldung.contains(QStringLiteral("Semikolon"))) << meldung.toStdString();
        } else {
            EXPECT_TRUE(meldung.isEmpty()) << meldung.toStdString();
        }
    }
    // Prefix, name, street, number, suffix, postcode, town, country, area code, number, e-mail.
    EXPECT_EQ(imKopf, 11);
}

TEST(ElsterZeichen, TheClubYearCheckNamesTheFirstFieldThatCannotBeSent)
{
    auto v = elsterVollstaendig();
    v->Berater->Adresse->ANSCHRIFTEN_ZUSATZ = QStringLiteral("c/o ☃");
    EXPECT_TRUE(ElsterZeichen::pruefen(*v, ElsterZeichen::TDokument::UStVoranmeldung).startsWith(QStringLiteral("Im Feld \"Anschriftenzusatz des Beraters\"")));
    v->Name = QStringLiteral("Fest 🎉");
    EXPECT_TRUE(ElsterZeichen::pruefen(*v, ElsterZeichen::TDokument::UStVoranmeldung).startsWith(QStringLiteral("Im Feld \"Name des Vereins\" steht das Zeichen "
                                                                     "\"🎉\" (U+1F389)")));
    v->Name = QStringLiteral("„Fest“ – Verein…");
    v->Berater->Adresse->ANSCHRIFTEN_ZUSATZ.clear();
    EXPECT_TRUE(ElsterZeichen::pruefen(*v, ElsterZeichen::TDokument::UStVoranmeldung).isEmpty());
}

// A typed text for a record the club-year lacks is refused, not dropped; an
// empty one loses nothing. Reading such a field gives an empty text.
TEST(ElsterZeichen, ATextForAMissingRecordIsRefusedNotDropped)
{
    using ElsterZeichen::TAngabe;
    using ElsterZeichen::TWer;
    auto v = elsterVollstaendig();
    v->Berater.reset();
    v->Vorsetzende->Adresse.reset();
    const std::vector<std::pair<TWer, TAngabe>> fehlend = {
        {TWer::Berater, TAngabe::Name},
        {TWer::Berater, TAngabe::Strasse},
        {TWer::Vorsitzender, TAngabe::Ort},
        {TWer::Vorsitzender, TAngabe::Beruf},   // the chairman has no profession
    };
    for (const auto &[wer, angabe] : fehlend) {
        EXPECT_TRUE(ElsterZeichen::lesen(*v, wer, angabe).isEmpty());
        EXPECT_THROW(ElsterZeichen::schreiben(*v, wer, angabe, QStringLiteral("Klug")), std::runtime_error);
        EXPECT_NO_THROW(ElsterZeichen::schreiben(*v, wer, angabe, QString()));
    }
    ElsterZeichen::schreiben(*v, TWer::Vorsitzender, TAngabe::Name, QStringLiteral("Neu"));
    EXPECT_EQ(v->Vorsetzende->Name, QStringLiteral("Neu"));
}

// Every element with a limit is found by its enum and by the names a
// document gives it, and both lead to the same row.
TEST(ElsterZeichen, EveryLimitIsFoundByItsElementAndByItsNames)
{
    const QList<ElsterZeichen::TGrenze> &alle = ElsterZeichen::grenzen();
    for (int i = 0; i < alle.size(); ++i) {
        const auto e = static_cast<ElsterZeichen::TElement>(i);
        const ElsterZeichen::TGrenze &g = ElsterZeichen::grenze(e);
        EXPECT_EQ(g.id, e) << i;
        EXPECT_EQ(ElsterZeichen::grenze(QLatin1String(g.eltern), QLatin1String(g.element)), &g) << g.element;
    }
    EXPECT_EQ(ElsterZeichen::grenze(QStringLiteral("Unternehmer"), QStringLiteral("PLZ")),
              &ElsterZeichen::grenze(ElsterZeichen::TElement::PLZ));
    EXPECT_EQ(ElsterZeichen::grenze(QStringLiteral("Mandant"), QStringLiteral("Str")), nullptr);
}
