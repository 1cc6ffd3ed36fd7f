// SPDX-License-Identifier: MIT
// The program's entry: start the application, create the chart window, run until it closes.
#include "Application.h"
#include "Forms.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    TRunTime runTime(argc, argv);      // the command line, then the screen and the application objects
    Application->Initialize();
    Application->CreateForm(Form1);    // loads the design and runs FormCreate
    Application->Run();                // shows the window; returns once the application is terminated
    return 0;                          // the run time destroys the window and its controls
}
