#pragma once

#include <QByteArray>
#include <QString>

// The special prepayment: the five values of its form, kept for the run and
// in the club-year's values file, and its ELSTER document.
class SondervorauszahlungXDBA
{
public:
    static SondervorauszahlungXDBA *getInstance();

    // pElster: the ELSTER document (written to "_Sondervorauszahlung_Elster.xml");
    // otherwise the values file "_Sondervorauszahlung.xml". Returns the
    // transfer document. A document the library refuses raises and leaves
    // the file as it was.
    QByteArray newSondervorauszahlung(const QString &pTestmerker, bool pElster);
    // Resets the five values and reads them from the values file if there is one.
    void load();

    double getKZX() const { return kzX; }
    void setKZX(double pWert) { kzX = pWert; }
    int getKZ10() const { return kz10; }
    void setKZ10(int pWert) { kz10 = pWert; }
    int getKZ26() const { return kz26; }
    void setKZ26(int pWert) { kz26 = pWert; }
    int getKZ29() const { return kz29; }
    void setKZ29(int pWert) { kz29 = pWert; }
    double getKZ38() const { return kz38; }
    void setKZ38(double pWert) { kz38 = pWert; }

private:
    SondervorauszahlungXDBA() = default;

    double kzX = 0;
    int kz10 = 0;
    int kz26 = 0;
    int kz29 = 0;
    double kz38 = 0;
};

// The application for the permanent filing extension; it carries no amount.
class DauerfristverlaengerungXDBA
{
public:
    static DauerfristverlaengerungXDBA *getInstance();

    // Written to "_Dauerfristverlaengerung.xml" when pSpeichern; returns the transfer document.
    QByteArray newDauerfristverlaengerung(const QString &pTestmerker, bool pSpeichern = true);
    // Nothing to read.
    void load() {}

    double getKZ09() const { return kz09; }
    void setKZ09(double pWert) { kz09 = pWert; }

private:
    DauerfristverlaengerungXDBA() = default;
    double kz09 = 0;
};
