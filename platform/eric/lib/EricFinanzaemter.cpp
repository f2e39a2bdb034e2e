#include "platform/eric/lib/EricFinanzaemter.h"

#include "platform/eric/EricApi.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamWriter>

#include <vector>

namespace EricFinanzaemter {

namespace {

struct Amt
{
    QString bufa;
    QString name;
};

struct Land
{
    QString nummer;
    QString name;
    std::vector<Amt> aemter;
};

std::vector<Land> lesen()
{
    std::vector<Land> laender;
    QFile datei(QStringLiteral(":/ericapi/finanzaemter.xml"));
    if (!datei.open(QIODevice::ReadOnly))
        return laender;
    QDomDocument doc;
    if (!doc.setContent(datei.readAll()))
        return laender;
    for (QDomElement l = doc.documentElement().firstChildElement(QStringLiteral("Land")); !l.isNull();
         l = l.nextSiblingElement(QStringLiteral("Land"))) {
        Land land{l.attribute(QStringLiteral("nummer")), l.attribute(QStringLiteral("name")), {}};
        for (QDomElement a = l.firstChildElement(QStringLiteral("Finanzamt")); !a.isNull();
             a = a.nextSiblingElement(QStringLiteral("Finanzamt")))
            land.aemter.push_back({a.attribute(QStringLiteral("bufa")), a.attribute(QStringLiteral("name"))});
        laender.push_back(std::move(land));
    }
    return laender;
}

const std::vector<Land> &laender()
{
    static const std::vector<Land> liste = lesen();
    return liste;
}

} // namespace

QByteArray landNummernXml()
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral(ERIC_NS_LANDNUMMERN));
    w.writeStartElement(QStringLiteral(ERIC_NS_LANDNUMMERN), QStringLiteral("EricHoleFinanzamtLandNummern"));
    for (const Land &land : laender()) {
        w.writeStartElement(QStringLiteral(ERIC_NS_LANDNUMMERN), QStringLiteral("FinanzamtLand"));
        w.writeTextElement(QStringLiteral(ERIC_NS_LANDNUMMERN), QStringLiteral("FinanzamtLandNummer"), land.nummer);
        w.writeTextElement(QStringLiteral(ERIC_NS_LANDNUMMERN), QStringLiteral("Name"), land.name);
        w.writeEndElement();
    }
    w.writeEndDocument();
    return xml;
}

bool finanzaemterXml(const QString &landNummer, QByteArray &xml)
{
    for (const Land &land : laender()) {
        if (land.nummer != landNummer)
            continue;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        w.writeDefaultNamespace(QStringLiteral(ERIC_NS_FINANZAEMTER));
        w.writeStartElement(QStringLiteral(ERIC_NS_FINANZAEMTER), QStringLiteral("EricHoleFinanzaemter"));
        for (const Amt &amt : land.aemter) {
            w.writeStartElement(QStringLiteral(ERIC_NS_FINANZAEMTER), QStringLiteral("Finanzamt"));
            w.writeTextElement(QStringLiteral(ERIC_NS_FINANZAEMTER), QStringLiteral("BuFaNummer"), amt.bufa);
            w.writeTextElement(QStringLiteral(ERIC_NS_FINANZAEMTER), QStringLiteral("Name"), amt.name);
            w.writeEndElement();
        }
        w.writeEndDocument();
        return true;
    }
    return false;
}

} // namespace EricFinanzaemter
