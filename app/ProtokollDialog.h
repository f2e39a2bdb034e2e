#pragma once

#include "app/EditProtokoll.h"

#include <QList>

#include <functional>
#include <utility>

class QWidget;

// A dialog with an edit mode of its own for one record: it holds the
// record's editing protocol and names it to its base, whose OK stores the
// record and whose Escape, close box and Abbrechen ask before typed work
// goes. TDialog is TfrmCustomDialog or a dialog derived from it.
template <class TDialog>
class TProtokollDialog : public TDialog
{
protected:
    TProtokollDialog(QWidget *parent, EditProtokoll::Operationen pOperationen)
        : TDialog(parent), m_protokoll(this->editing, std::move(pOperationen))
    {
    }

    EditProtokoll &protokoll() { return m_protokoll; }
    QList<EditProtokoll *> protokolle() override { return {&m_protokoll}; }

    // Abbrechen, once the question let the dialog go: a record that Ja
    // stored closes it as OK does (the caller takes it), otherwise
    // pVerwerfen drops the typed work and it closes as cancelled.
    void abbrechenSchliessen(bool pGespeichert, const std::function<void()> &pVerwerfen)
    {
        if (pGespeichert) {
            this->done(1);
            return;
        }
        pVerwerfen();
        this->done(2);
    }

private:
    EditProtokoll m_protokoll;
};
