// SPDX-License-Identifier: MIT
// The failing window's design.
#include "FailingForm.h"

#include "SmallDialog.h"

namespace {
// The failing form's layout as constant data, returned through Design(); its control and handler
// names match the strings that Published() registers.
constexpr TControlDesign FailingControls[] = {
    {"Panel1", cTPanel, "Failing", 0, 0, 200, 40, alTop, bvRaised, bvNone, 0, "Panel1", nullptr},
    {"Button1", cTButton, "Failing", 60, 50, 75, 25, alNone, bvNone, bvNone, 1, "押す", "Button1Click"},
};

constexpr TFormDesign FailingDesign = SmallDialogDesign("Failing", "失敗", FailingControls);

} // namespace

TFailingForm::~TFailingForm() = default;

const TFormDesign& TFailingForm::Design() const
{
    // The design has static storage, so the reference stays valid after the call.
    return FailingDesign;
}
