#include "common/ui/QVRKnopfZeile.h"

#include "common/ui/QVRButton.h"

#include <QHBoxLayout>

TQVRKnopfZeile::TQVRKnopfZeile(QWidget *pParent, QBoxLayout *pZiel)
    : fParent(pParent), fZeile(new QHBoxLayout)
{
    fZeile->addStretch(1);
    pZiel->addLayout(fZeile);
}

TQVRButton *TQVRKnopfZeile::add(const char *name, const QString &caption)
{
    auto *b = new TQVRButton(fParent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    // in front of the closing stretch
    fZeile->insertWidget(fZeile->count() - 1, b);
    return b;
}
