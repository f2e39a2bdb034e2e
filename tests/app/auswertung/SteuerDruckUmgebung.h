#pragma once

// The surroundings the print tests of the tax forms share: a small club-year,
// the stand-in tax library, a file dialog that answers with a chosen name,
// and the files the program hands to the user collected instead of opened.
#include "tests/reports/BerichtVerein.h"

#include "app/QVRDateiDialog.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/steuer/SteuerDruck.h"
#include "common/QVRVariable.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/system/OpenForUser.h"
#include "tax/QO_Elster.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

class SteuerDruckUmgebung : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AuswertungAbschnitt::eintragen();
        QVRInstallpfad = verein.programmPfad() + u'/';
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QStringLiteral(QVR_PROGRAM_DIR "/libericapi.so"));
        QVRVerein->Stammdaten->ElsterSteuerNummer = QStringLiteral("2893081508152");
        QVRDateiDialog::setAntwort([this](const QVRDateiDialog::TAnfrage &) { return antwort; });
        QVRSystem::setOpenHandler([this](const QUrl &url) {
            geoeffnet << url.toLocalFile();
            return true;
        });
    }

    void TearDown() override
    {
        TfrmAuswertung::Freigeben();
        SteuerDruck::anfragen() = {};
        QVRDateiDialog::setAntwort({});
        QVRSystem::setOpenHandler({});
        ElsterQO::freigeben();
        ElsterQO::setBibliothekPfad(QString());
    }

    BerichtVerein verein;
    QTemporaryDir dir;
    QString antwort;
    QStringList geoeffnet;
};
