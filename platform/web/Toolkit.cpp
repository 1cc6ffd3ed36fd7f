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
    const Dom::TNode ended = Dom::Create("p");
    Dom::SetAttribute(ended, "id", "ended");
    Dom::SetAttribute(ended, "tabindex", "-1");
    const Dom::TNode text = Dom::Create("span");
    Dom::SetText(text, FTitle + std::string(EndedText));
    Dom::Append(ended, text);
    const Dom::TNode again = Dom::Create("a");
    Dom::SetAttribute(again, "href", "");
    Dom::SetText(again, RestartText);
    Dom::Append(ended, again);
    Dom::ShowEnded(ended);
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
    if (FErrorBox)
        Dom::Close(FErrorBox);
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
    if (!FErrorBox)
        ShowNextError();
}

void TWebToolkit::ShowNextError()
{
    if (FErrors.empty())
        return;
    const auto [title, text] = std::move(FErrors.front());
    FErrors.pop_front();
    // The desktop's message box: the application's title as its caption, the stop icon beside the text, one OK button
    // that has the focus; Escape closes it too. The form behind it is inert until it has closed.
    const Dom::TNode box = Dom::Create("dialog");
    Dom::SetAttribute(box, "id", "errorbox");
    Dom::SetAttribute(box, "role", "alertdialog");
    Dom::SetAttribute(box, "aria-labelledby", "errorbox-title");
    Dom::SetAttribute(box, "aria-describedby", "errorbox-text");
    const Dom::TNode caption = Dom::Create("h2");
    Dom::SetAttribute(caption, "id", "errorbox-title");
    Dom::SetText(caption, title);
    Dom::Append(box, caption);
    const Dom::TNode message = Dom::Create("div");
    Dom::SetAttribute(message, "class", "message");
    const Dom::TNode icon = Dom::Create("span");
    Dom::SetAttribute(icon, "class", "stop");
    Dom::SetAttribute(icon, "aria-hidden", "true");
    Dom::Append(message, icon);
    const Dom::TNode said = Dom::Create("p");
    Dom::SetAttribute(said, "id", "errorbox-text");
    Dom::SetText(said, text);
    Dom::Append(message, said);
    Dom::Append(box, message);
    // A form of the dialog's method closes the dialog on its button, with no script.
    const Dom::TNode buttons = Dom::Create("form");
    Dom::SetAttribute(buttons, "method", "dialog");
    const Dom::TNode ok = Dom::Create("button");
    Dom::SetAttribute(ok, "id", "errorbox-ok");
    Dom::SetAttribute(ok, "autofocus", "");
    Dom::SetText(ok, ErrorButtonText);
    Dom::Append(buttons, ok);
    Dom::Append(box, buttons);
    FErrorBox = box;
    Dom::ShowModal(box, [this, box] {
        FErrorBox = 0;
        Dom::Remove(box);
        ShowNextError();
    });
}
