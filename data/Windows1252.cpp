/*
 * Decodes Windows-1252 bytes block by block through iconv, whose handle the unique_ptr closes,
 * also when an exception leaves the function.
 */
#include "data/Windows1252.h"

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace {

struct IconvCloser
{
    void operator()(void *cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

} // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    iconv_t raw = iconv_open("UTF-16LE", "WINDOWS-1252");
    if (raw == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("Der Zeichensatz Windows-1252 steht nicht zur Verfügung.");
    std::unique_ptr<void, IconvCloser> cd(raw);

    QString result;
    result.reserve(bytes.size());
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char16_t buffer[1024];
    while (inLeft > 0) {
        char *out = reinterpret_cast<char *>(buffer);
        size_t outLeft = sizeof(buffer);
        const size_t rc = iconv(raw, &in, &inLeft, &out, &outLeft);
        // Appended before the result is judged, because iconv may have converted bytes before it
        // stopped.
        result.append(QStringView(buffer, qsizetype((sizeof(buffer) - outLeft) / sizeof(char16_t))));
        if (rc == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // A byte without a character in the code page: keep its number.
            result.append(QChar(static_cast<unsigned char>(*in)));
            // iconv leaves the pointer on the byte it refused, so without this step the loop would
            // stop there forever. 0x81 becomes U+0081.
            ++in;
            --inLeft;
        }
    }
    return result;
}
