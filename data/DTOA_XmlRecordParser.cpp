#include "data/DTOA_XmlRecordParser.h"

#include <QStringDecoder>

#include <algorithm>
#include <functional>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Thrown inside the parser when the document leaves the simple subset.
struct Aufgeben
{
};

struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Parser
{
public:
    // Why the document cannot be well-formed, where the parser gave up for
    // such a cause (it ended inside its root element, an unknown entity);
    // empty otherwise.
    QString fehler() const
    {
        if (fWurzelOffen && fErschoepft && !endetMitWurzel())
            return QStringLiteral("Die Datei endet vorzeitig; sie ist nicht vollständig.");
        if (!fUnbekannt.isEmpty())
            return QStringLiteral("Der Verweis \"&%1;\" ist unbekannt (Zeile %2).").arg(fUnbekannt).arg(fUnbekanntZeile);
        return QString();
    }

    Parser(QByteArrayView d, const std::function<qsizetype()> &mehr)
        : fAnfang(d.data()), p(d.data()), e(d.data() + d.size()), fMehr(mehr ? &mehr : nullptr)
    {
    }

    void dokument(const TXmlRecordParser::Ziel &ziel)
    {
        if (da(3) && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        if (bei("<?xml") && da(6) && istLeer(p[5]))
            deklaration();
        sonstiges();
        if (!da() || *p != '<')
            aufgeben();
        ++p;
        const QString wurzel = name();
        fWurzelName = wurzel.toStdString();
        ziel.wurzel(wurzel);
        if (!startTagEnde()) {
            fWurzelOffen = true;
            wurzelInhalt(ziel, wurzel);
            fWurzelOffen = false;
        }
        sonstiges();
        if (da())
            aufgeben();
    }

private:
    [[noreturn]] static void aufgeben() { throw Aufgeben{}; }

    // Whether the bytes read end with the root's end tag (and blanks): a
    // lookahead that met the end may not mean the document is cut off.
    bool endetMitWurzel() const
    {
        std::string_view rest(fAnfang, std::size_t(e - fAnfang));
        while (!rest.empty() && istLeer(rest.back()))
            rest.remove_suffix(1);
        if (rest.empty() || rest.back() != '>')
            return false;
        rest.remove_suffix(1);
        while (!rest.empty() && istLeer(rest.back()))
            rest.remove_suffix(1);
        const std::string ende = "</" + fWurzelName;
        return rest.size() >= ende.size() && rest.substr(rest.size() - ende.size()) == ende;
    }

    static bool istLeer(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Whether n bytes from p are there, waiting for more of the document
    // while it is still being read.
    bool da(std::size_t n = 1)
    {
        while (std::size_t(e - p) < n) {
            if (!fMehr) {
                fErschoepft = true;
                return false;
            }
            const char *neu = fAnfang + (*fMehr)();
            if (neu <= e) {
                fMehr = nullptr; // the whole document is there
                fErschoepft = true;
                return false;
            }
            e = neu;
        }
        return true;
    }

    bool bei(const char *s)
    {
        const std::size_t n = std::strlen(s);
        return da(n) && std::memcmp(p, s, n) == 0;
    }

    void leerUeberspringen()
    {
        while (da() && istLeer(*p))
            ++p;
    }

    // Moves behind the next occurrence of s.
    void hinter(const char *s)
    {
        const std::size_t n = std::strlen(s);
        std::size_t von = 0;
        for (;;) {
            const std::string_view rest(p, std::size_t(e - p));
            const std::size_t i = rest.find(std::string_view(s, n), von);
            if (i != std::string_view::npos) {
                p += i + n;
                return;
            }
            von = rest.size() >= n ? rest.size() - n + 1 : 0;
            if (!da(rest.size() + 1))
                aufgeben();
        }
    }

    void deklaration()
    {
        const char *anfang = p;
        hinter("?>");
        std::string decl(anfang, std::size_t(p - anfang));
        for (char &c : decl)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t enc = decl.find("encoding");
        if (enc != std::string::npos && decl.find("utf-8", enc) == std::string::npos)
            aufgeben();
    }

    // Blanks, comments and processing instructions: outside the root and
    // between the children of the root or of a list.
    void sonstiges()
    {
        for (;;) {
            leerUeberspringen();
            if (bei("<!--"))
                hinter("-->");
            else if (bei("<?"))
                hinter("?>");
            else
                return;
        }
    }

    static bool nameAnfang(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
    static bool nameZeichen(char c)
    {
        return nameAnfang(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    std::string_view nameBytes()
    {
        const char *anfang = p;
        if (!da() || !nameAnfang(*p))
            aufgeben();
        while (da() && nameZeichen(*p))
            ++p;
        return std::string_view(anfang, std::size_t(p - anfang));
    }

    // Element names repeat: each is turned into text once.
    QString name()
    {
        const std::string_view bytes = nameBytes();
        auto it = fNamen.find(bytes);
        if (it == fNamen.end())
            it = fNamen.emplace(std::string(bytes), QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))).first;
        return it->second;
    }

    // Behind the name of a start tag; true for an empty element.
    bool startTagEnde()
    {
        leerUeberspringen();
        if (bei("/>")) {
            p += 2;
            return true;
        }
        if (da() && *p == '>') {
            ++p;
            return false;
        }
        aufgeben(); // attributes or a broken tag
    }

    void endTag(const QString &name)
    {
        p += 2;
        const std::string_view bytes = nameBytes();
        if (QLatin1String(bytes.data(), qsizetype(bytes.size())) != name)
            aufgeben();
        leerUeberspringen();
        if (!da() || *p != '>')
            aufgeben();
        ++p;
    }

    // The children of the root or of a list, with only layout between them,
    // up to and including the end tag of `eltern`; each child's start tag is
    // read before kind(name) is called.
    template <typename Kind>
    void kinder(const QString &eltern, Kind kind)
    {
        for (;;) {
            sonstiges();
            if (!da() || *p != '<')
                aufgeben();
            if (bei("</")) {
                endTag(eltern);
                return;
            }
            if (bei("<!"))
                aufgeben();
            ++p;
            kind(name());
        }
    }

    void wurzelInhalt(const TXmlRecordParser::Ziel &ziel, const QString &wurzel)
    {
        kinder(wurzel, [&](const QString &kind) {
            if (ziel.istListe(kind)) {
                if (ziel.liste)
                    ziel.liste(kind);
                if (!startTagEnde())
                    kinder(kind, [&](const QString &recordName) { record(fRecord, recordName, 3, [&] { ziel.record(kind, fRecord); }); });
                return;
            }
            record(fElement, kind, 2, [&] { ziel.element(fElement); });
        });
    }

    template <typename Fertig>
    void record(TXmlRecord &r, const QString &name, int tiefe, Fertig fertig)
    {
        r.beginnen(name);
        if (!startTagEnde())
            inhalt(r, tiefe);
        r.abschliessen();
        fertig();
    }

    // Content of an element (at depth `tiefe`, the root being 1) up to and
    // including its end tag. Deeper nesting than a backup may have is left
    // to the general reader, which refuses it with its message.
    void inhalt(TXmlRecord &r, int tiefe)
    {
        const QString eigenerName = r.name();
        for (;;) {
            if (!da())
                aufgeben();
            if (*p != '<') {
                text(r);
                continue;
            }
            if (bei("</")) {
                endTag(eigenerName);
                return;
            }
            if (bei("<!--")) {
                hinter("-->");
            } else if (bei("<![CDATA[")) {
                p += 9;
                const char *anfang = p;
                hinter("]]>");
                r.textAnhaengen(utf8(anfang, p - 3, false));
            } else if (bei("<?")) {
                hinter("?>");
            } else if (bei("<!")) {
                aufgeben();
            } else {
                if (tiefe >= TXmlRecord::MaxTiefe)
                    aufgeben();
                ++p;
                TXmlRecord &kind = r.kindAnhaengen();
                kind.beginnen(name());
                if (!startTagEnde())
                    inhalt(kind, tiefe + 1);
                kind.abschliessen();
            }
        }
    }

    // Character data up to the next '<'.
    void text(TXmlRecord &r)
    {
        const char *anfang = p;
        bool einfach = true;
        while (da() && *p != '<') {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '&' || c == '\r' || c >= 0x80 || c == '>' || (c < 0x20 && c != '\t' && c != '\n'))
                einfach = false;
            ++p;
        }
        if (einfach)
            r.textAnhaengen(QString::fromLatin1(anfang, qsizetype(p - anfang)));
        else
            r.textAnhaengen(utf8(anfang, p, true));
    }

    // Decodes UTF-8 (refusing broken sequences), resolves references when
    // asked and normalises line ends as XML does.
    QString utf8(const char *anfang, const char *ende, bool referenzen)
    {
        const std::string_view roh(anfang, std::size_t(ende - anfang));
        if (referenzen && roh.find("]]>") != std::string_view::npos)
            aufgeben();
        QStringDecoder dekoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString t = dekoder(QByteArrayView(anfang, ende - anfang));
        if (dekoder.hasError())
            aufgeben();
        QString out;
        out.reserve(t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            const char16_t u = c.unicode();
            if (u == '\r') {
                out += QLatin1Char('\n');
                if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            } else if (u < 0x20 && u != '\t' && u != '\n') {
                aufgeben();
            } else if (u == 0xFFFE || u == 0xFFFF) {
                aufgeben();
            } else if (referenzen && u == '&') {
                const qsizetype ende = t.indexOf(QLatin1Char(';'), i);
                if (ende < 0)
                    aufgeben();
                out += referenz(QStringView(t).mid(i + 1, ende - i - 1));
                i = ende;
            } else {
                out += c;
            }
        }
        return out;
    }

    QString referenz(QStringView name)
    {
        if (name == u"lt")
            return QStringLiteral("<");
        if (name == u"gt")
            return QStringLiteral(">");
        if (name == u"amp")
            return QStringLiteral("&");
        if (name == u"quot")
            return QStringLiteral("\"");
        if (name == u"apos")
            return QStringLiteral("'");
        if (!name.startsWith(u'#') || name.size() < 2) {
            // Without a document type (which this parser gives up on) no
            // other entity can be declared.
            if (!name.isEmpty() && !name.startsWith(u'#')) {
                fUnbekannt = name.left(40).toString();
                fUnbekanntZeile = 1 + qsizetype(std::count(fAnfang, p, '\n'));
            }
            aufgeben();
        }
        bool ok = false;
        const uint code = name.at(1) == u'x' ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        const bool erlaubt = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
                             || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!ok || !erlaubt || name.contains(u'+') || name.contains(u'-') || name.contains(u' '))
            aufgeben();
        const char32_t zeichen = code;
        return QString::fromUcs4(&zeichen, 1);
    }

    const char *fAnfang;
    const char *p;
    const char *e;
    const std::function<qsizetype()> *fMehr;
    bool fWurzelOffen = false;
    bool fErschoepft = false;
    std::string fWurzelName;
    QString fUnbekannt;
    qsizetype fUnbekanntZeile = 0;
    std::unordered_map<std::string, QString, NameHash, std::equal_to<>> fNamen;
    TXmlRecord fElement;
    TXmlRecord fRecord;
};

} // namespace

bool TXmlRecordParser::lesen(QByteArrayView dokument, const Ziel &ziel, const std::function<qsizetype()> &mehr,
                             QString *fehler)
{
    Parser parser(dokument, mehr);
    if (fehler)
        fehler->clear();
    try {
        parser.dokument(ziel);
    } catch (const Aufgeben &) {
        if (fehler)
            *fehler = parser.fehler();
        return false;
    }
    return true;
}
