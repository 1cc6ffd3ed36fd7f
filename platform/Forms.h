// Forms, the application object that owns them and runs the message loop, and the screen.
#pragma once

#include "Controls.h"
#include "Design.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class QApplication;
class TFontWarmUp;
class TTerminationSignals;

// The names a form class publishes to its design: the fields its controls go into and its event handlers.
class TPublished {
public:
    template <class Form, class Control>
    TPublished& Field(const char* name, Control* Form::*field)
    {
        FFields.push_back({name, [field](TForm& form, TControl& control) {
                               auto* typed = dynamic_cast<Control*>(&control);
                               static_cast<Form&>(form).*field = typed;
                               return typed != nullptr;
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
        std::function<bool(TForm&, TControl&)> Bind;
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

    std::string Caption() const;
    int ClientWidth() const;
    int ClientHeight() const;
    // The client area takes exactly this size; the frame stays fixed-size.
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    // Closes the form: the one path of "終了", the close box and every close command of the desktop.
    // Closing the main form terminates the application; the window stays up until the loop has returned.
    void Close();

    // The controls in creation order, as the design lists them.
    const std::vector<std::unique_ptr<TControl>>& Components() const { return FComponents; }

protected:
    TForm();
    virtual const TFormDesign& Design() const = 0;
    virtual const TPublished& Published() const = 0;

private:
    friend class TApplication;
    friend class FormWindow; // realigns the controls when the window manager resizes the window
    // Builds the window and its controls from the design, binds fields and handlers, runs OnCreate.
    void Load();
    TNotifyEvent Handler(const char* name);
    // Gives a control its name for assistive technology and, for a panel, its describer.
    void Describe(const TAccessibleDesign& design);
    void Realign();
    void SetTabOrder();
    void ShowCentred();

    std::vector<std::unique_ptr<TControl>> FComponents;
    TNotifyEvent FOnCreate;
    const TFormDesign* FDesign = nullptr;
    bool FShown = false;
    std::unique_ptr<TFontWarmUp> FFontWarmUp;
};

class TScreen : public TObject {
public:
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
    // The application owns the form; deleting it earlier is allowed, and the application lets go of it.
    template <class Form>
    void CreateForm(Form*& Reference)
    {
        Reference = new Form();
        Adopt(Reference);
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

    // Runs a handler; what it throws is shown in the error box and the program goes on.
    void Dispatch(const TNotifyEvent& handler, TObject* sender);
    // The default error box: stop icon, OK button, captioned with the title.
    void ShowException(const std::exception& error);

private:
    friend class TRunTime;
    explicit TApplication(std::string title);
    friend class TForm;
    void Adopt(TForm* form);
    void Forget(TForm* form);

    std::string FTitle;
    std::vector<TForm*> FForms;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

// The application title that an executable at this path gets.
std::string ApplicationTitleOf(std::string_view executablePath);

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
    void WatchTheWayOut();

    // The toolkit keeps references to its argument count and vector: they live as long as it does.
    std::string FExecutable;
    int FArgc = 1;
    char* FArgv[2] = {nullptr, nullptr};
    std::unique_ptr<TTerminationSignals> FSignals;
    std::unique_ptr<QApplication> FToolkit;
};

extern TApplication* Application;
extern TScreen* Screen;
