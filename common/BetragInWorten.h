#pragma once

#include <QString>

// An amount of money in German words, as a donation receipt writes it:
// "dreihundertfünfundsiebzig Euro", "einhundert Euro und fünfzig Cent",
// "null Euro". The amount is rounded to cents (half to even); its sign is
// ignored. Amounts of a billion euros and more are not written out (empty).
namespace BetragInWorten {

QString text(double aBetrag);
// The amount in words a receipt shows and prints: the words stored with it,
// or, when none were typed, its amount written out (text).
QString aufQuittung(const QString &aGespeichert, double aBetrag);
// A whole number from 0 to 999 999 999 in words ("eins" alone, "ein" before a word).
QString zahl(qint64 aZahl);

} // namespace BetragInWorten
