// A small client library for the binding tests. Built twice:
// TEST_ERIC_OHNE_CREATETH lacks EricCreateTH, which the program calls;
// TEST_ERIC_NUR_AUFGERUFENE lacks only the three functions the program never
// calls, and answers every tax number with a failure code whose low 16 bits
// are zero.

#include "platform/eric/EricApi.h"

#include <string>

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

struct EricRueckgabepuffer
{
    std::string inhalt;
};

TEST_EXPORT int EricBearbeiteVorgang(const char *, const char *, std::uint32_t, const eric_druck_parameter_t *,
                                     const eric_verschluesselungs_parameter_t *, EricTransferHandle *,
                                     EricRueckgabepufferHandle, EricRueckgabepufferHandle)
{
    return 1;
}
TEST_EXPORT EricRueckgabepufferHandle EricRueckgabepufferErzeugen(void) { return new EricRueckgabepuffer(); }
TEST_EXPORT int EricRueckgabepufferFreigeben(EricRueckgabepufferHandle p)
{
    delete p;
    return 0;
}
TEST_EXPORT const char *EricRueckgabepufferInhalt(EricRueckgabepufferHandle p) { return p->inhalt.c_str(); }
TEST_EXPORT int EricHoleFinanzamtLandNummern(EricRueckgabepufferHandle) { return 1; }
TEST_EXPORT int EricHoleFinanzaemter(const char *, EricRueckgabepufferHandle) { return 1; }
TEST_EXPORT int EricPruefeSteuernummer(const char *) { return 0x00010000; }
TEST_EXPORT int EricCloseHandleToCertificate(EricZertifikatHandle) { return 0; }
TEST_EXPORT int EricGetHandleToCertificate(EricZertifikatHandle *, std::uint32_t *, const char *) { return 1; }
TEST_EXPORT int EricGetPublicKey(const eric_verschluesselungs_parameter_t *, EricRueckgabepufferHandle) { return 1; }
TEST_EXPORT int EricMakeElsterStnr(const char *, const char *, const char *, EricRueckgabepufferHandle p)
{
    p->inhalt = "Testbibliothek";
    return 1;
}
#ifndef TEST_ERIC_OHNE_CREATETH
TEST_EXPORT int EricCreateTH(const char *, const char *, const char *, const char *, const char *, const char *,
                             const char *, const char *, const char *, EricRueckgabepufferHandle)
{
    return 1;
}
#endif
#ifndef TEST_ERIC_NUR_AUFGERUFENE
TEST_EXPORT std::uint32_t EricRueckgabepufferLaenge(EricRueckgabepufferHandle p)
{
    return static_cast<std::uint32_t>(p->inhalt.size());
}
TEST_EXPORT int EricChangePassword(const char *, const char *, const char *, EricRueckgabepufferHandle) { return 1; }
TEST_EXPORT int EricGetPinStatus(EricZertifikatHandle, std::uint32_t *, std::uint32_t) { return 1; }
#endif
