/*
 * Turns the error state of a QXmlStreamReader into one German sentence with its place in the file.
 * grund() passes on texts raised by the program itself, and compares other messages with patterns
 * made from the reader's own wordings. The first match supplies the German reason, with the
 * offending piece of the file put in where the reason has room for it. If nothing matches,
 * ohneArt() chooses a general reason by the kind of error.
 */
#include "data/XmlLeseFehler.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

namespace XmlLeseFehler {

namespace {

// A text of the reader (its source text, as the reader's translation context
// has it) and the German reason; %1 takes the reader's last argument.
struct Text
{
    // Serves as the key of the translation lookup, so it must equal the reader's source text
    // letter for letter, including the final period or its absence.
    const char *reader;
    const char *deutsch;
};

// texte() keeps this order, and grund() takes the first entry that matches. The German reasons
// carry no final period, because grund() appends the place and the period. They may use only %1,
// as a single value is filled in.
const Text kTexte[] = {
    {"Encountered incorrectly encoded content.",
     "Die Datei enthält Bytes, die kein gültiges Zeichen ihrer Zeichenkodierung sind"},
    {"Opening and ending tag mismatch.", "Ein Element wird mit einem anderen Namen geschlossen, als es geöffnet wurde"},
    {"Premature end of document.", "Die Datei endet vorzeitig; sie ist nicht vollständig"},
    {"Extra content at end of document.", "Hinter dem Ende des Dokuments steht noch weiterer Inhalt"},
    {"Invalid XML character.", "Die Datei enthält ein Zeichen, das in XML nicht vorkommen darf"},
    {"Invalid XML name.", "Ein Element oder Attribut hat einen Namen, den XML nicht erlaubt"},
    {"Start tag expected.", "Hier wird der Anfang eines Elements erwartet"},
    {"Invalid character reference.", "Ein Zeichenverweis (\"&#…;\") nennt kein erlaubtes Zeichen"},
    {"Entity '%1' not declared.", "Der Verweis \"&%1;\" ist unbekannt"},
    {"Reference to unparsed entity '%1'.", "Der Verweis \"&%1;\" lässt sich nicht als Text lesen"},
    {"Reference to external entity '%1' in attribute value.",
     "Der Verweis \"&%1;\" auf eine andere Datei steht in einem Attribut"},
    {"Self-referencing entity detected.", "Ein Verweis verweist auf sich selbst"},
    {"Entity expands to more characters than the entity expansion limit.",
     "Ein Verweis ergibt mehr Text, als das Programm zulässt"},
    {"Invalid entity value.", "Ein Verweis hat einen ungültigen Wert"},
    {"Attribute '%1' redefined.", "Das Attribut \"%1\" steht zweimal an einem Element"},
    {"Expected %1, but got '%2'.", "Hier steht unerwartet \"%1\""},
    {"Unexpected '%1'.", "Hier steht unerwartet \"%1\""},
    {"Expected character data.", "Hier wird Text erwartet"},
    {"Invalid XML version string.", "Die XML-Version in der Kopfzeile ist ungültig"},
    {"Unsupported XML version.", "Diese XML-Version wird nicht unterstützt"},
    {"Encoding %1 is unsupported", "Die Zeichenkodierung \"%1\" wird nicht unterstützt"},
    {"%1 is an invalid encoding name.", "Die Zeichenkodierung \"%1\" ist ungültig"},
    {"Standalone accepts only yes or no.", "In der Kopfzeile darf \"standalone\" nur \"yes\" oder \"no\" sein"},
    {"The standalone pseudo attribute must appear after the encoding.",
     "In der Kopfzeile muss \"standalone\" hinter \"encoding\" stehen"},
    {"Invalid attribute in XML declaration.", "Die Kopfzeile (XML-Deklaration) enthält eine ungültige Angabe"},
    {"XML declaration not at start of document.", "Die Kopfzeile (XML-Deklaration) steht nicht am Anfang der Datei"},
    {"Namespace prefix '%1' not declared", "Der Namensraum \"%1\" ist nicht deklariert"},
    {"Illegal namespace declaration.", "Eine Deklaration eines Namensraums ist ungültig"},
    {"Unexpected character '%1' in public id literal.", "Die Angabe des Dokumenttyps enthält das Zeichen \"%1\""},
    {"Sequence ']]>' not allowed in content.", "Die Zeichenfolge \"]]>\" darf im Text nicht vorkommen"},
    {"%1 is an invalid processing instruction name.", "\"%1\" ist kein gültiger Name einer Verarbeitungsanweisung"},
    {"Invalid processing instruction name.", "Eine Verarbeitungsanweisung hat einen ungültigen Namen"},
    {"Invalid document.", "Die Datei ist kein gültiges XML-Dokument"},
};

// The reader's text as a pattern: its arguments captured.
QRegularExpression muster(const QString &pText)
{
    // escape() puts a backslash before the percent sign too, so the markers are searched for as
    // "\%1" and "\%2". "Unexpected '%1'." becomes a pattern with (.*) between the quotes, while
    // its final period matches only a period.
    QString m = QRegularExpression::escape(pText);
    for (const char *platz : {"\\%1", "\\%2"})
        m.replace(QLatin1String(platz), QStringLiteral("(.*)"));
    // The anchors demand the whole message, so a wording inside a longer one does not match. The
    // option lets (.*) span line breaks, which a piece of the file may contain.
    return QRegularExpression(QLatin1Char('^') + m + QLatin1Char('$'), QRegularExpression::DotMatchesEverythingOption);
}

// Built at the first call and kept afterwards, with the translations installed at that moment.
const std::vector<std::pair<QRegularExpression, QString>> &texte()
{
    // The reader words its errors through its translation context: the same
    // context gives the words to compare with, translated or not.
    static const std::vector<std::pair<QRegularExpression, QString>> t = [] {
        std::vector<std::pair<QRegularExpression, QString>> liste;
        for (const Text &text : kTexte) {
            liste.emplace_back(muster(QCoreApplication::translate("QXmlStream", text.reader)),
                               QString::fromUtf8(text.deutsch));
        }
        return liste;
    }();
    return t;
}

// What the reader names from the file, kept short.
QString argument(const QString &pText)
{
    constexpr qsizetype kLaenge = 40;
    // simplified() turns line breaks and runs of blanks into single blanks, so the value fits into
    // one line. Of 60 remaining characters the first 40 are kept, followed by the ellipsis.
    const QString text = pText.simplified();
    return text.size() > kLaenge ? text.left(kLaenge) + QStringLiteral("…") : text;
}

// Needed when no pattern fits the message: the error code still tells a truncated file from an
// unexpected element.
QString ohneArt(const QXmlStreamReader &pXml)
{
    switch (pXml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("Die Datei endet vorzeitig; sie ist nicht vollständig");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("Hier steht ein Element, das hier nicht erwartet wird");
    default:
        return QStringLiteral("Die Datei ist kein wohlgeformtes XML");
    }
}

} // namespace

QString grund(const QXmlStreamReader &pXml)
{
    // An empty result means the reader has no error.
    if (!pXml.hasError())
        return QString();
    // Ends the sentence for all three kinds of reason, which is why they must come without their
    // own period.
    const QString ort = QStringLiteral(" (Zeile %1, Spalte %2).").arg(pXml.lineNumber()).arg(pXml.columnNumber());
    const QString text = pXml.errorString();
    // An error the program raised (too deep, a value refused) is its own German text.
    if (pXml.error() == QXmlStreamReader::CustomError) {
        QString eigen = text.trimmed();
        if (eigen.endsWith(QLatin1Char('.')))
            eigen.chop(1);
        return eigen + ort;
    }
    for (const auto &[m, deutsch] : texte()) {
        // "Expected '=', but got 'x'." captures "'='" and "x". The last one is used, which gives:
        // Hier steht unerwartet "x". A pattern without arguments has 0 as its last captured index,
        // and the value stays empty.
        const QRegularExpressionMatch treffer = m.match(text);
        if (!treffer.hasMatch())
            continue;
        // The last argument is what the file holds there.
        const QString wert = treffer.lastCapturedIndex() > 0 ? argument(treffer.captured(treffer.lastCapturedIndex()))
                                                             : QString();
        // arg() is called only if the reason has a marker, since Qt warns about a missing one. The
        // place is added afterwards, so it is not affected by the replacement.
        return (deutsch.contains(QLatin1String("%1")) ? deutsch.arg(wert) : deutsch) + ort;
    }
    return ohneArt(pXml) + ort;
}

} // namespace XmlLeseFehler
