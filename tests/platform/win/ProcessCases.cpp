// Ending processes: the exit request to a program's windows, and process trees
// (a job object) that end a child together with what it started.
#include "WinCases.h"
#include "WinTestSupport.h"
#include "platform/platform.h"
#include "platform/process_tree.h"

#include <tlhelp32.h>

#include <memory>

namespace wintest {

namespace {

// The child's exit codes (platform_win_child.cpp) and the one that
// ProcessTree::terminate gives.
constexpr DWORD EndedByQuit = 7;
constexpr DWORD TerminatedByTree = 1;

// Long enough for any start or end; only reached when something is wrong.
constexpr DWORD Patience = 20000;

// A started child program, ended and closed at the latest when it goes.
class Child {
public:
    // Starts the child in `mode`; a parent also gets its grandchild's mode.
    Child(const std::string& mode, const std::string& grandchildMode, DWORD creationFlags)
    {
        static unsigned counter = 0;
        eventName_ = "ombrel-platform-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
        ready_ = CreateEventA(nullptr, TRUE, FALSE, eventName_.c_str());
        const std::string program = programPath();
        std::string commandLine = "\"" + program + "\" " + mode + " " + eventName_ + " " + grandchildMode;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (ready_ && CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, creationFlags,
                                     nullptr, nullptr, &startup, &started)) {
            CloseHandle(started.hThread);
            process_ = started.hProcess;
            id_ = started.dwProcessId;
        }
    }
    ~Child()
    {
        if (process_) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, Patience);
            CloseHandle(process_);
        }
        if (ready_)
            CloseHandle(ready_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The child program's path, next to this program.
    static std::string programPath()
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        const std::string own = path;
        return own.substr(0, own.find_last_of("\\/") + 1) + "platform_win_child.exe";
    }

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_; }
    bool becomesReady(DWORD wait = Patience) const { return WaitForSingleObject(ready_, wait) == WAIT_OBJECT_0; }

private:
    std::string eventName_;
    HANDLE ready_ = nullptr;
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// True when the process ends within the patience; its exit code in `code`.
bool ends(HANDLE process, DWORD& code)
{
    if (WaitForSingleObject(process, Patience) != WAIT_OBJECT_0)
        return false;
    return GetExitCodeProcess(process, &code) != FALSE;
}

bool stillRuns(HANDLE process)
{
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// A handle to the one process that `parentId` started, or null.
HANDLE openChildOf(DWORD parentId)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return nullptr;
    HANDLE found = nullptr;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parentId && entry.th32ProcessID != parentId)
            found = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

// Closes a process handle and, should the test have failed, ends the process.
class OwnedProcess {
public:
    explicit OwnedProcess(HANDLE process) : process_(process) {}
    ~OwnedProcess()
    {
        if (process_) {
            TerminateProcess(process_, 99);
            CloseHandle(process_);
        }
    }
    OwnedProcess(const OwnedProcess&) = delete;
    OwnedProcess& operator=(const OwnedProcess&) = delete;
    HANDLE get() const { return process_; }

private:
    HANDLE process_;
};

void exitRequestEndsAWindowProgram()
{
    Child child("window", "", 0);
    REQUIRE(child.started());
    REQUIRE(child.becomesReady());
    CHECK(platform::requestProcessExit(child.id()));
    DWORD code = 0;
    CHECK(ends(child.handle(), code));
    CHECK_EQ(code, EndedByQuit);
}

// Without a window there is no thread to ask; nor is there a process 0.
void exitRequestNeedsAWindow()
{
    Child child("sleep", "", 0);
    REQUIRE(child.started());
    REQUIRE(child.becomesReady());
    CHECK(!platform::requestProcessExit(child.id()));
    CHECK(stillRuns(child.handle()));
    for (const std::int64_t id : {std::int64_t{0}, std::int64_t{-4}, std::int64_t{0x100000004}}) {
        check::Context context("process id " + std::to_string(id));
        CHECK(!platform::requestProcessExit(id));
    }
}

