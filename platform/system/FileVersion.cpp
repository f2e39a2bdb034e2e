#include "platform/system/FileVersion.h"

namespace QVRSystem {

QString programName()
{
    return QStringLiteral("QVR Vereins-Dorvo");
}

QString programFileVersion()
{
#if defined(QVR_VERSION_MAJOR) && defined(QVR_VERSION_MINOR) && defined(QVR_VERSION_PATCH)
    const int tweak =
#if defined(QVR_VERSION_TWEAK)
        QVR_VERSION_TWEAK + 0;
#else
        0;
#endif
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QVR_VERSION_MAJOR + 0)
        .arg(QVR_VERSION_MINOR + 0)
        .arg(QVR_VERSION_PATCH + 0)
        .arg(tweak);
#else
    return QString();
#endif
}

} // namespace QVRSystem
