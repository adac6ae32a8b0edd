#include "settings/Scrambler.h"

#include <cstdint>

namespace scrambler {

namespace {

// Unsigned 32-bit arithmetic, cut to 16 bits: no signed overflow on the way.
quint16 NextKey(quint16 key, quint16 scrambledByte)
{
    const std::uint32_t sum = std::uint32_t{key} + scrambledByte;
    return static_cast<quint16>(sum * KeyFactor + KeyIncrement);
}

quint16 LowByte(QChar c)
{
    return c.unicode() & 0xFF;
}

quint16 KeyByte(quint16 key)
{
    return key >> 8;
}

} // namespace

QString Scramble(const QString& s, quint16 key)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const quint16 scrambled = LowByte(s[i]) ^ KeyByte(key);
        out[i] = QChar(scrambled);
        key = NextKey(key, scrambled);
    }
    return out;
}

QString Unscramble(const QString& s, quint16 key)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const quint16 scrambled = LowByte(s[i]);
        out[i] = QChar(static_cast<char16_t>(scrambled ^ KeyByte(key)));
        key = NextKey(key, scrambled);
    }
    return out;
}

namespace {

bool KeptAsItIs(QChar c)
{
    return c >= u'!' && c <= u'~' && c != u'%' && c != u'"' && c != u'\'';
}

QString UpperHex(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString Escape(QChar c)
{
    if (c.unicode() > 0xFF)
        return QStringLiteral("%u") + UpperHex(c.unicode(), 4);
    return QLatin1Char('%') + UpperHex(c.unicode(), 2);
}

int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The value of `count` hex digits at `at`, or -1 when they are not all there.
int HexValue(const QString& text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Decodes the escape sequence whose "%" is at `at` into `unit` and returns
// its length, or 0 when no valid sequence starts there.
qsizetype DecodeEscape(const QString& text, qsizetype at, QChar& unit)
{
    if (const int value = HexValue(text, at + 1, 2); value >= 0) {
        unit = QChar(static_cast<char16_t>(value));
        return 3;
    }
    if (at + 1 < text.size() && text[at + 1] == u'u') {
        if (const int value = HexValue(text, at + 2, 4); value >= 0) {
            unit = QChar(static_cast<char16_t>(value));
            return 6;
        }
    }
    return 0;
}

} // namespace

QString ToStoredForm(const QString& scrambled)
{
    QString stored;
    stored.reserve(scrambled.size() * 3);
    for (QChar c : scrambled) {
        if (KeptAsItIs(c))
            stored += c;
        else
            stored += Escape(c);
    }
    return stored;
}

QString FromStoredForm(const QString& stored)
{
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();) {
        QChar unit;
        const qsizetype length = stored[i] == u'%' ? DecodeEscape(stored, i, unit) : 0;
        text += length > 0 ? unit : stored[i];
        i += length > 0 ? length : 1;
    }
    return text;
}

} // namespace scrambler
