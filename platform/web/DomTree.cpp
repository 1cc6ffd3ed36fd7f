// SPDX-License-Identifier: MIT
// Elements kept in memory, and written as HTML.
#include "DomTree.h"

namespace DomTree {
namespace {
// A name set again keeps its first place in the list and takes the new value, so the output order
// is that of first setting.
void Set(std::vector<std::pair<std::string, std::string>>& list, std::string_view name, std::string_view value)
{
    for (auto& [n, v] : list)
        if (n == name) {
            v = value;
            return;
        }
    list.emplace_back(name, value);
}

// One pass over the input, so the ampersands it adds are not escaped again: a<b gives a&lt;b. The
// quote matters because WriteMarkup puts values between double quotes.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Every element by its handle (0 is none).
std::vector<TElement>& Elements()
{
    // Starts with one blank element in slot 0, so the first Create returns 1 and 0 can mean none.
    static std::vector<TElement> elements(1);
    return elements;
}
} // namespace

TElement& At(Dom::TNode node)
{
    return Elements()[std::size_t(node)];
}

Dom::TNode Create(std::string_view tag)
{
    // Growing the vector may move the elements: a reference got from At must not be used after a
    // Create.
    Elements().push_back({});
    Elements().back().Tag = tag;
    return Dom::TNode(Elements().size() - 1);
}

void SetAttribute(Dom::TNode node, std::string_view name, std::string_view value)
{
    Set(At(node).Attributes, name, value);
}

void SetStyle(Dom::TNode node, std::string_view property, std::string_view value)
{
    Set(At(node).Styles, property, value);
}

void SetText(Dom::TNode node, std::string_view text)
{
    // Loops over a copy, since Remove erases from the very list of children.
    for (Dom::TNode child : std::vector<Dom::TNode>(At(node).Children))
        Remove(child);
    At(node).Text = text;
}

void Append(Dom::TNode parent, Dom::TNode child)
{
    // Leaves the old parent first, so a child is not listed twice; appending it again to the same
    // parent moves it to the end.
    Remove(child);
    At(parent).Children.push_back(child);
    At(child).Parent = parent;
}

void Remove(Dom::TNode node)
{
    TElement& e = At(node);
    if (!e.Parent)
        return;
    std::erase(At(e.Parent).Children, node);
    e.Parent = 0;
}

const std::string* Attribute(const TElement& e, std::string_view name)
{
    for (const auto& [n, v] : e.Attributes)
        if (n == name)
            return &v;
    return nullptr;
}

void WriteMarkup(std::string& out, Dom::TNode node)
{
    const TElement& e = At(node);
    out += "<" + e.Tag;
    // An empty value gives the bare name, as in hidden.
    for (const auto& [name, value] : e.Attributes)
        out += value.empty() ? " " + name : " " + name + "=\"" + Escaped(value) + "\"";
    out += ">" + Escaped(e.Text);
    for (Dom::TNode child : e.Children)
        WriteMarkup(out, child);
    out += "</" + e.Tag + ">";
}

std::string Declarations(const TElement& e)
{
    std::string out;
    // No styles give an empty string.
    for (const auto& [property, value] : e.Styles)
        out += property + ":" + value + ";";
    return out;
}

} // namespace DomTree