// The child starts suspended, as ProcessTree asks, and runs only once
// adopted; the tree's exit request reaches the window of its grandchild.
void treeAdoptsAndAsksTheWholeTree()
{
    Child child("parent", "window", platform::ProcessTree::creationFlags());
    REQUIRE(child.started());
    CHECK(!child.becomesReady(300));  // suspended
    platform::ProcessTree tree;
    REQUIRE(tree.adopt(child.id()));
    CHECK(tree.isOpen());
    REQUIRE(child.becomesReady());
    const OwnedProcess grandchild(openChildOf(child.id()));
    REQUIRE(grandchild.get());

    CHECK(tree.requestExit());
    DWORD code = 0;
    CHECK(ends(grandchild.get(), code));
    CHECK_EQ(code, EndedByQuit);
    CHECK(stillRuns(child.handle()));  // it has no window to be asked through
    CHECK(!tree.requestExit());        // nothing left to reach
    tree.terminate();
    CHECK(!tree.isOpen());
    CHECK(ends(child.handle(), code));
    CHECK_EQ(code, TerminatedByTree);
}

// However the tree is given up, the child and the grandchild end.
void treeEndsChildAndGrandchild()
{
    enum class End { Terminate, Close, Destroy };
    struct Row {
        const char* row;
        End end;
    };
    for (const Row row : {Row{"terminate", End::Terminate}, Row{"close", End::Close}, Row{"destroy", End::Destroy}}) {
        check::Context context(row.row);
        Child child("parent", "sleep", platform::ProcessTree::creationFlags());
        REQUIRE(child.started());
        auto tree = std::make_unique<platform::ProcessTree>();
        REQUIRE(tree->adopt(child.id()));
        REQUIRE(child.becomesReady());
        const OwnedProcess grandchild(openChildOf(child.id()));
        REQUIRE(grandchild.get());
        CHECK(stillRuns(grandchild.get()));
        if (row.end == End::Terminate)
            tree->terminate();
        else if (row.end == End::Close)
            tree->close();
        else
            tree.reset();
        CHECK(!tree || !tree->isOpen());
        DWORD code = 0;
        CHECK(ends(child.handle(), code));
        if (row.end == End::Terminate)
            CHECK_EQ(code, TerminatedByTree);
        CHECK(ends(grandchild.get(), code));
    }
}

// The elevated start (Wine has no elevation, so the program simply starts)
// passes the parameters; the started program is then asked to quit.
void runAsPassesTheParameters()
{
    const std::string eventName = "ombrel-platform-test-runas-" + std::to_string(GetCurrentProcessId());
    const HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    REQUIRE(ready);
    std::u16string error;
    const bool started = platform::shellRunAs(nullptr, platform::fromUtf8(Child::programPath()),
                                              platform::fromUtf8("window " + eventName), error);
    CHECK(started);
    CHECK(error.empty());
    const bool becameReady = started && WaitForSingleObject(ready, Patience) == WAIT_OBJECT_0;
    CloseHandle(ready);
    REQUIRE(becameReady);
    const OwnedProcess child(openChildOf(GetCurrentProcessId()));
    REQUIRE(child.get());
    CHECK(platform::requestProcessExit(GetProcessId(child.get())));
    DWORD code = 0;
    CHECK(ends(child.get(), code));
    CHECK_EQ(code, EndedByQuit);
}

void treeRefusesWhatIsNoProcess()
{
    platform::ProcessTree tree;
    CHECK(!tree.adopt(0));
    CHECK(!tree.adopt(-1));
    CHECK(!tree.isOpen());
    CHECK(!tree.requestExit());
    tree.terminate();  // harmless on a closed tree
    tree.close();
    CHECK(!tree.isOpen());
}

}  // namespace

void addProcessCases(std::vector<check::Case>& cases)
{
    const char* group = "processes";
    cases.push_back({group, "exit request ends a window program", exitRequestEndsAWindowProgram});
    cases.push_back({group, "exit request needs a window", exitRequestNeedsAWindow});
    cases.push_back({group, "tree adopts and asks the whole tree", treeAdoptsAndAsksTheWholeTree});
    cases.push_back({group, "tree ends child and grandchild", treeEndsChildAndGrandchild});
    cases.push_back({group, "tree refuses what is no process", treeRefusesWhatIsNoProcess});
    cases.push_back({group, "run-as passes the parameters", runAsPassesTheParameters});
}

}  // namespace wintest
