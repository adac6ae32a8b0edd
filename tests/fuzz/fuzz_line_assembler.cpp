// Fuzz target: the assembler of the assessment tool's console lines. However
// the output is cut into chunks, the lines shown at the end are the same, and
// no line is ever longer than the limit.
#include "FuzzCheck.h"
#include "assessment/LineAssembler.h"

#include <QStringList>

#include <cstdint>

namespace {

constexpr qsizetype LineLimit = 64;

// Applies deliveries to the lines a console window would show.
void Show(const QList<LineAssembler::Delivery>& deliveries, QStringList& screen)
{
    for (const LineAssembler::Delivery& delivery : deliveries) {
        FUZZ_CHECK(delivery.text.size() <= LineLimit);
        if (delivery.startsNewLine || screen.isEmpty())
            screen.append(delivery.text);
        else
            screen.last() = delivery.text;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the chunk sizes of the second feeding.
    const unsigned chunkSeed = data[0];
    const QByteArrayView output(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    LineAssembler whole(LineLimit);
    QStringList wholeScreen;
    Show(whole.Feed(output), wholeScreen);
    Show(whole.Finish(), wholeScreen);

    LineAssembler chunked(LineLimit);
    QStringList chunkedScreen;
    qsizetype offset = 0;
    unsigned step = chunkSeed;
    while (offset < output.size()) {
        step = step * 33 + 7;
        const qsizetype length = std::min<qsizetype>(1 + step % 9, output.size() - offset);
        Show(chunked.Feed(output.sliced(offset, length)), chunkedScreen);
        offset += length;
    }
    Show(chunked.Finish(), chunkedScreen);

    FUZZ_CHECK(wholeScreen == chunkedScreen);
    return 0;
}
