// SPDX-License-Identifier: MIT
// Loading a window's font on a thread of its own while the window is being built and mapped.
#include "FontWarmUp.h"

#include <QAccessible>
#include <QFontMetricsF>

#include <system_error>

TFontWarmUp::TFontWarmUp(const QFont& font, QString sample)
{
    // The toolkit's own threads start first, so that under a limit the warm-up can only take room that nothing
    // else needs: the accessibility bridge, made when it is first asked for, starts the toolkit's D-Bus thread,
    // without which the toolkit would wait for ever.
    QAccessible::isActive();
    try {
        FThread = std::thread([font, sample = std::move(sample)] {
            // What the first paint asks of the font: its line height, then the advance of every character drawn,
            // which makes the toolkit look up the faces that stand in for glyphs the first face lacks.
            const QFontMetricsF metrics(font);
            metrics.height();
            metrics.horizontalAdvance(sample);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first paint does the work.
    }
}

TFontWarmUp::~TFontWarmUp()
{
    if (FThread.joinable())
        FThread.join();
}
