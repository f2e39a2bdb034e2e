#include "app/U_CustomDialog.h"

#include "app/EditProtokoll.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRUtilsUi.h"
#include "platform/ui/ShownText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kLinksBreite = 160;

// Width of the longest word of a label's text in its font.
int laengstesWort(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    int breite = 0;
    for (const QString &wort : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        breite = std::max(breite, fm.horizontalAdvance(wort));
    return breite;
}
} // namespace

TfrmCustomDialog::TfrmCustomDialog(QWidget *parent)
    : TfrmBasicForm(parent), fLinksBreite(kLinksBreite)
{
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top, 1);

    panLeft = new QFrame(this);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    panLeft->setFixedWidth(kLinksBreite);
    auto *left = new QVBoxLayout(panLeft);
    sbtHilfe = new TQVRSpeedButton(panLeft);
    sbtHilfe->setObjectName(QStringLiteral("sbtHilfe"));
    sbtHilfe->setCaption(QStringLiteral("Hilfe"));
    sbtHilfe->setToolTip(QStringLiteral("Hilfe"));
    sbtHilfe->setAlignment(taCenter);
    lblTitel = new QLabel(panLeft);
    lblTitel->setObjectName(QStringLiteral("lblTitel"));
    QFont bold = lblTitel->font();
    bold.setBold(true);
    lblTitel->setFont(bold);
    lblTitel->setWordWrap(true);
    lblInhalt = new QLabel(panLeft);
    lblInhalt->setObjectName(QStringLiteral("lblInhalt"));
    lblInhalt->setWordWrap(true);
    left->addWidget(sbtHilfe);
    left->addWidget(lblTitel);
    left->addWidget(lblInhalt);
    left->addStretch(1);
    top->addWidget(panLeft);

    panRight = new QFrame(this);
    panRight->setObjectName(QStringLiteral("panRight"));
    panRightLayout = new QVBoxLayout(panRight);
    top->addWidget(panRight, 1);

    panBottom = new QFrame(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    auto *bottom = new QHBoxLayout(panBottom);
    bottom->addStretch(1);
    btnOK = new TQVRButton(panBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setCaption(QStringLiteral("&OK"));
    btnAbbrechen = new TQVRButton(panBottom);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnAbbrechen->setCaption(QStringLiteral("&Abbrechen"));
    btnOK->setColorStyle(lcsAqua);
    btnAbbrechen->setColorStyle(lcsAqua);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnAbbrechen);
    outer->addWidget(panBottom);

    connectClick(btnOK, [this] { btnOKClick(); });
    connect(btnAbbrechen, &TQVRButton::clicked, this, [this] { btnAbbrechenClick(); });
    connect(sbtHilfe, &TQVRSpeedButton::clicked, this, [this] { sbtHilfeClick(); });
}

void TfrmCustomDialog::showEvent(QShowEvent *event)
{
    TfrmBasicForm::showEvent(event);   // the subclasses' FormShow may set the texts
    linkeSpalteAnpassen();
}

void TfrmCustomDialog::linkeSpalteAnpassen()
{
    // Word-wrapped labels cannot break inside a word: widen the left panel for the longest one.
    const QMargins rand = panLeft->layout()->contentsMargins();
    const int wort = std::max(laengstesWort(lblTitel), laengstesWort(lblInhalt));
    const int breite = std::max(fLinksBreite, wort + rand.left() + rand.right() + 2);
    panLeft->setFixedWidth(breite);
    // A window does not ask its wrapped labels how high they get: each keeps
    // the height of all its lines at the panel's width, at any window size.
    for (QLabel *label : {lblTitel, lblInhalt}) {
        label->setText(ShownText::lines(label->text()));
        label->setMinimumHeight(std::max(0, label->heightForWidth(breite - rand.left() - rand.right())));
    }
}

void TfrmCustomDialog::reject()
{
    btnAbbrechenClick();
}

void TfrmCustomDialog::btnOKClick()
{
    for (EditProtokoll *p : protokolle())
        if (!p->ok())
            return;
    done(1);
}

void TfrmCustomDialog::btnAbbrechenClick()
{
    if (eingabeVerlassen())
        done(2);
}

void TfrmCustomDialog::sbtHilfeClick()
{
    QVRUtils::OpenForUser(QVRInstallpfad + QStringLiteral("Hilfe/Qvr_Hilfe.htm"));
}
