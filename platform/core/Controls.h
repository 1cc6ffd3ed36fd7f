// SPDX-License-Identifier: MIT
// The controls a form is built from: panels and push buttons, and what every control shares.
#pragma once

#include "Design.h"
#include "Layout.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TPeer;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();
};

// An event handler; Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TControl : public TObject {
public:
    ~TControl() override;

    const std::string& Name() const { return FName; }
    TAlign Align() const { return FAlign; }
    int TabOrder() const { return FTabOrder; }
    // Where the control stands now, in its parent's client area.
    const TRect& BoundsRect() const { return FBounds; }
    void SetBounds(const TRect& bounds);
    // What assistive technology is told of the control beyond what it shows; null when the design says nothing.
    const TAccessibleDesign* Accessible() const { return FAccessible; }
    void SetAccessible(const TAccessibleDesign* accessible);

    // The toolkit's side of the control: for the backend and for tests, never for handlers.
    TPeer& Peer() const { return *FPeer; }

protected:
    TControl(std::string name, TAlign align, int tabOrder);
    void SetName(std::string name) { FName = std::move(name); }
    void Attach(std::unique_ptr<TPeer> peer);

private:
    std::string FName;
    TAlign FAlign;
    int FTabOrder;
    TRect FBounds;
    const TAccessibleDesign* FAccessible = nullptr;
    std::unique_ptr<TPeer> FPeer;
};

class TPanel : public TControl {
public:
    TPanel(TControl& parent, std::string name, TAlign align, int tabOrder, TBevelCut bevelOuter, TBevelCut bevelInner,
           std::string_view caption);
    ~TPanel() override;

    TBevelCut BevelOuter() const { return FBevelOuter; }
    TBevelCut BevelInner() const { return FBevelInner; }
    // The area inside the bevels, where aligned children go.
    TRect ClientRect() const;

    // The whole text, exactly as set, trailing blanks included.
    const std::string& Caption() const { return FCaption; }
    // Repaints the panel when the text changes; setting the text it already holds does nothing.
    void SetCaption(std::string_view caption);

private:
    TBevelCut FBevelOuter;
    TBevelCut FBevelInner;
    std::string FCaption;
};

class TButton : public TControl {
public:
    TButton(TControl& parent, std::string name, int tabOrder, std::string_view caption);
    ~TButton() override;

    const std::string& Caption() const { return FCaption; }
    // Raised once by a mouse click, by Space, or by Enter with no Shift, Ctrl or Alt held.
    TNotifyEvent OnClick;

    // Raises OnClick as a press does. The button may be gone when it returns (a handler can free its form).
    void Click();

private:
    std::string FCaption;
};
