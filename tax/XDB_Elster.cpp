#include "tax/XDB_Jahressteuern.h"
#include "tax/XDB_USTVoranmeldung.h"

namespace {

template <typename T>
T neuesElster()
{
    const TXMLDocument d = TXMLDocument::neu(QStringLiteral("Elster"), XDBElster::namespaceUri());
    return T(d.dom(), d.dom().documentElement());
}

} // namespace

XDB_USTVoranmeldung::TXMLElster XDB_USTVoranmeldung::NewElster()
{
    return neuesElster<TXMLElster>();
}

XDB_Jahressteuern::TXMLElster XDB_Jahressteuern::NewElster()
{
    return neuesElster<TXMLElster>();
}
