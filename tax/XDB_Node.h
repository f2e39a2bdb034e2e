#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <stdexcept>

class QIODevice;

// The XML data binding of the declaration documents: one generic element
// wrapper (TXMLNode) over a DOM element, with the thin typed accessors of
// each element type declared by the XDB_* macros below. Reaching a child
// element creates it when absent, appended after its parent's last child, so
// the written order is the order of first access. New elements are in the
// default namespace declared on the document element.

class TXMLDocument
{
public:
    TXMLDocument() = default;
    explicit TXMLDocument(QDomDocument doc) : m_doc(std::move(doc)) {}

    QDomDocument &dom() { return m_doc; }
    const QDomDocument &dom() const { return m_doc; }

    // XML version and encoding of the declaration written by the save.
    QString version() const;
    QString encoding() const;
    void setEncoding(const QString &encoding);

    // The document with its declaration, in its encoding: ISO-8859-15 through
    // iconv, otherwise UTF-8.
    QByteArray SaveToXML() const;
    // The same written to a device; false when the device refuses the bytes.
    bool SaveToStream(QIODevice &device) const;

    // A new document of XML version "1.0" whose document element tag is in
    // namespaceUri as the default namespace.
    static TXMLDocument neu(const QString &tag, const QString &namespaceUri);

private:
    void setDeclaration(const QString &version, const QString &encoding);
    QDomDocument m_doc;
};

class TXMLNode
{
public:
    TXMLNode() = default;
    TXMLNode(const QDomDocument &doc, const QDomElement &e) : m_doc(doc), m_e(e) {}

    QDomElement element() const { return m_e; }
    bool isNull() const { return m_e.isNull(); }
    TXMLDocument OwnerDocument() const { return TXMLDocument(m_doc); }
    QString NodeName() const { return m_e.tagName(); }
    // The element's own text; the set makes it the only content. Every text
    // set goes through ElsterZeichen::abbilden; one a transfer document cannot
    // carry raises std::runtime_error with the message naming the element.
    QString Text() const { return m_e.text(); }
    void setText(const QString &value) const;

    bool operator==(const TXMLNode &other) const { return m_e == other.m_e; }

protected:
    // First child element with the tag, created when absent.
    QDomElement child(const QString &tag) const;
    QString childText(const QString &tag) const { return child(tag).text(); }
    void setChildText(const QString &tag, const QString &value) const;
    quint32 childUInt(const QString &tag) const;
    void setChildUInt(const QString &tag, quint32 value) const;

    QString attr(const QString &name) const { return m_e.attribute(name); }
    void setAttr(const QString &name, const QString &value) const;
    quint32 attrUInt(const QString &name) const;
    void setAttrUInt(const QString &name, quint32 value) const;
    qint32 attrInt(const QString &name) const;
    void setAttrInt(const QString &name, qint32 value) const;

    template <typename T>
    T complex(const QString &tag) const { return T(m_doc, child(tag)); }

    QDomDocument m_doc;
    QDomElement m_e;

    template <typename T> friend class TXMLNodeList;
    friend class TXMLTextList;
};

// The host's own child elements of one tag, as a list of typed nodes. The
// list is a view: its count and indexes cover only elements of its tag.
template <typename T>
class TXMLNodeList
{
public:
    TXMLNodeList(const TXMLNode &host, const QString &tag) : m_host(host), m_tag(tag) {}

    int Count() const;
    T Item(int index) const { return T(m_host.m_doc, at(index)); }
    // A new element appended after the host's last child.
    T Add() const;
    // A new element before the index-th item (at the end for index == Count()).
    T Insert(int index) const;
    void Clear() const;
    void Delete(int index) const { QDomElement(m_host.m_e).removeChild(at(index)); }
    // Removes the node from the list; its former index, -1 when it is not an item.
    int Remove(const T &node) const;

protected:
    QDomElement at(int index) const;
    QDomElement neu() const { return QDomDocument(m_host.m_doc).createElement(m_tag); }
    TXMLNode m_host;
    QString m_tag;
};

