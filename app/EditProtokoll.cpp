#include "app/EditProtokoll.h"

#include "app/QVRApplication.h"
#include "common/ui/QVRUtilsUi.h"

#include <utility>

namespace {

void ausfuehren(const std::function<void()> &pOperation)
{
    if (pOperation)
        pOperation();
}

} // namespace

EditProtokoll::EditProtokoll(const bool &pEditing, Operationen pOperationen)
    : m_editing(pEditing)
    , m_op(std::move(pOperationen))
    , m_frage(QStringLiteral("Die Eingabe ist noch nicht gespeichert.\r\rWollen Sie die Eingabe speichern?"))
{
}

void EditProtokoll::neu()
{
    m_op.enableEdit();
    m_op.erzeugen();
}

void EditProtokoll::aendern()
{
    m_op.enableEdit();
    m_op.aenderen();
}

bool EditProtokoll::gepruefterSpeichern(Anlass pAnlass)
{
    // a thrown refusal is shown and counts as false
    return TQVRApplication::deliverSafely([&] {
        if (!m_op.pruefungImSpeichern && !m_op.requitedField())
            return false;
        if (m_op.vorSpeichern && !m_op.vorSpeichern(pAnlass))
            return false;
        if (!m_op.speichern())
            return false;
        ausfuehren(m_op.ketteRel);
        return true;
    });
}

bool EditProtokoll::speichern()
{
    if (!gepruefterSpeichern(Anlass::Speichern))
        return false;
    m_op.disableEdit();
    ausfuehren(m_op.gespeichert);
    ausfuehren(m_op.neuerEintrag);
    return true;
}

bool EditProtokoll::speichernNeu()
{
    if (!gepruefterSpeichern(Anlass::SpeichernNeu))
        return false;
    // a save that left edit mode itself starts it again for the next record
    if (!m_editing)
        m_op.enableEdit();
    m_op.erzeugen();
    return true;
}

void EditProtokoll::verwerfen()
{
    m_op.disableEdit();
    m_op.verwerfen();
    ausfuehren(m_op.neuLaden);
    ausfuehren(m_op.neuerEintrag);
}

void EditProtokoll::neuOderSpeichernNeu()
{
    if (m_editing)
        speichernNeu();
    else
        neu();
}

bool EditProtokoll::ok()
{
    if (!m_editing && !(m_op.ausstehend && m_op.ausstehend()))
        return true;
    if (!gepruefterSpeichern(Anlass::OK))
        return false;
    // the window closes: nothing to locate or reload
    m_op.disableEdit();
    return true;
}

void EditProtokoll::schliessen()
{
    if (!m_editing)
        return;
    m_op.disableEdit();
    m_op.verwerfen();
}

bool EditProtokoll::verlassen(bool pSpeicherbar)
{
    return verlassen({this}, pSpeicherbar);
}

bool EditProtokoll::verlassen(const QList<EditProtokoll *> &pOffen, bool pSpeicherbar)
{
    QList<EditProtokoll *> offen;
    for (EditProtokoll *p : pOffen)
        if (p->m_editing)
            offen << p;
    if (offen.isEmpty())
        return true;
    const int antwort =
        QVRUtils::ShowMessageDialog(offen.first()->m_frage, QVRUtils::mtConfirmation, QVRUtils::mbYesNoCancel);
    if (antwort == QVRUtils::mrYes) {
        if (!pSpeicherbar)
            return false;
        for (EditProtokoll *p : offen)
            if (!p->speichern())
                return false;
        return true;
    }
    if (antwort != QVRUtils::mrNo)
        return false;
    for (EditProtokoll *p : offen)
        p->verwerfen();
    return true;
}
