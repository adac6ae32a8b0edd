#include "assessment/LineAssembler.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

// The number of bytes of the UTF-8 character that `lead` starts, or 0 when it
// cannot start a multi-byte character (ASCII, continuation bytes, the overlong
// leads C0 and C1, and F5 to FF).
int SequenceLength(uchar lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether `byte` may follow the incomplete character `sequence`. The second
// byte's range after some leads shuts out overlong forms (E0, F0), surrogates
// (ED) and code points beyond U+10FFFF (F4), as the UTF-8 decoder does.
bool ContinuesSequence(QByteArrayView sequence, uchar byte)
{
    if (sequence.size() == 1) {
        switch (uchar(sequence.front())) {
        case 0xE0:
            return byte >= 0xA0 && byte <= 0xBF;
        case 0xED:
            return byte >= 0x80 && byte <= 0x9F;
        case 0xF0:
            return byte >= 0x90 && byte <= 0xBF;
        case 0xF4:
            return byte >= 0x80 && byte <= 0x8F;
        default:
            break;
        }
    }
    return byte >= 0x80 && byte <= 0xBF;
}

// The number of bytes of the character at `position`: a whole valid UTF-8
// character, or else the single byte.
qsizetype CharacterLengthAt(QByteArrayView line, qsizetype position)
{
    const int length = SequenceLength(uchar(line[position]));
    if (length == 0 || position + length > line.size())
        return 1;
    for (int i = 1; i < length; ++i) {
        if (!ContinuesSequence(line.sliced(position, i), uchar(line[position + i])))
            return 1;
    }
    return length;
}

// Where the character just before `cursor` starts.
qsizetype PreviousCharacterStart(QByteArrayView line, qsizetype cursor)
{
    for (qsizetype length = 2; length <= 4 && length <= cursor; ++length) {
        if (CharacterLengthAt(line, cursor - length) == length)
            return cursor - length;
    }
    return std::max<qsizetype>(cursor - 1, 0);
}

// Bytes that stand for themselves and need no look at their neighbours.
bool IsPlainByte(char byte)
{
    switch (byte) {
    case '\0':
    case '\a':
    case '\b':
    case '\n':
    case '\r':
        return false;
    default:
        return uchar(byte) < 0x80;
    }
}

QString DecodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder system(QStringConverter::System, QStringConverter::Flag::Stateless);
    text = system.decode(bytes);
    if (!system.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

constexpr qsizetype LongestCharacter = 4;

}  // namespace

LineAssembler::LineAssembler(qsizetype lineLimit) : lineLimit_(std::max(lineLimit, LongestCharacter)) {}

QList<LineAssembler::Delivery> LineAssembler::Feed(QByteArrayView chunk)
{
    qsizetype position = 0;
    while (position < chunk.size()) {
        const qsizetype taken = TakePlainRun(chunk.sliced(position));
        if (taken > 0) {
            position += taken;
            continue;
        }
        TakeByte(chunk[position]);
        ++position;
    }
    DeliverChangedLine();
    return std::exchange(deliveries_, {});
}

QList<LineAssembler::Delivery> LineAssembler::Finish()
{
    FlushPendingSequence();
    DeliverChangedLine();
    ClearLine();
    return std::exchange(deliveries_, {});
}

// Appends the plain bytes at the start of `bytes` in one go, which is how most
// output goes; returns how many were taken (0 when the next byte needs the
// byte-by-byte rules or the line is full).
qsizetype LineAssembler::TakePlainRun(QByteArrayView bytes)
{
    if (!pendingSequence_.isEmpty() || cursor_ != line_.size())
        return 0;
    const qsizetype room = lineLimit_ - line_.size();
    const auto end = bytes.begin() + std::min(room, bytes.size());
    const qsizetype run = std::find_if_not(bytes.begin(), end, IsPlainByte) - bytes.begin();
    if (run > 0) {
        line_.append(bytes.first(run));
        cursor_ = line_.size();
        lineChanged_ = true;
    }
    return run;
}

void LineAssembler::TakeByte(char byte)
{
    if (TakePendingSequenceByte(byte))
        return;
    TakeControlOrCharacter(byte);
}

// Adds `byte` to a held incomplete UTF-8 character when it continues it, and
// writes the character once whole. A byte that does not continue it leaves the
// held bytes to stand for themselves; `byte` then still has to be taken.
bool LineAssembler::TakePendingSequenceByte(char byte)
{
    if (pendingSequence_.isEmpty())
        return false;
    if (!ContinuesSequence(pendingSequence_, uchar(byte))) {
        FlushPendingSequence();
        return false;
    }
    pendingSequence_.append(byte);
    if (pendingSequence_.size() == SequenceLength(uchar(pendingSequence_.front()))) {
        WriteCharacter(pendingSequence_);
        pendingSequence_.clear();
    }
    return true;
}

void LineAssembler::TakeControlOrCharacter(char byte)
{
    switch (byte) {
    case '\n':
        EndLine();
        return;
    case '\r':
        // Only moves the cursor, so "\r\n" ends the line with its text
        // untouched, whether or not a chunk ends between the two.
        cursor_ = 0;
        return;
    case '\b':
        cursor_ = PreviousCharacterStart(line_, cursor_);
        return;
    case '\0':
    case '\a':
        WriteCharacter(" ");
        return;
    default:
        break;
    }
    if (SequenceLength(uchar(byte)) > 0)
        pendingSequence_.append(byte);
    else
        WriteCharacter(QByteArrayView(&byte, 1));
}

// Writes one character at the cursor: appended at the end of the line, or in
// place of the character under the cursor.
void LineAssembler::WriteCharacter(QByteArrayView character)
{
    qsizetype replaced = cursor_ < line_.size() ? CharacterLengthAt(line_, cursor_) : 0;
    if (!line_.isEmpty() && line_.size() - replaced + character.size() > lineLimit_) {
        // The line is full: it goes out as it stands and the text goes on in a new one.
        DeliverLine();
        ClearLine();
        replaced = 0;
    }
    line_.replace(cursor_, replaced, character);
    cursor_ += character.size();
    lineChanged_ = true;
}

// The held bytes of a character that will not be completed stand for
// themselves, one character each.
void LineAssembler::FlushPendingSequence()
{
    const QByteArray bytes = std::exchange(pendingSequence_, {});
    for (const char byte : bytes)
        WriteCharacter(QByteArrayView(&byte, 1));
}

void LineAssembler::EndLine()
{
    DeliverLine();
    ClearLine();
}

void LineAssembler::DeliverLine()
{
    deliveries_.append({DecodeLine(line_), !lineDelivered_});
    lineDelivered_ = true;
    lineChanged_ = false;
}

void LineAssembler::DeliverChangedLine()
{
    if (lineChanged_)
        DeliverLine();
}

void LineAssembler::ClearLine()
{
    line_.resize(0);  // keeps the capacity for the next line
    cursor_ = 0;
    lineDelivered_ = false;
    lineChanged_ = false;
}
