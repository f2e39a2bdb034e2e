#pragma once

#include "app/U_CustomDialog.h"

#include <QList>
#include <QStringList>

// The chart-of-accounts documents per kind of club, PDF files in the
// "kontenplan" folder of the program directory; a button opens its file.
class TfrmKontenplanPDF : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmKontenplanPDF(QWidget *parent = nullptr);

    static int DoIt();

    // The document names, one per button, in their order.
    static const QStringList &dokumente();
    // The file of a document: program directory + "kontenplan/" + name + ".pdf".
    static QString datei(const QString &aDokument);

    QList<TQVRButton *> btnDokumente;

    void dokumentClick(const QString &aDokument);
    // The document's file; a missing one is made first from the chart templates.
    static QString dokumentErstellen(const QString &aDokument);

protected:
    void btnAbbrechenClick() override { done(1); }
};
