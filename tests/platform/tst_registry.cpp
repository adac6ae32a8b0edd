// The registry substitute on POSIX: keys and values in one SQLite database,
// looked up without regard to case, shared by threads and processes, and left
// consistent by a writer that is killed.
#include "support/EnvironmentOverride.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <QtTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::registry;

// Exercises the POSIX registry substitute through its Key class under QtTest. init points the
// store at a fresh temporary folder before every test function and data row, so each run starts
// with an empty store, and cleanup drops that setting again. Tests open keys under roots, write
// and read typed Values, enumerate and delete names and trees, and check that refused calls leave
// a non-empty lastError(). Helpers in the anonymous namespace supply tables of key operations and
// drive writer threads and forked processes; the parent then reads the results back through keys
// of its own. The metatype declaration lets Value travel through QTest data columns.
Q_DECLARE_METATYPE(platform::registry::Value)

namespace {

// Converts between QString and the UTF-16 strings the registry API takes; both sides are UTF-16,
// so NULs and surrogate pairs pass through unit for unit.
std::u16string u16(const QString& text)
{
    return text.toStdU16String();
}

QString qs(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// Keeps the order of the names, so comparing against a QStringList also checks enumeration order.
QStringList qsl(const std::vector<std::u16string>& texts)
{
    QStringList list;
    for (const std::u16string& text : texts)
        list << qs(text);
    return list;
}

// Every field of a value in one line, so that a mismatch shows all of them;
// the text is spelled out unit by unit to make NULs visible.
QString describe(const Value& value)
{
    QStringList units;
    for (const char16_t unit : value.text)
        units << QString::number(static_cast<uint>(unit), 16);
    // Views the bytes as a QByteArray only to use toHex with a space separator; {0xAB, 0xCD}
    // prints as "ab cd".
    const QByteArray bytes(reinterpret_cast<const char*>(value.bytes.data()),
                           static_cast<qsizetype>(value.bytes.size()));
    // The type is printed as its number, so a value of a type without a name still gets a readable
    // line.
    return QStringLiteral("type %1, text [%2], dword %3, bytes [%4]")
        .arg(static_cast<std::uint32_t>(value.type))
        .arg(units.join(QLatin1Char(' ')))
        .arg(value.dword)
        .arg(QString::fromLatin1(bytes.toHex(' ')));
}

// Sets every field directly, for types without a fromX factory and for deliberately odd
// combinations such as typeless data or a read target filled with stale fields.
Value makeValue(ValueType type, const std::u16string& text, std::uint32_t dword, std::vector<std::uint8_t> bytes)
{
    Value value;
    value.type = type;
    value.text = text;
    value.dword = dword;
    value.bytes = std::move(bytes);
    return value;
}

// Checks a call that reports its reason through the key's lastError().
#define VERIFY_KEY_CALL(call, key) QVERIFY2((call), qPrintable(qs((key).lastError())))

// Each key operation by name, for tables of operations that must all fail on
// a key in some state. The key is expected to hold a value "v" and a subkey
// "Child" when it is alive.
using KeyOperation = std::function<bool(Key&)>;

// Built once, on first call, as a function-local static. std::map orders the names, which fixes
// the row order of the data tables that iterate it. Each operation returns true only on success;
// the two enumerations count as success only when they return names, so on a dead key an empty
// list is the expected failure.
const std::map<QString, KeyOperation>& keyOperations()
{
    static const std::map<QString, KeyOperation> operations = {
        {QStringLiteral("readValue"), [](Key& key) { Value value; return key.readValue(u"v", value); }},
        {QStringLiteral("hasValue"), [](Key& key) { return key.hasValue(u"v"); }},
        {QStringLiteral("writeValue"), [](Key& key) { return key.writeValue(u"v", Value::fromDWord(2)); }},
        {QStringLiteral("deleteValue"), [](Key& key) { return key.deleteValue(u"v"); }},
        {QStringLiteral("openSubkey"),
         [](Key& key) { Key subkey; return key.openSubkey(u"Child", Access::Read, false, subkey); }},
        {QStringLiteral("createSubkey"),
         [](Key& key) { Key subkey; return key.openSubkey(u"Fresh", Access::ReadWrite, true, subkey); }},
        {QStringLiteral("hasSubkey"), [](Key& key) { return key.hasSubkey(u"Child"); }},
        {QStringLiteral("deleteSubkeyTree"), [](Key& key) { return key.deleteSubkeyTree(u"Child"); }},
        {QStringLiteral("subkeyNames"), [](Key& key) { return !key.subkeyNames().empty(); }},
        {QStringLiteral("valueNames"), [](Key& key) { return !key.valueNames().empty(); }},
    };
    return operations;
}

// Roots expected to hold keys; rootsAreSeparate walks them in this order and probes each next root
// before anything is written to it.
const std::vector<RootKey> storableRoots = {ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData};

// Writes into CurrentUser\Shared from several writers at once; each writer
// adds its own values and subkeys, so every one of them must be there after.
constexpr int writerCount = 4;
// With 4 writers of 40 rounds, Shared ends with 160 values, and each subkey w0 to w3 with the 40
// subkeys n0 to n39.
constexpr int writesPerWriter = 40;

// Unique across writers, for example writer 2 in round 5 gives "w2-5", so no two writers ever
// touch the same value.
std::u16string writerValueName(int writer, int round)
{
    return u16(QStringLiteral("w%1-%2").arg(writer).arg(round));
}

// Encodes writer and round, for example writer 3 in round 17 gives 3017; unique while rounds stay
// below 1000.
std::uint32_t writerNumber(int writer, int round)
{
    return static_cast<std::uint32_t>(writer * 1000 + round);
}

// Each round writes one value on the given key and creates a two-level path below it, so value
// writes and subkey creation both run concurrently. Stops at the first failure and returns false,
// which the caller counts.
bool runWriter(Key& shared, int writer)
{
    for (int round = 0; round < writesPerWriter; ++round) {
        Key created;
        // Round 0 also creates the w<writer> level; later rounds add only the n<round> key below
        // it.
        const std::u16string path = u16(QStringLiteral("w%1\\n%2").arg(writer).arg(round));
        if (!shared.writeValue(writerValueName(writer, round), Value::fromDWord(writerNumber(writer, round)))
            || !shared.openSubkey(path, Access::ReadWrite, true, created))
            return false;
    }
    return true;
}

// Opens CurrentUser\Shared itself, creating it when absent, so the writer works through a Key of
// its own; used by threads and by forked children alike.
bool runWriterOnOwnConnection(int writer)
{
    Key shared;
    return shared.open(CurrentUser, u"Shared", Access::ReadWrite, true) && runWriter(shared, writer);
}

// The two texts the killed writer alternates between; long enough that a
// write spans several database pages.
const std::u16string firstText(6000, u'a');
// Both texts have the same length, so only their content tells which write was stored.
const std::u16string secondText(6000, u'b');

// Child side of the kill test: writes in a loop until it is killed, and says
// so through the pipe once the first round is stored. Leaves with status 1 if
// anything fails, which the parent notices.
[[noreturn]] void writeUntilKilled(int readyPipe)
{
    Key victim;
    if (!victim.open(CurrentUser, u"Victim", Access::ReadWrite, true))
        _exit(1);
    // Each round swaps the big text, rebuilds the four-level path, writes into its deepest key,
    // and in rounds 0, 3, 6 and so on deletes the whole Tree again, so a kill can land inside any
    // of these steps.
    for (std::uint32_t round = 0;; ++round) {
        Key deep;
        if (!victim.writeValue(u"text", Value::fromString(round % 2 ? secondText : firstText))
            || !victim.openSubkey(u"Tree\\1\\2\\3", Access::ReadWrite, true, deep)
            || !deep.writeValue(u"round", Value::fromDWord(round))
            || (round % 3 == 0 && !victim.deleteSubkeyTree(u"Tree")))
            _exit(1);
        // Signals only after round 0 has fully succeeded, so the parent knows Victim and its text
        // exist before it kills.
        if (round == 0 && write(readyPipe, "x", 1) != 1)
            _exit(1);
    }
}

// Child side of the simultaneous-open test: waits until the parent closes
// the start pipe, so that every child opens the new store at the same moment,
// then leaves with status 0 if the open worked and 1 (and the reason) if not.
[[noreturn]] void openAfterStartSignal(int startPipe)
{
    // read returns 0 only at end of file, that is once every copy of the write end is closed; the
    // parent writes nothing, so any other result, errors included, leaves with status 2.
    char byte = 0;
    if (read(startPipe, &byte, 1) != 0)
        _exit(2);
    Key key;
    if (key.open(CurrentUser, u"Software", Access::ReadWrite, true))
        _exit(0);
    // The exit status carries only pass or fail, so the reason is printed to the inherited stderr.
    std::fprintf(stderr, "open failed: %s\n", qPrintable(qs(key.lastError())));
    _exit(1);
}

// Builds CurrentUser\Top\Doomed and Top\Doomed\Child, each with the value
// "v" and a subkey "Child", so that every key operation has something to work
// on while they live.
bool makeDoomedTree(std::uint32_t number)
{
    // Opens with create set, so it works whether Top exists or not, and after the tree was deleted
    // it rebuilds it with the new number.
    for (const char16_t* path : {u"Top\\Doomed", u"Top\\Doomed\\Child"}) {
        Key key;
        Key child;
        // Opening Top\Doomed\Child in the second pass finds the key the first pass made as
        // "Child", and adds its own value and Top\Doomed\Child\Child.
        if (!key.open(CurrentUser, path, Access::ReadWrite, true) || !key.writeValue(u"v", Value::fromDWord(number))
            || !key.openSubkey(u"Child", Access::ReadWrite, true, child))
            return false;
    }
    return true;
}

}  // namespace

// QtTest runs each private slot in declaration order, each data-driven slot once per row of its
// _data partner, with init and cleanup around every run.
class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensPaths_data();
    void opensPaths();
    void keepsFirstSpelling();
    void opensSubkeyIntoItself();

