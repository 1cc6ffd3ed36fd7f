// SPDX-License-Identifier: MIT
// Loading a window's font on a thread of its own while the window is being built and mapped.
#include "FontWarmUp.h"

#include <QAccessible>
#include <QFontMetricsF>

#include <system_error>

#if defined(Q_OS_LINUX)
#include "Process.h"
#endif

TFontWarmUp::TFontWarmUp(const QFont& font, QString sample)
{
    // The toolkit's own threads start first, so that under a limit the warm-up can only take room that nothing
    // else needs: the accessibility bridge, made when it is first asked for, starts the toolkit's D-Bus thread,
    // without which the toolkit would wait for ever.
    QAccessible::isActive();
#if defined(Q_OS_LINUX)
    // Under a limit on the address space or the data, memory may run out on the warm-up's thread, and fontconfig
    // does not survive that there (its out-of-memory path crashes); the toolkit and the window live with such a
    // limit without the warm-up.
    if (AddressSpaceOrDataLimited())
        return;
#endif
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
