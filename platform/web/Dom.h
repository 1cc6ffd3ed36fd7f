// SPDX-License-Identifier: MIT
// The few things the browser backend does to the page, by the handles of its elements. Two builds implement them:
// the page's (DomBrowser.cpp, on the browser's document) and the first frame's (DomMarkup.cpp, which keeps the
// elements and writes them out as the page's markup at build time), so the page's first frame is the tree the
// program itself builds.
#pragma once

#include "Keys.h"

#include <functional>
#include <string>
#include <string_view>

namespace Dom {

// An element; 0 is none.
using TNode = int;

// A new element, in no document yet.
TNode Create(std::string_view tag);
void SetAttribute(TNode node, std::string_view name, std::string_view value);
// A property of the element's own style, such as "left".
void SetStyle(TNode node, std::string_view property, std::string_view value);
// The element's whole content becomes this text; elements it held are gone from the page, but their handles stay
// until Remove.
void SetText(TNode node, std::string_view text);
// `child` goes last in `parent`, taken from where it was.
void Append(TNode parent, TNode child);
// Out of the document, with its subtree; the handle is freed.
void Remove(TNode node);
void Focus(TNode node);

// The form's element takes the place of the page's first frame of it (the element of the same id): where the frame
// is the same tree, its elements are kept and become the program's, so what is on the screen stays as it is. Where
// there is no frame, the form goes into the page's main part. The page's title becomes `title`.
void ShowForm(TNode form, std::string_view title);
// The page's word that the program has ended goes where the form was, and takes the focus: under a heading, `title`
// (for whoever reads the page by its headings, as the form's was), `text` and a link that loads the page again,
// `restart`.
void ShowEnded(std::string_view title, std::string_view text, std::string_view restart);
// The page's state for whoever watches it (the root element's data-state): "running", "ended".
void SetState(std::string_view state);

// What the browser tells of a button: a press by the pointer or by Space (Click), or a key the backend's own rules
// handle (the key's code and whether Shift, Ctrl or Alt was held).
struct TKeyPress {
    TButtonKey Key;
    bool Shift, Control, Alt;
};
struct TButtonEvents {
    std::function<void()> Click;
    std::function<void(TKeyPress)> Key;
};
// Lives as long as the node.
void Listen(TNode button, TButtonEvents events);
// A press of the pointer on the form, off its buttons, leaves the focus where it is, as on the desktop, where panels
// take no focus.
void HoldFocus(TNode form);

// Runs `then` once, after `milliseconds`, from the browser's loop; returns a number for Cancel.
int After(int milliseconds, std::function<void()> then);
void Cancel(int timer);

// The error box as a modal dialog of the page (dialog#errorbox, the page behind it inert): the desktop's message box,
// `title` as its caption, the stop icon beside `text`, and one button, `ok`, which has the focus; Escape closes it
// too. `closed` runs once it has been closed by its button or by Escape; CloseErrorBox closes it without it.
void ShowErrorBox(std::string_view title, std::string_view text, std::string_view ok, std::function<void()> closed);
void CloseErrorBox();

// Where the browser lets the page close its own window (an installed application's window, one a script opened),
// it closes it; elsewhere nothing happens.
void CloseWindow();

// The program's path as the page names it, and the system's lower case of a text.
std::string ProgramPath();
std::string LowerCase(std::string_view text);
// The screen's size in CSS pixels.
int ScreenWidth();
int ScreenHeight();

} // namespace Dom