    void roundTripsValues_data();
    void roundTripsValues();
    void overwritesWithAnotherType_data();
    void overwritesWithAnotherType();
    void refusesValuesOfUnknownType_data();
    void refusesValuesOfUnknownType();
    void enumeratesInCreationOrder();
    void deletesValues_data();
    void deletesValues();

    void deletesSubkeyTree_data();
    void deletesSubkeyTree();
    void refusesToDeleteTree_data();
    void refusesToDeleteTree();

    void readOnlyKeyRefusesChanges();
    void rootsAreSeparate();
    void refusesUnknownRoots_data();
    void refusesUnknownRoots();
    void unopenedKeysFail_data();
    void unopenedKeysFail();
    void keyDeletedElsewhereFails_data();
    void keyDeletedElsewhereFails();

    void concurrentWritersLoseNothing_data();
    void concurrentWritersLoseNothing();
    void killedWriterLeavesConsistentStore();
    void simultaneousFirstOpensSucceed();

    void placesDatabaseFile_data();
    void placesDatabaseFile();

private:
    // Creates CurrentUser\Top\Doomed\Deep\Deeper and CurrentUser\Top\Sibling,
    // each with a value.
    void buildTree();

    // Holds registry.db and any other files a test makes; removed with its contents in cleanup.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<EnvironmentOverride> environment_;
};

