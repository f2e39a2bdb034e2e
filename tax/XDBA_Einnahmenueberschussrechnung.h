#pragma once

#include "data/DTO_Inventar.h"
#include "data/DTO_List.h"

#include <QByteArray>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

class TLogger;

// The 92 figures of the asset annex, by row of the annex.
#define QVR_AVEUER_KENNZAHLEN(X)                                                                                  \
    X(6007013) X(6007015) X(6007017) X(6007021) X(6007023) X(6007033) X(6007035) X(6007037) X(6007039)          \
    X(6007041) X(6007043) X(6007053) X(6007055) X(6007057) X(6007059) X(6007061) X(6007063) X(6007071)          \
    X(6007113) X(6007115) X(6007117) X(6007121) X(6007123) X(6007133) X(6007135) X(6007137) X(6007139)          \
    X(6007141) X(6007143) X(6007151) X(6007224) X(6007225) X(6007226) X(6007227) X(6007228) X(6007229)          \
    X(6007313) X(6007315) X(6007317) X(6007319) X(6007321) X(6007323) X(6007325) X(6007333) X(6007335)          \
    X(6007337) X(6007339) X(6007341) X(6007343) X(6007345) X(6007353) X(6007355) X(6007357) X(6007359)          \
    X(6007361) X(6007363) X(6007365) X(6007371) X(6007372) X(6007393) X(6007394) X(6007395) X(6017391)          \
    X(6017392) X(6017393) X(6017394) X(6017395) X(6017396) X(6017397) X(6017398) X(6017400) X(6017401)          \
    X(6017402) X(6017403) X(6017404) X(6017405) X(6017406) X(6017399) X(6007413) X(6007415) X(6007417)          \
    X(6007421) X(6007423) X(6007433) X(6007435) X(6007437) X(6007441) X(6007443) X(6007513) X(6007515)          \
    X(6007517) X(6007519)

// Builder of the income-surplus statement of the current club-year as an
// ELSTER annual declaration, and keeper of the 92 figures of the asset annex
// (computed from the asset register or read back from the saved declaration).
class EinnahmenueberschussrechnungXDBA
{
public:
    // One row of the asset annex: its asset numbers (inclusive ranges) and
    // the figure of each of the seven columns (empty where it has none).
    struct AveuerZeile
    {
        QString Bezeichnung;
        QList<QPair<int, int>> Nummern;
        std::array<QString, 7> Kennzahlen;
    };
    static const QList<AveuerZeile> &aveuerZeilen();
    static const QStringList &aveuerSpalten();
    static const QStringList &aveuerKennzahlen();
    // The figures of an asset register: each column's sum of a row split over
    // the areas by pProzent (TAfaVerteilung), the shares of the areas in
    // pBereiche added up, in cents; the end value of a row is its start value
    // plus additions less special depreciation, depreciation and disposals.
    static QHash<QString, double> aveuerFiguren(const TDTOList<InventarDTO> &pInventarList,
                                                const std::array<double, 4> &pProzent,
                                                const std::array<bool, 4> &pBereiche);

    static EinnahmenueberschussrechnungXDBA *getInstance();

    // Builds the declaration, has the library wrap it and keeps the result as
    // the club-year's saved declaration. Empty, with the reason in pFehler,
    // when the library refuses it (the saved declaration stays as it was),
    // when the file name would leave the data folder or the file cannot be written.
    QByteArray newEinnahmenueberschussrechnung(const QString &pTestmerker, QString *pFehler = nullptr);
    // The declaration document before the library wraps it (8-bit, ISO-8859-15).
    QByteArray erklaerung(const QString &pTestmerker);

    bool hasManuell() const;
    // Reads the figures from the saved declaration; false (figures unchanged)
    // when there is none or it cannot be read, with the reason in pFehler.
    bool load(QString *pFehler = nullptr);
    // The Jahressteuererklaerung element of the saved declaration; null when
    // there is none. Throws std::runtime_error for a file that is no XML.
    QDomElement loadEinnahmenueberschussrechnung() const;
    // All 92 figures from the Feld children; a value that is no number throws
    // EConvertError and changes nothing.
    void loadEUER(const QDomElement &pEUERNode);
    // The amounts of the saved declaration's Feld elements whose numbers are
    // in pKennzahlen, as last declared (absent ones are not in pFelder);
    // false, with the German reason in pFehler, when there is none or it
    // cannot be read (one of those amounts no number included).
    bool erklaerteFelder(const QStringList &pKennzahlen, QHash<QString, double> &pFelder,
                         QString *pFehler = nullptr) const;

    void init();
    void initEUER() {}
    void initAVEUER();
    void initSZE() {}

    double getFigur(const QString &pKennzahl) const { return iFiguren.value(pKennzahl, 0.0); }
#define QVR_AVEUER_GETTER(k) \
    double get##k() const { return getFigur(QStringLiteral(#k)); }
    QVR_AVEUER_KENNZAHLEN(QVR_AVEUER_GETTER)
#undef QVR_AVEUER_GETTER

    // Path of the saved declaration of the current club-year; empty, with the
    // reason in pFehler, when the club number would lead out of the data folder.
    static QString gespeicherteDatei(QString *pFehler = nullptr);
    // An amount as the declaration writes it, rounded to cents by the money
    // rule: "1234,50", "-12,00", 2,675 as "2,68", -0,005 as "0,00".
    static QString betragText(double pBetrag);

private:
    EinnahmenueberschussrechnungXDBA();

    TLogger *Logger = nullptr;
    TDTOList<InventarDTO> iInventarList;
    QHash<QString, double> iFiguren;
};
