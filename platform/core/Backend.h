// SPDX-License-Identifier: MIT
// What a toolkit does for the layer: the native window behind each control, the message loop, the screen and the
// error box. The core (forms, controls, layout) calls only this; each backend (platform/qt, platform/win32)
// implements it in its toolkit's own terms. Everything here is in the design's pixels, 96 per inch: a backend
// converts to its device's pixels itself.
#pragma once

#include "Layout.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TButton;
class TControl;
class TForm;
class TPanel;

// The native side of one control. It reads what it shows (captions, bevels, the design's font and colours, what
// assistive technology is told) from its control when it needs it.
class TPeer {
public:
    TPeer() = default;
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;
    virtual ~TPeer();

    // Where the control stands in its parent's client area.
    virtual void SetBounds(const TRect& bounds) = 0;
    // The control's TAccessibleDesign has been set (TControl::Accessible).
    virtual void AccessibleChanged() = 0;
    // The toolkit's own object behind the control (its widget, its window's handle), for the backend that made the
    // peer to read back as what it is, as a parent, in the tab order, or where it hands it to the toolkit. The core
    // only passes it on.
    virtual void* NativeHandle() const = 0;
};

class TPanelPeer : public TPeer {
public:
    ~TPanelPeer() override;
    // The caption has changed: the whole panel is repainted, and assistive technology told.
    virtual void CaptionChanged() = 0;
};

class TButtonPeer : public TPeer {
public:
    ~TButtonPeer() override;
};

class TFormPeer : public TPeer {
public:
    ~TFormPeer() override;
    // The client area takes exactly this size, and the frame stays fixed at it. A window manager that makes the
    // window larger anyway reports the client size it gave through TForm::Resized.
    virtual void SetClientSize(TSize size) = 0;
    // The controls that take the focus, in the order Tab walks them.
    virtual void SetTabOrder(const std::vector<TPeer*>& chain) = 0;
    // Shows the window. On its first showing with `centred`, its outer frame is centred on the primary display:
    // the backend asks the form where (TForm::CentredClientOrigin) once it knows the frame's widths.
    virtual void Show(bool centred) = 0;
    virtual void Hide() = 0;
};

// The toolkit while the program runs. Started once by the run time, before anything else of the layer.
class TToolkit {
public:
    TToolkit() = default;
    TToolkit(const TToolkit&) = delete;
    TToolkit& operator=(const TToolkit&) = delete;
    virtual ~TToolkit();

    // The executable's path, as UTF-8.
    virtual std::string ExecutablePath() const = 0;
    // A UTF-8 text in lower case, as the system's case mapping has it.
    virtual std::string LowerCase(std::string_view text) const = 0;
    // Tells the desktop the program's name (its task-bar entry); before any window is created.
    virtual void SetApplicationTitle(std::string_view title) = 0;
    // The primary display's whole rectangle, task bar included, where it stands on the desktop: its top left corner
    // is not the desktop's where another display stands left of it or above it.
    virtual TRect PrimaryDisplay() const = 0;

    // Runs the message loop until Quit. Where the host owns the loop (a browser calls into the page for each event,
    // and each call must return), Run only starts it and returns at once; LoopRunning then stays true until Quit.
    virtual void Run() = 0;
    // Whether the loop goes on after Run has returned.
    virtual bool LoopRunning() const { return false; }
    // Where the loop goes on after Run: `end` is the rest of the program's end (the application, the screen, and the
    // toolkit itself freed), for the toolkit to run once Quit has ended the loop, outside every handler.
    virtual void AtLoopEnd(std::function<void()> end) { end(); }
    // Ends the message loop and every loop running inside it (an open error box's too).
    virtual void Quit() = 0;
    // The error box: stop icon, OK button, captioned `title`; returns once it is closed.
    virtual void ShowError(std::string_view title, std::string_view text) = 0;

    virtual std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) = 0;
    virtual std::unique_ptr<TPanelPeer> CreatePanelPeer(TPanel& panel, TPeer& parent) = 0;
    virtual std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton& button, TPeer& parent) = 0;
};

// Starts the linked backend's toolkit; `executable` is the program's argv[0]. Where no display can be opened the
// program cannot run: the backend says so in one line and ends it with status 1.
std::unique_ptr<TToolkit> StartToolkit(const char* executable);

// The program's command line, read before the toolkit starts (TRunTime with the arguments): where the backend's
// platform gives programs options of their own, it answers or refuses them here and ends the program.
void TakeCommandLine(int argc, char* argv[]);

// The toolkit the run time has started (TRunTime); only while it lives.
TToolkit& Toolkit();
