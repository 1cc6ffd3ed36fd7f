// SPDX-License-Identifier: MIT
// The browser backend: the forms, panels and buttons as elements of the page (Dom.h), the page's own loop, and the
// error box as a modal dialog. Private to the backend; the page's program and the first frame's maker each start
// it their own way (Page.cpp, FirstFrame.cpp).
#pragma once

#include "Backend.h"
#include "Dom.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Measures of the page's face (the subset of IPA Gothic the page ships): every single-byte character takes half
// its em, every other character its whole em; a line is one em high (its ascent and descent make the em).
int TextWidth(std::string_view utf8, int em);

// What the page says once the program has ended, after the window's caption, and its link to start it again.
inline constexpr std::string_view EndedText = "を終了しました。もう一度使うには、このページを読み込み直してください。";
inline constexpr std::string_view RestartText = "読み込み直す";
inline constexpr std::string_view ErrorButtonText = "OK";

class TWebToolkit : public TToolkit {
public:
    TWebToolkit();
    ~TWebToolkit() override;

    std::string ExecutablePath() const override { return Dom::ProgramPath(); }
    std::string LowerCase(std::string_view text) const override { return Dom::LowerCase(text); }
    // A page has no task-bar entry to name: the title is the error box's caption.
    void SetApplicationTitle(std::string_view) override {}
    TRect PrimaryDisplay() const override { return {0, 0, Dom::ScreenWidth(), Dom::ScreenHeight()}; }

    // The browser's loop runs the page: Run only marks it running, and main returns.
    void Run() override;
    bool LoopRunning() const override { return FRunning; }
    void AtLoopEnd(std::function<void()> end) override { FEnd = std::move(end); }
    // Closes the error box, and ends the program once the handler that asked has returned.
    void Quit() override;
    // Shows the error box and returns at once: the page goes on behind it, inert while it is open. Errors raised while
    // one is open wait for it to close, each in its turn.
    void ShowError(std::string_view title, std::string_view text) override;

    std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override;
    std::unique_ptr<TPanelPeer> CreatePanelPeer(TPanel& panel, TPeer& parent) override;
    std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton& button, TPeer& parent) override;

    // The main form is on the page under this caption (the page's title).
    void FormShown(std::string_view caption) { FTitle = caption; }

private:
    void ShowNextError();

    bool FRunning = false;
    bool FEnded = false;
    std::function<void()> FEnd;
    std::deque<std::pair<std::string, std::string>> FErrors;
    bool FErrorBoxOpen = false;
    std::string FTitle;
};
