#pragma once

#include "tax/QO_Elster.h"
#include "tax/XDB_USTVoranmeldung.h"

#include <QByteArray>
#include <QString>

// The program's stand-in library and the two small test libraries.
inline QString standInBibliothek() { return QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"); }
inline QString testBibliothek(const char *name)
{
    return QStringLiteral(QVR_TESTLIBS_DIR "/lib") + QLatin1String(name) + QStringLiteral(".so");
}

// Binds the given library for one test and unbinds it afterwards.
class TBibliothekGebunden
{
public:
    explicit TBibliothekGebunden(const QString &pfad)
    {
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(pfad);
    }
    ~TBibliothekGebunden()
    {
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QString());
    }
};

// A VAT pre-declaration of January 2015 as the builder writes it before the
// library adds its transfer header, in ISO-8859-15.
inline QByteArray beispielVoranmeldung(const QString &steuernummer = QStringLiteral("2893081508152"))
{
    using namespace XDB_USTVoranmeldung;
    TXMLElster elster = NewElster();
    elster.OwnerDocument().setEncoding(QStringLiteral("ISO-8859-15"));
    const TXMLTransferHeaderCType kopf = elster.TransferHeader();
    kopf.setversion(QStringLiteral("8"));
    kopf.setVerfahren(QStringLiteral("ElsterAnmeldung"));
    kopf.setDatenArt(QStringLiteral("UStVA"));
    kopf.setVorgang(QStringLiteral("send-NoSig"));
    kopf.setTestmerker(QStringLiteral("700000004"));
    const TXMLNutzdatenblockCType block = elster.DatenTeil().Add();
    block.NutzdatenHeader().setversion(QStringLiteral("10"));
    const TXMLNDH_EmpfaengerCType empfaenger = block.NutzdatenHeader().Empfaenger();
    empfaenger.setid(QStringLiteral("F"));
    empfaenger.setText(QStringLiteral("2893"));
    const TXMLUsta_AnmeldungssteuernCType anmeldung = block.Nutzdaten().Anmeldungssteuern();
    anmeldung.setart(QStringLiteral("UStVA"));
    anmeldung.setversion(QStringLiteral("201501"));
    const TXMLUsta_SteuerfallCType fall = anmeldung.Steuerfall();
    fall.Mandant().setName(QStringLiteral("Turnverein Müßig € e.V."));
    const TXMLUsta_UmsatzsteuervoranmeldungCType ust = fall.Umsatzsteuervoranmeldung();
    ust.setJahr(QStringLiteral("2015"));
    ust.setZeitraum(QStringLiteral("01"));
    ust.setSteuernummer(steuernummer);
    ust.setKz81(QStringLiteral("1000"));
    ust.setKz83(QStringLiteral("190.00"));
    return elster.OwnerDocument().SaveToXML();
}
