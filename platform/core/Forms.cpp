// SPDX-License-Identifier: MIT
// Forms built from their designs.
#include "Forms.h"

#include "Application.h"
#include "Backend.h"

#include <algorithm>
#include <set>
#include <string>

namespace {
// Compares by text, not by address. A null `a` matches nothing, not even an empty `b`; the test
// must come first, because comparing a string_view with a null pointer is undefined.
bool Same(const char* a, std::string_view b)
{
    return a && b == a;
}
} // namespace

EDesignError::~EDesignError() = default;

// --- forms ---

TForm::TForm() : TControl(std::string(), alNone, 0) {}

// The application is told while the controls still exist, and only if there is an application left
// to tell.
TForm::~TForm()
{
    if (Application)
        Application->Forget(this);
    // Children before their parents, the window last.
    while (!FComponents.empty())
        FComponents.pop_back();
}

// Throws on the first fault found and changes nothing, so Load can run it before any window
// exists. The later steps of Load lean on what is proved here: names are unique, parents come
// first, and every handler and field name can be found.
void TForm::CheckDesign() const
{
    const TFormDesign& design = Design();
    const std::string form = design.Name ? design.Name : "";
    const auto fail = [&](const std::string& what) { throw EDesignError("design of " + form + ": " + what); };
    if (form.empty())
        fail("the form has no name");
    if (!design.OldCreateOrder)
        fail("OnCreate runs inside the form's creation here (OldCreateOrder must be true)");
    // The values the backends take as they are: each must be one they can build.
    if (!design.Caption)
        fail("the form has no caption (an empty one is \"\")");
    if (design.ClientWidth < 0 || design.ClientHeight < 0)
        fail("the form has a negative client size");
    if (design.PixelsPerInch <= 0)
        fail("PixelsPerInch must be positive, not " + std::to_string(design.PixelsPerInch));
    if (!design.Font.Name || !*design.Font.Name)
        fail("the font has no name");
    if (design.Font.Height >= 0)
        fail("the font's height must be negative (the character height in pixels), not " +
             std::to_string(design.Font.Height));

    std::set<std::string_view> methods;
    for (const auto& method : Published().FMethods)
        methods.insert(method.Name);
    // A null name passes, since a handler is optional. A name that is given must match a published
    // method exactly.
    const auto checkHandler = [&](const char* name, const std::string& of) {
        if (name && !methods.contains(name))
            fail(of + " names the handler " + name + ", which the form does not publish");
    };
    checkHandler(design.OnCreate, "OnCreate");

    // The form's own name starts in both sets: no control may take it, and a top-level control
    // names it as its parent. A panel joins `panels` only after its own parent has been checked,
    // so it can be neither its own parent nor the parent of a control listed earlier.
    std::set<std::string_view> names{form}, panels{form};
    for (const TControlDesign& c : design.Controls) {
        if (!c.Name || !*c.Name)
            fail("a control has no name");
        if (!names.insert(c.Name).second)
            fail("the name " + std::string(c.Name) + " is used twice");
        if (!c.Parent || !panels.contains(c.Parent))
            fail(std::string(c.Name) + "'s parent " + (c.Parent ? c.Parent : "(none)") +
                 " is neither the form nor a panel listed before it");
        if (c.Width < 0 || c.Height < 0)
            fail(std::string(c.Name) + " has a negative size");
        if (c.Class == cTPanel)
            panels.insert(c.Name);
        if (c.OnClick && c.Class != cTButton)
            fail(std::string(c.Name) + " has an OnClick, which only a button has");
        checkHandler(c.OnClick, std::string(c.Name) + ".OnClick");
    }
    // `names` also holds the form itself, which is not a control a field could point to, hence the
    // second test.
    for (const auto& field : Published().FFields)
        if (!names.contains(field.Name) || field.Name == form)
            fail("the form publishes the field " + field.Name + ", which the design lacks");
    std::set<std::string_view> described;
    for (const TAccessibleDesign& a : design.Accessibility) {
        if (!a.Control || !names.contains(a.Control) || Same(a.Control, form))
            fail(std::string("no control ") + (a.Control ? a.Control : "(none)") + " to describe");
        if (!described.insert(a.Control).second)
            fail(std::string(a.Control) + " is described twice");
        if (!a.Name)
            fail(std::string(a.Control) + " is described with no name (an empty one is \"\")");
        // This search always succeeds: `a.Control` is in `names` and is not the form, so it is one
        // of the controls. That is why `c` is used below without a test against end().
        const auto c = std::find_if(design.Controls.begin(), design.Controls.end(),
                                    [&](const TControlDesign& c) { return Same(c.Name, a.Control); });
        if ((a.Describe || a.Announced) && c->Class != cTPanel)
            fail(std::string("only panels are read from their caption, not ") + a.Control);
        if (a.Announced && !a.Describe)
            fail(std::string(a.Control) + " is announced but has no description to announce");
    }
}

