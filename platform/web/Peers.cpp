// SPDX-License-Identifier: MIT
// The form, its panels and its buttons as elements of the page. Every measure is the design's pixel times --u, the
// page's CSS length of one design pixel (1px at 100 %, less where the screen is narrower than the form), so the
// form scales as one and the browser draws it sharp at any zoom and density.
#include "Toolkit.h"

#include "Application.h"
#include "Controls.h"
#include "Forms.h"
#include "Keys.h"
#include "Layout.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

int TextWidth(std::string_view utf8, int em)
{
    int width = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80)
            width += em / 2;
        else if ((byte & 0xC0) != 0x80)
            width += em;
    }
    return width;
}

namespace {
std::string Pixels(int n)
{
    return n == 0 ? std::string("0") : "calc(var(--u) * " + std::to_string(n) + ")";
}

void Place(Dom::TNode node, const TRect& r)
{
    Dom::SetStyle(node, "left", Pixels(r.Left));
    Dom::SetStyle(node, "top", Pixels(r.Top));
    Dom::SetStyle(node, "width", Pixels(r.Width));
    Dom::SetStyle(node, "height", Pixels(r.Height));
}

Dom::TNode Element(std::string_view tag, std::string_view className)
{
    const Dom::TNode node = Dom::Create(tag);
    if (!className.empty())
        Dom::SetAttribute(node, "class", className);
    return node;
}

class TWebFormPeer;

// The element behind every peer, with the controls inside it in the order they stand on the screen: top to bottom,
// then left to right. That is the order assistive technology reads the page in, whatever order the design creates
// them in.
class TElement {
public:
    TElement(Dom::TNode node, TElement* parent, TWebFormPeer* form) : FNode(node), FParent(parent), FForm(form)
    {
        if (FParent)
            FParent->Adopt(this);
    }
    virtual ~TElement()
    {
        if (FParent)
            std::erase(FParent->FChildren, this);
        Dom::Remove(FNode);
    }
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    Dom::TNode Node() const { return FNode; }
    TWebFormPeer& Form() const { return *FForm; }
    bool HoldsControls() const { return !FChildren.empty(); }

    void PlaceAt(const TRect& bounds)
    {
        FBounds = bounds;
        Place(FNode, bounds);
        if (FParent)
            FParent->Arrange();
    }

protected:
    // A control has been created inside this one.
    virtual void ChildAdded() {}

private:
    void Adopt(TElement* child)
    {
        FChildren.push_back(child);
        Dom::Append(FNode, child->FNode);
        ChildAdded();
    }
    void Arrange()
    {
        // Few children, nearly in order: an insertion sort, which keeps the order of equals.
        std::vector<TElement*> order = FChildren;
        for (std::size_t i = 1; i < order.size(); ++i)
            for (std::size_t j = i; j > 0 && Before(*order[j], *order[j - 1]); --j)
                std::swap(order[j], order[j - 1]);
        if (order == FChildren)
            return;
        // Moving an element takes the focus from it: only where the order has changed, before the window is shown.
        FChildren = order;
        for (TElement* child : FChildren)
            Dom::Append(FNode, child->FNode);
    }
    static bool Before(const TElement& a, const TElement& b)
    {
        return ReadsBefore({a.FBounds.Left, a.FBounds.Top}, {b.FBounds.Left, b.FBounds.Top});
    }

    Dom::TNode FNode;
    TElement* FParent;
    TWebFormPeer* FForm;
    TRect FBounds;
    std::vector<TElement*> FChildren;
};

TElement& ElementOf(const TPeer& peer)
{
    return *static_cast<TElement*>(peer.NativeHandle());
}

// What assistive technology hears of the rows' changes: the description of an announced row after its caption
// has changed, through the page's live region, once nothing more has been announced for a moment. A storm of presses,
// or a held key, is told once, as it ends, with the last state.
class TAnnouncer {
public:
    explicit TAnnouncer(Dom::TNode region) : FRegion(region) {}
    ~TAnnouncer() { Dom::Cancel(FTimer); }
    TAnnouncer(const TAnnouncer&) = delete;
    TAnnouncer& operator=(const TAnnouncer&) = delete;

    void Announce(std::string text)
    {
        FPending = std::move(text);
        Dom::Cancel(FTimer);
        FTimer = Dom::After(Pause, [this] {
            FTimer = 0;
            // A new element each time: the same words said again are news too.
            if (FSaid)
                Dom::Remove(FSaid);
            FSaid = Dom::Create("span");
            Dom::SetText(FSaid, FPending);
            Dom::Append(FRegion, FSaid);
        });
    }

