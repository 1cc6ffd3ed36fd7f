// SPDX-License-Identifier: MIT
// Forms: built from their designs, their fields and handlers bound by name.
#pragma once

#include "Controls.h"
#include "Design.h"
#include "Layout.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TFormPeer;

// A design that cannot be built: a name missing or twice, a parent or handler that does not exist, a published
// field the design lacks or gives another class, a value no backend can build (no caption or font name, a screen
// of no pixels per inch, a font height that is not a character height). The message says which.
class EDesignError : public std::logic_error {
public:
    using std::logic_error::logic_error;
    ~EDesignError() override;
};

// The names a form class publishes to its design: the fields its controls go into and its event handlers.
class TPublished {
public:
    template <class Form, class Control>
    TPublished& Field(const char* name, Control* Form::*field)
    {
        FFields.push_back({name, [field](TForm& form, TControl* control) {
                               auto* typed = dynamic_cast<Control*>(control);
                               static_cast<Form&>(form).*field = typed;
                               return typed != nullptr || control == nullptr;
                           }});
        return *this;
    }

    template <class Form>
    TPublished& Method(const char* name, void (Form::*method)(TObject*))
    {
        FMethods.push_back({name, [method](TForm& form, TObject* sender) {
                                (static_cast<Form&>(form).*method)(sender);
                            }});
        return *this;
    }

private:
    friend class TForm;
    struct FieldBinding {
        std::string Name;
        // Points the field at the control (or at nothing); false when the control is of another class.
        std::function<bool(TForm&, TControl*)> Bind;
    };
    struct MethodBinding {
        std::string Name;
        std::function<void(TForm&, TObject*)> Call;
    };
    std::vector<FieldBinding> FFields;
    std::vector<MethodBinding> FMethods;
};

class TForm : public TControl {
public:
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    int ClientWidth() const { return FClientSize.Width; }
    int ClientHeight() const { return FClientSize.Height; }
    // The client area takes exactly this size; the frame stays fixed-size.
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    // Closes the form: the one path of "終了", the close box and every close command of the desktop.
    // Closing the main form terminates the application; the window stays up until the loop has returned.
    void Close();

    // The controls in creation order, as the design lists them.
    const std::vector<std::unique_ptr<TControl>>& Components() const { return FComponents; }
    // The design the form is built from.
    virtual const TFormDesign& Design() const = 0;

    // --- for the backend ---
    // The window manager has given the client area this size: the controls follow the design's alignment.
    void Resized(TSize client);
    // Where the client area's top left goes so that the window, with a frame of these widths, stands centred on
    // the primary display.
    TPoint CentredClientOrigin(const TMargins& frame) const;

protected:
    TForm();
    virtual const TPublished& Published() const = 0;

private:
    friend class TApplication;
    // Builds the window and its controls from the design, binds fields and handlers, runs OnCreate.
    void Load();
    void CheckDesign() const;
    TNotifyEvent Handler(const char* name) const;
    void Realign();
    void SetTabOrder();
    void Show();
    TFormPeer& FormPeer() const;

    std::vector<std::unique_ptr<TControl>> FComponents;
    std::string FCaption;
    TSize FClientSize;
    TNotifyEvent FOnCreate;
    bool FShown = false;
};
