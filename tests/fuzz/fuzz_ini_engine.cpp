// Fuzz target: the INI engine on any file. Reading never faults, and a value
// written under any section and key reads back as written, or the write is
// refused with its own error and the file stays as it was.
//
// Input: one byte for the length of the section name, one for the key's and
// one for the value's, then those three texts (one character per byte), and
// the rest is the file.
#include "FuzzCheck.h"
#include "settings/IniFileService.h"
#include "settings/SettingsErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <stdexcept>

namespace {

// Printable ASCII, blanks and the characters that mean something in a line.
QString TextOf(const std::uint8_t* bytes, std::size_t size)
{
    static const char alphabet[] = "ab =;[]\t\"'#\v0\\";
    QString text;
    for (std::size_t index = 0; index < size; ++index) {
        const std::uint8_t byte = bytes[index];
        text += byte < 0x80 ? QChar(alphabet[byte % (sizeof alphabet - 1)]) : QChar(0x20 + byte % 0x5F);
    }
    return text;
}

// A value as a read gives it back: blanks at both ends and one pair of
// matching quotes around it removed.
QString AsRead(const QString& value)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v'; };
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && isBlank(value[begin]))
        ++begin;
    while (end > begin && isBlank(value[end - 1]))
        --end;
    QString text = value.sliced(begin, end - begin);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        text = text.sliced(1, text.size() - 2);
    return text;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t sectionLength = data[0] % 8;
    const std::size_t keyLength = data[1] % 8;
    const std::size_t valueLength = data[2] % 16;
    if (size < 3 + sectionLength + keyLength + valueLength)
        return 0;
    const std::uint8_t* cursor = data + 3;
    const QString section = TextOf(cursor, sectionLength);
    cursor += sectionLength;
    const QString key = TextOf(cursor, keyLength);
    cursor += keyLength;
    const QString value = TextOf(cursor, valueLength);
    cursor += valueLength;
    const QByteArray content(reinterpret_cast<const char*>(cursor), static_cast<qsizetype>(data + size - cursor));

    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ombrel-fuzz-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(content) == content.size());
    }

    IniFileService ini(path);
    for (const QString& name : ini.ReadSections()) {
        for (const QString& entry : ini.ReadSection(name))
            ini.ReadString(name, entry, QStringLiteral("default"));
    }

    try {
        ini.WriteString(section, key, value);
    } catch (const std::invalid_argument&) {
        FUZZ_CHECK(ReadAll(path) == content);
        return 0;
    }
    FUZZ_CHECK(ini.ReadString(section, key, QStringLiteral("\x01missing")) == AsRead(value));
    // A second write of the same key changes that line, not the file's size.
    const qsizetype sizeAfterFirstWrite = ReadAll(path).size();
    ini.WriteString(section, key, value);
    FUZZ_CHECK(ReadAll(path).size() == sizeAfterFirstWrite);
    return 0;
}