void RegistryTest::init()
{
    // A new folder per run, so every test function and data row starts from an empty store.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    environment_ = std::make_unique<EnvironmentOverride>();
    // The folder is still empty, so the first open of each run meets a store that has to be set
    // up.
    environment_->set("OMBREL_REGISTRY_DB", QFile::encodeName(folder_->filePath(QStringLiteral("registry.db"))));
}

void RegistryTest::cleanup()
{
    // The environment override goes first, before the folder it points into is removed.
    environment_.reset();
    folder_.reset();
}

void RegistryTest::buildTree()
{
    Key deeper;
    // Opening the deepest path with create makes Top, Doomed and Deep on the way, which the opens
    // without create below rely on.
    VERIFY_KEY_CALL(deeper.open(CurrentUser, u"Top\\Doomed\\Deep\\Deeper", Access::ReadWrite, true), deeper);
    VERIFY_KEY_CALL(deeper.writeValue(u"deepest", Value::fromDWord(4)), deeper);
    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::ReadWrite, false), top);
    Key doomed;
    // A failing openSubkey reports through the parent key, since the target is not open, hence top
    // is passed for the message.
    VERIFY_KEY_CALL(top.openSubkey(u"Doomed", Access::ReadWrite, false, doomed), top);
    VERIFY_KEY_CALL(doomed.writeValue(u"doomed", Value::fromString(u"gone soon")), doomed);
    Key sibling;
    VERIFY_KEY_CALL(top.openSubkey(u"Sibling", Access::ReadWrite, true, sibling), top);
    VERIFY_KEY_CALL(sibling.writeValue(u"kept", Value::fromDWord(7)), sibling);
}

// ---------------------------------------------------------------------------
// Paths and names

void RegistryTest::opensPaths_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("opens");

    QTest::newRow("same path") << "Software\\Ombrel" << "Software\\Ombrel" << true;
    QTest::newRow("parent of a nested path") << "A\\B\\C" << "A\\B" << true;
    QTest::newRow("deeper than created") << "A\\B" << "A\\B\\C" << false;
    QTest::newRow("sibling") << "A\\B" << "A\\C" << false;
    QTest::newRow("prefix of a name") << "Alpha" << "Alp" << false;
    // Doubled, leading and trailing backslashes give empty parts, which are dropped, so both spell
    // a\b.
    QTest::newRow("empty parts skipped") << "a\\\\b\\" << "\\a\\b" << true;
    // An empty path names the root itself, which must open like any created key.
    QTest::newRow("the root itself") << "" << "" << true;
    QTest::newRow("case: ascii") << "Software\\Ombrel" << "SOFTWARE\\ombrel" << true;
    QTest::newRow("case: latin-1") << QStringLiteral("Größe") << QStringLiteral("GRÖßE") << true;
    QTest::newRow("case: latin ext-a") << QStringLiteral("Łódź") << QStringLiteral("łÓDŹ") << true;
    QTest::newRow("case: greek with tonos") << QStringLiteral("Άλφα") << QStringLiteral("άΛΦΑ") << true;
    // The upper-case Σ must match the lower-case spelling of the same word.
    QTest::newRow("case: greek final sigma") << QStringLiteral("ΟΔΟΣ") << QStringLiteral("οδος") << true;
    QTest::newRow("case: cyrillic") << QStringLiteral("Ёлка") << QStringLiteral("ёЛКА") << true;
    // Only case is ignored: an accented letter is a different letter.
    QTest::newRow("case: accent differs") << QStringLiteral("Ombrel") << QStringLiteral("Ombrél") << false;
    // ß has no single upper-case partner here, so STRASSE names another key; the latin-1 row shows
    // ß matching only itself.
    QTest::newRow("case: sharp s is no ss") << QStringLiteral("Straße") << QStringLiteral("STRASSE") << false;
}

void RegistryTest::opensPaths()
{
    QFETCH(QString, created);
    QFETCH(QString, opened);
    QFETCH(bool, opens);

    Key writer;
    VERIFY_KEY_CALL(writer.open(CurrentUser, u16(created), Access::ReadWrite, true), writer);
    Key reader;
    // Read access without create, so the reader finds only what the writer made; a failed open
    // must leave the key closed and give a reason.
    QCOMPARE(reader.open(CurrentUser, u16(opened), Access::Read, false), opens);
    QCOMPARE(reader.isOpen(), opens);
    if (!opens)
        QVERIFY(!reader.lastError().empty());
}

void RegistryTest::keepsFirstSpelling()
{
    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::ReadWrite, true), top);
    Key ignored;
    VERIFY_KEY_CALL(top.openSubkey(u"Alpha", Access::ReadWrite, true, ignored), top);
    // ALPHA matches the existing Alpha, so this adds Inner below it instead of a second subkey.
    VERIFY_KEY_CALL(top.openSubkey(u"ALPHA\\Inner", Access::ReadWrite, true, ignored), top);
    VERIFY_KEY_CALL(top.openSubkey(u"beta", Access::ReadWrite, true, ignored), top);
    VERIFY_KEY_CALL(top.writeValue(u"Size", Value::fromDWord(1)), top);
    // SIZE overwrites Size: the data becomes 2, but the name keeps its first spelling.
    VERIFY_KEY_CALL(top.writeValue(u"SIZE", Value::fromDWord(2)), top);

    QCOMPARE(qsl(top.subkeyNames()), QStringList({"Alpha", "beta"}));
    QCOMPARE(qsl(top.valueNames()), QStringList({"Size"}));
    Value value;
    VERIFY_KEY_CALL(top.readValue(u"size", value), top);
    QCOMPARE(value.dword, 2u);
    QVERIFY(top.hasSubkey(u"alpha\\INNER"));
}

