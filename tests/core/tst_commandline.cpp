// SPDX-License-Identifier: MIT
// The program's command line: what each set of arguments asks for, before the toolkit starts, as Linux and Windows
// write it.
#include "CommandLine.h"

#include "Check.h"

#include <string>
#include <vector>

namespace {
// Checks the answer to a command line as plain values: whether to run, the exit status, and the
// texts for standard output and standard error. Most cases are tables whose rows go through
// AnswerCommandLine or ProgramNameOf, with the row's name announced first so that a failure can be
// traced to it. Calls without a style argument expect the Linux rules, and the last case passes
// the Windows style and sets the two side by side. No toolkit is started, and the cases share no
// state.
enum class What { Run, Help, Version, Refused };

// Builds the whole line a refusal must write, from the program's name to the new line at its end.
// The other answers give an empty string, so the same comparison also proves that they write
// nothing to standard error.
std::string Expected(What what, std::string_view line)
{
    return what == What::Refused ? "henchou: " + std::string(line) + "; see 'henchou --help'\n" : std::string();
}
} // namespace

CHECK_CASE(answers)
{
    struct Row {
        const char* Name;
        std::vector<std::string_view> Arguments;
        What Answer;
        std::string_view Line; // what the line on the standard error says, for a refusal
    };
    // Arguments are taken from left to right and the first one that settles the matter decides:
    // --version before --help gives the version, while --bogus before --help is refused. Options
    // must match whole, so neither --vers nor --help=all passes. In the row with control
    // characters, the new line comes back as the four characters \x0a, followed by the b that
    // stood after it.
    const Row rows[] = {
        {"no arguments: the chart", {}, What::Run, {}},
        {"-- alone ends options that are not there", {"--"}, What::Run, {}},
        {"--help", {"--help"}, What::Help, {}},
        {"-h", {"-h"}, What::Help, {}},
        {"--version", {"--version"}, What::Version, {}},
        {"the first answerable wins", {"--version", "--help"}, What::Version, {}},
        {"answered before a later wrong one", {"--help", "--bogus"}, What::Help, {}},
        {"a wrong one before an answerable one", {"--bogus", "--help"}, What::Refused, "unknown option '--bogus'"},
        {"unknown long option", {"--bogus"}, What::Refused, "unknown option '--bogus'"},
        {"unknown short option", {"-x"}, What::Refused, "unknown option '-x'"},
        {"--help with a value", {"--help=all"}, What::Refused, "unknown option '--help=all'"},
        {"an abbreviation", {"--vers"}, What::Refused, "unknown option '--vers'"},
        {"the toolkit's -display", {"-display", ":0"}, What::Refused, "unknown option '-display'"},
        {"the toolkit's -geometry", {"-geometry", "100x100"}, What::Refused, "unknown option '-geometry'"},
        {"the toolkit's -style", {"-style=fusion"}, What::Refused, "unknown option '-style=fusion'"},
        {"the toolkit's -qwindowtitle", {"-qwindowtitle", "x"}, What::Refused, "unknown option '-qwindowtitle'"},
        {"a file name", {"chart.txt"}, What::Refused, "unexpected argument 'chart.txt'"},
        {"a desktop entry's %U left in", {"%U"}, What::Refused, "unexpected argument '%U'"},
        {"- alone", {"-"}, What::Refused, "unexpected argument '-'"},
        {"an empty argument", {""}, What::Refused, "unexpected argument ''"},
        {"--help after --", {"--", "--help"}, What::Refused, "unexpected argument '--help'"},
        {"an argument before --help", {"chart.txt", "--help"}, What::Refused, "unexpected argument 'chart.txt'"},
        {"a new line stays on the line", {"a\nb\x1b"}, What::Refused, "unexpected argument 'a\\x0ab\\x1b'"},
        {"UTF-8 as it is", {"変調"}, What::Refused, "unexpected argument '変調'"},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        const TCommandLineAnswer answer = AnswerCommandLine("henchou", row.Arguments);
        // Help and version end with status 0 just as a normal start does, so Run is what tells
        // them apart.
        CHECK_EQ(answer.Run, row.Answer == What::Run);
        CHECK_EQ(answer.Status, row.Answer == What::Refused ? 2 : 0);
        CHECK_EQ(answer.Error, Expected(row.Answer, row.Line));
        // The version is compared whole, the help by its first line only, as helpText looks at the
        // rest; a run or a refusal must leave standard output empty. HENCHOU_VERSION has to be a
        // string literal, since it is joined to its neighbours at compile time.
        if (row.Answer == What::Version)
            CHECK_EQ(answer.Output, std::string("henchou " HENCHOU_VERSION "\n"));
        else if (row.Answer == What::Help)
            CHECK(answer.Output.starts_with("Usage: henchou [OPTION]\n"));
        else
            CHECK_EQ(answer.Output, std::string());
    }
}

