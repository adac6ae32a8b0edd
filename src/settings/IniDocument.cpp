#include "settings/IniDocument.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf16LeMark("\xFF\xFE", 2);
const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);

IniDocument::Encoding DetectEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf16LeMark))
        return IniDocument::Encoding::Utf16LeWithBom;
    if (bytes.startsWith(Utf8Mark))
        return IniDocument::Encoding::Utf8WithBom;
    return IniDocument::Encoding::Ansi;
}

QString DecodeUtf16Le(const char* bytes, qsizetype length)
{
    // Done by hand rather than by a codec so that every code unit, even a
    // stray surrogate, comes back unchanged when the line is written again.
    QString text(length / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(low | (high << 8)));
    }
    return text;
}

QByteArray EncodeUtf16Le(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i] = static_cast<char>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    return bytes;
}

QStringConverter::Encoding ByteEncoding(IniDocument::Encoding encoding)
{
    return encoding == IniDocument::Encoding::Utf8WithBom ? QStringConverter::Utf8 : QStringConverter::System;
}

}  // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument document;
    document.source_ = bytes;
    document.encoding_ = DetectEncoding(bytes);
    if (document.encoding_ == Encoding::Utf16LeWithBom && bytes.size() % 2 != 0) {
        // A cut UTF-16 file ends in half a code unit. It becomes a whole unit
        // with a zero high byte: no byte of the file is lost, a character of
        // U+0000..U+00FF comes back exactly, and what is written after it
        // stays aligned (left odd, every later unit would read as gibberish).
        document.source_.append('\0');
    }
    document.splitLines(document.byteOrderMark().size());
    return document;
}

QByteArray IniDocument::toBytes() const
{
    const QByteArray encodedBreak = encode(lineBreak_);
    QByteArray bytes = byteOrderMark();
    bytes.reserve(source_.size() + encodedBreak.size());
    for (const Line& line : lines_) {
        if (line.rawBegin < 0) {
            bytes += encode(line.text);
            bytes += encodedBreak;
            continue;
        }
        bytes.append(source_.constData() + line.rawBegin, line.rawLength);
        if (line.breakAdded)
            bytes += encodedBreak;
    }
    return bytes;
}

void IniDocument::setLine(qsizetype index, const QString& text)
{
    lines_[static_cast<size_t>(index)] = Line{text};
}

void IniDocument::insertLine(qsizetype index, const QString& text)
{
    if (index > 0) {
        Line& previous = lines_[static_cast<size_t>(index - 1)];
        if (previous.rawBegin >= 0 && !previous.hasBreak)
            previous.breakAdded = true;
    }
    lines_.insert(lines_.begin() + index, Line{text});
}

void IniDocument::removeLines(const QList<qsizetype>& indexes)
{
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < lineCount(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        kept.push_back(std::move(lines_[static_cast<size_t>(i)]));
    }
    lines_ = std::move(kept);
}

// Cuts the bytes after the byte-order mark into lines at CR LF, LF or a lone
// CR. A UTF-16 file is cut at whole code units (fromBytes completes an odd
// last byte).
void IniDocument::splitLines(qsizetype begin)
{
    const qsizetype unit = encoding_ == Encoding::Utf16LeWithBom ? 2 : 1;
    const qsizetype end = source_.size();
    bool styleSeen = false;
    qsizetype lineBegin = begin;
    qsizetype offset = begin;
    while (offset < end) {
        const qsizetype current = unitAt(offset);
        const qsizetype contentEnd = offset;
        offset += unit;
        if (current != '\r' && current != '\n')
            continue;
        if (current == '\r' && offset < end && unitAt(offset) == '\n')
            offset += unit;
        if (!styleSeen)
            lineBreak_ = current == '\n' ? QStringLiteral("\n") : QStringLiteral("\r\n");
        styleSeen = true;
        lines_.push_back(Line{decode(lineBegin, contentEnd - lineBegin), lineBegin, offset - lineBegin, true, false});
        lineBegin = offset;
    }
    if (lineBegin < end)
        lines_.push_back(Line{decode(lineBegin, end - lineBegin), lineBegin, end - lineBegin, false, false});
}

qsizetype IniDocument::unitAt(qsizetype offset) const
{
    const auto low = static_cast<unsigned char>(source_[offset]);
    if (encoding_ != Encoding::Utf16LeWithBom)
        return low;
    return low | (static_cast<unsigned char>(source_[offset + 1]) << 8);
}

QString IniDocument::decode(qsizetype begin, qsizetype length) const
{
    const char* bytes = source_.constData() + begin;
    if (encoding_ == Encoding::Utf16LeWithBom)
        return DecodeUtf16Le(bytes, length);
    // Each line on its own, so that a broken byte sequence cannot spill over
    // into the next line; a byte-order mark inside the text stays a character.
    QStringDecoder decoder(ByteEncoding(encoding_),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, length));
}

QByteArray IniDocument::encode(const QString& text) const
{
    if (encoding_ == Encoding::Utf16LeWithBom)
        return EncodeUtf16Le(text);
    QStringEncoder encoder(ByteEncoding(encoding_), QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QByteArray IniDocument::byteOrderMark() const
{
    switch (encoding_) {
    case Encoding::Utf16LeWithBom:
        return Utf16LeMark;
    case Encoding::Utf8WithBom:
        return Utf8Mark;
    case Encoding::Ansi:
        break;
    }
    return {};
}
