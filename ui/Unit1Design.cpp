// SPDX-License-Identifier: MIT
// The chart window's stored design: its settings and its controls, in creation order.
#include "Unit1.h"

#include "Chart.h"

#include <optional>
#include <string>
#include <string_view>

namespace {
// clang-format off
constexpr TControlDesign Controls[] = {
//   Name       Class     Parent    Left Top Width Height Align     BevelOuter BevelInner TabOrder Caption   OnClick
    {"Panel1",  cTPanel,  "Form1",     0,  0,  400,  97,  alTop,    bvRaised,  bvNone,    0,       "Panel1", nullptr},
    {"Panel2",  cTPanel,  "Panel1",    1,  1,  398,  24,  alTop,    bvLowered, bvNone,    0,       "Panel2", nullptr},
    {"Panel3",  cTPanel,  "Panel1",    1, 49,  398,  24,  alTop,    bvLowered, bvNone,    1,       "Panel3", nullptr},
    {"Panel5",  cTPanel,  "Panel1",    1, 25,  398,  24,  alTop,    bvLowered, bvNone,    2,       "Panel5", nullptr},
    {"Panel6",  cTPanel,  "Panel1",    1, 73,  398,  23,  alClient, bvLowered, bvNone,    3,       "Panel6", nullptr},
    {"Panel4",  cTPanel,  "Form1",     0, 97,  400,  31,  alClient, bvRaised,  bvLowered, 1,       "",       nullptr},
    {"Button1", cTButton, "Panel4",  240,  3,   75,  25,  alNone,   bvNone,    bvNone,    0,       "変調",   "Button1Click"},
    {"Button2", cTButton, "Panel4",  320,  3,   75,  25,  alNone,   bvNone,    bvNone,    1,       "終了",   "Button2Click"},
};

// What a screen reader adds to a moving row: how far the chart stands transposed, read off the row's own text.
std::string DescribeTransposition(std::string_view row)
{
    const std::optional<int> semitones = SemitonesUp(row);
    if (!semitones)
        return {};
    if (*semitones == 0)
        return "変調なし";
    return "半音" + std::to_string(*semitones) + "個上に変調";
}

// Beyond the design, for assistive technology only: what each row is (a screen reader reads it with the row's
// notes), and how far a moving row stands transposed, said after each press. Both moving rows change in one press
// and say the same, and it is said once. Names are spoken, so they hold no brackets. Nothing a sighted user sees
// depends on this table. The buttons are known by their captions, and the bar that holds them has no name of its
// own: a screen reader would say it between the window's title and the focused button.
constexpr TAccessibleDesign Accessibility[] = {
//   Control   Name               Describe               Announced
    {"Panel1", "音名の表",         nullptr,               false},
    {"Panel2", "変調前 シャープ",  nullptr,               false},
    {"Panel5", "変調前 フラット",  nullptr,               false},
    {"Panel3", "変調後 シャープ",  DescribeTransposition, true},
    {"Panel6", "変調後 フラット",  DescribeTransposition, true},
};
// clang-format on
} // namespace

const TFormDesign Form1Design = {
    .Name = "Form1",
    .Caption = "変調確認表",
    .BorderStyle = bsDialog,
    .ClientWidth = 400,
    .ClientHeight = 128,
    .Position = poScreenCenter,
    .Left = 265,
    .Top = 102,
    .Color = clBtnFace,
    .Font = {.Name = "ＭＳ ゴシック", .Charset = SHIFTJIS_CHARSET, .Height = -16, .Pitch = fpFixed, .Style = fsNone,
             .Color = clWindowText},
    .PixelsPerInch = 96,
    .TextHeight = 16,
    .OldCreateOrder = true,
    .OnCreate = "FormCreate",
    .Controls = Controls,
    .Accessibility = Accessibility,
};