void RegistryTest::opensSubkeyIntoItself()
{
    Key key;
    VERIFY_KEY_CALL(key.open(CurrentUser, u"Top", Access::ReadWrite, true), key);
    // The target is the key itself; a failed open must leave it open on Top, neither closed nor
    // moved.
    QVERIFY(!key.openSubkey(u"Missing", Access::ReadWrite, false, key));
    QVERIFY(key.isOpen());
    VERIFY_KEY_CALL(key.writeValue(u"atTop", Value::fromDWord(1)), key);

    // A successful open into itself moves the key down to Top\A\B, so its later calls act there
    // while Top keeps only atTop.
    VERIFY_KEY_CALL(key.openSubkey(u"A\\B", Access::ReadWrite, true, key), key);
    VERIFY_KEY_CALL(key.writeValue(u"atB", Value::fromDWord(2)), key);
    QCOMPARE(qsl(key.valueNames()), QStringList({"atB"}));
    Key check;
    VERIFY_KEY_CALL(check.open(CurrentUser, u"Top", Access::Read, false), check);
    QCOMPARE(qsl(check.valueNames()), QStringList({"atTop"}));
}

// ---------------------------------------------------------------------------
// Values

void RegistryTest::roundTripsValues_data()
{
    QTest::addColumn<Value>("value");

    QTest::newRow("string") << Value::fromString(u"Ombrel WEI");
    QTest::newRow("empty string") << Value::fromString(u"");
    // The length is given explicitly, since the literal would otherwise end at its NUL.
    QTest::newRow("string with embedded NUL") << Value::fromString(std::u16string(u"one\0two", 7));
    QTest::newRow("string ending in NUL") << Value::fromString(std::u16string(u"end\0", 4));
    // Letters from three scripts, a character outside the basic plane stored as a surrogate pair,
    // and the euro sign.
    QTest::newRow("non-ASCII string") << Value::fromString(u"Größe Σοφία Ёлка \U0001F600 \u20AC");
    QTest::newRow("expandable string") << makeValue(ValueType::ExpandString, u"%SystemRoot%\\x", 0, {});
    // The multi-string keeps its NUL separators and final NUL as plain text units.
    QTest::newRow("multi-string") << makeValue(ValueType::MultiString, std::u16string(u"a\0bc\0", 5), 0, {});
    QTest::newRow("dword 0") << Value::fromDWord(0);
    QTest::newRow("dword all bits") << Value::fromDWord(0xFFFFFFFFu);
    QTest::newRow("dword byte order") << Value::fromDWord(0x12345678u);
    QTest::newRow("binary") << Value::fromBinary({0x00, 0x01, 0x7F, 0x80, 0xFF, 0x00});
    QTest::newRow("empty binary") << Value::fromBinary({});
    // A None value still carries bytes, which must come back although the type has no text or
    // number.
    QTest::newRow("typeless with data") << makeValue(ValueType::None, u"", 0, {0xAB, 0xCD});
}

void RegistryTest::roundTripsValues()
{
    QFETCH(Value, value);

    {
        // The writer goes out of scope at the end of this block, so the read below runs only after
        // it is closed.
        Key writer;
        VERIFY_KEY_CALL(writer.open(CurrentUser, u"Values", Access::ReadWrite, true), writer);
        VERIFY_KEY_CALL(writer.writeValue(u"v", value), writer);
    }
    // A fresh connection, and a target whose fields are all taken: every field
    // must come from the store.
    Key reader;
    VERIFY_KEY_CALL(reader.open(CurrentUser, u"Values", Access::Read, false), reader);
    Value read = makeValue(ValueType::Other, u"stale", 99, {9, 9});
    VERIFY_KEY_CALL(reader.readValue(u"v", read), reader);
    // The expected Value has default unused fields while read started with "stale", 99 and {9, 9},
    // so any field the read leaves untouched shows up in the comparison.
    QCOMPARE(describe(read), describe(value));
    // Value names ignore case as well: "V" finds "v".
    QVERIFY(reader.hasValue(u"V"));
}

void RegistryTest::overwritesWithAnotherType_data()
{
    QTest::addColumn<Value>("first");
    QTest::addColumn<Value>("second");

    QTest::newRow("string to dword") << Value::fromString(u"text") << Value::fromDWord(5);
    QTest::newRow("dword to binary") << Value::fromDWord(5) << Value::fromBinary({1, 2, 3});
    QTest::newRow("binary to string") << Value::fromBinary({1, 2, 3}) << Value::fromString(u"text");
    QTest::newRow("string to empty string") << Value::fromString(u"text") << Value::fromString(u"");
    // Same text, only the type differs, so only the stored type can tell them apart.
    QTest::newRow("expandable to plain string")
        << makeValue(ValueType::ExpandString, u"%TEMP%", 0, {}) << Value::fromString(u"%TEMP%");
    // Overwriting with empty bytes must not keep the old byte.
    QTest::newRow("binary to empty binary") << Value::fromBinary({1}) << Value::fromBinary({});
}

void RegistryTest::overwritesWithAnotherType()
{
    QFETCH(Value, first);
    QFETCH(Value, second);

    Key key;
    VERIFY_KEY_CALL(key.open(CurrentUser, u"Values", Access::ReadWrite, true), key);
    VERIFY_KEY_CALL(key.writeValue(u"v", first), key);
    VERIFY_KEY_CALL(key.writeValue(u"v", second), key);
    Value read;
    VERIFY_KEY_CALL(key.readValue(u"v", read), key);
    QCOMPARE(describe(read), describe(second));
    // An overwrite replaces the entry and never leaves a second one with the same name.
    QCOMPARE(qsl(key.valueNames()), QStringList({"v"}));
}

void RegistryTest::refusesValuesOfUnknownType_data()
{
    QTest::addColumn<std::uint32_t>("type");

    QTest::newRow("other") << static_cast<std::uint32_t>(ValueType::Other);
    QTest::newRow("qword, unknown here") << 11u;
    QTest::newRow("link, unknown here") << 6u;
}

