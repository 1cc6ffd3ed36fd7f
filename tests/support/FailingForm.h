// SPDX-License-Identifier: MIT
// A window of its own design whose creation and button fail, each after doing part of its work: for the suites of
// what a handler throws, on every backend. It knows no toolkit.
#pragma once

#include "Forms.h"

#include <stdexcept>
#include <string>

class TFailingForm : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TButton* Button1 = nullptr;
    int Created = 0;
    int Clicked = 0;
    // What a click throws: a standard exception, or something that is none (an int).
    bool ThrowStandard = true;
    // Each click the other kind, a standard exception first.
    bool Alternate = false;

    void FormCreate(TObject*)
    {
        ++Created;
        Panel1->SetCaption("作成");
        throw std::runtime_error("作成できません");
    }
    void Button1Click(TObject*)
    {
        Panel1->SetCaption(std::to_string(++Clicked));
        if (Alternate ? Clicked % 2 == 1 : ThrowStandard)
            throw std::invalid_argument("押せません");
        throw 42;
    }

protected:
    const TFormDesign& Design() const override;
    const TPublished& Published() const override
    {
        static const TPublished names = TPublished()
                                            .Field("Panel1", &TFailingForm::Panel1)
                                            .Field("Button1", &TFailingForm::Button1)
                                            .Method("FormCreate", &TFailingForm::FormCreate)
                                            .Method("Button1Click", &TFailingForm::Button1Click);
        return names;
    }
};

inline constexpr TControlDesign FailingControls[] = {
    {"Panel1", cTPanel, "Failing", 0, 0, 200, 40, alTop, bvRaised, bvNone, 0, "Panel1", nullptr},
    {"Button1", cTButton, "Failing", 60, 50, 75, 25, alNone, bvNone, bvNone, 1, "押す", "Button1Click"},
};

inline const TFormDesign FailingDesign = {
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

inline const TFormDesign& TFailingForm::Design() const
{
    return FailingDesign;
}