// The order matters. The window's peer comes before the controls, which are constructed with their
// parent at hand. Fields are bound and the layout and tab order are set before OnCreate is
// dispatched, so that handler finds a complete form. Any design error is thrown before OnCreate
// runs.
void TForm::Load()
{
    CheckDesign();
    const TFormDesign& design = Design();
    SetName(design.Name);
    FCaption = design.Caption;
    Attach(Toolkit().CreateFormPeer(*this));

    for (const TControlDesign& c : design.Controls) {
        // The form is the parent unless an earlier component bears the name. CheckDesign has made
        // sure that a name matching no component here is the form's.
        TControl* parent = this;
        for (const auto& component : FComponents)
            if (component->Name() == c.Parent)
                parent = component.get();
        std::unique_ptr<TControl> control;
        if (c.Class == cTPanel) {
            control = std::make_unique<TPanel>(*parent, c.Name, c.Align, c.TabOrder, c.BevelOuter, c.BevelInner,
                                               c.Caption ? c.Caption : "");
        } else {
            auto button = std::make_unique<TButton>(*parent, c.Name, c.TabOrder, c.Caption ? c.Caption : "");
            if (c.OnClick)
                button->OnClick = Handler(c.OnClick);
            control = std::move(button);
        }
        control->SetBounds({c.Left, c.Top, c.Width, c.Height});
        // The control is handed a pointer to the design's own entry, not to a local copy, so the
        // design's table has to outlive the form.
        for (const TAccessibleDesign& a : design.Accessibility)
            if (Same(a.Control, c.Name))
                control->SetAccessible(&a);
        FComponents.push_back(std::move(control));
    }
    // CheckDesign has found each field's name among the controls, so `control` is never end().
    // What is left to fail is the class: Bind returns false when its dynamic_cast does.
    for (const auto& field : Published().FFields) {
        const auto control = std::find_if(FComponents.begin(), FComponents.end(),
                                          [&](const auto& c) { return c->Name() == field.Name; });
        if (!field.Bind(*this, control->get()))
            throw EDesignError("design of " + Name() + ": " + field.Name + " is not of the class its field has");
    }
    if (design.OnCreate)
        FOnCreate = Handler(design.OnCreate);

    // The size is stored before the peer is told, so if the peer reports that same size back
    // through Resized, the call returns at once.
    FClientSize = {design.ClientWidth, design.ClientHeight};
    FormPeer().SetClientSize(FClientSize);
    Realign();
    SetTabOrder();
    Application->Dispatch(FOnCreate, this);
}

// Valid only once Load has attached the form's peer; the constructor attaches none.
TFormPeer& TForm::FormPeer() const
{
    return static_cast<TFormPeer&>(Peer());
}

// The returned closure holds a plain pointer to this form and a copy of the binding, so it must
// not be called after the form is gone. The const_cast is needed because handlers may change the
// form, while looking one up does not.
TNotifyEvent TForm::Handler(const char* name) const
{
    for (const auto& method : Published().FMethods)
        if (method.Name == name)
            return [form = const_cast<TForm*>(this), call = method.Call](TObject* sender) { call(*form, sender); };
    throw EDesignError("design of " + Name() + ": no handler " + name);
}