void RegistryTest::refusesValuesOfUnknownType()
{
    QFETCH(std::uint32_t, type);

    Key key;
    VERIFY_KEY_CALL(key.open(CurrentUser, u"Values", Access::ReadWrite, true), key);
    // A refused write must store nothing, so a type check that fails cannot leave a partial value
    // behind.
    QVERIFY(!key.writeValue(u"v", makeValue(static_cast<ValueType>(type), u"", 0, {1, 2, 3, 4})));
    QVERIFY(!key.lastError().empty());
    QVERIFY(!key.hasValue(u"v"));
}

void RegistryTest::enumeratesInCreationOrder()
{
    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::ReadWrite, true), top);
    // Subkeys and values of the same names are made in a non-alphabetical order, so sorted output
    // would fail the comparisons.
    for (const char16_t* name : {u"zeta", u"Alpha", u"mid"}) {
        Key subkey;
        VERIFY_KEY_CALL(top.openSubkey(name, Access::ReadWrite, true, subkey), top);
        VERIFY_KEY_CALL(top.writeValue(name, Value::fromString(name)), top);
    }
    // Overwriting keeps a value's place; deleting and adding again moves a
    // name to the end.
    VERIFY_KEY_CALL(top.writeValue(u"ZETA", Value::fromDWord(1)), top);
    VERIFY_KEY_CALL(top.deleteValue(u"Alpha"), top);
    VERIFY_KEY_CALL(top.writeValue(u"Alpha", Value::fromDWord(2)), top);
    VERIFY_KEY_CALL(top.deleteSubkeyTree(u"zeta"), top);
    Key again;
    VERIFY_KEY_CALL(top.openSubkey(u"zeta", Access::ReadWrite, true, again), top);

    // Traced: subkey zeta moves to the end after being deleted and made again; value zeta keeps
    // first place after its overwrite through ZETA, while Alpha moves to the end.
    QCOMPARE(qsl(top.subkeyNames()), QStringList({"Alpha", "mid", "zeta"}));
    QCOMPARE(qsl(top.valueNames()), QStringList({"zeta", "mid", "Alpha"}));
}

void RegistryTest::deletesValues_data()
{
    QTest::addColumn<QString>("deleted");

    QTest::newRow("same spelling") << "Color";
    QTest::newRow("other case") << "cOLOR";
}

void RegistryTest::deletesValues()
{
    QFETCH(QString, deleted);

    Key key;
    VERIFY_KEY_CALL(key.open(CurrentUser, u"Values", Access::ReadWrite, true), key);
    VERIFY_KEY_CALL(key.writeValue(u"Color", Value::fromDWord(3)), key);
    VERIFY_KEY_CALL(key.writeValue(u"Other", Value::fromDWord(4)), key);

    VERIFY_KEY_CALL(key.deleteValue(u16(deleted)), key);
    QVERIFY(!key.hasValue(u"Color"));
    Value value;
    QVERIFY(!key.readValue(u"Color", value));
    // A second delete of the same name fails and states why, instead of succeeding quietly.
    QVERIFY(!key.deleteValue(u16(deleted)));
    QVERIFY(!key.lastError().empty());
    QCOMPARE(qsl(key.valueNames()), QStringList({"Other"}));
}

// ---------------------------------------------------------------------------
// Deleting trees

void RegistryTest::deletesSubkeyTree_data()
{
    QTest::addColumn<QString>("deleted");

    QTest::newRow("same spelling") << "Doomed";
    QTest::newRow("other case") << "dOOMED";
    // Leading and trailing backslashes are dropped as in opened paths.
    QTest::newRow("with empty parts") << "\\Doomed\\";
}

void RegistryTest::deletesSubkeyTree()
{
    QFETCH(QString, deleted);
    buildTree();

    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::ReadWrite, false), top);
    VERIFY_KEY_CALL(top.deleteSubkeyTree(u16(deleted)), top);
    QCOMPARE(qsl(top.subkeyNames()), QStringList({"Sibling"}));

    Key gone;
    // The whole subtree is gone, not only Doomed: its deepest key can no longer be opened.
    QVERIFY(!gone.open(CurrentUser, u"Top\\Doomed\\Deep\\Deeper", Access::Read, false));
    Key sibling;
    VERIFY_KEY_CALL(top.openSubkey(u"Sibling", Access::Read, false, sibling), top);
    Value kept;
    VERIFY_KEY_CALL(sibling.readValue(u"kept", kept), sibling);
    QCOMPARE(kept.dword, 7u);

    // A key made again at the same place starts empty: nothing of the old
    // tree comes back.
    Key remade;
    VERIFY_KEY_CALL(remade.open(CurrentUser, u"Top\\Doomed", Access::ReadWrite, true), remade);
    QVERIFY(remade.subkeyNames().empty());
    QVERIFY(remade.valueNames().empty());
}

void RegistryTest::refusesToDeleteTree_data()
{
    QTest::addColumn<QString>("name");

    // An empty name names the key itself, and a name of only delimiters collapses to it once empty
    // parts are dropped, so both must be refused.
    QTest::newRow("empty name") << "";
    QTest::newRow("only delimiters") << "\\\\";
    QTest::newRow("missing subkey") << "Missing";
    // Doomed exists but Missing below it does not; the call must fail without deleting Doomed.
    QTest::newRow("missing below an existing one") << "Doomed\\Missing";
}

