#pragma once

#include "tax/ElsterZeichen.h"

#include <QByteArray>
#include <QDomDocument>
#include <QStringList>

// Checks a built ELSTER document element by element against the schema's
// limits of tax/ElsterZeichen: no text element of the declaration is empty,
// and every element of the data supplier, adviser, client and entrepreneur
// keeps its limit. Gives one line per element that breaks a rule (its path
// and text); empty when the document passes.
inline QStringList elsterGrenzenVerletzt(const QByteArray &pDokument)
{
    QStringList verletzt;
    QDomDocument doc;
    if (!doc.setContent(pDokument))
        return {QStringLiteral("kein wohlgeformtes XML")};
    const QDomElement nutzdaten = doc.documentElement()
                                      .firstChildElement(QStringLiteral("DatenTeil"))
                                      .firstChildElement(QStringLiteral("Nutzdatenblock"))
                                      .firstChildElement(QStringLiteral("Nutzdaten"));
    if (nutzdaten.isNull())
        return {QStringLiteral("keine Nutzdaten")};
    const auto pruefen = [&](const auto &selbst, const QDomElement &e, const QString &pfad) -> void {
        for (QDomElement k = e.firstChildElement(); !k.isNull(); k = k.nextSiblingElement()) {
            const QString hier = pfad + u'/' + k.tagName();
            if (!k.firstChildElement().isNull()) {
                selbst(selbst, k, hier);
                continue;
            }
            // The annual document's fields carry their value in an attribute.
            if (k.tagName() == QLatin1String("Feld")) {
                if (k.attribute(QStringLiteral("wert")).isEmpty())
                    verletzt << hier + QStringLiteral("[") + k.attribute(QStringLiteral("nr")) + QStringLiteral("]: leer");
                continue;
            }
            // Elements the annual schema keeps present and empty.
            if (e.tagName() == QLatin1String("Rueckuebermittlung"))
                continue;
            const QString text = k.text();
            if (text.isEmpty()) {
                verletzt << hier + QStringLiteral(": leer");
                continue;
            }
            const QString eltern = e.tagName();
            if (eltern != QLatin1String("DatenLieferant") && eltern != QLatin1String("Berater")
                && eltern != QLatin1String("Unternehmer") && eltern != QLatin1String("Mandant"))
                continue;
            const ElsterZeichen::TGrenze *g = ElsterZeichen::grenze(eltern, k.tagName());
            if (!g)
                continue;
            if (!ElsterZeichen::grenzFehler(k.tagName(), text, *g).isEmpty())
                verletzt << hier + QStringLiteral(": \"") + text + u'"';
        }
    };
    pruefen(pruefen, nutzdaten, QStringLiteral("Nutzdaten"));
    return verletzt;
}
