// Fuzz target: the assessment file reader. Any bytes are read or refused with
// its own error; a document it reads gives the same score texts as a DOM of
// the whole document.
#include "FuzzCheck.h"
#include "scores/AssessmentFileError.h"
#include "scores/AssessmentXml.h"

#include <QDomDocument>

#include <cstdint>

namespace {

QString DomText(const QDomElement& winSpr, const char* name)
{
    return winSpr.firstChildElement(QLatin1String(name)).text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(datastore::MaximumFileSize))
        return 0;
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    datastore::AssessmentScoreTexts read;
    try {
        read = datastore::ParseAssessment(content, QStringLiteral("fuzz.xml"));
    } catch (const AssessmentFileError&) {
        return 0;
    }
    // Accepted documents are shallow and carry no document type declaration,
    // so the DOM reads them quickly too.
    QDomDocument document;
    FUZZ_CHECK(document.setContent(content));
    const QDomElement winSpr = document.documentElement().firstChildElement(QStringLiteral("WinSPR"));
    FUZZ_CHECK(read.system == DomText(winSpr, "SystemScore"));
    FUZZ_CHECK(read.cpu == DomText(winSpr, "CpuScore"));
    FUZZ_CHECK(read.memory == DomText(winSpr, "MemoryScore"));
    FUZZ_CHECK(read.graphics == DomText(winSpr, "GraphicsScore"));
    FUZZ_CHECK(read.gaming == DomText(winSpr, "GamingScore"));
    FUZZ_CHECK(read.disk == DomText(winSpr, "DiskScore"));
    return 0;
}
