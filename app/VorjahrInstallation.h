#pragma once

#include <QString>

class QWidget;

// Choosing the program of an earlier installation; its data folder itself is
// found by FruehereInstallation.
namespace VorjahrInstallation {

// Lets the user choose the earlier program; its folder with a trailing "/",
// empty when cancelled.
QString programmOrdnerWaehlen(QWidget *parent, const QString &filter, const QString &startOrdner = QString());

} // namespace VorjahrInstallation
