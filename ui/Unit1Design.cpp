// The chart window's stored design: its settings and its controls, in creation order.
#include "Unit1.h"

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
};
