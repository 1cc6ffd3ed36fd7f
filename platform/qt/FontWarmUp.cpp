// Loading a window's font on a thread of its own while the window is being built and mapped.
#include "FontWarmUp.h"

#include <QFontMetricsF>

TFontWarmUp::TFontWarmUp(const QFont& font, QString sample)
    : FThread([font, sample = std::move(sample)] {
          // What the first paint asks of the font: its line height, then the advance of every character drawn,
          // which makes the toolkit look up the faces that stand in for glyphs the first face lacks.
          const QFontMetricsF metrics(font);
          metrics.height();
          metrics.horizontalAdvance(sample);
      })
{
}

TFontWarmUp::~TFontWarmUp()
{
    if (FThread.joinable())
        FThread.join();
}