    // As on the desktop: longer than the gaps of a storm of presses or of a held key's repeats, short enough to seem
    // at once.
    static constexpr int Pause = 150;

private:
    Dom::TNode FRegion;
    Dom::TNode FSaid = 0;
    int FTimer = 0;
    std::string FPending;
};

class TWebFormPeer final : public TFormPeer, public TElement {
public:
    explicit TWebFormPeer(TForm& form)
        : TElement(Element("div", "form"), nullptr, this), FForm(form), FEm(std::abs(form.Design().Font.Height) * 96 /
                                                                                 form.Design().PixelsPerInch)
    {
        const Dom::TNode node = Node();
        Dom::SetAttribute(node, "id", form.Name());
        Dom::SetStyle(node, "font-size", Pixels(FEm));
        Dom::SetStyle(node, "line-height", Pixels(FEm));
        // The window's caption, for whoever reads the page by its headings.
        const Dom::TNode heading = Element("h1", "unseen");
        Dom::SetText(heading, form.Caption());
        Dom::Append(node, heading);
        const Dom::TNode region = Element("div", "unseen");
        Dom::SetAttribute(region, "id", "announcement");
        Dom::SetAttribute(region, "role", "status");
        Dom::SetAttribute(region, "aria-live", "polite");
        Dom::SetAttribute(region, "aria-atomic", "true");
        Dom::Append(node, region);
        FAnnouncer = std::make_unique<TAnnouncer>(region);
        Dom::HoldFocus(node);
    }

    void* NativeHandle() const override { return static_cast<TElement*>(const_cast<TWebFormPeer*>(this)); }
    void SetBounds(const TRect&) override {}
    void AccessibleChanged() override {}
    void SetClientSize(TSize size) override
    {
        Dom::SetStyle(Node(), "width", Pixels(size.Width));
        Dom::SetStyle(Node(), "height", Pixels(size.Height));
    }
    void SetTabOrder(const std::vector<TPeer*>& chain) override
    {
        FChain.clear();
        for (TPeer* peer : chain)
            FChain.push_back(&ElementOf(*peer));
    }
    // The page centres the form in its viewport itself.
    void Show(bool) override
    {
        Dom::ShowForm(Node(), FForm.Caption());
        if (Application && Application->MainForm() == &FForm)
            static_cast<TWebToolkit&>(Toolkit()).FormShown(FForm.Caption());
        FShown = true;
        if (!FChain.empty())
            Dom::Focus(FChain.front()->Node());
    }
    void Hide() override { Dom::SetAttribute(Node(), "hidden", ""); }

    int Em() const { return FEm; }
    bool Shown() const { return FShown; }
    TAnnouncer& Announcer() { return *FAnnouncer; }

    // The keys on a button of the tab chain, by the layer's rule (Keys.h).
    void Key(TElement& button, TButton& control, Dom::TKeyPress press)
    {
        const auto at = std::find(FChain.begin(), FChain.end(), &button);
        if (at == FChain.end())
            return;
        const TKeyAnswer answer = AnswerButtonKey(press.Key, {press.Shift, press.Control, press.Alt},
                                                  std::size_t(at - FChain.begin()), FChain.size());
        if (answer.Focus)
            Dom::Focus(FChain[*answer.Focus]->Node());
        if (answer.Press)
            control.Click(); // the button may be gone when it returns
    }

private:
    TForm& FForm;
    int FEm;
    bool FShown = false;
    std::vector<TElement*> FChain;
    std::unique_ptr<TAnnouncer> FAnnouncer;
};

// A panel: its bevels as the core's geometry gives them, the area inside them in the panel's colour, and its caption
// as one line, centred, clipped to that area. A panel that holds no other control is a row of text to assistive
// technology, read by its name and then its caption; one that holds others only groups them, under its name.
class TWebPanelPeer final : public TPanelPeer, public TElement {
public:
    TWebPanelPeer(TPanel& panel, TElement& parent)
        : TElement(Element("div", "panel"), &parent, &parent.Form()), FPanel(panel), FBevels(Element("span", "bevels")),
          FInner(Element("div", "inner")), FName(Element("span", "name")), FCaption(Element("span", "caption"))
    {
        Dom::SetAttribute(Node(), "id", panel.Name());
        Dom::SetAttribute(FBevels, "aria-hidden", "true");
        Dom::Append(Node(), FBevels);
        Dom::Append(Node(), FInner);
        Dom::Append(FInner, FName);
        Dom::Append(FInner, FCaption);
    }

