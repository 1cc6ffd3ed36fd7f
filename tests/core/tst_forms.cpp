// SPDX-License-Identifier: MIT
// The layer's core with no toolkit under it: the chart window built from its design, aligned from the design,
// the design's faults found when it is loaded, what a handler throws, and the lifetime of forms.
#include "Application.h"
#include "FakeToolkit.h"
#include "Unit1.h"

#include "Chart.h"
#include "ChartStates.h"
#include "Check.h"
#include "LayoutPrint.h"
#include "SmallDialog.h"

#include <stdexcept>

// Builds forms on a fake toolkit and checks what reaches the controls, their peers and the
// application. Each case starts with a TRunTime, creates the chart's Form1 or the small TTestForm,
// acts on it and compares the result. TTestForm takes its design, names and handler actions from
// static members, which must be set before CreateForm or the click that uses them. Fake::State()
// holds what the cases set or count, such as the screen, the errors and the quits, so cases put
// back what they change or compare with a count taken before.
Fake::TPanelWindow::~TPanelWindow() = default;
Fake::TButtonWindow::~TButtonWindow() = default;
Fake::TFormWindow::~TFormWindow() = default;
Fake::TFakeToolkit::~TFakeToolkit() = default;

void TakeCommandLine(int, char*[]) {}

// The backend these tests run on: the fake toolkit is handed to the caller, who owns it.
std::unique_ptr<TToolkit> StartToolkit(const char* executable)
{
    return std::make_unique<Fake::TFakeToolkit>(executable);
}

namespace {
// Takes a TControl pointer so that panels and buttons can be passed alike.
TRect BoundsOf(const TControl* control)
{
    return control->BoundsRect();
}

// --- a form of a design the test gives it ---

class TTestForm : public TForm {
public:
    // Static because CreateForm makes the form itself, so the test has no object to give the
    // design to beforehand. Only the address is kept: the design must stay alive while a form uses
    // it.
    static inline const TFormDesign* Stored = nullptr;
    // The names that tie the design's texts to the form's fields and handlers, kept by address
    // like the design.
    static inline const TPublished* Names = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* Button1 = nullptr;
    // Counts the runs of OnCreate, so that a case can tell that it ran exactly once.
    int Created = 0;
    // What the button and OnCreate do besides: kept outside the form, so that they may free the form while they run.
    static inline std::function<void(TTestForm&)> OnButton;
    // Being static, these outlast both the form and the case that sets them. A case therefore sets
    // them back to nullptr before the locals its lambda captured go out of scope.
    static inline std::function<void(TTestForm&)> OnFormCreate;

    // The count goes up before the action is called, because the action may delete the form, after
    // which no member may be touched.
    void FormCreate(TObject*)
    {
        ++Created;
        if (OnFormCreate)
            OnFormCreate(*this);
    }
    // Nothing follows the call, for the same reason: OnButton may have deleted this object. The
    // function itself is static and so survives the form while it runs.
    void Button1Click(TObject*)
    {
        if (OnButton)
            OnButton(*this);
    }
    // Dereferences Stored unchecked, so a form may be created only after CreateTestForm has set
    // it.
    const TFormDesign& Design() const override { return *Stored; }

protected:
    const TPublished& Published() const override { return *Names; }
};

// The texts must match the design's: "Panel1" and "Button1" are control names there, and
// "Button1Click" is what the button's OnClick says. A design that names anything else is a fault,
// which designFaults makes use of.
const TPublished TestNames = TPublished()
                                 .Field("Panel1", &TTestForm::Panel1)
                                 .Field("Button1", &TTestForm::Button1)
                                 .Method("FormCreate", &TTestForm::FormCreate)
                                 .Method("Button1Click", &TTestForm::Button1Click);

// The panel comes first and the button second; designFaults takes them by these indexes. Both name
// "Test" as their parent, which is the name given to the form in TestDesign.
constexpr TControlDesign TestControls[] = {
    {"Panel1", cTPanel, "Test", 0, 0, 200, 40, alTop, bvRaised, bvNone, 0, "Panel1", nullptr},
    {"Button1", cTButton, "Test", 60, 50, 75, 25, alNone, bvNone, bvNone, 1, "押す", "Button1Click"},
};

// The sound design that every faulty one in designFaults is a changed copy of.
constexpr TFormDesign TestDesign = SmallDialogDesign("Test", "試験", TestControls);

// CreateForm fills this pointer, and it goes back to null when the form is freed or cannot be
// built; the cases below check both.
TTestForm* TestForm = nullptr;

// Creates TestForm from `design` (TestNames when `names` is null).
void CreateTestForm(const TFormDesign& design, const TPublished* names = nullptr)
{
    // Both must be set before CreateForm, since the new form reads them through Design and
    // Published while it is being loaded.
    TTestForm::Stored = &design;
    TTestForm::Names = names ? names : &TestNames;
    Application->CreateForm(TestForm);
}
} // namespace