void TForm::Realign()
{
    // Every child's place comes from the stored design, never from where it stands now. Parents come before
    // their children in creation order, so each parent has its new place when its children's turn comes.
    const std::span<const TControlDesign> stored = Design().Controls;
    // Positions in the design and in FComponents agree, because Load adds one component for each
    // entry in order. `children` keeps those positions, so that places[k] goes back to the control
    // that items[k] was made from.
    const auto alignChildrenOf = [&](std::string_view parent, const TRect& area) {
        std::vector<std::size_t> children;
        std::vector<TAlignItem> items;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (parent == stored[i].Parent) {
                children.push_back(i);
                items.push_back({stored[i].Align, {stored[i].Left, stored[i].Top, stored[i].Width, stored[i].Height}});
            }
        const std::vector<TRect> places = AlignControls(area, items);
        for (std::size_t k = 0; k < children.size(); ++k)
            FComponents[children[k]]->SetBounds(places[k]);
    };
    alignChildrenOf(Name(), {0, 0, FClientSize.Width, FClientSize.Height});
    for (const auto& component : FComponents)
        if (const auto* panel = dynamic_cast<const TPanel*>(component.get()))
            alignChildrenOf(panel->Name(), panel->ClientRect());
}

// Every component becomes an item, panels included: a panel takes no focus itself, but TabChain
// reaches the buttons inside it only through it.
void TForm::SetTabOrder()
{
    const std::span<const TControlDesign> stored = Design().Controls;
    std::vector<TTabItem> items;
    for (std::size_t k = 0; k < FComponents.size(); ++k) {
        // -1 stands for the form, the value TabChain starts from. Looking only before `k` is
        // enough, since a parent is listed before its children.
        int parent = -1;
        for (std::size_t i = 0; i < k; ++i)
            if (Same(stored[k].Parent, FComponents[i]->Name()))
                parent = static_cast<int>(i);
        items.push_back({parent, FComponents[k]->TabOrder(), dynamic_cast<const TButton*>(FComponents[k].get()) != nullptr});
    }
    std::vector<TPeer*> chain;
    for (std::size_t i : TabChain(items))
        chain.push_back(&FComponents[i]->Peer());
    FormPeer().SetTabOrder(chain);
}

// Realign is called here directly: FClientSize already holds the new width, so a Resized with that
// size would skip the layout.
void TForm::SetClientWidth(int width)
{
    FClientSize.Width = width;
    FormPeer().SetClientSize(FClientSize);
    Realign();
}

void TForm::SetClientHeight(int height)
{
    FClientSize.Height = height;
    FormPeer().SetClientSize(FClientSize);
    Realign();
}

// The peer is not told the size again, since the size came from its side; only the children are
// placed anew.
void TForm::Resized(TSize client)
{
    if (client == FClientSize)
        return;
    FClientSize = client;
    Realign();
}

// With a display of 1920 x 1080 at 0,0, a client area of 400 x 300 and a frame of 3 left, right
// and bottom and 25 on top, the window is 406 x 328. It starts at 757,376, so the client area
// starts at 760,401.
TPoint TForm::CentredClientOrigin(const TMargins& frame) const
{
    const TSize outer{FClientSize.Width + frame.Left + frame.Right, FClientSize.Height + frame.Top + frame.Bottom};
    const TPoint origin = CentredOrigin(Toolkit().PrimaryDisplay(), outer);
    return {origin.X + frame.Left, origin.Y + frame.Top};
}

// A form other than the main one is hidden, not destroyed: its controls and their state remain.
void TForm::Close()
{
    // A form could refuse here (OnCloseQuery, OnClose); this program's form never does.
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        FormPeer().Hide();
}

// Centring is asked for on the first showing only, so a form hidden and shown again is not centred
// anew.
void TForm::Show()
{
    FormPeer().Show(!FShown && Design().Position == poScreenCenter);
    FShown = true;
}