void RegistryTest::refusesToDeleteTree()
{
    QFETCH(QString, name);
    buildTree();

    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::ReadWrite, false), top);
    QVERIFY(!top.deleteSubkeyTree(u16(name)));
    QVERIFY(!top.lastError().empty());

    // Nothing was deleted: both subkeys and the deepest value remain, and top is still open.
    QCOMPARE(qsl(top.subkeyNames()), QStringList({"Doomed", "Sibling"}));
    Key deeper;
    VERIFY_KEY_CALL(deeper.open(CurrentUser, u"Top\\Doomed\\Deep\\Deeper", Access::Read, false), deeper);
    QVERIFY(deeper.hasValue(u"deepest"));
    QVERIFY(top.isOpen());
}

// ---------------------------------------------------------------------------
// Access, roots and keys that are not (or no longer) there

void RegistryTest::readOnlyKeyRefusesChanges()
{
    buildTree();
    Key reader;
    // Read access, so every changing call through this key must be refused.
    VERIFY_KEY_CALL(reader.open(CurrentUser, u"Top\\Doomed", Access::Read, false), reader);
    Key ignored;
    // Each entry pairs a label with a call that must fail; the label names the failing entry in
    // the message.
    const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
        {"overwrite", [&] { return reader.writeValue(u"doomed", Value::fromDWord(8)); }},
        {"write new", [&] { return reader.writeValue(u"new", Value::fromDWord(8)); }},
        {"delete value", [&] { return reader.deleteValue(u"doomed"); }},
        {"delete tree", [&] { return reader.deleteSubkeyTree(u"Deep"); }},
        {"create subkey", [&] { return reader.openSubkey(u"Fresh", Access::ReadWrite, true, ignored); }},
        {"create read-only", [&] { return ignored.open(CurrentUser, u"Top\\New", Access::Read, true); }},
    };
    for (const auto& [what, call] : refused) {
        QVERIFY2(!call(), what);
        // The reason may land on reader or on ignored, depending on which key the refused call
        // reports through.
        QVERIFY2(!reader.lastError().empty() || !ignored.lastError().empty(), what);
    }

    Value doomed;
    VERIFY_KEY_CALL(reader.readValue(u"doomed", doomed), reader);
    QCOMPARE(qs(doomed.text), QStringLiteral("gone soon"));
    QCOMPARE(qsl(reader.valueNames()), QStringList({"doomed"}));
    QCOMPARE(qsl(reader.subkeyNames()), QStringList({"Deep"}));
    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::Read, false), top);
    QVERIFY(!top.hasSubkey(u"New"));
}

void RegistryTest::rootsAreSeparate()
{
    for (std::size_t i = 0; i < storableRoots.size(); ++i) {
        Key key;
        VERIFY_KEY_CALL(key.open(storableRoots[i], u"Software\\Same", Access::ReadWrite, true), key);
        VERIFY_KEY_CALL(key.writeValue(u"root", Value::fromDWord(static_cast<std::uint32_t>(i))), key);
        // Before the next root is written to, it must not see the Software key made under earlier
        // roots.
        if (i + 1 < storableRoots.size()) {
            Key next;
            QVERIFY(!next.open(storableRoots[i + 1], u"Software", Access::Read, false));
        }
    }
    for (std::size_t i = 0; i < storableRoots.size(); ++i) {
        Key key;
        VERIFY_KEY_CALL(key.open(storableRoots[i], u"Software\\Same", Access::Read, false), key);
        Value value;
        VERIFY_KEY_CALL(key.readValue(u"root", value), key);
        // Each root reads back its own index, so no write went into another root.
        QCOMPARE(value.dword, static_cast<std::uint32_t>(i));
        QCOMPARE(qsl(key.valueNames()), QStringList({"root"}));
    }
}

void RegistryTest::refusesUnknownRoots_data()
{
    QTest::addColumn<RootKey>("root");

    QTest::newRow("zero") << RootKey(0);
    QTest::newRow("performance data") << PerformanceData;
    QTest::newRow("just below the roots") << RootKey(0x7FFFFFFFu);
    QTest::newRow("just above the roots") << RootKey(0x80000007u);
    QTest::newRow("all bits") << RootKey(0xFFFFFFFFu);
}

void RegistryTest::refusesUnknownRoots()
{
    QFETCH(RootKey, root);

    // Both access modes, with create on for ReadWrite, so even an open that may create must refuse
    // such a root.
    for (const Access access : {Access::Read, Access::ReadWrite}) {
        Key key;
        QVERIFY(!key.open(root, u"Software", access, access == Access::ReadWrite));
        QVERIFY(!key.isOpen());
        QVERIFY(!key.lastError().empty());
    }
}

void RegistryTest::unopenedKeysFail_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("operation");

    const QStringList states = {"never opened", "closed", "moved from", "failed to open"};
    for (const QString& state : states) {
        // One row per state and operation, 4 states times 10 operations, named for example
        // "closed: readValue".
        for (const auto& [name, operation] : keyOperations())
            QTest::newRow(qPrintable(state + QStringLiteral(": ") + name)) << state << name;
    }
}

void RegistryTest::unopenedKeysFail()
{
    QFETCH(QString, state);
    QFETCH(QString, operation);

    {
        // Makes Top and Top\Child, so a live key on Top would find Child; the failures below then
        // come only from the key's state.
        Key alive;
        VERIFY_KEY_CALL(alive.open(CurrentUser, u"Top\\Child", Access::ReadWrite, true), alive);
    }
    Key key;
    Key other;
    if (state != QLatin1String("never opened"))
        VERIFY_KEY_CALL(key.open(CurrentUser, u"Top", Access::ReadWrite, false), key);
    if (state == QLatin1String("closed"))
        key.close();
    if (state == QLatin1String("moved from"))
        other = std::move(key);
    if (state == QLatin1String("failed to open"))
        QVERIFY(!key.open(CurrentUser, u"Missing", Access::ReadWrite, false));

    QVERIFY(!key.isOpen());
    QVERIFY(!keyOperations().at(operation)(key));
    // A moved-from key's lastError is not checked and may be empty.
    if (state != QLatin1String("moved from"))
        QVERIFY(!key.lastError().empty());
}

