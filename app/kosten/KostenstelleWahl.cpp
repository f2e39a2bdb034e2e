/*
 * Builds the cost-centre row and settles which number a change leads to. Both ways of changing
 * leave the switch itself to the window: they return a number, or nothing when it should stay with
 * its current cost centre.
 */
#include "app/kosten/KostenstelleWahl.h"

#include "app/kosten/KostenDialoge.h"
#include "bookkeeping/BO_BetriebWirtschaft.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRSpeedButton.h"
#include "data/DTO_Verein.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace KostenstelleWahl {

TFelder anlegen(QWidget *pParent, QBoxLayout *pZeile)
{
    TFelder f;
    pZeile->addWidget(new QLabel(QStringLiteral("Kostenstelle:"), pParent));
    f.nummer = new QLineEdit(pParent);
    f.nummer->setObjectName(QStringLiteral("mseKostenstelleNummer"));
    f.nummer->setMaxLength(2);
    f.nummer->setFixedWidth(50);
    pZeile->addWidget(f.nummer);
    f.auswahl = new TQVRSpeedButton(pParent);
    f.auswahl->setObjectName(QStringLiteral("sbtKostenstelle"));
    f.auswahl->setCaption(QStringLiteral("..."));
    pZeile->addWidget(f.auswahl);
    f.bezeichnung = new QLabel(pParent);
    f.bezeichnung->setObjectName(QStringLiteral("lblKostenstelleBez"));
    pZeile->addWidget(f.bezeichnung, 1);
    return f;
}

// Typing "05" while 5 is current is no change and costs no lookup; "abc" or an unknown number
// falls through to the reset.
std::optional<int> getippt(QLineEdit *pEdit, int pAktuell)
{
    bool ok = false;
    const int nummer = pEdit->text().trimmed().toInt(&ok);
    if (ok && nummer == pAktuell)
        return std::nullopt;
    if (ok && BetriebWirtschaftBO::getInstance()->getKostenstelleByNummer(QVRVerein->ID, nummer))
        return nummer;
    pEdit->setText(QString::number(pAktuell));
    return std::nullopt;
}

std::optional<int> gewaehlt(int pAktuell)
{
    // Calling an empty std::function would throw.
    if (!KostenDialoge::BKontoAuswaehlen())
        return std::nullopt;
    int nummer = pAktuell;
    if (KostenDialoge::BKontoAuswaehlen()(1, nummer) != 1)
        return std::nullopt;
    return nummer;
}

} // namespace KostenstelleWahl
