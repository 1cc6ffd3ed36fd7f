// SPDX-License-Identifier: MIT
// The chart window's handlers.
#include "Unit1.h"

#include "Chart.h"

TForm1* Form1 = nullptr;

const TFormDesign& TForm1::Design() const
{
    return Form1Design;
}

// Ties the names written as text in Form1Design to this class's members: control names to fields,
// OnCreate and OnClick names to handlers. Renaming one side means renaming the other.
const TPublished& TForm1::Published() const
{
    static const TPublished names = TPublished()
                                        .Field("Panel1", &TForm1::Panel1)
                                        .Field("Panel2", &TForm1::Panel2)
                                        .Field("Panel3", &TForm1::Panel3)
                                        .Field("Panel4", &TForm1::Panel4)
                                        .Field("Button1", &TForm1::Button1)
                                        .Field("Button2", &TForm1::Button2)
                                        .Field("Panel5", &TForm1::Panel5)
                                        .Field("Panel6", &TForm1::Panel6)
                                        .Method("FormCreate", &TForm1::FormCreate)
                                        .Method("Button2Click", &TForm1::Button2Click)
                                        .Method("Button1Click", &TForm1::Button1Click);
    return names;
}

// The fixed and the moving rows start from the same names, so the chart opens untransposed. These
// captions replace the design's own, such as "Panel2".
void TForm1::FormCreate(TObject*)
{
    SetClientHeight(128);
    SetClientWidth(400);
    Panel2->SetCaption(SharpNames);
    Panel3->SetCaption(SharpNames);
    Panel5->SetCaption(FlatNames);
    Panel6->SetCaption(FlatNames);
    Panel4->SetCaption("");
}

void TForm1::Button2Click(TObject*)
{
    Close();
}

// No press count is kept: each press shifts the text the rows show now, so two presses give two
// semitones and the twelfth brings back the starting rows.
void TForm1::Button1Click(TObject*)
{
    Panel3->SetCaption(ShiftRow(Panel3->Caption()));
    Panel6->SetCaption(ShiftRow(Panel6->Caption()));
}
