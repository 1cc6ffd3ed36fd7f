// SPDX-License-Identifier: MIT
// The page's program starts the browser backend on the page's document.
#include "Toolkit.h"

// A page has no command line: what follows its address is the browser's.
void TakeCommandLine(int, char*[]) {}

std::unique_ptr<TToolkit> StartToolkit(const char*)
{
    // The program's path comes from the page (the script's address), not from argv[0].
    return std::make_unique<TWebToolkit>();
}
