#pragma once

#include "data/DTO_List.h"
#include "data/DTO_Verein.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A club-year as a selector lists it: its ID and the text "year | name".
struct VereinEintrag
{
    int ID = -1;
    QString Text;
};

// Data access of the club-years (table VEREIN, rows identified by ID alone)
// and of their per-table generators.
class VereinDAO
{
public:
    virtual ~VereinDAO() = default;

    // Writes the row (its ID taken from getID) and creates the club-year's
    // 14 generators, all or nothing.
    virtual void insertVerein(const std::shared_ptr<VereinDTO> &pVerein) = 0;
    virtual void updateVerein(const std::shared_ptr<VereinDTO> &pVerein) = 0;
    // Removes the row and then the club-year's generators; an unknown ID does nothing.
    virtual void deleteVerein(int pID) = 0;
    // The next club-year ID from SEQ_VEREIN.
    virtual int getID() = 0;
    // By club number (exact text), club type and register year; nullptr when none.
    virtual std::shared_ptr<VereinDTO> getVereinDTO(const QString &pVereinNummer, int pVereinTypeID,
                                                    int pRegJahr) = 0;
    virtual std::shared_ptr<VereinDTO> getVereinDTO(int pID) = 0;
    // Every club-year, by register year and name; key "year | name".
    virtual TDTOList<VereinDTO> getVereinList() = 0;
    // The same club-years and keys from the VEREIN rows alone (one query).
    virtual QList<VereinEintrag> getVereinEintraege() = 0;
    // The register years of one club, ascending, as texts.
    virtual QStringList getVereinJahrList(const QString &pVereinNummer, int pVereinType) = 0;
};