    void* NativeHandle() const override { return static_cast<TElement*>(const_cast<TWebPanelPeer*>(this)); }
    void SetBounds(const TRect& bounds) override
    {
        PlaceAt(bounds);
        if (bounds.Size() != FSize || FEdges.empty()) {
            FSize = bounds.Size();
            PaintBevels();
        }
        PaintCaption();
    }
    void CaptionChanged() override
    {
        PaintCaption();
        const TAccessibleDesign* design = FPanel.Accessible();
        if (design && design->Announced && design->Describe && Form().Shown())
            Form().Announcer().Announce(design->Describe(FPanel.Caption()));
    }
    void AccessibleChanged() override { Name(); }

protected:
    void ChildAdded() override { Name(); }

private:
    TPanelGeometry Geometry() const
    {
        const int em = Form().Em();
        return PanelGeometry(FSize, FPanel.BevelOuter(), FPanel.BevelInner(), TextWidth(FPanel.Caption(), em), em);
    }

    // The bevels and the area inside them, where the panel's size has changed.
    void PaintBevels()
    {
        const TPanelGeometry g = Geometry();
        for (Dom::TNode edge : FEdges)
            Dom::Remove(edge);
        FEdges.clear();
        for (const TBevelEdge& edge : g.Bevels) {
            const Dom::TNode span = Element("span", edge.Colour == TBevelColour::Light ? "light" : "dark");
            Place(span, edge.Rect);
            Dom::Append(FBevels, span);
            FEdges.push_back(span);
        }
        Place(FInner, g.Inner);
    }

    // The caption's line: where it goes depends on its width.
    void PaintCaption()
    {
        const TPanelGeometry g = Geometry();
        Dom::SetStyle(FCaption, "left", Pixels(g.Caption.X - g.Inner.Left));
        Dom::SetStyle(FCaption, "top", Pixels(g.Caption.Y - g.Inner.Top));
        Dom::SetText(FCaption, FPanel.Caption());
    }

    void Name()
    {
        const TAccessibleDesign* design = FPanel.Accessible();
        const std::string name = design ? design->Name : "";
        if (HoldsControls()) {
            Dom::SetText(FName, "");
            if (!name.empty()) {
                Dom::SetAttribute(Node(), "role", "group");
                Dom::SetAttribute(Node(), "aria-label", name);
            }
            // Covered by the controls, never seen nor read.
            Dom::SetAttribute(FInner, "aria-hidden", "true");
        } else {
            Dom::SetText(FName, name.empty() ? name : name + " ");
        }
    }

    TPanel& FPanel;
    TSize FSize;
    std::vector<Dom::TNode> FEdges;
    // The row's name, which only assistive technology reads, stands on the caption's line, before it, so that the two
    // are read as one line; the caption is moved from the line's start to where the geometry puts it.
    Dom::TNode FBevels, FInner, FName, FCaption;
};

class TWebButtonPeer final : public TButtonPeer, public TElement {
public:
    TWebButtonPeer(TButton& button, TElement& parent)
        : TElement(Element("button", "button"), &parent, &parent.Form()), FButton(button)
    {
        const Dom::TNode node = Node();
        Dom::SetAttribute(node, "id", button.Name());
        Dom::SetAttribute(node, "type", "button");
        Dom::SetText(node, button.Caption());
        Dom::Listen(node, {[this] { FButton.Click(); }, [this](Dom::TKeyPress press) { Form().Key(*this, FButton, press); }});
    }

    void* NativeHandle() const override { return static_cast<TElement*>(const_cast<TWebButtonPeer*>(this)); }
    void SetBounds(const TRect& bounds) override { PlaceAt(bounds); }
    void AccessibleChanged() override
    {
        const TAccessibleDesign* design = FButton.Accessible();
        if (design && *design->Name)
            Dom::SetAttribute(Node(), "aria-label", design->Name);
    }

private:
    TButton& FButton;
};
} // namespace

std::unique_ptr<TFormPeer> TWebToolkit::CreateFormPeer(TForm& form)
{
    return std::make_unique<TWebFormPeer>(form);
}

std::unique_ptr<TPanelPeer> TWebToolkit::CreatePanelPeer(TPanel& panel, TPeer& parent)
{
    return std::make_unique<TWebPanelPeer>(panel, ElementOf(parent));
}

std::unique_ptr<TButtonPeer> TWebToolkit::CreateButtonPeer(TButton& button, TPeer& parent)
{
    return std::make_unique<TWebButtonPeer>(button, ElementOf(parent));
}
