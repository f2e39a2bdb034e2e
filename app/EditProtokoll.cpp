#include "app/EditProtokoll.h"

#include <utility>

namespace {

void ausfuehren(const std::function<void()> &pOperation)
{
    if (pOperation)
        pOperation();
}

} // namespace

EditProtokoll::EditProtokoll(const bool &pEditing, Operationen pOperationen)
    : m_editing(pEditing), m_op(std::move(pOperationen))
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

bool EditProtokoll::gepruefterSpeichern()
{
    if (!(m_op.requitedField() && m_op.speichern()))
        return false;
    ausfuehren(m_op.ketteRel);
    return true;
}

bool EditProtokoll::speichern()
{
    if (!gepruefterSpeichern())
        return false;
    m_op.disableEdit();
    ausfuehren(m_op.gespeichert);
    return true;
}

bool EditProtokoll::speichernNeu()
{
    if (!gepruefterSpeichern())
        return false;
    m_op.erzeugen();
    return true;
}

void EditProtokoll::verwerfen()
{
    m_op.disableEdit();
    m_op.verwerfen();
    ausfuehren(m_op.neuLaden);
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
    return !m_editing || speichern();
}

void EditProtokoll::abbrechen()
{
    if (m_editing)
        verwerfen();
}

void EditProtokoll::schliessen()
{
    if (!m_editing)
        return;
    m_op.disableEdit();
    m_op.verwerfen();
}
