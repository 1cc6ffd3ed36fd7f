// A small test runner for the suites of plain C++ code, which must build and run where there is no Qt (the
// Windows build, run under Wine). Each TEST is a function; CHECK and CHECK_EQ stop the function (or the current
// row of a table) at the first failure and say where and what. Prints one line per function and a total; the
// exit status is non-zero when anything failed. Arguments name the functions to run; -functions lists them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace unit {

// Registers a test function under its name, in the order of the file.
struct Registration {
    Registration(const char* name, void (*function)());
};

// Thrown by a failed check: ends the function, or the row of a table it is in.
struct Stop {};

// Records a failure at file:line with its message, for the current function and row, then throws Stop.
[[noreturn]] void Fail(const char* file, int line, const std::string& message);

// Runs body for every row of a table, each on its own: a failed row is reported with its name and the others
// still run. A Row has a member `name`.
template <typename Table, typename Body>
void ForEachRow(const Table& rows, Body body);

namespace detail {
void BeginRow(const std::string& name);
void EndRow(bool failed);

template <typename T>
std::string Show(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out << '"' << std::string_view(value) << '"';
    } else if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "true" : "false");
    } else if constexpr (requires { value.has_value(); *value; }) {
        if (value.has_value())
            out << Show(*value);
        else
            out << "(none)";
    } else {
        out << value;
    }
    return out.str();
}

template <typename A, typename E>
void CheckEqual(const A& actual, const E& expected, const char* actualText, const char* file, int line)
{
    if (actual == expected)
        return;
    Fail(file, line, std::string(actualText) + "\n      actual:   " + Show(actual) + "\n      expected: " + Show(expected));
}
} // namespace detail

template <typename Table, typename Body>
void ForEachRow(const Table& rows, Body body)
{
    for (const auto& row : rows) {
        detail::BeginRow(row.name);
        bool failed = false;
        try {
            body(row);
        } catch (const Stop&) {
            failed = true;
        }
        detail::EndRow(failed);
    }
}

} // namespace unit

#define UNIT_JOIN2(a, b) a##b
#define UNIT_JOIN(a, b) UNIT_JOIN2(a, b)
#define TEST(name)                                                                                                     \
    static void name();                                                                                                \
    static const unit::Registration UNIT_JOIN(registration_, name)(#name, &name);                                      \
    static void name()

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            unit::Fail(__FILE__, __LINE__, "CHECK(" #condition ")");                                                   \
    } while (false)

#define CHECK_EQ(actual, expected) unit::detail::CheckEqual((actual), (expected), #actual, __FILE__, __LINE__)

// A failed check with a message of its own, e.g. for a loop that says which step went wrong.
#define CHECK_MSG(condition, message)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            unit::Fail(__FILE__, __LINE__, std::string("CHECK(" #condition "): ") + (message));                        \
    } while (false)
