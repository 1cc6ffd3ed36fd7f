// SPDX-License-Identifier: MIT
// The first frame's maker: the program's own main on the browser backend, with the page's elements kept as markup
// (DomMarkup.cpp). Its loop does not run: once the main form is shown, the frame is written to the standard output,
// for the page's build to put into index.html, so the first frame is the design's, exactly as the program builds it.
#include "DomMarkup.h"
#include "Toolkit.h"

#include <cstdio>

namespace {
class TFirstFrameToolkit final : public TWebToolkit {
public:
    void Run() override { Dom::WriteFirstFrame(stdout); }
};
} // namespace

void TakeCommandLine(int, char*[]) {}

std::unique_ptr<TToolkit> StartToolkit(const char*)
{
    return std::make_unique<TFirstFrameToolkit>();
}
