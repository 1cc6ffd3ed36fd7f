// SPDX-License-Identifier: MIT
// The application object, the screen and the run time.
#include "Application.h"

#include "Backend.h"
#include "Forms.h"

#include <algorithm>
#include <stdexcept>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
TToolkit* CurrentToolkit = nullptr;
} // namespace

TToolkit& Toolkit()
{
    return *CurrentToolkit;
}

// --- the screen ---

TScreen::~TScreen() = default;

int TScreen::Width() const
{
    return Toolkit().PrimaryDisplay().Width;
}

int TScreen::Height() const
{
    return Toolkit().PrimaryDisplay().Height;
}

// --- the application ---

TApplication::TApplication(std::string title) : FTitle(std::move(title)) {}

TApplication::~TApplication()
{
    // Last created, first destroyed; each form takes itself off the list.
    while (!FForms.empty())
        delete FForms.back().Form;
}

void TApplication::Initialize()
{
    Toolkit().SetApplicationTitle(FTitle);
}

void TApplication::Adopt(TForm* form, std::function<void()> forgetReference)
{
    FForms.push_back({form, std::move(forgetReference)});
    try {
        form->Load();
    } catch (const EDesignError&) {
        delete form;
        throw;
    }
    // Its OnCreate may have freed it: it is then no longer on the list, and cannot become the main form.
    const bool alive = std::any_of(FForms.begin(), FForms.end(), [form](const TOwnedForm& f) { return f.Form == form; });
    if (alive && !FMainForm)
        FMainForm = form;
}

void TApplication::Forget(TForm* form)
{
    const auto owned = std::find_if(FForms.begin(), FForms.end(), [form](const TOwnedForm& f) { return f.Form == form; });
    if (owned == FForms.end())
        return;
    owned->ForgetReference();
    FForms.erase(owned);
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    if (FMainForm && !FTerminated) {
        FMainForm->Show();
        Toolkit().Run();
    }
    // Terminated holds until the loop it ended has returned.
    FTerminated = false;
}

void TApplication::Terminate()
{
    FTerminated = true;
    Toolkit().Quit();
}

void TApplication::Dispatch(TNotifyEvent handler, TObject* sender)
{
    if (!handler)
        return;
    // Counted while the handler and its error box run, whatever leaves them (the box itself may throw).
    struct TCount {
        int& Count;
        explicit TCount(int& count) : Count(count) { ++Count; }
        ~TCount() { --Count; }
        TCount(const TCount&) = delete;
        TCount& operator=(const TCount&) = delete;
    } counted(FDispatching);
    try {
        handler(sender);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("不明な例外が発生しました。"));
    }
}

void TApplication::ShowException(const std::exception& error)
{
    Toolkit().ShowError(FTitle, error.what());
}

// --- the run time ---

TRunTime::TRunTime(const char* executable) : FToolkit(StartToolkit(executable))
{
    CurrentToolkit = FToolkit.get();
    ::Screen = new TScreen;
    const TToolkit& toolkit = *FToolkit;
    ::Application = new TApplication(ApplicationTitleOf(
        toolkit.ExecutablePath(), [&toolkit](std::string_view text) { return toolkit.LowerCase(text); }));
}

namespace {
const char* ExecutableAfterCommandLine(int argc, char* argv[])
{
    TakeCommandLine(argc, argv);
    return argc > 0 ? argv[0] : nullptr;
}
} // namespace

TRunTime::TRunTime(int argc, char* argv[]) : TRunTime(ExecutableAfterCommandLine(argc, argv)) {}

namespace {
void FreeApplicationAndScreen()
{
    delete ::Application;
    ::Application = nullptr;
    delete ::Screen;
    ::Screen = nullptr;
}
} // namespace

TRunTime::~TRunTime()
{
    if (FToolkit && FToolkit->LoopRunning()) {
        // The program's entry has returned, but the host's loop goes on: the application and its forms live until
        // the loop ends, and the toolkit frees them then, and itself last.
        TToolkit* toolkit = FToolkit.release();
        toolkit->AtLoopEnd([toolkit] {
            FreeApplicationAndScreen();
            CurrentToolkit = nullptr;
            delete toolkit;
        });
        return;
    }
    FreeApplicationAndScreen();
    CurrentToolkit = nullptr;
}
