// SPDX-License-Identifier: MIT
// A small test runner for the suites that must build without any toolkit (the chart and the layer's core), on
// every platform the program is built for, the Windows cross-build under Wine included.
//
//   CHECK_CASE(shift) {
//       for (const auto& row : Rows) {
//           CHECK_ROW(row.Name);
//           CHECK_EQ(ShiftRow(row.Text), row.Expected);
//       }
//   }
//   CHECK_MAIN()
//
// A case is a function; a row names the case's data that the checks after it are about. A failed check reports
// the case, the row, the two values and the line, and the case goes on with its next check. The run ends with
// "N passed, N failed" over the cases, and its status is non-zero when any failed.
#pragma once

#include <cstdio>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Check {

struct TCase {
    const char* Name;
    void (*Run)();
};

inline std::vector<TCase>& Cases()
{
    static std::vector<TCase> cases;
    return cases;
}

struct TRegistration {
    TRegistration(const char* name, void (*run)()) { Cases().push_back({name, run}); }
};

struct TState {
    std::string Case;
    std::string Row;
    int Failures = 0;
};

inline TState& State()
{
    static TState state;
    return state;
}

template <class T>
std::string Show(const T& value)
{
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return '"' + std::string(std::string_view(value)) + '"';
    } else if constexpr (requires(const T& v) { v.has_value(); *v; }) {
        return value ? Show(*value) : std::string("(none)");
    } else if constexpr (requires(const T& v) { v.begin(); v.end(); }) {
        std::string shown = "{";
        for (const auto& element : value)
            shown += (shown.size() > 1 ? ", " : " ") + Show(element);
        return shown + " }";
    } else if constexpr (requires(std::ostream& o, const T& v) { o << v; }) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return "(a value that cannot be shown)";
    }
}

inline void Fail(const char* file, int line, const std::string& what)
{
    TState& state = State();
    ++state.Failures;
    std::printf("FAIL: %s%s%s: %s\n   at %s:%d\n", state.Case.c_str(), state.Row.empty() ? "" : " / ",
                state.Row.c_str(), what.c_str(), file, line);
}

template <class A, class E>
void Equal(const A& actual, const E& expected, const char* actualText, const char* file, int line)
{
    if (!(actual == expected))
        Fail(file, line, std::string(actualText) + "\n   actual:   " + Show(actual) + "\n   expected: " + Show(expected));
}

inline int RunAll()
{
    int passed = 0, failed = 0;
    for (const TCase& c : Cases()) {
        TState& state = State();
        state = {c.Name, {}, 0};
        try {
            c.Run();
        } catch (const std::exception& error) {
            Fail(__FILE__, __LINE__, std::string("threw: ") + error.what());
        } catch (...) {
            Fail(__FILE__, __LINE__, "threw something that is no std::exception");
        }
        if (state.Failures == 0) {
            std::printf("PASS: %s\n", c.Name);
            ++passed;
        } else {
            ++failed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

} // namespace Check

#define CHECK_CASE(name)                                                                                               \
    static void name();                                                                                                \
    static const Check::TRegistration name##Registration(#name, name);                                                 \
    static void name()

#define CHECK_ROW(name) (Check::State().Row = (name))

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            Check::Fail(__FILE__, __LINE__, "not true: " #condition);                                                  \
    } while (false)

#define CHECK_EQ(actual, expected) Check::Equal((actual), (expected), #actual, __FILE__, __LINE__)

// Passes when `statement` throws an exception of class `type` whose message contains `part`.
#define CHECK_THROWS(statement, type, part)                                                                            \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            Check::Fail(__FILE__, __LINE__, "did not throw: " #statement);                                             \
        } catch (const type& error) {                                                                                  \
            if (std::string_view(error.what()).find(part) == std::string_view::npos)                                   \
                Check::Fail(__FILE__, __LINE__, std::string("threw \"") + error.what() + "\", not about \"" + (part) + "\""); \
        }                                                                                                              \
    } while (false)

#define CHECK_MAIN()                                                                                                   \
    int main()                                                                                                         \
    {                                                                                                                  \
        return Check::RunAll();                                                                                        \
    }
