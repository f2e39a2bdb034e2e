#include "VereinAnlegen.h"

#include "bookkeeping/BO_Spend.h"
#include "bookkeeping/BO_Verein.h"
#include "data/DTO_Adresse.h"
#include "data/DTO_Spender.h"
#include "data/DTO_Verein.h"
#include "data/DTO_VereinType.h"

std::shared_ptr<VereinDTO> vereinAnlegen(int id, int jahr, const QString &name, const QString &nummer)
{
    auto v = std::make_shared<VereinDTO>();
    v->ID = id;
    v->Name = name;
    v->Nummer = nummer;
    v->RegisterJahr = jahr;
    v->VereinType = std::make_shared<VereinTypeDTO>(1, QString());
    VereinBO::getInstance()->insertVerein(v);
    return VereinBO::getInstance()->getVerein(id);
}

int spenderAnlegen(int verein, int jahr, const QString &name)
{
    SpendBO *spenden = SpendBO::getInstance();
    auto s = std::make_shared<SpenderDTO>();
    s->ID = spenden->getNextSpenderID(verein);
    s->SpenderNr = SpendBO::getSpenderNummer(jahr, s->ID);
    s->Name = name;
    s->Vorname = QStringLiteral("Eva");
    s->AdresseID = VereinBO::getInstance()->getAdresseID();
    s->VereinID = verein;
    spenden->insertSpender(s);
    auto a = std::make_shared<AdresseDTO>();
    a->ID = s->AdresseID;
    a->PLZ = QStringLiteral("12345");
    a->HAUSENUMMER = QStringLiteral("1");
    a->ORT = QStringLiteral("Musterstadt");
    VereinBO::getInstance()->insertAdresse(verein, a);
    return s->ID;
}
