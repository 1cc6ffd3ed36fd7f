// SPDX-License-Identifier: MIT
// The browser backend's toolkit: the page's loop, its end, and the error box.
#include "Toolkit.h"

#include <string>

TWebToolkit::TWebToolkit() = default;

TWebToolkit::~TWebToolkit()
{
    if (!FEnded)
        return;
    // The program has ended and its form has gone from the page: where the browser lets the page close its window,
    // it does; elsewhere the page says so, and how to start the program again.
    Dom::ShowEnded(FTitle, FTitle + std::string(EndedText), RestartText);
    Dom::SetState("ended");
    Dom::CloseWindow();
}

void TWebToolkit::Run()
{
    FRunning = true;
    Dom::SetState("running");
}

void TWebToolkit::Quit()
{
    FErrors.clear();
    if (FErrorBoxOpen)
        Dom::CloseErrorBox();
    if (!FRunning)
        return;
    FRunning = false;
    // The end frees the form whose handler asked for it, and the toolkit: it runs from the browser's loop, once that
    // handler has returned.
    Dom::After(0, [this] {
        FEnded = true;
        if (std::function<void()> end = std::move(FEnd))
            end(); // frees the toolkit last
    });
}

void TWebToolkit::ShowError(std::string_view title, std::string_view text)
{
    FErrors.emplace_back(title, text);
    if (!FErrorBoxOpen)
        ShowNextError();
}

void TWebToolkit::ShowNextError()
{
    if (FErrors.empty())
        return;
    const auto [title, text] = std::move(FErrors.front());
    FErrors.pop_front();
    FErrorBoxOpen = true;
    Dom::ShowErrorBox(title, text, ErrorButtonText, [this] {
        FErrorBoxOpen = false;
        ShowNextError();
    });
}
