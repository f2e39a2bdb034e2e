/*
 * Carries one update announcement as plain values, without an ID.
 */
#pragma once

#include "data/DTO_Base.h"

// Contents of the published update file.
class UpdateInfoDTO : public BaseDTO
{
public:
    QVRFormat::TDateTime Date = 0;
    // Kept as text, so a plain string comparison would put "10.0" before "9.0".
    QString Version;
    QString Message;
    QString Caption;
    QString url;

    UpdateInfoDTO() = default;
    UpdateInfoDTO(QVRFormat::TDateTime pDate, const QString &pVersion, const QString &pMessage,
                  const QString &pCaption, const QString &pUrl)
        : Date(pDate), Version(pVersion), Message(pMessage), Caption(pCaption), url(pUrl)
    {
    }
};
