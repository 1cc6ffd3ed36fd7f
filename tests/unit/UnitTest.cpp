// The runner's registry and its main().
#include "UnitTest.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace unit {
namespace {
// Collects test functions during static initialization, then runs them from main in registration
// order, either all or those named as arguments. A failed check counts itself, prints its place
// and throws; main catches that, so the next function still runs. The current row's name and the
// failure count are globals shared by the checks, the row loop and main.
struct Function {
    const char* name;
    void (*run)();
};

std::vector<Function>& Functions()
{
    // Built on first call, because registrations in other source files may run before this file's
    // own globals are initialized.
    static std::vector<Function> functions;
    return functions;
}

std::string currentRow;
int failedChecks = 0;

std::string BaseName(const char* path)
{
    const std::string text(path);
    // Both separators count: "tests/unit/a.cpp" gives "a.cpp".
    const auto slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}
} // namespace

Registration::Registration(const char* name, void (*function)())
{
    Functions().push_back({name, function});
}

void Fail(const char* file, int line, const std::string& message)
{
    ++failedChecks;
    std::printf("  FAIL%s%s%s at %s:%d: %s\n", currentRow.empty() ? "" : " (", currentRow.c_str(),
                currentRow.empty() ? "" : ")", BaseName(file).c_str(), line, message.c_str());
    throw Stop{};
}

namespace detail {
void BeginRow(const std::string& name)
{
    currentRow = name;
}

void EndRow(bool)
{
    currentRow.clear();
}
} // namespace detail
} // namespace unit

int main(int argc, char** argv)
{
    using namespace unit;
    std::vector<std::string> wanted(argv + 1, argv + argc);
    if (wanted.size() == 1 && wanted[0] == "-functions") {
        for (const auto& function : Functions())
            std::printf("%s\n", function.name);
        return 0;
    }
    int passed = 0;
    int failed = 0;
    std::size_t found = 0;
    for (const auto& function : Functions()) {
        bool chosen = wanted.empty();
        for (const auto& name : wanted)
            chosen = chosen || name == function.name;
        if (!chosen)
            continue;
        ++found;
        // ForEachRow swallows Stop, so a function with failed rows returns normally; only the
        // grown count shows it. Two failed rows take 3 to 5, yet add one to failed.
        const int before = failedChecks;
        try {
            function.run();
        } catch (const Stop&) {
        } catch (const std::exception& error) {
            std::printf("  FAIL: threw %s\n", error.what());
            ++failedChecks;
        } catch (...) {
            std::printf("  FAIL: threw something that is no std::exception\n");
            ++failedChecks;
        }
        // An exception other than Stop leaves ForEachRow before EndRow, and the stale row name
        // would label the next function's failures.
        currentRow.clear();
        const bool ok = failedChecks == before;
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", function.name);
        (ok ? passed : failed)++;
    }
    if (found < wanted.size()) {
        std::printf("FAIL: %u of the functions asked for do not exist (-functions lists them)\n",
                    static_cast<unsigned>(wanted.size() - found));
        return 2;
    }
    std::printf("Totals: %d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