// --- the chart window as the design builds it ---

CHECK_CASE(chartWindowAsDesigned)
{
    // A full path is given so that the title check at the end shows the folder being cut off:
    // "/usr/bin/henchou" gives "henchou".
    TRunTime runTime("/usr/bin/henchou");
    Application->Initialize();
    Application->CreateForm(Form1);
    CHECK_EQ(Form1->Caption(), std::string("変調確認表"));
    CHECK_EQ(Form1->ClientWidth(), 400);
    CHECK_EQ(Form1->ClientHeight(), 128);
    CHECK_EQ(Fake::PeerOf<Fake::TFormWindow>(*Form1).Client, (TSize{400, 128}));
    // The heights add up: the frame Panel1 is 97 high with an edge of 1 above and below, which
    // leaves 95 for the rows, 24 + 24 + 24 + 23. Panel4 takes the rest of the window, 128 - 97 =
    // 31.
    struct Row {
        TControl* Control;
        TRect Expected;
    } rows[] = {
        {Form1->Panel1, {0, 0, 400, 97}},  {Form1->Panel2, {1, 1, 398, 24}},   {Form1->Panel5, {1, 25, 398, 24}},
        {Form1->Panel3, {1, 49, 398, 24}}, {Form1->Panel6, {1, 73, 398, 23}},  {Form1->Panel4, {0, 97, 400, 31}},
        {Form1->Button1, {240, 3, 75, 25}}, {Form1->Button2, {320, 3, 75, 25}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Control->Name());
        CHECK_EQ(BoundsOf(row.Control), row.Expected);
        // The peer must have been told the same rectangle, or the window would show something
        // other than what the control reports.
        CHECK_EQ(Fake::PeerBounds(*row.Control), row.Expected);
    }
    CHECK_ROW("captions");
    // The moving rows, Panel3 and Panel6, start with the same texts as the fixed rows, Panel2 and
    // Panel5.
    CHECK_EQ(Form1->Panel2->Caption(), ChartStates::Sharps[0]);
    CHECK_EQ(Form1->Panel3->Caption(), ChartStates::Sharps[0]);
    CHECK_EQ(Form1->Panel5->Caption(), ChartStates::Flats[0]);
    CHECK_EQ(Form1->Panel6->Caption(), ChartStates::Flats[0]);
    CHECK_EQ(Form1->Panel4->Caption(), std::string());
    CHECK_ROW("tab order: 変調, then 終了");
    const auto& chain = Fake::PeerOf<Fake::TFormWindow>(*Form1).TabChain;
    CHECK_EQ(chain.size(), std::size_t{2});
    // The size is tested again before the elements are read, so that a chain that is too short
    // fails the check instead of being read past its end.
    CHECK(chain.size() == 2 && chain[0] == &Form1->Button1->Peer() && chain[1] == &Form1->Button2->Peer());
    CHECK_ROW("the title from the executable's name");
    CHECK_EQ(Application->Title(), std::string("henchou"));
}

