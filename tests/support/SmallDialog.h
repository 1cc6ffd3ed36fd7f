// SPDX-License-Identifier: MIT
// The design of the suites' own small windows: a 200 × 80 dialog in the chart's font, centred on the screen, whose
// OnCreate is FormCreate. Each window gives its name, its caption and its controls.
#pragma once

#include "Design.h"

#include <span>

constexpr TFormDesign SmallDialogDesign(const char* name, const char* caption,
                                        std::span<const TControlDesign> controls)
{
    return {
        .Name = name,
        .Caption = caption,
        .BorderStyle = bsDialog,
        .ClientWidth = 200,
        .ClientHeight = 80,
        .Position = poScreenCenter,
        .Left = 0,
        .Top = 0,
        .Color = clBtnFace,
        .Font = {.Name = "ＭＳ ゴシック", .Charset = SHIFTJIS_CHARSET, .Height = -16, .Pitch = fpFixed,
                 .Style = fsNone, .Color = clWindowText},
        .PixelsPerInch = 96,
        .TextHeight = 16,
        .OldCreateOrder = true,
        .OnCreate = "FormCreate",
        .Controls = controls,
        .Accessibility = {},
    };
}
