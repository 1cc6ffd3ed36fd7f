// The controls a form is built from: panels and push buttons, and what every control shares.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;
class TForm;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event handler; Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// How a control is laid out within its parent's client area.
enum TAlign { alNone, alTop, alClient };

// One bevel of a panel, one pixel wide.
enum TBevelCut { bvNone, bvLowered, bvRaised };

class TControl : public TObject {
public:
    const std::string& Name() const { return FName; }
    TAlign Align() const { return FAlign; }
    int TabOrder() const { return FTabOrder; }
    // The toolkit's widget behind the control: for the layer itself and for tests, never for handlers.
    QWidget* Handle() const { return FHandle; }

protected:
    TControl(std::string name, TAlign align, int tabOrder, QWidget* handle);
    void SetName(std::string name) { FName = std::move(name); }

private:
    std::string FName;
    TAlign FAlign;
    int FTabOrder;
    QWidget* FHandle; // owned by the parent's widget
};

class TPanel : public TControl {
public:
    TPanel(QWidget* parent, std::string name, TAlign align, int tabOrder, TBevelCut bevelOuter,
           TBevelCut bevelInner);

    // The whole text, exactly as set, trailing blanks included.
    std::string Caption() const;
    // Repaints the panel when the text changes; setting the text it already holds does nothing.
    void SetCaption(std::string_view caption);
};

class TButton : public TControl {
public:
    TButton(QWidget* parent, std::string name, int tabOrder, std::string_view caption);

    std::string Caption() const;
    // Raised once by a mouse click, by Space, or by Enter with no Shift, Ctrl or Alt held.
    TNotifyEvent OnClick;

    // Raises OnClick as a press does.
    void Click();
};