CHECK_CASE(pressesShiftTheMovingRowsOnly)
{
    TRunTime runTime("henchou");
    Application->CreateForm(Form1);
    // Taken after the form is built, as only the repaints caused by the press are of interest.
    const int repaintsBefore = Fake::PeerOf<Fake::TPanelWindow>(*Form1->Panel3).Repaints;
    Form1->Button1->Click();
    CHECK_EQ(Form1->Panel3->Caption(), ChartStates::Sharps[1]);
    CHECK_EQ(Form1->Panel6->Caption(), ChartStates::Flats[1]);
    CHECK_EQ(Form1->Panel2->Caption(), ChartStates::Sharps[0]);
    CHECK_EQ(Form1->Panel5->Caption(), ChartStates::Flats[0]);
    // One press sets the caption once, so exactly one repaint is expected; more would mean
    // needless drawing.
    CHECK_EQ(Fake::PeerOf<Fake::TPanelWindow>(*Form1->Panel3).Repaints, repaintsBefore + 1);
    // Setting the text a panel already holds repaints nothing.
    const int fixedRepaints = Fake::PeerOf<Fake::TPanelWindow>(*Form1->Panel2).Repaints;
    // The text is copied into a string of its own first, so the call compares equal contents and
    // not a text with itself.
    Form1->Panel2->SetCaption(std::string(Form1->Panel2->Caption()));
    CHECK_EQ(Fake::PeerOf<Fake::TPanelWindow>(*Form1->Panel2).Repaints, fixedRepaints);
}

// Every alignment starts from the stored design, so a window made smaller and then larger again, or made larger
// by the window manager, always shows the design's layout for its size.
CHECK_CASE(alignmentFollowsTheDesign)
{
    TRunTime runTime("henchou");
    Application->CreateForm(Form1);
    // The steps run in order on one and the same form, each starting from the size the one before
    // has left. Do is a function so that the resizing happens in the loop and not while the table
    // is built.
    struct Step {
        const char* Name;
        std::function<void()> Do;
        TRect Panel1, Panel2, Panel3, Panel6, Panel4, Button1;
    } steps[] = {
        // The frame's inner area is 48 high: the two fixed rows fill it, the moving rows get nothing.
        {"shrunk to 50 high", [] { Form1->SetClientHeight(50); }, {0, 0, 400, 50}, {1, 1, 398, 24}, {1, 49, 398, 0},
         {1, 49, 398, 0}, {0, 50, 400, 0}, {240, 3, 75, 25}},
        {"back to 128: the rows are as designed", [] { Form1->SetClientHeight(128); }, {0, 0, 400, 97},
         {1, 1, 398, 24}, {1, 49, 398, 24}, {1, 73, 398, 23}, {0, 97, 400, 31}, {240, 3, 75, 25}},
        {"made 1280 x 1024 by the window manager", [] { Form1->Resized({1280, 1024}); }, {0, 0, 1280, 97},
         {1, 1, 1278, 24}, {1, 49, 1278, 24}, {1, 73, 1278, 23}, {0, 97, 1280, 927}, {240, 3, 75, 25}},
        {"let go: 400 x 128 again", [] { Form1->Resized({400, 128}); }, {0, 0, 400, 97}, {1, 1, 398, 24},
         {1, 49, 398, 24}, {1, 73, 398, 23}, {0, 97, 400, 31}, {240, 3, 75, 25}},
    };
    // In the large window the heights from the design stay and only the widths grow: Panel1 is
    // still 97 high, its rows are 1280 - 2 = 1278 wide, and Panel4 takes 1024 - 97 = 927. The
    // button does not move in any step, being aligned to nothing.
    for (const Step& step : steps) {
        CHECK_ROW(step.Name);
        step.Do();
        CHECK_EQ(BoundsOf(Form1->Panel1), step.Panel1);
        CHECK_EQ(BoundsOf(Form1->Panel2), step.Panel2);
        CHECK_EQ(BoundsOf(Form1->Panel3), step.Panel3);
        CHECK_EQ(BoundsOf(Form1->Panel6), step.Panel6);
        CHECK_EQ(BoundsOf(Form1->Panel4), step.Panel4);
        CHECK_EQ(BoundsOf(Form1->Button1), step.Button1);
    }
}

