// SPDX-License-Identifier: MIT
// Dom.h at build time: the elements are kept here, and WriteFirstFrame writes the form the program has shown as the
// markup of the page's first frame. The page's policy allows no style attribute, so where an element stands goes into
// rules of a style sheet instead, each found by the nearest id above it and the element's place under that.
#include "Dom.h"

#include "Application.h"
#include "DomMarkup.h"
#include "DomTree.h"
#include "Toolkit.h"

#include <string>
#include <utility>
#include <vector>

namespace {
using DomTree::At;
using DomTree::Attribute;

Dom::TNode ShownForm = 0;
std::string ShownTitle;
bool FocusGiven = false;

std::string Selector(Dom::TNode node)
{
    const DomTree::TElement& e = At(node);
    if (const std::string* id = Attribute(e, "id"))
        return "#" + *id;
    const std::vector<Dom::TNode>& siblings = At(e.Parent).Children;
    std::size_t place = 0;
    while (siblings[place] != node)
        ++place;
    return Selector(e.Parent) + ">:nth-child(" + std::to_string(place + 1) + ")";
}

void WriteRules(std::string& out, Dom::TNode node)
{
    const DomTree::TElement& e = At(node);
    if (!e.Styles.empty())
        out += Selector(node) + "{" + DomTree::Declarations(e) + "}\n";
    for (Dom::TNode child : e.Children)
        WriteRules(out, child);
}

// What the page lays out as it starts: the texts only assistive technology reads later (the announcements) are
// left to the system's faces; the rows' names, unseen but laid out with the rows, are in the page's face, since a
// character the face lacks is looked for among the system's faces as the first frame is laid out.
void WriteText(std::string& out, Dom::TNode node)
{
    const std::string* className = Attribute(At(node), "class");
    if (className && *className == "unseen")
        return;
    out += At(node).Text;
    for (Dom::TNode child : At(node).Children)
        WriteText(out, child);
}
} // namespace

namespace Dom {

TNode Create(std::string_view tag)
{
    return DomTree::Create(tag);
}

void SetAttribute(TNode node, std::string_view name, std::string_view value)
{
    DomTree::SetAttribute(node, name, value);
}

void SetStyle(TNode node, std::string_view property, std::string_view value)
{
    DomTree::SetStyle(node, property, value);
}

void SetText(TNode node, std::string_view text)
{
    DomTree::SetText(node, text);
}

void Append(TNode parent, TNode child)
{
    DomTree::Append(parent, child);
}

void Remove(TNode node)
{
    DomTree::Remove(node);
}

// The element the program first gives the focus has it in the first frame too (autofocus): the browser gives it as it
// first draws the page, so the frame is drawn as the program starts, and the program finds it given.
void Focus(TNode node)
{
    if (!FocusGiven) {
        FocusGiven = true;
        DomTree::SetAttribute(node, "autofocus", "");
    }
}

void ShowForm(TNode form, std::string_view title)
{
    ShownForm = form;
    ShownTitle = title;
}

void ShowEnded(std::string_view, std::string_view, std::string_view) {}
void SetState(std::string_view) {}
void Listen(TNode, TButtonEvents) {}
void HoldFocus(TNode) {}
int After(int, std::function<void()>) { return 0; }
void Cancel(int) {}
void ShowErrorBox(std::string_view, std::string_view, std::string_view, std::function<void()>) {}
void CloseErrorBox() {}
void CloseWindow() {}

// The page's program is henchou.js.
std::string ProgramPath()
{
    return "henchou";
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

int ScreenWidth()
{
    return 0;
}

int ScreenHeight()
{
    return 0;
}

void WriteFirstFrame(std::FILE* out)
{
    std::string text = "--- title\n" + ShownTitle + "\n--- markup\n";
    if (ShownForm) {
        DomTree::WriteMarkup(text, ShownForm);
        text += "\n--- css\n";
        WriteRules(text, ShownForm);
        text += "--- text\n";
        WriteText(text, ShownForm);
    } else {
        text += "\n--- css\n--- text\n";
    }
    // And what the page says once the program has ended, and the error box's caption and button.
    text += ShownTitle + std::string(EndedText) + std::string(RestartText) + std::string(ErrorButtonText);
    if (Application)
        text += Application->Title();
    text += "\n";
    std::fputs(text.c_str(), out);
}

} // namespace Dom
