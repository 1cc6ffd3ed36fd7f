// SPDX-License-Identifier: MIT
// The first frame's side of Dom.h: the elements the backend built, written out as the page's markup.
#pragma once

#include <cstdio>

namespace Dom {
// Writes, each after its heading line, the page's title ("--- title"), the form shown (ShowForm) as HTML with no
// style attribute ("--- markup"), the rules that place its elements ("--- css"), and every text the page can show,
// for the page's face to hold ("--- text").
void WriteFirstFrame(std::FILE* out);
} // namespace Dom
