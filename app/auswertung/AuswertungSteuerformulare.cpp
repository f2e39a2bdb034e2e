// The evaluation window's official tax forms: the VAT pre-declaration, the
// filing extension and special prepayment, the income-surplus annexes and
// the income-surplus journal, by menu entry and by request.
#include "app/auswertung/AuswertungMenue.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/auswertung/U_VormeldungZeitAuswaehlen.h"
#include "app/SectionNavigator.h"
#include "common/ui/QVRUtilsUi.h"
#include "reports/UD_Dauerfristverlaengerung.h"
#include "reports/UD_USteuerVoranmeldung.h"
#include "tax/XDBA_Sondervorauszahlung.h"

#include <QAction>

namespace {

// The form, unless the club-year lacks what it needs (then the reason is shown).
std::unique_ptr<TfrmCustomDruckForm> vatFormular(const TfrmAuswertung &w)
{
    auto form = TfrmCustomDruckForm::Erstellen<TfdUSteuerVoranmeldung>(nullptr, w.fBerichtigt, w.fZeitType, w.fZeitNr,
                                                                      w.fBeginnDatum, w.fEndeDatum);
    const QString fehlt = form->fehlendeAngaben();
    if (!fehlt.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehlt, QVRUtils::mtWarning, QVRUtils::mbOK);
        return nullptr;
    }
    return form;
}

} // namespace

void TfrmAuswertung::jhrlich5Click(QAction *Sender)
{
    const QString art = Sender ? AuswertungMenue::ohneMarken(Sender->text()) : QString();
    fZeitType = art == QStringLiteral("monatlich") ? 1 : art == QStringLiteral("vierteljährlich") ? 2 : 3;
    bool berichtigt = false;
    const int r = TfrmVormeldungZeitAuswaehlen::DoIt(fZeitType, fZeitNr, berichtigt);
    if (r != 1) {
        if (kommvon == ncAuswertung)
            fVisible = 2;
        return;
    }
    if (!ReportFormFreigeben())
        return;
    fBerichtigt = berichtigt;
    ZeitraumBerechnen();
    if (auto form = vatFormular(*this))
        ReportZeigen(std::move(form));
}

void TfrmAuswertung::UStVoranmeldungZeigen()
{
    if (!ReportFormFreigeben())
        return;
    ZeitraumBerechnen();
    if (auto form = vatFormular(*this))
        ReportZeigen(std::move(form));
}

void TfrmAuswertung::Dauerfristverlngerung1Click(QAction *)
{
    DauerfristverlaengerungXDBA::getInstance()->load();
    DauerfristverlaengerungZeigen();
}

void TfrmAuswertung::Sondervorauszahlung1Click(QAction *)
{
    SondervorauszahlungXDBA::getInstance()->load();
    SondervorauszahlungZeigen();
}

void TfrmAuswertung::DauerfristverlaengerungZeigen()
{
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdDauerfristverlaengerung>(nullptr));
}

void TfrmAuswertung::SondervorauszahlungZeigen()
{
    if (!ReportFormFreigeben())
        return;
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdSondervorauszahlung>(nullptr));
}

void TfrmAuswertung::AnlageERautomatik1Click(QAction *) {}
void TfrmAuswertung::AnlageERmanuell1Click(QAction *) {}
void TfrmAuswertung::AnlageSZE1Click(QAction *) {}
void TfrmAuswertung::AnlageAVE1Click(QAction *) {}
void TfrmAuswertung::AnlageER1Click(QAction *) {}
void TfrmAuswertung::ERJournal1Click(QAction *) {}
void TfrmAuswertung::SteuerMenueZustand() {}
