// SPDX-License-Identifier: MIT
// The program's command line, the same rule on every desktop: --help and --version are answered, anything else is
// refused, all before the toolkit starts (no display is needed and no window opens). Each backend reads the
// arguments and writes the answer as its platform does. Private to the layer.
#pragma once

#include <span>
#include <string>
#include <string_view>

// What the arguments after the program's name ask for. Read from the left: the first --help (or -h) or --version
// is answered; the first unknown option, or the first argument that is no option, is refused; "--" ends the
// options, and what follows it is refused as arguments. The toolkit's own options (-display, -geometry,
// -style...) are unknown too: the toolkit is never given the command line.
struct TCommandLineAnswer {
    bool Run = true;    // nothing to answer: the chart starts
    int Status = 0;     // otherwise the program ends with this status: 0 answered, 2 refused
    std::string Output; // written to the standard output
    std::string Error;  // written to the standard error: one line
};
// How the platform writes what the rule is the same for. Windows takes "/?" for --help as well (where an option
// may stand), separates folders with "\\" as well as "/", names a program without its ".exe", and has no manual
// pages to point to.
struct TCommandLineStyle {
    bool Windows = false;
};
// `program` is the name the messages give the program (ProgramNameOf): the error line, the help's usage line and
// the command it points to; --version and the manual's name say the program's own name, henchou, whatever it was
// started by.
TCommandLineAnswer AnswerCommandLine(std::string_view program, std::span<const std::string_view> arguments,
                                     TCommandLineStyle style = {});

// The name the program was started by, which every message of its own begins with ("NAME: ..."): the last part of
// the path it was started by (argv[0]), as the user typed it or a link or a launcher named it, so that a command a
// message points to is one the user can type; "henchou" where the path names none.
std::string ProgramNameOf(const char* started, TCommandLineStyle style = {});