void RegistryTest::keyDeletedElsewhereFails_data()
{
    QTest::addColumn<QString>("operation");
    // One row per operation, in the map's name order.
    for (const auto& [name, operation] : keyOperations())
        QTest::newRow(qPrintable(name)) << name;
}

// Keys whose tree another connection deletes and makes again: the old Keys
// must fail every call and leave the new keys as they are, while the same
// call on the new keys works.
void RegistryTest::keyDeletedElsewhereFails()
{
    QFETCH(QString, operation);
    // A reference into the static table, which lives until the program ends.
    const KeyOperation& apply = keyOperations().at(operation);

    QVERIFY(makeDoomedTree(1));
    Key stale;
    VERIFY_KEY_CALL(stale.open(CurrentUser, u"Top\\Doomed", Access::ReadWrite, false), stale);
    Key staleBelow;
    // Both stale keys are opened on the first tree, the one holding number 1.
    VERIFY_KEY_CALL(stale.openSubkey(u"Child", Access::ReadWrite, false, staleBelow), stale);

    Key top;
    VERIFY_KEY_CALL(top.open(CurrentUser, u"Top", Access::ReadWrite, false), top);
    // Deleted through another Key, then rebuilt with number 7 at the same paths, so the stale keys
    // point at places that exist again.
    VERIFY_KEY_CALL(top.deleteSubkeyTree(u"Doomed"), top);
    QVERIFY(makeDoomedTree(7));

    for (Key* key : {&stale, &staleBelow}) {
        // A stale key must fail although a key of its path exists now; reaching the new tree would
        // show up in the checks below.
        QVERIFY(!apply(*key));
        QVERIFY(!key->lastError().empty());
    }
    // The lower key first: the call may delete "Child" of the upper one.
    for (const char16_t* path : {u"Top\\Doomed\\Child", u"Top\\Doomed"}) {
        Key remade;
        VERIFY_KEY_CALL(remade.open(CurrentUser, path, Access::ReadWrite, false), remade);
        Value value;
        VERIFY_KEY_CALL(remade.readValue(u"v", value), remade);
        QCOMPARE(value.dword, 7u);
        QCOMPARE(qsl(remade.valueNames()), QStringList({"v"}));
        QCOMPARE(qsl(remade.subkeyNames()), QStringList({"Child"}));
        // The same operation on a freshly opened key must succeed, so the stale failures come from
        // the keys and not from the operation.
        QVERIFY2(apply(remade), qPrintable(qs(remade.lastError())));
    }
}

// ---------------------------------------------------------------------------
// Several writers

void RegistryTest::concurrentWritersLoseNothing_data()
{
    QTest::addColumn<QString>("writers");

    QTest::newRow("threads, own connections") << "threads";
    QTest::newRow("threads, one shared connection") << "shared";
    QTest::newRow("processes") << "processes";
}

void RegistryTest::concurrentWritersLoseNothing()
{
    QFETCH(QString, writers);

    if (writers == QLatin1String("processes")) {
        std::vector<pid_t> children;
        for (int writer = 0; writer < writerCount; ++writer) {
            // After fork each child runs its own writer and makes its own Key, so no connection is
            // shared with the parent.
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0)
                _exit(runWriterOnOwnConnection(writer) ? 0 : 1);
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            // Counts as a pass only for a normal exit with status 0; a crash or a signal fails
            // WIFEXITED.
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
    } else {
        Key parent;
        // An empty path opens CurrentUser itself; in the shared mode every thread opens Shared
        // through this one Key.
        VERIFY_KEY_CALL(parent.open(CurrentUser, u"", Access::ReadWrite, false), parent);
        // Threads report failure through this counter, which the main thread checks after all
        // joins.
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int writer = 0; writer < writerCount; ++writer) {
            // writer is captured by value, as the loop variable moves on before the thread runs;
            // everything else by reference, valid until the joins.
            threads.emplace_back([&, writer] {
                Key shared;
                const bool ok = writers == QLatin1String("shared")
                    ? parent.openSubkey(u"Shared", Access::ReadWrite, true, shared) && runWriter(shared, writer)
                    : runWriterOnOwnConnection(writer);
                if (!ok)
                    ++failures;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
    }

    Key shared;
    VERIFY_KEY_CALL(shared.open(CurrentUser, u"Shared", Access::Read, false), shared);
    // 160 values with 4 writers of 40 rounds; a lost write shows as a smaller count.
    QCOMPARE(shared.valueNames().size(), std::size_t(writerCount * writesPerWriter));
    for (int writer = 0; writer < writerCount; ++writer) {
        Key writerKey;
        VERIFY_KEY_CALL(shared.openSubkey(u16(QStringLiteral("w%1").arg(writer)), Access::Read, false, writerKey),
                        shared);
        // Each writer's subkey must hold all 40 of its n<round> keys.
        QCOMPARE(writerKey.subkeyNames().size(), std::size_t(writesPerWriter));
        for (int round = 0; round < writesPerWriter; ++round) {
            Value value;
            VERIFY_KEY_CALL(shared.readValue(writerValueName(writer, round), value), shared);
            QCOMPARE(value.dword, writerNumber(writer, round));
        }
    }
}

// A writer killed at an arbitrary moment of its loop: the store must open,
// hold one of the texts it wrote, never half a path, and take new writes.
void RegistryTest::killedWriterLeavesConsistentStore()
{
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        // A fresh pipe per round, used only for the child's ready signal.
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(ready[0]);
            writeUntilKilled(ready[1]);
        }
        // The parent drops its write end, so read returns 0 instead of blocking when the child
        // dies before signalling.
        close(ready[1]);
        char byte = 0;
        const ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        // The wait grows by 7 per round: 1, 8, 15, 22, 29 and 36 milliseconds for rounds 0 to 5.
        if (got == 1)
            platform::sleepMilliseconds(static_cast<std::uint32_t>(1 + round * 7));  // a different moment each round
        // SIGKILL cannot be caught, so the child gets no chance to finish what it is writing.
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Checked only after waitpid, so the child is reaped even when it never signalled.
        QCOMPARE(got, ssize_t(1));
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the writer stopped on its own: a write failed");

        Key victim;
        VERIFY_KEY_CALL(victim.open(CurrentUser, u"Victim", Access::ReadWrite, false), victim);
        Value text;
        VERIFY_KEY_CALL(victim.readValue(u"text", text), victim);
        // One whole text, never a mix of pages from both.
        QVERIFY(text.text == firstText || text.text == secondText);
        // The path is made in one transaction: all of it or none.
        if (victim.hasSubkey(u"Tree"))
            QVERIFY(victim.hasSubkey(u"Tree\\1\\2\\3"));
        // The store must still take writes; later rounds reuse this same store, so damage would
        // also carry forward.
        VERIFY_KEY_CALL(victim.writeValue(u"after", Value::fromDWord(static_cast<std::uint32_t>(round))), victim);
    }
}

