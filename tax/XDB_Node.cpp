#include "tax/XDB_Node.h"

#include "platform/eric/Iso885915.h"
#include "tax/ElsterZeichen.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace {

QString declarationValue(const QString &data, const QString &name)
{
    const QRegularExpression re(name + QStringLiteral("\\s*=\\s*[\"']([^\"']*)[\"']"));
    return re.match(data).captured(1);
}

QDomProcessingInstruction declaration(const QDomDocument &doc)
{
    const QDomNode first = doc.firstChild();
    return first.isProcessingInstruction() && first.nodeName() == QStringLiteral("xml")
               ? first.toProcessingInstruction()
               : QDomProcessingInstruction();
}

bool isLatin9(const QString &encoding)
{
    return encoding.compare(QStringLiteral("ISO-8859-15"), Qt::CaseInsensitive) == 0;
}

quint32 toUInt(const QString &text, const QString &what)
{
    bool ok = false;
    const quint32 v = text.trimmed().toUInt(&ok);
    if (!ok)
        throw std::runtime_error(("'" + text + "' ist keine gültige Zahl (" + what + ")").toStdString());
    return v;
}

// The text as a transfer document carries it.
QString uebertragbar(const QString &feld, const QString &value)
{
    const QString text = ElsterZeichen::abbilden(value);
    if (const QString fehler = ElsterZeichen::zeichenFehler(feld, text); !fehler.isEmpty())
        throw std::runtime_error(fehler.toStdString());
    return text;
}

void checkRange(quint32 value)
{
    if (value > 0x7FFFFFFFu)
        throw std::out_of_range("Wert außerhalb von 0 bis 2147483647");
}

} // namespace

TXMLDocument TXMLDocument::neu(const QString &tag, const QString &namespaceUri)
{
    TXMLDocument d;
    d.setDeclaration(QStringLiteral("1.0"), QString());
    QDomElement root = d.m_doc.createElement(tag);
    root.setAttribute(QStringLiteral("xmlns"), namespaceUri);
    d.m_doc.appendChild(root);
    return d;
}

void TXMLDocument::setDeclaration(const QString &version, const QString &encoding)
{
    QString data = QStringLiteral("version=\"") + version + u'"';
    if (!encoding.isEmpty())
        data += QStringLiteral(" encoding=\"") + encoding + u'"';
    QDomProcessingInstruction pi = declaration(m_doc);
    if (pi.isNull())
        m_doc.insertBefore(m_doc.createProcessingInstruction(QStringLiteral("xml"), data), m_doc.firstChild());
    else
        pi.setData(data);
}

QString TXMLDocument::version() const
{
    const QString v = declarationValue(declaration(m_doc).data(), QStringLiteral("version"));
    return v.isEmpty() ? QStringLiteral("1.0") : v;
}

QString TXMLDocument::encoding() const
{
    return declarationValue(declaration(m_doc).data(), QStringLiteral("encoding"));
}

void TXMLDocument::setEncoding(const QString &encoding)
{
    setDeclaration(version(), encoding);
}

QByteArray TXMLDocument::SaveToXML() const
{
    QString body;
    {
        QTextStream stream(&body);
        m_doc.documentElement().save(stream, -1);
    }
    const QString enc = encoding();
    QString head = QStringLiteral("<?xml version=\"") + version() + u'"';
    if (!enc.isEmpty())
        head += QStringLiteral(" encoding=\"") + enc + u'"';
    head += QStringLiteral("?>\n");
    if (isLatin9(enc))
        return Iso885915::encodeXml(head + body);
    return (head + body).toUtf8();
}

bool TXMLDocument::SaveToStream(QIODevice &device) const
{
    const QByteArray bytes = SaveToXML();
    return device.write(bytes) == bytes.size();
}

void TXMLNode::setText(const QString &value) const
{
    QDomElement e = m_e;
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    e.appendChild(QDomDocument(m_doc).createTextNode(uebertragbar(e.tagName(), value)));
}

void TXMLNode::setAttr(const QString &name, const QString &value) const
{
    QDomElement(m_e).setAttribute(name, uebertragbar(m_e.tagName() + u'/' + name, value));
}

QDomElement TXMLNode::child(const QString &tag) const
{
    QDomElement c = m_e.firstChildElement(tag);
    if (c.isNull()) {
        c = QDomDocument(m_doc).createElement(tag);
        QDomElement(m_e).appendChild(c);
    }
    return c;
}

void TXMLNode::setChildText(const QString &tag, const QString &value) const
{
    TXMLNode(m_doc, child(tag)).setText(value);
}

quint32 TXMLNode::childUInt(const QString &tag) const
{
    return toUInt(childText(tag), tag);
}

void TXMLNode::setChildUInt(const QString &tag, quint32 value) const
{
    checkRange(value);
    setChildText(tag, QString::number(value));
}

quint32 TXMLNode::attrUInt(const QString &name) const
{
    return toUInt(attr(name), name);
}

void TXMLNode::setAttrUInt(const QString &name, quint32 value) const
{
    checkRange(value);
    setAttr(name, QString::number(value));
}

qint32 TXMLNode::attrInt(const QString &name) const
{
    bool ok = false;
    const qint32 v = attr(name).trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(("'" + attr(name) + "' ist keine gültige ganze Zahl (" + name + ")").toStdString());
    return v;
}

void TXMLNode::setAttrInt(const QString &name, qint32 value) const
{
    setAttr(name, QString::number(value));
}

TXMLNode TXMLTextList::Add(const QString &text) const
{
    TXMLNode n = TXMLNodeList<TXMLNode>::Add();
    n.setText(text);
    return n;
}

TXMLNode TXMLTextList::Insert(int index, const QString &text) const
{
    TXMLNode n = TXMLNodeList<TXMLNode>::Insert(index);
    n.setText(text);
    return n;
}

int TXMLTextList::Remove(const QString &text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (at(i).text() == text) {
            Delete(i);
            return i;
        }
    }
    return -1;
}
