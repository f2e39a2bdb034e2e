#pragma once

// What the fuzz driver asks of a reader's refusal: a German reason of its
// own, not the English text of Qt's XML readers passed on.

#include <QString>
#include <QStringList>

namespace FuzzPruefung {

// The fixed parts (between the placeholders) of the messages of
// QXmlStreamReader and QDomDocument.
inline const QStringList &englischeXmlTexte()
{
    static const QStringList texte{
        QStringLiteral("Premature end of document"),
        QStringLiteral("Invalid document"),
        QStringLiteral("redefined"),
        QStringLiteral("Expected character data"),
        QStringLiteral(", but got '"),
        QStringLiteral("Unexpected '"),
        QStringLiteral("Invalid entity value"),
        QStringLiteral("Invalid XML version string"),
        QStringLiteral("Unsupported XML version"),
        QStringLiteral("is unsupported"),
        QStringLiteral("not declared"),
        QStringLiteral("Illegal namespace declaration"),
        QStringLiteral("in public id literal"),
        QStringLiteral("Encountered incorrectly encoded content"),
        QStringLiteral("not allowed in content"),
        QStringLiteral("must appear after the encoding"),
        QStringLiteral("is an invalid encoding name"),
        QStringLiteral("Invalid attribute in XML declaration"),
        QStringLiteral("Standalone accepts only yes or no"),
        QStringLiteral("Extra content at end of document"),
        QStringLiteral("Self-referencing entity detected"),
        QStringLiteral("entity expansion limit"),
        QStringLiteral("Invalid XML character"),
        QStringLiteral("Start tag expected"),
        QStringLiteral("Invalid XML name"),
        QStringLiteral("Invalid character reference"),
        QStringLiteral("NDATA in parameter entity declaration"),
        QStringLiteral("processing instruction name"),
        QStringLiteral("Opening and ending tag mismatch"),
        QStringLiteral("Reference to unparsed entity"),
        QStringLiteral("Reference to external entity"),
        QStringLiteral("Unexpected end element"),
        QStringLiteral("Unexpected token"),
        QStringLiteral("Error occurred while processing"),
    };
    return texte;
}

// Why pGrund is no German reason of a refusal; empty when it is one.
// pXmlText is the XML reader's own message on the same input, if any.
inline QString keinDeutscherGrund(const QString &pGrund, const QString &pXmlText = {})
{
    if (pGrund.trimmed().isEmpty())
        return QStringLiteral("Die Ablehnung nennt keinen Grund.");
    if (!pXmlText.isEmpty() && pGrund.contains(pXmlText))
        return QStringLiteral("Die Ablehnung nennt den englischen Text des XML-Lesers: ") + pGrund;
    for (const QString &t : englischeXmlTexte()) {
        if (pGrund.contains(t, Qt::CaseInsensitive))
            return QStringLiteral("Die Ablehnung nennt einen englischen Text des XML-Lesers: ") + pGrund;
    }
    if (pGrund.startsWith(QLatin1String("std::")))
        return QStringLiteral("Die Ablehnung nennt nur eine Ausnahme der Bibliothek: ") + pGrund;
    return {};
}

} // namespace FuzzPruefung
