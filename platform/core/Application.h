// SPDX-License-Identifier: MIT
// The application object that owns the forms and runs the message loop, the screen, and the run time.
#pragma once

#include "Controls.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TToolkit;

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
    // the loop has started (a signal during start-up), it returns at once. Where the host owns the loop (a
    // browser), it returns once the loop has started, and the loop goes on (TToolkit::LoopRunning).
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
    // The program's own command line: the backend reads it first (TakeCommandLine), and may end the program there,
    // before any display is opened; the toolkit then starts as above, with the executable's name alone.
    TRunTime(int argc, char* argv[]);
    // Frees the application, its forms and the screen, then stops the toolkit. Where the toolkit's loop goes on
    // after Run has returned (a browser's), that end is handed to the toolkit, for when the loop ends.
    ~TRunTime();
    TRunTime(const TRunTime&) = delete;
    TRunTime& operator=(const TRunTime&) = delete;

private:
    std::unique_ptr<TToolkit> FToolkit;
};

extern TApplication* Application;
extern TScreen* Screen;
