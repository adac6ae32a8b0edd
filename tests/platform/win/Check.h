// A small test harness for the Windows test programs, which are built without
// Qt: named cases in groups, checks that report the file, line and both values
// and carry on, and a context stack that names the table row being checked.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace check {

struct Case {
    const char* group;
    const char* name;
    void (*run)();
};

// Thrown by REQUIRE to end the current case after a failure that leaves
// nothing further to check.
struct CaseAborted : std::exception {};

inline int& failureCount()
{
    static int count = 0;
    return count;
}

inline std::vector<std::string>& contextStack()
{
    static std::vector<std::string> stack;
    return stack;
}

// Names what is being checked (a table row, a file) for as long as it lives.
class Context {
public:
    explicit Context(std::string what) { contextStack().push_back(std::move(what)); }
    ~Context() { contextStack().pop_back(); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

inline std::string show(bool value)
{
    return value ? "true" : "false";
}

inline std::string show(const std::string& text)
{
    return '"' + text + '"';
}

inline std::string show(const char* text)
{
    return show(std::string(text));
}

inline std::string show(std::u16string_view text)
{
    return show(platform::toUtf8(std::u16string(text)));
}

inline std::string show(const std::u16string& text)
{
    return show(std::u16string_view(text));
}

template <typename Number>
    requires std::is_integral_v<Number> || std::is_enum_v<Number>
std::string show(Number value)
{
    if constexpr (std::is_enum_v<Number>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(value);
}

inline void fail(const char* file, int line, const std::string& what)
{
    ++failureCount();
    std::string where;
    for (const std::string& context : contextStack())
        where += "[" + context + "] ";
    std::fprintf(stdout, "FAIL %s:%d: %s%s\n", file, line, where.c_str(), what.c_str());
    std::fflush(stdout);
}

inline bool verify(bool condition, const char* text, const char* file, int line)
{
    if (!condition)
        fail(file, line, std::string("not true: ") + text);
    return condition;
}

template <typename Actual, typename Expected>
bool equal(const Actual& actual, const Expected& expected, const char* actualText, const char* expectedText,
           const char* file, int line)
{
    if (actual == expected)
        return true;
    fail(file, line,
         std::string(actualText) + " is " + show(actual) + ", expected " + expectedText + " = " + show(expected));
    return false;
}

// Runs the cases of one group (all of them for "all"); the exit code of the
// program: 0 when every check held, 1 otherwise, 2 for an unknown group.
inline int runGroup(const std::vector<Case>& cases, std::string_view group)
{
    bool found = false;
    for (const Case& testCase : cases) {
        if (group != "all" && group != testCase.group)
            continue;
        found = true;
        const int before = failureCount();
        try {
            testCase.run();
        } catch (const CaseAborted&) {
        } catch (const std::exception& error) {
            fail(__FILE__, __LINE__, std::string("exception: ") + error.what());
        }
        std::fprintf(stdout, "%s %s: %s\n", failureCount() == before ? "PASS" : "FAIL", testCase.group,
                     testCase.name);
        std::fflush(stdout);
    }
    if (!found) {
        std::fprintf(stderr, "No test group named %.*s\n", static_cast<int>(group.size()), group.data());
        return 2;
    }
    return failureCount() == 0 ? 0 : 1;
}

}  // namespace check

#define CHECK(condition) ::check::verify(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected) ::check::equal((actual), (expected), #actual, #expected, __FILE__, __LINE__)
#define REQUIRE(condition)                                                                                   \
    do {                                                                                                     \
        if (!CHECK(condition))                                                                               \
            throw ::check::CaseAborted();                                                                    \
    } while (false)
