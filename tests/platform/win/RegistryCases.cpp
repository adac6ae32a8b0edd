// The registry through the Reg* functions: keys created, opened and deleted,
// typed values written and read back (and agreeing with what the system
// stores), enumeration, and the refusals of read-only and missing keys. Every
// case works below a key of its own under HKEY_CURRENT_USER\Software.
#include "WinCases.h"
#include "WinTestSupport.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <algorithm>

namespace wintest {

namespace {

using namespace platform::registry;

const std::u16string testRoot = u"Software\\OmbrelPlatformTests";

// The case's own key, deleted with everything below it at the end.
class TestKey {
public:
    TestKey()
        : path_(testRoot + u"\\" + platform::fromUtf8(std::to_string(GetCurrentProcessId())) + u"-" +
                platform::fromUtf8(std::to_string(counter_++)))
    {
    }
    ~TestKey()
    {
        Key root;
        if (root.open(CurrentUser, testRoot, Access::ReadWrite, false))
            root.deleteSubkeyTree(path_.substr(testRoot.size() + 1));
        RegDeleteKeyW(HKEY_CURRENT_USER, wide(testRoot).c_str());  // only when no other run uses it
    }
    const std::u16string& path() const { return path_; }

private:
    static inline unsigned counter_ = 0;
    std::u16string path_;
};

std::string describe(const Value& value)
{
    std::string text = "type " + std::to_string(static_cast<std::uint32_t>(value.type)) + ", text [";
    for (const char16_t unit : value.text)
        text += std::to_string(static_cast<unsigned>(unit)) + " ";
    text += "], dword " + std::to_string(value.dword) + ", bytes [";
    for (const std::uint8_t byte : value.bytes)
        text += std::to_string(byte) + " ";
    return text + "]";
}

Value makeValue(ValueType type, std::u16string text, std::vector<std::uint8_t> bytes)
{
    Value value;
    value.type = type;
    value.text = std::move(text);
    value.bytes = std::move(bytes);
    return value;
}

// The type and bytes the system keeps for a value.
bool rawValue(const std::u16string& keyPath, const std::u16string& name, DWORD& type, std::vector<BYTE>& data)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, wide(name).c_str(), nullptr, &type, nullptr, &size);
    data.resize(size);
    if (status == ERROR_SUCCESS)
        status = RegQueryValueExW(key, wide(name).c_str(), nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool setRawValue(const std::u16string& keyPath, const std::u16string& name, DWORD type, const std::vector<BYTE>& data)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyPath).c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const LSTATUS status =
        RegSetValueExW(key, wide(name).c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::vector<std::u16string> sorted(std::vector<std::u16string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::u16string joined(const std::vector<std::u16string>& names)
{
    std::u16string text;
    for (const std::u16string& name : names)
        text += (text.empty() ? u"" : u"|") + name;
    return text;
}

// Written through the layer, read back through a new handle, and stored by
// the system with the type and bytes that Windows programs expect.
void typedValuesRoundTrip()
{
    struct Row {
        const char* row;
        Value value;
        DWORD systemType;
        std::vector<BYTE> systemBytes;
    };
    const Row rows[] = {
        {"string", Value::fromString(u"Ombrel WEI"), REG_SZ,
         {'O', 0, 'm', 0, 'b', 0, 'r', 0, 'e', 0, 'l', 0, ' ', 0, 'W', 0, 'E', 0, 'I', 0, 0, 0}},
        {"empty string", Value::fromString(u""), REG_SZ, {0, 0}},
        {"non-ascii string", Value::fromString(u"\u00DF\u03A3\U0001F600"), REG_SZ,
         {0xDF, 0, 0xA3, 0x03, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
        {"expandable string", makeValue(ValueType::ExpandString, u"%SystemRoot%", {}), REG_EXPAND_SZ,
         {'%', 0, 'S', 0, 'y', 0, 's', 0, 't', 0, 'e', 0, 'm', 0, 'R', 0, 'o', 0, 'o', 0, 't', 0, '%', 0, 0, 0}},
        {"multi-string", makeValue(ValueType::MultiString, std::u16string(u"a\0bc\0", 5), {}), REG_MULTI_SZ,
         {'a', 0, 0, 0, 'b', 0, 'c', 0, 0, 0, 0, 0}},
        {"dword", Value::fromDWord(0x12345678u), REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"dword all bits", Value::fromDWord(0xFFFFFFFFu), REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"binary", Value::fromBinary({0x00, 0x01, 0x7F, 0x80, 0xFF, 0x00}), REG_BINARY,
         {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x00}},
        {"empty binary", Value::fromBinary({}), REG_BINARY, {}},
        {"large binary", Value::fromBinary(std::vector<std::uint8_t>(5000, 0xA5)), REG_BINARY,
         std::vector<BYTE>(5000, 0xA5)},
    };
    TestKey testKey;
    for (const Row& row : rows) {
        check::Context context(row.row);
        {
            Key writer;
            REQUIRE(writer.open(CurrentUser, testKey.path(), Access::ReadWrite, true));
            CHECK(writer.writeValue(u"Value", row.value));
        }
        Key reader;
        REQUIRE(reader.open(CurrentUser, testKey.path(), Access::Read, false));
        Value read = makeValue(ValueType::Other, u"stale", {9, 9});
        read.dword = 99;
        CHECK(reader.readValue(u"VALUE", read));  // names without regard to case
        CHECK_EQ(describe(read), describe(row.value));
        DWORD type = 0;
        std::vector<BYTE> bytes;
        CHECK(rawValue(testKey.path(), u"Value", type, bytes));
        CHECK_EQ(type, row.systemType);
        CHECK(bytes == row.systemBytes);
    }
}

// Values that other programs wrote, as the layer reads them.
void valuesWrittenByOthersAreRead()
{
    struct Row {
        const char* row;
        DWORD type;
        std::vector<BYTE> bytes;
        bool readable;
        Value expected;
    };
    const Row rows[] = {
        {"string without its end mark", REG_SZ, {'a', 0, 'b', 0}, true, Value::fromString(u"ab")},
        {"string with an odd byte", REG_SZ, {'a', 0, 'b'}, true, Value::fromString(u"a")},
        {"qword is another type", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, true,
         makeValue(ValueType::Other, u"", {1, 2, 3, 4, 5, 6, 7, 8})},
        {"dword of two bytes", REG_DWORD, {1, 2}, false, Value()},
        {"typeless", REG_NONE, {7}, true, makeValue(ValueType::None, u"", {7})},
    };
    TestKey testKey;
    Key key;
    REQUIRE(key.open(CurrentUser, testKey.path(), Access::ReadWrite, true));
    for (const Row& row : rows) {
        check::Context context(row.row);
        REQUIRE(setRawValue(testKey.path(), u"Other", row.type, row.bytes));
        Value read;
        CHECK_EQ(key.readValue(u"Other", read), row.readable);
        if (row.readable)
            CHECK_EQ(describe(read), describe(row.expected));
        else
            CHECK(!key.lastError().empty());
    }
    CHECK(!key.writeValue(u"Refused", makeValue(ValueType::Other, u"", {1})));
    CHECK(!key.hasValue(u"Refused"));
}

void enumeratesAndDeletes()
{
    TestKey testKey;
    Key key;
    REQUIRE(key.open(CurrentUser, testKey.path(), Access::ReadWrite, true));
    Key subkey;
    for (const char16_t* name : {u"Beta", u"alpha", u"Gamma\\Inner\\Deepest"})
        REQUIRE(key.openSubkey(name, Access::ReadWrite, true, subkey));
    REQUIRE(key.openSubkey(u"gamma\\inner", Access::ReadWrite, false, subkey));
    CHECK(subkey.writeValue(u"InInner", Value::fromDWord(1)));
    for (const char16_t* name : {u"One", u"two", u"Three"})
        CHECK(key.writeValue(name, Value::fromDWord(2)));

    CHECK_EQ(joined(sorted(key.subkeyNames())), std::u16string(u"Beta|Gamma|alpha"));
    CHECK_EQ(joined(sorted(key.valueNames())), std::u16string(u"One|Three|two"));
    CHECK(key.hasSubkey(u"GAMMA\\Inner"));
    CHECK(!key.hasSubkey(u"Gamma\\Missing"));
    CHECK(!key.hasSubkey(u""));

    CHECK(key.deleteValue(u"TWO"));
    CHECK(!key.hasValue(u"two"));
    CHECK(!key.deleteValue(u"two"));
    CHECK(!key.lastError().empty());
    CHECK_EQ(joined(sorted(key.valueNames())), std::u16string(u"One|Three"));

    subkey.close();
    CHECK(key.deleteSubkeyTree(u"gamma"));
    CHECK(!key.hasSubkey(u"Gamma"));
    CHECK(!key.deleteSubkeyTree(u"Gamma"));
    CHECK(!key.deleteSubkeyTree(u""));  // never the key itself
    CHECK_EQ(joined(sorted(key.subkeyNames())), std::u16string(u"Beta|alpha"));
    CHECK_EQ(joined(sorted(key.valueNames())), std::u16string(u"One|Three"));
}

void missingKeysAndRootsFail()
{
    TestKey testKey;
    Key key;
    CHECK(!key.open(CurrentUser, testKey.path() + u"\\Missing", Access::Read, false));
    CHECK(!key.isOpen());
    CHECK(!key.lastError().empty());
    CHECK(!key.hasSubkey(u"Missing"));
    Value value;
    CHECK(!key.readValue(u"x", value));
    CHECK(!key.open(PerformanceData, u"Software", Access::Read, false));
    CHECK(!key.open(0x80000010u, u"Software", Access::Read, false));
    // Empty parts of a path are skipped; the root itself opens, and closing
    // it leaves the root usable.
    CHECK(key.open(CurrentUser, u"\\Software\\\\", Access::Read, false));
    CHECK(key.hasSubkey(u"Microsoft") || key.hasSubkey(u"Wine"));
    CHECK(key.open(CurrentUser, u"", Access::Read, false));
    CHECK(key.hasSubkey(u"Software"));
    key.close();
    CHECK(key.open(CurrentUser, u"", Access::Read, false));
    CHECK(key.hasSubkey(u"Software"));
}

void readOnlyKeyRefusesChanges()
{
    TestKey testKey;
    {
        Key writer;
        REQUIRE(writer.open(CurrentUser, testKey.path() + u"\\Sub", Access::ReadWrite, true));
        REQUIRE(writer.writeValue(u"Kept", Value::fromString(u"original")));
    }
    Key key;
    CHECK(!key.open(CurrentUser, testKey.path() + u"\\New", Access::Read, true));  // creating needs write access
    REQUIRE(key.open(CurrentUser, testKey.path(), Access::Read, false));
    CHECK(!key.writeValue(u"Added", Value::fromDWord(1)));
    CHECK(!key.lastError().empty());
    Key sub;
    CHECK(!key.openSubkey(u"Created", Access::ReadWrite, true, sub));
    CHECK(!sub.isOpen());
    REQUIRE(key.openSubkey(u"Sub", Access::Read, false, sub));
    CHECK(!sub.writeValue(u"Kept", Value::fromString(u"changed")));
    CHECK(!sub.deleteValue(u"Kept"));
    CHECK(!key.deleteSubkeyTree(u"Sub"));
    Value value;
    CHECK(sub.readValue(u"Kept", value));
    CHECK_EQ(value.text, std::u16string(u"original"));
    CHECK(key.hasSubkey(u"Sub"));
    CHECK(!key.hasSubkey(u"Created"));
    CHECK(!key.hasValue(u"Added"));
}

// A key that another handle deleted fails with the system's reason.
void keyDeletedElsewhereFails()
{
    TestKey testKey;
    Key key;
    REQUIRE(key.open(CurrentUser, testKey.path() + u"\\Doomed", Access::ReadWrite, true));
    Key parent;
    REQUIRE(parent.open(CurrentUser, testKey.path(), Access::ReadWrite, false));
    REQUIRE(parent.deleteSubkeyTree(u"Doomed"));
    CHECK(!key.writeValue(u"x", Value::fromDWord(1)));
    CHECK(!key.lastError().empty());
}

}  // namespace

void addRegistryCases(std::vector<check::Case>& cases)
{
    const char* group = "registry";
    cases.push_back({group, "typed values round-trip as the system stores them", typedValuesRoundTrip});
    cases.push_back({group, "values written by others are read", valuesWrittenByOthersAreRead});
    cases.push_back({group, "enumerates and deletes", enumeratesAndDeletes});
    cases.push_back({group, "missing keys and roots fail", missingKeysAndRootsFail});
    cases.push_back({group, "read-only key refuses changes", readOnlyKeyRefusesChanges});
    cases.push_back({group, "key deleted elsewhere fails", keyDeletedElsewhereFails});
}

}  // namespace wintest
