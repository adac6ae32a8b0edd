// The parts of the registry code that are the same on every system: building
// values, checking roots and types, and splitting key paths.
#include "platform/registry_internal.h"

#include <utility>

namespace platform::registry {

Value Value::fromString(std::u16string text)
{
    Value value;
    value.type = ValueType::String;
    value.text = std::move(text);
    return value;
}

Value Value::fromDWord(std::uint32_t number)
{
    Value value;
    value.type = ValueType::DWord;
    value.dword = number;
    return value;
}

Value Value::fromBinary(std::vector<std::uint8_t> bytes)
{
    Value value;
    value.type = ValueType::Binary;
    value.bytes = std::move(bytes);
    return value;
}

namespace detail {

bool isStorableRoot(RootKey root)
{
    switch (root) {
    case ClassesRoot:
    case CurrentUser:
    case LocalMachine:
    case Users:
    case CurrentConfig:
    case DynData:
        return true;
    default:
        return false;
    }
}

std::vector<std::u16string> keyPathParts(const std::u16string& path)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::u16string normalizedKeyPath(const std::u16string& path)
{
    std::u16string joined;
    for (const std::u16string& part : keyPathParts(path)) {
        if (!joined.empty())
            joined.push_back(u'\\');
        joined += part;
    }
    return joined;
}

bool isWritableType(ValueType type)
{
    switch (type) {
    case ValueType::None:
    case ValueType::String:
    case ValueType::ExpandString:
    case ValueType::Binary:
    case ValueType::DWord:
    case ValueType::MultiString:
        return true;
    default:
        return false;
    }
}

namespace {

std::vector<std::uint8_t> bytesOfTerminatedText(const std::u16string& text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFFu));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// A trailing odd byte is no whole unit and is left out.
std::u16string textOfTerminatedBytes(const std::vector<std::uint8_t>& bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    if (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

std::vector<std::uint8_t> bytesOfDWord(std::uint32_t number)
{
    return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
}

std::uint32_t dwordOfBytes(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t number = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        number = (number << 8) | bytes[i];
    return number;
}

bool isTextType(ValueType type)
{
    return type == ValueType::String || type == ValueType::ExpandString || type == ValueType::MultiString;
}

}  // namespace

std::vector<std::uint8_t> rawData(const Value& value)
{
    if (isTextType(value.type))
        return bytesOfTerminatedText(value.text);
    if (value.type == ValueType::DWord)
        return bytesOfDWord(value.dword);
    return value.bytes;
}

bool valueFromRawData(std::uint32_t type, std::vector<std::uint8_t> data, Value& value)
{
    Value decoded;
    decoded.type = static_cast<ValueType>(type);
    if (isTextType(decoded.type)) {
        decoded.text = textOfTerminatedBytes(data);
    } else if (decoded.type == ValueType::DWord) {
        if (data.size() != 4)
            return false;
        decoded.dword = dwordOfBytes(data);
    } else {
        if (decoded.type != ValueType::None && decoded.type != ValueType::Binary)
            decoded.type = ValueType::Other;
        decoded.bytes = std::move(data);
    }
    value = std::move(decoded);
    return true;
}

}  // namespace detail

}  // namespace platform::registry