// The name the messages give the program is the one it was started by; its version and its manual keep its own.
CHECK_CASE(programName)
{
    struct Row {
        const char* Started; // argv[0]
        std::string_view Name;
    };
    // The name is what follows the last slash. Where that leaves nothing, as with an empty string,
    // a null pointer or a path that ends in a slash, the name falls back to henchou.
    const Row rows[] = {
        {"henchou", "henchou"},
        {"/usr/bin/henchou", "henchou"},
        {"./chart", "chart"},
        {"/opt/tools/transposition-chart", "transposition-chart"},
        {"", "henchou"},
        {nullptr, "henchou"},
        {"/usr/bin/", "henchou"},
    };
    for (const Row& row : rows) {
        // The null row needs a label of its own, because a string cannot be made from a null
        // pointer.
        CHECK_ROW(row.Started ? row.Started : "(none)");
        CHECK_EQ(ProgramNameOf(row.Started), std::string(row.Name));
    }

    const std::vector<std::string_view> bogus = {"--bogus"}, help = {"--help"}, version = {"--version"};
    CHECK_EQ(AnswerCommandLine("chart", bogus).Error, std::string("chart: unknown option '--bogus'; see 'chart --help'\n"));
    const std::string usage = AnswerCommandLine("chart", help).Output;
    // One help text carries both names: the usage line follows the name given, here chart, while
    // the manual page stays henchou.
    CHECK(usage.starts_with("Usage: chart [OPTION]\n"));
    CHECK(usage.find("man henchou") != std::string::npos);
    CHECK_EQ(AnswerCommandLine("chart", version).Output, std::string("henchou " HENCHOU_VERSION "\n"));
}

// The help names what the program is, both options and the manual.
CHECK_CASE(helpText)
{
    const std::vector<std::string_view> help = {"--help"};
    const std::string text = AnswerCommandLine("henchou", help).Output;
    // Looks for fragments, so the wording around them can change without touching the test.
    for (const char* part : {"transposition chart", "-h, --help", "--version", "man henchou"}) {
        CHECK_ROW(part);
        CHECK(text.find(part) != std::string::npos);
    }
    CHECK(text.ends_with("\n"));
}

// Windows writes the same rule its own way: "/?" asks for the help where an option may stand, folders end at "\\"
// too, and the help points to no manual page. Elsewhere "/?" is an argument like any other.
CHECK_CASE(windowsStyle)
{
    // Set at run time through the argument, so the Windows rules are tested on every platform.
    const TCommandLineStyle windows{.Windows = true};
    // After -- the same /? is a plain argument and is refused, on Windows too.
    const std::vector<std::string_view> slash = {"/?"}, afterDashes = {"--", "/?"}, help = {"--help"};
    const TCommandLineAnswer answer = AnswerCommandLine("henchou", slash, windows);
    CHECK(!answer.Run);
    CHECK_EQ(answer.Status, 0);
    CHECK(answer.Output.starts_with("Usage: henchou [OPTION]\n"));
    CHECK(answer.Output.find("-h, --help, /?") != std::string::npos);
    CHECK(answer.Output.find("man ") == std::string::npos);
    // Both spellings must give the very same text, so the checks above hold for --help as well.
    CHECK_EQ(AnswerCommandLine("henchou", help, windows).Output, answer.Output);
    CHECK_EQ(AnswerCommandLine("henchou", afterDashes, windows).Error,
             std::string("henchou: unexpected argument '/?'; see 'henchou --help'\n"));
    CHECK_EQ(AnswerCommandLine("henchou", slash).Error, std::string("henchou: unexpected argument '/?'; see 'henchou --help'\n"));

    // One start path with the name expected under each style.
    struct Row {
        const char* Started;
        std::string_view Windows, Linux;
    };
    const Row rows[] = {
        {"C:\\Program Files\\Henchou\\henchou.exe", "henchou", "C:\\Program Files\\Henchou\\henchou.exe"},
        {"C:/Apps/Chart.EXE", "Chart", "Chart.EXE"},
        {"henchou", "henchou", "henchou"},
        {"C:\\Apps\\", "henchou", "C:\\Apps\\"},
        {".exe", ".exe", ".exe"},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Started);
        // The same string goes through both styles, so a Windows rule that leaks into the default
        // one fails here.
        CHECK_EQ(ProgramNameOf(row.Started, windows), std::string(row.Windows));
        CHECK_EQ(ProgramNameOf(row.Started), std::string(row.Linux));
    }
}

CHECK_MAIN()
