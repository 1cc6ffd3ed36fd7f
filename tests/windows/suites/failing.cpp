// SPDX-License-Identifier: MIT
// A window whose creation and button fail, each after doing part of its work: what a handler throws is shown in
// the error box, and the program goes on. Built on the Windows backend as the chart is.
#include "Application.h"
#include "FailingForm.h"

namespace {
TFailingForm* Failing = nullptr;
} // namespace

int main(int, char* argv[])
{
    TRunTime runTime(argv[0]);
    Application->Initialize();
    Application->CreateForm(Failing);
    Failing->Alternate = true;
    Application->Run();
    return 0;
}