// The host's child elements of one tag holding texts.
class TXMLTextList : private TXMLNodeList<TXMLNode>
{
public:
    TXMLTextList(const TXMLNode &host, const QString &tag) : TXMLNodeList<TXMLNode>(host, tag) {}

    using TXMLNodeList<TXMLNode>::Count;
    using TXMLNodeList<TXMLNode>::Clear;
    using TXMLNodeList<TXMLNode>::Delete;
    TXMLNode Add(const QString &text) const;
    TXMLNode Insert(int index, const QString &text) const;
    QString Item(int index) const { return at(index).text(); }
    int Remove(const QString &text) const;
};

// --- typed accessors: one line per attribute or element --------------------

#define XDB_TEXT(Name) \
    QString Name() const { return childText(QStringLiteral(#Name)); } \
    void set##Name(const QString &value) const { setChildText(QStringLiteral(#Name), value); }
#define XDB_UINT(Name) \
    quint32 Name() const { return childUInt(QStringLiteral(#Name)); } \
    void set##Name(quint32 value) const { setChildUInt(QStringLiteral(#Name), value); }
#define XDB_ATTR(Name) \
    QString Name() const { return attr(QStringLiteral(#Name)); } \
    void set##Name(const QString &value) const { setAttr(QStringLiteral(#Name), value); }
#define XDB_ATTR_UINT(Name) \
    quint32 Name() const { return attrUInt(QStringLiteral(#Name)); } \
    void set##Name(quint32 value) const { setAttrUInt(QStringLiteral(#Name), value); }
#define XDB_ATTR_INT(Name) \
    qint32 Name() const { return attrInt(QStringLiteral(#Name)); } \
    void set##Name(qint32 value) const { setAttrInt(QStringLiteral(#Name), value); }
#define XDB_COMPLEX(Name, Class) \
    Class Name() const { return complex<Class>(QStringLiteral(#Name)); }
#define XDB_TEXTLIST(Name) \
    TXMLTextList Name() const { return TXMLTextList(*this, QStringLiteral(#Name)); }
#define XDB_NODELIST(Name, Class) \
    TXMLNodeList<Class> Name() const { return TXMLNodeList<Class>(*this, QStringLiteral(#Name)); }
#define XDB_CLASS(Class) \
    class Class : public TXMLNode \
    { \
    public: \
        using TXMLNode::TXMLNode;
#define XDB_END };

// --- template members -------------------------------------------------------

template <typename T>
int TXMLNodeList<T>::Count() const
{
    int n = 0;
    for (QDomElement e = m_host.m_e.firstChildElement(m_tag); !e.isNull(); e = e.nextSiblingElement(m_tag))
        ++n;
    return n;
}

template <typename T>
QDomElement TXMLNodeList<T>::at(int index) const
{
    int i = 0;
    for (QDomElement e = m_host.m_e.firstChildElement(m_tag); !e.isNull(); e = e.nextSiblingElement(m_tag), ++i) {
        if (i == index)
            return e;
    }
    throw std::out_of_range("Listenindex außerhalb des gültigen Bereichs");
}

template <typename T>
T TXMLNodeList<T>::Add() const
{
    QDomElement e = neu();
    QDomElement(m_host.m_e).appendChild(e);
    return T(m_host.m_doc, e);
}

template <typename T>
T TXMLNodeList<T>::Insert(int index) const
{
    if (index == Count())
        return Add();
    QDomElement e = neu();
    QDomElement(m_host.m_e).insertBefore(e, at(index));
    return T(m_host.m_doc, e);
}

template <typename T>
void TXMLNodeList<T>::Clear() const
{
    while (Count() > 0)
        Delete(0);
}

template <typename T>
int TXMLNodeList<T>::Remove(const T &node) const
{
    int i = 0;
    for (QDomElement e = m_host.m_e.firstChildElement(m_tag); !e.isNull(); e = e.nextSiblingElement(m_tag), ++i) {
        if (e == node.element()) {
            QDomElement(m_host.m_e).removeChild(e);
            return i;
        }
    }
    return -1;
}
