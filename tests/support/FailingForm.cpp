// SPDX-License-Identifier: MIT
// The failing window's design.
#include "FailingForm.h"

namespace {
constexpr TControlDesign FailingControls[] = {
    {"Panel1", cTPanel, "Failing", 0, 0, 200, 40, alTop, bvRaised, bvNone, 0, "Panel1", nullptr},
    {"Button1", cTButton, "Failing", 60, 50, 75, 25, alNone, bvNone, bvNone, 1, "押す", "Button1Click"},
};

const TFormDesign FailingDesign = {
    .Name = "Failing",
    .Caption = "失敗",
    .BorderStyle = bsDialog,
    .ClientWidth = 200,
    .ClientHeight = 80,
    .Position = poScreenCenter,
    .Left = 0,
    .Top = 0,
    .Color = clBtnFace,
    .Font = {.Name = "ＭＳ ゴシック", .Charset = SHIFTJIS_CHARSET, .Height = -16, .Pitch = fpFixed, .Style = fsNone,
             .Color = clWindowText},
    .PixelsPerInch = 96,
    .TextHeight = 16,
    .OldCreateOrder = true,
    .OnCreate = "FormCreate",
    .Controls = FailingControls,
    .Accessibility = {},
};

} // namespace

TFailingForm::~TFailingForm() = default;

const TFormDesign& TFailingForm::Design() const
{
    return FailingDesign;
}
