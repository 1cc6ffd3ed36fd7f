// SPDX-License-Identifier: MIT
// Forms, the application object that owns them and runs the message loop, the screen, and the run time.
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
class TToolkit;

// A design that cannot be built: a name missing or twice, a parent or handler that does not exist, a published
// field the design lacks or gives another class. The message says which.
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

class TScreen : public TObject {
public:
    ~TScreen() override;
    // The primary display's full size, task bar included, in the design's pixels.
    int Width() const;
    int Height() const;
};

class TApplication : public TObject {
public:
    ~TApplication() override;

    // Names the program to the desktop by its title; must come before any window is created.
    void Initialize();

    // Creates a form of class Form as Reference; the first form created becomes the main form.
    // Reference points at the form before its design is loaded, so OnCreate can reach the form through it.
    // The application owns the form and sets Reference to null when it frees it; deleting the form earlier is
    // allowed (also from one of its own handlers), and the application lets go of it.
    template <class Form>
    void CreateForm(Form*& Reference)
    {
        Form* form = new Form();
        Reference = form;
        Adopt(form, [&Reference, form] {
            if (Reference == form)
                Reference = nullptr;
        });
    }

    // Shows the main form and runs the message loop until the application is terminated. Terminated before
    // the loop has started (a signal during start-up), it returns at once.
    void Run();
    // Ends the message loop, and every loop running inside it (an open error box's too). The window's close
    // path is not taken: this is how closing the main form ends the program, and how log-off and signals do.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    TForm* MainForm() const { return FMainForm; }
    // The executable's file name without its folder, cut at its first full stop, lower case after the first character.
    const std::string& Title() const { return FTitle; }

    // Runs a handler; what it throws is shown in the error box and the program goes on. The handler is held
    // here while it runs, so it may free the object it belongs to.
    void Dispatch(TNotifyEvent handler, TObject* sender);
    // The default error box: stop icon, OK button, captioned with the title.
    void ShowException(const std::exception& error);
    // Whether a handler is running (a backend frees a control's window later then, not under the handler).
    bool Dispatching() const { return FDispatching > 0; }

private:
    friend class TRunTime;
    friend class TForm;
    explicit TApplication(std::string title);
    void Adopt(TForm* form, std::function<void()> forgetReference);
    void Forget(TForm* form);

    struct TOwnedForm {
        TForm* Form;
        std::function<void()> ForgetReference;
    };
    std::string FTitle;
    std::vector<TOwnedForm> FForms;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    int FDispatching = 0;
};

// The toolkit under the program: while it lives, Application and Screen exist.
class TRunTime {
public:
    // Only the executable's name is passed on: the toolkit sees none of the user's arguments.
    // With no display to open, the program ends here with status 1 and a line on the standard error.
    explicit TRunTime(const char* executable);
    ~TRunTime();
    TRunTime(const TRunTime&) = delete;
    TRunTime& operator=(const TRunTime&) = delete;

private:
    std::unique_ptr<TToolkit> FToolkit;
};

extern TApplication* Application;
extern TScreen* Screen;
