/*
 * Builds the shared head of the line dialogs as a three-column grid: label and Kennzahl field in
 * row 0, the wrapped text across row 1.
 */
#include "app/steuer/EuerZeilenKopf.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TEuerZeilenKopf::TEuerZeilenKopf(QWidget *pParent)
    : box(new QGroupBox(pParent))
{
    box->setObjectName(QStringLiteral("grbEuerKonto"));
    raster = new QGridLayout(box);
    kennzahl = new QLineEdit(box);
    kennzahl->setObjectName(QStringLiteral("editEuerKontoKennzahl"));
    bezeichnung = new QLabel(box);
    bezeichnung->setObjectName(QStringLiteral("lblEuerKontoBez"));
    bezeichnung->setWordWrap(true);
    raster->addWidget(new QLabel(QStringLiteral("Kennzahl"), box), 0, 0);
    raster->addWidget(kennzahl, 0, 1);
    // Row 1 is the last one used here, so a dialog adds its widgets from row 2 on.
    raster->addWidget(bezeichnung, 1, 0, 1, 3);
    raster->setColumnStretch(2, 1);
}
