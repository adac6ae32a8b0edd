// The registry: keys below predefined roots, holding named, typed values.
//
// Windows: the Reg* API. Elsewhere: a substitute store in one SQLite database
// per user ($OMBREL_REGISTRY_DB, else $XDG_CONFIG_HOME/ombrel-wei/registry.db,
// else ~/.config/ombrel-wei/registry.db), transactional and safe for several
// processes at once. Key and value names are compared without regard to case;
// key paths use "\" between their parts. No Qt here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::registry {

// The predefined roots, with their Windows handle values.
using RootKey = std::uint32_t;
inline constexpr RootKey ClassesRoot = 0x80000000u;
inline constexpr RootKey CurrentUser = 0x80000001u;
inline constexpr RootKey LocalMachine = 0x80000002u;
inline constexpr RootKey Users = 0x80000003u;
inline constexpr RootKey PerformanceData = 0x80000004u;
inline constexpr RootKey CurrentConfig = 0x80000005u;
inline constexpr RootKey DynData = 0x80000006u;

// Value types, with their Windows numbers.
enum class ValueType : std::uint32_t {
    None = 0,
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ
    Binary = 3,        // REG_BINARY
    DWord = 4,         // REG_DWORD
    MultiString = 7,   // REG_MULTI_SZ
    Other = 0xFFFFFFFFu,
};

struct Value {
    ValueType type = ValueType::None;
    std::u16string text;               // String, ExpandString, MultiString (each item ended by a NUL)
    std::vector<std::uint8_t> bytes;   // Binary, None, and the raw data of Other types
    std::uint32_t dword = 0;           // DWord

    static Value fromString(std::u16string text);
    static Value fromDWord(std::uint32_t value);
    static Value fromBinary(std::vector<std::uint8_t> bytes);
};

enum class Access { Read, ReadWrite };

// An open key. Move-only; closes itself.
class Key {
public:
    Key();
    ~Key();
    Key(Key&&) noexcept;
    Key& operator=(Key&&) noexcept;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Opens root\path ("" is the root itself; empty parts of the path are
    // skipped). With `create`, every missing key on the way is created (needs
    // ReadWrite). False when the key is missing, the root is unknown (so is
    // PerformanceData, which stores nothing), or access is refused;
    // lastError() says why.
    bool open(RootKey root, const std::u16string& path, Access access, bool create);

    // Opens a key below this one, as open() does; creating also needs this
    // key to be open for ReadWrite. `subkey` may be this key itself.
    bool openSubkey(const std::u16string& path, Access access, bool create, Key& subkey) const;

    bool isOpen() const;
    void close();

    bool hasValue(const std::u16string& name) const;
    // False when the value is missing or cannot be read.
    bool readValue(const std::u16string& name, Value& value) const;
    // False when the key was opened read-only, the type is Other (which has
    // no number to be stored under) or the store refuses.
    bool writeValue(const std::u16string& name, const Value& value);
    // False when the value is missing or cannot be deleted.
    bool deleteValue(const std::u16string& name);

    // `name` may be a path below this key; an empty one is refused.
    bool hasSubkey(const std::u16string& name) const;
    // Names as they were created, in creation order (Windows: the order the
    // system enumerates them).
    std::vector<std::u16string> subkeyNames() const;
    std::vector<std::u16string> valueNames() const;

    // Deletes the subkey with every key and value below it. False when it is
    // missing or cannot be deleted. An empty name is refused: a key never
    // deletes itself this way.
    bool deleteSubkeyTree(const std::u16string& name);

    // The reason of the last failure, in the system's words.
    std::u16string lastError() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::registry
