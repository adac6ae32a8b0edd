// The operation list of the INI differential (tests/fixtures/ini/operations.tsv),
// read the same way by the Windows replay program and by the Linux test, so
// both sides replay exactly the same calls. Plain C++: the Windows side is
// built without Qt.
#pragma once

#include <string>
#include <vector>

namespace inireplay {

struct Operation {
    std::string caseName;
    std::string file;          // a fixture's name, or "-" for no file at the start
    std::string action;        // read, keys, section, sections, write, delete, erase
    std::u16string section;
    std::u16string key;
    std::u16string value;      // the value of a write, the default of a read
};

// Operations that change the file; after each, the file's bytes are compared.
bool changesFile(const std::string& action);

// One operation per line, fields separated by tabs; lines that are empty or
// start with '#' are skipped. Fields are ASCII with the escapes \t, \r, \n,
// \uXXXX and a doubled backslash. Throws std::runtime_error on a malformed line.
std::vector<Operation> parseOperations(const std::string& text);

}  // namespace inireplay
