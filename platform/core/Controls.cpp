// SPDX-License-Identifier: MIT
// Panels and push buttons: the state the core keeps of them, and their peers.
#include "Controls.h"

#include "Application.h"
#include "Backend.h"

#include <utility>

// Keeps each control's state on the core side and passes changes on to a native peer. The panel
// and button constructors create that peer through the running toolkit and hand it to Attach, so
// SetBounds, SetAccessible and Peer() may be used only after that. A button's press leaves through
// the application's Dispatch.
TObject::~TObject() = default;

TControl::TControl(std::string name, TAlign align, int tabOrder)
    : FName(std::move(name)), FAlign(align), FTabOrder(tabOrder)
{
}

TControl::~TControl() = default;

void TControl::SetBounds(const TRect& bounds)
{
    FBounds = bounds;
    FPeer->SetBounds(bounds);
}

void TControl::SetAccessible(const TAccessibleDesign* accessible)
{
    // Only the pointer is kept, so the design entry must outlive the control.
    FAccessible = accessible;
    FPeer->AccessibleChanged();
}

void TControl::Attach(std::unique_ptr<TPeer> peer)
{
    FPeer = std::move(peer);
}

// --- panels ---

TPanel::TPanel(TControl& parent, std::string name, TAlign align, int tabOrder, TBevelCut bevelOuter,
               TBevelCut bevelInner, std::string_view caption)
    : TControl(std::move(name), align, tabOrder), FBevelOuter(bevelOuter), FBevelInner(bevelInner), FCaption(caption)
{
    Attach(Toolkit().CreatePanelPeer(*this, parent.Peer()));
}

TPanel::~TPanel() = default;

TRect TPanel::ClientRect() const
{
    // Text width and line height are 0 because they affect only the caption's place, which is
    // dropped here.
    return PanelGeometry(BoundsRect().Size(), FBevelOuter, FBevelInner, 0, 0).Inner;
}

void TPanel::SetCaption(std::string_view caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    static_cast<TPanelPeer&>(Peer()).CaptionChanged();
}

// --- buttons ---

TButton::TButton(TControl& parent, std::string name, int tabOrder, std::string_view caption)
    : TControl(std::move(name), alNone, tabOrder), FCaption(caption)
{
    Attach(Toolkit().CreateButtonPeer(*this, parent.Peer()));
}

TButton::~TButton() = default;

void TButton::Click()
{
    // Dispatch takes the handler by value, so that copy outlives this button if the handler frees
    // it.
    Application->Dispatch(OnClick, this);
}
