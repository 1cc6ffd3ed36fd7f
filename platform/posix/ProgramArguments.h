// SPDX-License-Identifier: MIT
// The program's command line as a Linux program reads and answers it (the rule itself: CommandLine.h).
#pragma once

// Reads the process's command line; where there is something to answer, writes it and ends the program (status 1
// where the answer cannot be written). Called before the toolkit or any thread starts.
void TakeProgramArguments(int argc, char* argv[]);
