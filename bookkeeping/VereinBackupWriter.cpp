#include "bookkeeping/VereinBackupWriter.h"

#include "bookkeeping/SicherungsListe.h"
#include "bookkeeping/VereinsjahrTeile.h"
#include "platform/system/QVRSaveFile.h"
#include "data/DTOA_Verein.h"
#include "data/DTO_VereinDaten.h"

#include <QDomDocument>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

const QString kVereinFehlt = QStringLiteral("Das Verein wird nicht gefunden!");

// The whole document; false when the device refused a write.
bool inhaltSchreiben(const VereinDatenDTO &d, QIODevice &geraet, const QVRProgress &pProzent)
{
    // The declaration as the format has it (lower-case encoding name).
    const QByteArray deklaration("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    if (geraet.write(deklaration) != deklaration.size())
        return false;
    QXmlStreamWriter xml(&geraet);
    xml.writeStartElement(QStringLiteral("Verein"));
    {
        QDomDocument doc;
        QDomElement verein = doc.createElement(QStringLiteral("Verein"));
        VereinDTOA::toVereinXMLNode(d.Verein, verein);
        SicherungsListe::kinderSchreiben(xml, verein);
    }
    QVRProgressUtil::report(pProzent, 5);
    for (const VereinsjahrTeil &teil : VereinsjahrTeile::alle()) {
        for (const VereinsjahrListe &liste : teil.Listen) {
            liste.schreiben(d, xml);
            if (xml.hasError())
                return false;
            if (liste.ProzentDanach >= 0)
                QVRProgressUtil::report(pProzent, liste.ProzentDanach);
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

} // namespace

QString VereinBackupWriter::schreiben(const VereinDatenDTO &d, QIODevice &pGeraet, const QVRProgress &pProzent)
{
    if (!d.Verein)
        return kVereinFehlt;
    QVRProgressUtil::report(pProzent, 0);
    if (!inhaltSchreiben(d, pGeraet, pProzent))
        return QStringLiteral("Die Sicherung konnte nicht vollständig geschrieben werden: %1")
            .arg(QVRSaveFile::schreibGrund(pGeraet));
    QVRProgressUtil::report(pProzent, 100);
    return QString();
}

QString VereinBackupWriter::schreiben(const VereinDatenDTO &d, const QString &pFilename, const QVRProgress &pProzent)
{
    if (!d.Verein)
        return kVereinFehlt;

    QVRProgressUtil::report(pProzent, 0);
    QSaveFile file(pFilename);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2\r\rEine bisherige Datei dieses "
                              "Namens bleibt unverändert.")
            .arg(pFilename, QVRSaveFile::schreibGrund(file));

    // Club data: readable by its owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto unvollstaendig = [&](const QString &grund) {
        return QStringLiteral("Die Datei \"%1\" konnte nicht vollständig geschrieben werden: %2\r\rEine bisherige "
                              "Datei dieses Namens bleibt unverändert.")
            .arg(pFilename, grund);
    };
    // Without the commit the temporary file is dropped and the previous file stays.
    if (!inhaltSchreiben(d, file, pProzent)) {
        const QString grund = QVRSaveFile::schreibGrund(file);
        file.cancelWriting();
        return unvollstaendig(grund);
    }
    if (const QString grund = QVRSaveFile::festschreiben(file); !grund.isEmpty())
        return unvollstaendig(grund);
    QVRProgressUtil::report(pProzent, 100);
    return QString();
}
