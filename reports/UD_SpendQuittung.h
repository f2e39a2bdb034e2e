#pragma once

#include "reports/U_CustomDruckForm.h"

class TReportDBText;
class TReportImage;
class TReportLabel;
class TReportRegion;
class TReportTextComponent;

// The donation receipt of one stored receipt: the page for money donations
// and membership fees or the page for donations in kind, with the fixed
// legal texts, the receipt's tick boxes (or none, to be ticked by hand),
// the issuer, the donor, the amount in figures and words and the club's
// exemption data as stored with the receipt.
class TfdSpendQuittung : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    TfdSpendQuittung(QObject *aOwner, int aSpendID, bool aHacken);

    void Init() override;
    void FormCreate() override;

    // Whether the receipt exists in the club-year (with its donor and address).
    bool vorhanden();

    // Name, address and telephone of the donor as the receipt prints them.
    struct TZuwendender
    {
        QString nameVorsatz, vorname, name, strasse, hausnummer, hausnummerZusatz, plz, ort, telefonVorwahl,
            telefonNummer;
    };
    static QString zuwendendenText(const TZuwendender &aZ);

    int fSpendID = 0;
    bool fHacken = false;
    TReportRegion *srpGeldSpend = nullptr;
    TReportRegion *srpSachSpend = nullptr;
    TReportImage *imgLogo = nullptr;
    TReportImage *imgLogo1 = nullptr;

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void geldSeite();
    void sachSeite();
    void ppbDetailBeforeGenerate();
    // "X" when the column holds the value and the boxes are not ticked by hand.
    bool markiert(const char *aSpalte, int aWert = 1);
    void kasten(TReportRegion *aSeite, const QString &aName, const char *aSpalte, int aWert, double aLinks, double aOben);
    void aussteller(TReportRegion *aSeite, const QString &aPrefix, double aOben);
    // A field of the page; with a condition it prints only while that holds.
    TReportDBText *feldAuf(TReportRegion *aSeite, const QString &aName, const char *aFeld, double aLinks, double aOben,
                           double aBreite, const QString &aFormat = QString(), std::function<bool()> aBedingung = {});
    // The parts both pages share; aPrefix "G" or "S" names their components.
    void zuwendenderUndBetrag(TReportRegion *aSeite, const QString &aPrefix, const QString &aBetragCaption);
    void zweiterZweck(TReportRegion *aSeite, const QString &aPrefix, double aOben, const QString &aSatzung);
    void unterschriftUndHinweis(TReportRegion *aSeite, const QString &aPrefix, double aOben);

    // Fields that print only while their condition holds.
    std::vector<std::pair<TReportTextComponent *, std::function<bool()>>> fBedingt;
};
