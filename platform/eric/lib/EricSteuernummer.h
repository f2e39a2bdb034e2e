#pragma once

#include <QByteArray>
#include <QString>

// Tax numbers: the 13-digit federal form used in electronic filing and its
// making from the number on a tax notice, by the states' published schemes.
// The federal form is the four-digit federal office number, a 0 and the last
// eight digits of the notice number; the notice number starts with the
// office's own two or three digits (Hessen with a leading 0).
namespace EricSteuernummer {

struct Ergebnis
{
    int code = 0;          // 0 success, otherwise a result code of EricApi.h
    QString text;          // the 13 digits, or a German message
};

// 0 when elsterNummer has the federal form of a known state.
int pruefe(const QByteArray &elsterNummer);

// The federal form of a notice number of the office bundesfinanzamtsnr in the
// state landesnr (two digits, the first two digits of the office number).
Ergebnis mache(const QString &bescheid, const QString &landesnr, const QString &bundesfinanzamtsnr);

} // namespace EricSteuernummer
