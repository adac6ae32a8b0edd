// Replays the INI differential's operation list through the Windows profile
// functions and prints every answer, and the file's bytes after each change,
// one record a line:
//   <case> TAB <step> TAB answer TAB <UTF-16 code units, 4 hex digits each>
//   <case> TAB <step> TAB bytes  TAB <bytes, 2 hex digits each, or "-": no file>
// A list (section names, key names, a section's lines) is its items, each
// followed by U+0000, as the functions return it; a change answers "ok" or
// "failed". Each case works on a fresh copy of its file in the work folder.
//
// Usage: ini_profile_replay <operation list> <fixture folder> <work folder>
#include "settings/IniOperationList.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Large enough for any list of the corpus; a read uses the 2048 characters
// of the settings component's own buffer.
constexpr DWORD ListCapacity = 32767;
constexpr DWORD ReadCapacity = 2048;

std::wstring wide(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

std::string hexUnits(const wchar_t* text, std::size_t length)
{
    std::string hex;
    char digits[5];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(text[i]));
        hex += digits;
    }
    return hex;
}

std::string hexBytes(const std::string& bytes)
{
    std::string hex;
    char digits[3];
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        hex += digits;
    }
    return hex;
}

std::string fileBytesOrDash(const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return "-";
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return hexBytes(bytes);
}

std::string answer(const inireplay::Operation& op, const std::wstring& path)
{
    const std::wstring section = wide(op.section);
    const std::wstring key = wide(op.key);
    const std::wstring value = wide(op.value);
    // A list's length counts each item's NUL but not the final one.
    std::vector<wchar_t> buffer(ListCapacity + 1, L'\0');
    if (op.action == "read") {
        const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), buffer.data(),
                                                      ReadCapacity, path.c_str());
        return hexUnits(buffer.data(), length);
    }
    if (op.action == "keys") {
        const DWORD length = GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(), ListCapacity,
                                                      path.c_str());
        return hexUnits(buffer.data(), length);
    }
    if (op.action == "sections") {
        const DWORD length = GetPrivateProfileSectionNamesW(buffer.data(), ListCapacity, path.c_str());
        return hexUnits(buffer.data(), length);
    }
    if (op.action == "section") {
        const DWORD length = GetPrivateProfileSectionW(section.c_str(), buffer.data(), ListCapacity, path.c_str());
        return hexUnits(buffer.data(), length);
    }
    BOOL done = FALSE;
    if (op.action == "write")
        done = WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str());
    else if (op.action == "delete")
        done = WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, path.c_str());
    else if (op.action == "erase")
        done = WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, path.c_str());
    else
        throw std::runtime_error("unknown operation: " + op.action);
    return hexUnits(done ? L"ok" : L"failed", done ? 2 : 6);
}

std::string readAll(const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        throw std::runtime_error("cannot read the operation list");
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

void replay(const std::vector<inireplay::Operation>& operations, const std::wstring& fixtures,
            const std::wstring& work)
{
    std::string currentCase;
    int step = 0;
    std::wstring path;
    for (const inireplay::Operation& op : operations) {
        if (op.caseName != currentCase) {
            currentCase = op.caseName;
            step = 0;
            path = work + L"\\" + wide(op.caseName) + L".ini";
            if (op.file != "-" && !CopyFileW((fixtures + L"\\" + wide(op.file)).c_str(), path.c_str(), FALSE))
                throw std::runtime_error("cannot copy " + op.file);
        }
        ++step;
        std::cout << op.caseName << '\t' << step << "\tanswer\t" << answer(op, path) << '\n';
        if (inireplay::changesFile(op.action))
            std::cout << op.caseName << '\t' << step << "\tbytes\t" << fileBytesOrDash(path) << '\n';
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::cerr << "usage: ini_profile_replay <operation list> <fixture folder> <work folder>\n";
        return 2;
    }
    try {
        replay(inireplay::parseOperations(readAll(argv[1])), argv[2], argv[3]);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
    return 0;
}