// Several processes meet a store that does not exist yet: one of them sets it
// up (file, log mode, tables) while the others open it. Every open must wait
// for the setup instead of failing. A failure is a race, so the test repeats
// it on a fresh store many times.
void RegistryTest::simultaneousFirstOpensSucceed()
{
    // 150 rounds of 4 openers, each round on a new file name, so every round meets a store that
    // does not exist yet.
    constexpr int rounds = 150;
    constexpr int openers = 4;
    for (int round = 0; round < rounds; ++round) {
        environment_->set("OMBREL_REGISTRY_DB",
                          QFile::encodeName(folder_->filePath(QStringLiteral("new-%1.db").arg(round))));
        int start[2];
        QCOMPARE(pipe(start), 0);
        std::vector<pid_t> children;
        for (int opener = 0; opener < openers; ++opener) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(start[1]);
                // openAfterStartSignal never returns, so a child never falls into the parent's
                // loop.
                openAfterStartSignal(start[0]);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);  // every child starts now
        int failures = 0;
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            // Status 2 (bad start signal), status 1 (failed open) and any signal all count as
            // failures.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failures;
        }
        QVERIFY2(failures == 0,
                 qPrintable(QStringLiteral("round %1: %2 of %3 opens failed").arg(round).arg(failures).arg(openers)));
    }
}

// ---------------------------------------------------------------------------
// Where the database lies

void RegistryTest::placesDatabaseFile_data()
{
    // Paths are below the test's temporary folder, which is also the working
    // folder, unless they start with "relative:"; a null text unsets the
    // variable, and an empty expected path means the store cannot be opened.
    QTest::addColumn<QString>("registryDb");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    // Default-constructed, so isNull() is true; an empty literal would not be.
    const QString unset;
    QTest::newRow("explicit file in missing folders")
        << "custom/place/reg.db" << "cfg" << "home" << "custom/place/reg.db";
    QTest::newRow("config home") << unset << "cfg" << "home" << "cfg/ombrel-wei/registry.db";
    QTest::newRow("relative config home ignored")
        << unset << "relative:cfg" << "home" << "home/.config/ombrel-wei/registry.db";
    QTest::newRow("no config home") << unset << unset << "home" << "home/.config/ombrel-wei/registry.db";
    // With none of the three variables set, no place is known and the open must fail.
    QTest::newRow("nothing set") << unset << unset << unset << "";
}

void RegistryTest::placesDatabaseFile()
{
    QFETCH(QString, registryDb);
    QFETCH(QString, configHome);
    QFETCH(QString, home);
    QFETCH(QString, expected);

    const QString relative = QStringLiteral("relative:");
    // Maps a table path to bytes for the environment: null stays null, "relative:" paths lose the
    // prefix and stay relative, all others become absolute under the temporary folder.
    const auto below = [&](const QString& path) {
        if (path.isNull())
            return QByteArray();
        return QFile::encodeName(path.startsWith(relative) ? path.mid(relative.size()) : folder_->filePath(path));
    };
    const QString oldFolder = QDir::currentPath();
    // The working folder becomes the temporary one, so a relative path the store takes resolves
    // inside it.
    QVERIFY(QDir::setCurrent(folder_->path()));
    environment_->set("OMBREL_REGISTRY_DB", below(registryDb));
    environment_->set("XDG_CONFIG_HOME", below(configHome));
    environment_->set("HOME", below(home));
    // Fixes the mask at 022, which alone would allow 0644, so the 0600 check below shows the
    // store's own file mode.
    const mode_t oldMask = umask(022);

    Key key;
    const bool opened = key.open(CurrentUser, u"Software", Access::ReadWrite, true);
    // Mask and working folder are restored before any check, since a failing QCOMPARE returns at
    // once.
    umask(oldMask);
    QDir::setCurrent(oldFolder);
    QCOMPARE(opened, !expected.isEmpty());
    if (expected.isEmpty()) {
        QVERIFY(!key.lastError().empty());
        return;
    }
    struct stat status {};
    QCOMPARE(stat(below(expected).constData(), &status), 0);
    // Owner read and write only; group and others get nothing.
    QCOMPARE(status.st_mode & 0777u, 0600u);
    // No other candidate place was touched.
    for (const QString& candidate : {QStringLiteral("cfg"), QStringLiteral("home")})
        QCOMPARE(QFileInfo::exists(folder_->filePath(candidate)), expected.startsWith(candidate + QLatin1Char('/')));
}

// Runs the test slots with a QCoreApplication, without GUI.
QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
