#include "VereinAnlegen.h"

#include "bookkeeping/BO_Verein.h"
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
