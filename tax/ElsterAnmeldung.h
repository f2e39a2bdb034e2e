#pragma once

#include "tax/ElsterZeichen.h"
#include "tax/XDB_USTVoranmeldung.h"

#include <QByteArray>
#include <QString>

class AdresseDTO;
class VereinDTO;

// What the three documents of the VAT family share: the envelope, the files
// in the data folder and the client library's transfer header.
namespace ElsterAnmeldung {

// "<year>_<club type>_<club number>"; raises std::invalid_argument (German
// text) for a club number that cannot be part of a file name.
QString dateiStamm(const VereinDTO &pVerein);
// The data folder's file stem + pEndung; the path always lies in the data folder.
QString datei(const VereinDTO &pVerein, const QString &pEndung);
// Writes the bytes as a whole or not at all (the old file stays); raises
// std::runtime_error with the reason.
void schreiben(const QString &pPfad, const QByteArray &pInhalt);

// A new document with its transfer header, one data block and
// Anmeldungssteuern (art "UStVA", version year + "01"). Raises
// std::runtime_error with ElsterZeichen::pruefen's message when a text of the
// club-year cannot go into pDokument as that document writes it.
XDB_USTVoranmeldung::TXMLUsta_AnmeldungssteuernCType neu(XDB_USTVoranmeldung::TXMLElster &pElster,
                                                         const VereinDTO &pVerein, const QString &pTestmerker,
                                                         ElsterZeichen::TDokument pDokument);

// The document wrapped by the client library with its transfer header.
// Raises std::runtime_error when the library refuses it: an empty answer is
// never taken for a document.
QByteArray umschlagen(const QByteArray &pDokument, const VereinDTO &pVerein, const QString &pTestmerker);

// The texts of Berater or Unternehmer: Bezeichnung, the names, then the
// address, each element only when its text is not blank. pGetrimmt: the
// trimmed texts (VAT pre-declaration); otherwise as stored, GKPLZ "0" left out.
struct TAnschrift
{
    QString bezeichnung;
    QString name;
    QString vorname;
    QString namensvorsatz;
    QString namenszusatz;
    const AdresseDTO &adresse;
};
void anschrift(const XDB_USTVoranmeldung::TXMLAdresseCType &pZiel, const TAnschrift &pAnschrift, bool pGetrimmt);

// Today as "yyyyMMdd".
QString erstellungsdatum();

} // namespace ElsterAnmeldung
