/*
 * Supplies fixed month and quarter lists, an extra button for a dialog's bottom panel and the club
 * ID as text. The functions keep no state and do not call one another.
 */
#include "app/auswertung/BerichtDialoge.h"

#include "app/U_CustomDialog.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DTO_Verein.h"

#include <QFrame>
#include <QHBoxLayout>

namespace BerichtDialoge {

QStringList monate()
{
    return {QStringLiteral("01 Januar"), QStringLiteral("02 Februar"),  QStringLiteral("03 März"),
            QStringLiteral("04 April"),  QStringLiteral("05 Mai"),      QStringLiteral("06 Juni"),
            QStringLiteral("07 Juli"),   QStringLiteral("08 August"),   QStringLiteral("09 September"),
            QStringLiteral("10 Oktober"), QStringLiteral("11 November"), QStringLiteral("12 Dezember")};
}

QStringList quartale()
{
    return {QStringLiteral("1. Quartal"), QStringLiteral("2. Quartal"), QStringLiteral("3. Quartal"),
            QStringLiteral("4. Quartal")};
}

TQVRButton *alleKnopf(TfrmCustomDialog *aDialog)
{
    // The panel owns the button. No click is connected here, so that is left to the caller.
    auto *b = new TQVRButton(aDialog->panBottom);
    b->setObjectName(QStringLiteral("btnAlle"));
    b->setCaption(QStringLiteral("A&lle"));
    b->setColorStyle(lcsAqua);
    auto *unten = qobject_cast<QHBoxLayout *>(aDialog->panBottom->layout());
    // The bottom panel must already have a horizontal layout holding OK. With OK at index 1, the
    // new button goes to index 2.
    unten->insertWidget(unten->indexOf(aDialog->btnOK) + 1, b);
    return b;
}

// With no club set, -1 still gives the SQL text a number to compare with.
QString vereinID() { return QString::number(QVRVerein ? QVRVerein->ID : -1); }

} // namespace BerichtDialoge
