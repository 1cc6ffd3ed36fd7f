// SPDX-License-Identifier: MIT
// A toolkit that is no toolkit: peers that remember what the core told them, for tests of the core alone.
#pragma once

#include "Backend.h"
#include "Controls.h"
#include "Forms.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Fake {

// Stands in for a real toolkit by recording what the core asks of it, so that a test can drive the
// core and then read the result. TFakeToolkit makes the peers, and each keeps its last bounds,
// size or tab chain in public fields that PeerOf and PeerBounds reach through a control. What is
// not tied to one window goes into the single TToolkitState behind State(), which outlives any
// toolkit, so a test that changes a switch there must set it back. The destructors are only
// declared here; a program that uses these types defines them once.
struct TPanelWindow final : TPanelPeer {
    ~TPanelWindow() override;
    TPanel& Panel;
    TRect Bounds;
    int Repaints = 0;
    explicit TPanelWindow(TPanel& panel) : Panel(panel) {}
    void SetBounds(const TRect& bounds) override { Bounds = bounds; }
    void AccessibleChanged() override {}
    void* NativeHandle() const override { return nullptr; }
    void CaptionChanged() override { ++Repaints; }
};

struct TButtonWindow final : TButtonPeer {
    ~TButtonWindow() override;
    TRect Bounds;
    void SetBounds(const TRect& bounds) override { Bounds = bounds; }
    void AccessibleChanged() override {}
    void* NativeHandle() const override { return nullptr; }
};

struct TFormWindow final : TFormPeer {
    ~TFormWindow() override;
    TForm& Form;
    TSize Client;
    std::vector<TPeer*> TabChain;
    bool Visible = false;
    // Stays at -1, -1 until a centred Show.
    TPoint Placed{-1, -1};
    TMargins Frame{1, 20, 1, 1};
    explicit TFormWindow(TForm& form) : Form(form) {}
    void SetBounds(const TRect&) override {}
    void AccessibleChanged() override {}
    void* NativeHandle() const override { return nullptr; }
    void SetClientSize(TSize size) override { Client = size; }
    void SetTabOrder(const std::vector<TPeer*>& chain) override { TabChain = chain; }
    void Show(bool centred) override
    {
        // The form works out the client area's origin from the frame: a 400 x 128 client is 402 x
        // 149 with it, so on a 1280 x 1024 screen it lands at 440, 457.
        if (centred)
            Placed = Form.CentredClientOrigin(Frame);
        Visible = true;
    }
    void Hide() override { Visible = false; }
};

struct TToolkitState {
    int Quits = 0;
    std::vector<std::string> Errors; // "title: text"
    std::size_t FormWindows = 0;     // windows made for forms
    bool ErrorBoxThrows = false;     // the error box fails once it has been asked for (out of memory, say)
    TRect Screen{0, 0, 1280, 1024};
    bool HostedLoop = false;         // the loop goes on after Run returns, as a browser's does
    bool LoopRunning = false;
    std::function<void()> AtLoopEnd; // what the toolkit was given to run once that loop has ended
};

inline TToolkitState& State()
{
    // Built at the first call and shared by every source file of the program, since the function
    // is inline.
    static TToolkitState state;
    return state;
}

class TFakeToolkit final : public TToolkit {
public:
    explicit TFakeToolkit(std::string executable) : FExecutable(std::move(executable)) {}
    ~TFakeToolkit() override;
    std::string ExecutablePath() const override { return FExecutable; }
    std::string LowerCase(std::string_view text) const override
    {
        std::string lower(text);
        // Changes ASCII letters only; the bytes of UTF-8 text pass through as they are.
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return lower;
    }
    void SetApplicationTitle(std::string_view) override {}
    TRect PrimaryDisplay() const override { return State().Screen; }
    // Returns at once in either case; with HostedLoop set the loop counts as running until Quit.
    void Run() override { State().LoopRunning = State().HostedLoop; }
    void Quit() override
    {
        // Counts up over the whole program, so a test compares it with the value it read
        // beforehand.
        ++State().Quits;
        State().LoopRunning = false;
    }
    bool LoopRunning() const override { return State().LoopRunning; }
    void AtLoopEnd(std::function<void()> end) override { State().AtLoopEnd = std::move(end); }
    void ShowError(std::string_view title, std::string_view text) override
    {
        // Recorded before the throw, so the message can be read even when the box fails.
        State().Errors.push_back(std::string(title) + ": " + std::string(text));
        if (State().ErrorBoxThrows)
            throw std::runtime_error("no error box");
    }
    std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override
    {
        ++State().FormWindows;
        return std::make_unique<TFormWindow>(form);
    }
    std::unique_ptr<TPanelPeer> CreatePanelPeer(TPanel& panel, TPeer&) override
    {
        return std::make_unique<TPanelWindow>(panel);
    }
    std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton&, TPeer&) override { return std::make_unique<TButtonWindow>(); }

private:
    std::string FExecutable;
};

template <class Peer>
Peer& PeerOf(const TControl& control)
{
    // A reference cast: a peer of another class throws std::bad_cast instead of giving null.
    return dynamic_cast<Peer&>(control.Peer());
}

// Where the core last put a panel's or a button's window.
inline TRect PeerBounds(const TControl& control)
{
    // The pointer cast gives null for anything but a panel, which leads on to the button; a form's
    // peer fails there with std::bad_cast.
    if (auto* panel = dynamic_cast<const TPanelWindow*>(&control.Peer()))
        return panel->Bounds;
    return dynamic_cast<const TButtonWindow&>(control.Peer()).Bounds;
}

} // namespace Fake
