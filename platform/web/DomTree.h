// SPDX-License-Identifier: MIT
// Elements kept in memory, as the first frame's maker keeps them (DomMarkup.cpp), and written as HTML.
#pragma once

#include "Dom.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DomTree {

struct TElement {
    std::string Tag;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::vector<std::pair<std::string, std::string>> Styles;
    std::string Text;
    std::vector<Dom::TNode> Children;
    Dom::TNode Parent = 0;
};

// The element of a handle (0 is none).
TElement& At(Dom::TNode node);

Dom::TNode Create(std::string_view tag);
void SetAttribute(Dom::TNode node, std::string_view name, std::string_view value);
void SetStyle(Dom::TNode node, std::string_view property, std::string_view value);
void SetText(Dom::TNode node, std::string_view text);
void Append(Dom::TNode parent, Dom::TNode child);
// Out of its parent; the element stays, in no tree.
void Remove(Dom::TNode node);
const std::string* Attribute(const TElement& e, std::string_view name);

// The element and its subtree as HTML, without their styles.
void WriteMarkup(std::string& out, Dom::TNode node);
// The element's styles as a declaration block ("left:0;top:…;").
std::string Declarations(const TElement& e);

} // namespace DomTree
