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

    ~TFailingForm() override;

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