CHECK_CASE(centredWithItsFrame)
{
    TRunTime runTime("henchou");
    Application->CreateForm(Form1);
    // The outer size is the client area plus the frame: 400 + 1 + 1 = 402 by 128 + 20 + 1 = 149.
    // The outer rectangle is centred and the left and top edges of the frame are then added. On a
    // display 320 wide, (320 - 402) / 2 would be negative, so the outer edge stays at the
    // display's own left and the client starts 1 further in. The display's own offset is added
    // last: 1280 + 440 = 1720.
    struct Row {
        const char* Name;
        TRect Screen; // the primary display
        TPoint Expected; // the client area's top left; the frame is 1, 20, 1, 1
    } rows[] = {
        {"1280 x 1024: (1280 - 402) / 2 + 1, (1024 - 149) / 2 + 20", {0, 0, 1280, 1024}, {440, 457}},
        {"1025 x 769: odd remainders cut", {0, 0, 1025, 769}, {312, 330}},
        {"320 x 200: the left edge at 0", {0, 0, 320, 200}, {1, 45}},
        {"the primary display right of another: on it, not on the desktop's left",
         {1280, 0, 1280, 1024}, {1720, 457}},
        {"the primary display below another, odd size", {0, 1024, 1025, 769}, {312, 1354}},
        {"a primary display narrower than the window, right of another: at its left edge",
         {1280, 0, 320, 200}, {1281, 45}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        // The form already exists when the display changes, so the origin has to be worked out
        // from the present screen at each call and not from one remembered at creation.
        Fake::State().Screen = row.Screen;
        CHECK_EQ(Form1->CentredClientOrigin({1, 20, 1, 1}), row.Expected);
        CHECK_EQ(Screen->Width(), row.Screen.Width);
        CHECK_EQ(Screen->Height(), row.Screen.Height);
    }
    // Put back to the usual size, so that the last odd display does not stay behind in the fake
    // state.
    Fake::State().Screen = {0, 0, 1280, 1024};
}

// --- faults of a design, found when it is loaded ---

CHECK_CASE(designFaults)
{
    TRunTime runTime("henchou");
    const TControlDesign panel = TestControls[0];
    const TControlDesign button = TestControls[1];
    const auto with = [](TFormDesign design, std::span<const TControlDesign> controls) {
        design.Controls = controls;
        return design;
    };
    TControlDesign unnamed = button, orphan = button, stranger = button, notAButton = panel, buttonAsPanel = panel;
    unnamed.Name = "";
    orphan.Parent = "Panel9";
    stranger.OnClick = "Button9Click";
    notAButton.OnClick = "Button1Click";
    buttonAsPanel.Name = "Button1";
    const TControlDesign twice[] = {panel, panel, button};
    const TControlDesign noName[] = {panel, unnamed, button};
    const TControlDesign noParent[] = {panel, orphan};
    const TControlDesign childFirst[] = {{"Inner", cTPanel, "Outer", 0, 0, 1, 1, alTop, bvNone, bvNone, 0, "", nullptr},
                                         {"Outer", cTPanel, "Test", 0, 0, 1, 1, alTop, bvNone, bvNone, 0, "", nullptr},
                                         panel, button};
    const TControlDesign underAButton[] = {panel, button,
                                           {"Inner", cTPanel, "Button1", 0, 0, 1, 1, alTop, bvNone, bvNone, 0, "", nullptr}};
    const TControlDesign unknownHandler[] = {panel, stranger};
    const TControlDesign panelClick[] = {notAButton, button};
    const TControlDesign noButton[] = {panel};
    const TControlDesign wrongClass[] = {panel, buttonAsPanel};
    TFormDesign unknownCreate = TestDesign, newCreateOrder = TestDesign, described = TestDesign,
                describedTwice = TestDesign, describedButton = TestDesign, announcedBlank = TestDesign;
    unknownCreate.OnCreate = "FormShow";
    newCreateOrder.OldCreateOrder = false;
    const TAccessibleDesign nobody[] = {{"Panel9", "誰", nullptr, false}};
    const TAccessibleDesign panelTwice[] = {{"Panel1", "一", nullptr, false}, {"Panel1", "二", nullptr, false}};
    const TAccessibleDesign readButton[] = {{"Button1", "押す", [](std::string_view) { return std::string("押した"); }, false}};
    const TAccessibleDesign announcedNothing[] = {{"Panel1", "一", nullptr, true}};
    TFormDesign noCaption = TestDesign, negativeClient = TestDesign, noPixelsPerInch = TestDesign,
                negativePixelsPerInch = TestDesign, noFontName = TestDesign, blankFontName = TestDesign,
                positiveHeight = TestDesign, zeroHeight = TestDesign, describedNameless = TestDesign;
    noCaption.Caption = nullptr;
    negativeClient.ClientWidth = -1;
    noPixelsPerInch.PixelsPerInch = 0;
    negativePixelsPerInch.PixelsPerInch = -96;
    noFontName.Font.Name = nullptr;
    blankFontName.Font.Name = "";
    positiveHeight.Font.Height = 16;
    zeroHeight.Font.Height = 0;
    const TAccessibleDesign nameless[] = {{"Panel1", nullptr, nullptr, false}};
    describedNameless.Accessibility = nameless;
    described.Accessibility = nobody;
    describedTwice.Accessibility = panelTwice;
    describedButton.Accessibility = readButton;
    announcedBlank.Accessibility = announcedNothing;
    struct Row {
        const char* Name;
        TFormDesign Design;
        const char* Message;
        bool BeforeAnyWindow = true; // found before the backend is asked for a window
    } rows[] = {
        {"a name used twice", with(TestDesign, twice), "the name Panel1 is used twice"},
        {"a control without a name", with(TestDesign, noName), "a control has no name"},
        {"a parent that does not exist", with(TestDesign, noParent), "Button1's parent Panel9"},
        {"a parent listed after its child", with(TestDesign, childFirst), "Inner's parent Outer"},
        {"a button as a parent", with(TestDesign, underAButton), "Inner's parent Button1"},
        {"OnClick names a handler the form lacks", with(TestDesign, unknownHandler), "Button1.OnClick names the handler Button9Click"},
        {"OnClick on a panel", with(TestDesign, panelClick), "Panel1 has an OnClick, which only a button has"},
        {"OnCreate names a handler the form lacks", unknownCreate, "OnCreate names the handler FormShow"},
        {"OnCreate after creation", newCreateOrder, "OldCreateOrder"},
        {"a published field the design lacks", with(TestDesign, noButton), "publishes the field Button1, which the design lacks"},
        {"a published field of another class", with(TestDesign, wrongClass), "Button1 is not of the class its field has", false},
        {"a description of no control", described, "no control Panel9 to describe"},
        {"a control described twice", describedTwice, "Panel1 is described twice"},
        {"a button read from its caption", describedButton, "only panels are read from their caption, not Button1"},
        {"an announcement with nothing to say", announcedBlank, "Panel1 is announced but has no description to announce"},
        {"a description with no name", describedNameless, "Panel1 is described with no name"},
        {"no caption", noCaption, "the form has no caption"},
        {"a negative client width", negativeClient, "negative client size"},
        {"a screen of 0 pixels per inch", noPixelsPerInch, "PixelsPerInch must be positive, not 0"},
        {"a screen of -96 pixels per inch", negativePixelsPerInch, "PixelsPerInch must be positive, not -96"},
        {"no font name", noFontName, "the font has no name"},
        {"an empty font name", blankFontName, "the font has no name"},
        {"a positive font height (a cell height)", positiveHeight, "the font's height must be negative"},
        {"a font height of 0", zeroHeight, "the font's height must be negative"},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        const std::size_t windows = Fake::State().FormWindows;
        CHECK_THROWS(CreateTestForm(row.Design), EDesignError, row.Message);
        if (row.BeforeAnyWindow)
            CHECK_EQ(Fake::State().FormWindows, windows);
        // A form that cannot be built is not left behind.
        CHECK(TestForm == nullptr);
        CHECK(Application->MainForm() == nullptr);
    }
    CHECK_ROW("the sound design loads");
    CreateTestForm(TestDesign);
    CHECK(TestForm != nullptr && TestForm->Created == 1 && TestForm->Panel1 && TestForm->Button1);
}

// --- what a handler throws ---

CHECK_CASE(handlersThatThrow)
{
    // The title is the file name without folder and extension, so the messages below begin with
    // "Test: ".
    TRunTime runTime("/opt/Test.exe");
    CreateTestForm(TestDesign);
    // The whole list is compared below, so it has to start empty.
    Fake::State().Errors.clear();
    TTestForm::OnButton = [](TTestForm&) { throw std::invalid_argument("押せません"); };
    TestForm->Button1->Click();
    // An int is no std::exception and has no text of its own, so the box shows a fixed message
    // instead of what().
    TTestForm::OnButton = [](TTestForm&) { throw 42; };
    TestForm->Button1->Click();
    CHECK_EQ(Fake::State().Errors, (std::vector<std::string>{"Test: 押せません", "Test: 不明な例外が発生しました。"}));
    // The program goes on: the button still works.
    int pressed = 0;
    TTestForm::OnButton = [&pressed](TTestForm&) { ++pressed; };
    TestForm->Button1->Click();
    CHECK_EQ(pressed, 1);
    // The lambda refers to the local counter, which is about to go out of scope.
    TTestForm::OnButton = nullptr;
}

// The error box itself fails: what it throws leaves the dispatch, which no longer counts as running, so that a
// control freed later is freed at once, not left for a handler that has gone.
CHECK_CASE(errorBoxThatThrows)
{
    TRunTime runTime("henchou");
    CreateTestForm(TestDesign);
    Fake::State().ErrorBoxThrows = true;
    TTestForm::OnButton = [](TTestForm&) { throw std::invalid_argument("押せません"); };
    // What comes out is the box's own exception, not the one the handler threw.
    CHECK_THROWS(TestForm->Button1->Click(), std::runtime_error, "no error box");
    CHECK(!Application->Dispatching());
    // The same with a value that is no std::exception, since that one gets its message in another
    // way and must leave the dispatch just as cleanly.
    TTestForm::OnButton = [](TTestForm&) { throw 42; };
    CHECK_THROWS(TestForm->Button1->Click(), std::runtime_error, "no error box");
    CHECK(!Application->Dispatching());
    Fake::State().ErrorBoxThrows = false;
    TTestForm::OnButton = nullptr;
}

// --- the lifetime of forms ---

CHECK_CASE(formReferenceDoesNotOutliveItsForm)
{
    {
        // The inner scope ends the whole application while Form1 still points to its form; the
        // checks after it need the destructor to have run.
        TRunTime runTime("henchou");
        Application->CreateForm(Form1);
        CHECK(Form1 != nullptr);
        CHECK(Application->MainForm() == Form1);
    }
    CHECK_ROW("after the application has gone");
    CHECK(Form1 == nullptr);
    CHECK(Application == nullptr);

    // A second run time may start once the first has gone.
    TRunTime runTime("henchou");
    Application->CreateForm(Form1);
    // Deleting must clear both references, Form1 and the main form, or the end of the run time
    // would meet a form that no longer exists.
    delete Form1;
    CHECK_ROW("deleted by hand");
    CHECK(Form1 == nullptr);
    CHECK(Application->MainForm() == nullptr);
}

CHECK_CASE(formFreedByItsOwnHandler)
{
    TRunTime runTime("henchou");
    CreateTestForm(TestDesign);
    bool after = false;
    // Only the captured local is used after the delete; the reference to the form is dead from
    // there on.
    TTestForm::OnButton = [&after](TTestForm& form) {
        delete &form;
        after = true; // the handler goes on after its form has gone
    };
    // The form goes while the click of its own button is still under way, so the call has to find
    // its way back without using the freed form.
    TestForm->Button1->Click();
    CHECK(after);
    CHECK(TestForm == nullptr);
    CHECK(Application->MainForm() == nullptr);
    TTestForm::OnButton = nullptr;
}

// OnCreate frees its own form: the form never becomes the main form, and the loop has nothing to show.
CHECK_CASE(formFreedByItsOwnOnCreate)
{
    TRunTime runTime("henchou");
    TTestForm::OnFormCreate = [](TTestForm& form) { delete &form; };
    CreateTestForm(TestDesign);
    // Cleared before the second creation below, which would otherwise delete its form as well.
    TTestForm::OnFormCreate = nullptr;
    CHECK(TestForm == nullptr);
    CHECK(Application->MainForm() == nullptr);
    Application->Run(); // returns at once: no main form to show (the address sanitizer sees any use of the freed one)
    CHECK_ROW("the next form created is the main form");
    CreateTestForm(TestDesign);
    // The form that freed itself has not used up the main form's place: the first one to survive
    // its creation gets it.
    CHECK(TestForm != nullptr && Application->MainForm() == TestForm);
}

CHECK_CASE(closingTheMainFormTerminates)
{
    TRunTime runTime("henchou");
    Application->CreateForm(Form1);
    // Only the difference counts, as earlier cases may have quit too.
    const int quits = Fake::State().Quits;
    // Button2 closes the main form, and that sets Terminated and asks the toolkit to quit, exactly
    // once.
    Form1->Button2->Click();
    CHECK(Application->Terminated());
    CHECK_EQ(Fake::State().Quits, quits + 1);
    // The window stays up until the loop has returned; Run then returns at once and clears the state.
    Application->Run();
    CHECK(!Application->Terminated());
}

// A loop the host owns (a browser's): the entry runs to its end while the chart stays up and answers presses; the
// application and the chart window are freed only once the loop has ended, and the toolkit after them.
CHECK_CASE(aLoopThatOutlivesTheEntry)
{
    Fake::State().HostedLoop = true;
    {
        TRunTime runTime("henchou");
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
        CHECK(Fake::State().LoopRunning);
    } // the entry returns
    CHECK(Application != nullptr && Screen != nullptr);
    CHECK(Form1 != nullptr && Application->MainForm() == Form1);
    CHECK(Fake::State().AtLoopEnd != nullptr);
    Form1->Button1->Click();
    CHECK_EQ(Form1->Panel3->Caption(), ShiftRow(SharpNames));
    CHECK_EQ(Form1->Panel6->Caption(), ShiftRow(FlatNames));
    Form1->Button2->Click();
    CHECK(!Fake::State().LoopRunning);
    CHECK(Form1 != nullptr); // still there until the handler has returned and the toolkit ends the program
    const auto end = std::move(Fake::State().AtLoopEnd);
    Fake::State().AtLoopEnd = nullptr;
    end();
    CHECK(Form1 == nullptr);
    CHECK(Application == nullptr && Screen == nullptr);
    Fake::State().HostedLoop = false;
}

CHECK_MAIN()
