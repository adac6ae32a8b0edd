// Fuzz target: the score-sheet template's line decoder. Any line decodes
// without fault; a page made of the input's printable characters comes back
// unchanged through encoding and decoding.
#include "FuzzCheck.h"
#include "util/TemplateCodec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    templatecodec::DecodeTemplateLine(line);

    // Printable ASCII with blanks inside but not at either end, which the
    // decoder trims by design.
    QString page;
    for (const std::uint8_t byte : line)
        page += QChar(byte % 96 == 95 ? ' ' : 32 + byte % 96);
    page = page.trimmed();
    FUZZ_CHECK(templatecodec::DecodeTemplateLine(templatecodec::EncodeTemplatePage(page)) == page);
    return 0;
}
