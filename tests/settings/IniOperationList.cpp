#include "settings/IniOperationList.h"

#include <stdexcept>

namespace inireplay {

namespace {

std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

char16_t hexUnit(const std::string& digits)
{
    std::size_t used = 0;
    const unsigned long unit = std::stoul(digits, &used, 16);
    if (used != 4)
        throw std::runtime_error("bad \\u escape: " + digits);
    return static_cast<char16_t>(unit);
}

std::u16string unescape(const std::string& field)
{
    std::u16string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\' || i + 1 == field.size()) {
            text += static_cast<char16_t>(static_cast<unsigned char>(c));
            continue;
        }
        const char escape = field[++i];
        switch (escape) {
        case 't': text += u'\t'; break;
        case 'r': text += u'\r'; break;
        case 'n': text += u'\n'; break;
        case 'u':
            text += hexUnit(field.substr(i + 1, 4));
            i += 4;
            break;
        default: text += static_cast<char16_t>(escape); break;
        }
    }
    return text;
}

Operation parseLine(const std::string& line)
{
    std::vector<std::string> fields = splitFields(line);
    if (fields.size() < 3 || fields.size() > 6)
        throw std::runtime_error("an operation needs 3 to 6 fields: " + line);
    fields.resize(6);
    return {fields[0], fields[1], fields[2], unescape(fields[3]), unescape(fields[4]), unescape(fields[5])};
}

}  // namespace

bool changesFile(const std::string& action)
{
    return action == "write" || action == "delete" || action == "erase";
}

std::vector<Operation> parseOperations(const std::string& text)
{
    std::vector<Operation> operations;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            operations.push_back(parseLine(line));
        begin = end + 1;
    }
    return operations;
}

}  // namespace inireplay
