// Calls every function of the platform layer once, so that the Windows build
// check links all of them and leaves none as dead code. It is only linked,
// never run.
#include "platform/platform.h"
#include "platform/process_tree.h"
#include "platform/registry.h"

#include <cstdio>
#include <utility>

namespace {

std::uint32_t useRegistry()
{
    using namespace platform::registry;
    std::uint32_t checksum = 0;
    Key key;
    checksum += key.open(CurrentUser, u"Software\\Ombrel", Access::ReadWrite, true) ? 1u : 0u;
    Key subkey;
    checksum += key.openSubkey(u"Sub", Access::Read, false, subkey) ? 1u : 0u;
    checksum += subkey.isOpen() ? 1u : 0u;
    subkey.close();
    Key moved(std::move(subkey));
    subkey = std::move(moved);

    checksum += key.writeValue(u"Text", Value::fromString(u"text")) ? 1u : 0u;
    checksum += key.writeValue(u"Number", Value::fromDWord(7)) ? 1u : 0u;
    checksum += key.writeValue(u"Data", Value::fromBinary({1, 2})) ? 1u : 0u;
    Value value;
    checksum += key.readValue(u"Number", value) ? value.dword : 0u;
    checksum += key.hasValue(u"Text") ? 1u : 0u;
    checksum += key.deleteValue(u"Data") ? 1u : 0u;
    checksum += key.hasSubkey(u"Sub") ? 1u : 0u;
    checksum += static_cast<std::uint32_t>(key.subkeyNames().size() + key.valueNames().size());
    checksum += key.deleteSubkeyTree(u"Sub") ? 1u : 0u;
    checksum += static_cast<std::uint32_t>(key.lastError().size());
    return checksum;
}

std::uint32_t useProcessTree()
{
    using platform::ProcessTree;
    ProcessTree::prepareChild(1, true, 0);
    std::uint32_t checksum = ProcessTree::creationFlags();
    ProcessTree tree;
    checksum += static_cast<std::uint32_t>(tree.prepareStart());
    checksum += tree.adopt(4242) ? 1u : 0u;
    checksum += tree.isOpen() ? 1u : 0u;
    checksum += tree.requestExit() ? 1u : 0u;
    tree.terminate();
    tree.close();
    return checksum;
}

}  // namespace

int main()
{
    using namespace platform;
    std::uint32_t checksum = 0;

    const VersionRecord version = queryVersion();
    checksum += version.major + parseSimulatedVersion("10.0.19045").build;
    checksum += isLinuxWithoutSimulatedWindows() ? 1u : 0u;
    checksum += static_cast<std::uint32_t>(distributionName().size() + distributionNameOf("NAME=x").size());
    checksum += static_cast<std::uint32_t>(readDistributionName({"C:\\os-release"}).size());
    checksum += static_cast<std::uint32_t>(windowsDirectory().size() + systemDirectory().size());
    const Wow64Answer wow64 = queryWow64();
    checksum += wow64.known ? 1u : 0u;
    checksum += static_cast<std::uint32_t>(nativeSystemAlias().size() + programDirectory().size());
    checksum += static_cast<std::uint32_t>(assessmentToolFileName().size() + programFileName().size());
    checksum += pathDelimiter();
    checksum += static_cast<std::uint32_t>(withTrailingDelimiter(u"C:\\Windows").size());
    checksum += static_cast<std::uint32_t>(lastErrorText().size());

    checksum += tickCount();
    sleepMilliseconds(1);
    checksum += packDosDateTime(unpackDosDateTime(0x00210000u));

    checksum += static_cast<std::uint32_t>(findEntries(u"C:\\Windows", u"*.*").size());
    checksum += matchesWildcard(u"*.xml", u"a.xml") ? 1u : 0u;
    std::uint32_t stamp = 0;
    checksum += fileDosStamp(u"C:\\Windows\\win.ini", stamp) ? stamp : 0u;

    checksum += static_cast<std::uint32_t>(userName().size());
    checksum += isOpenableAddress(u"https://example.org") ? 1u : 0u;
    checksum += shellOpen(u"https://example.org") ? 1u : 0u;
    std::u16string error;
    checksum += shellRunAs(nullptr, u"notepad.exe", u"", error) ? 1u : 0u;
    checksum += requestProcessExit(4242) ? 1u : 0u;

    checksum += static_cast<std::uint32_t>(toUtf8(fromUtf8("text")).size());
    checksum += useRegistry();
    checksum += useProcessTree();
    std::printf("%u\n", static_cast<unsigned>(checksum));
    return 0;
}
