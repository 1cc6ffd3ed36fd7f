// SPDX-License-Identifier: MIT
// The chart window: two rows that stay, two that move a semitone up per press of "変調", and "終了".
#pragma once

#include "Forms.h"

class TForm1 : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel6 = nullptr;

    void FormCreate(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);

protected:
    const TFormDesign& Design() const override;
    const TPublished& Published() const override;
};

// The window's stored design (Unit1Design.cpp).
extern const TFormDesign Form1Design;

extern TForm1* Form1;
