// SPDX-License-Identifier: MIT
// Reading the chart off a picture of the window, without knowing the font: the rows are compared cell by cell.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace ChartPicture {

// In the window's (device-independent) pixels at the design's measures: each row's caption line starts 55 pixels
// into its panel and 3 below its top; a cell is three 8-pixel characters, the line 17 pixels high.
constexpr int CellWidth = 24;
constexpr int LineHeight = 17;
constexpr int Cells = 12;
inline const QPoint FixedSharps(1 + 1 + 55, 1 + 0 + 3);   // Panel1's bevel, Panel2 at the top
inline const QPoint FixedFlats(1 + 1 + 55, 1 + 24 + 3);   // Panel5
inline const QPoint MovingSharps(1 + 1 + 55, 1 + 48 + 3); // Panel3
inline const QPoint MovingFlats(1 + 1 + 55, 1 + 72 + 3);  // Panel6

// Cell k of the row whose caption starts at `row`, from a picture of the client area at `ratio` device pixels
// per window pixel. The cell's two outer columns on each side are left out: a glyph's smoothed edge reaches into
// the cell beside it, by more than a device pixel at fractional scales.
inline QImage Cell(const QImage& picture, QPoint row, int k, qreal ratio)
{
    constexpr int Edge = 2;
    const QRect cell(row.x() + k * CellWidth + Edge, row.y(), CellWidth - 2 * Edge, LineHeight);
    const QRect device(qRound(cell.x() * ratio), qRound(cell.y() * ratio), qRound(cell.width() * ratio),
                       qRound(cell.height() * ratio));
    return picture.copy(device).convertToFormat(QImage::Format_RGB32);
}

// Whether a cell shows anything darker than its background (a note, not blanks).
inline bool HasInk(const QImage& cell)
{
    const QRgb background = cell.pixel(0, 0);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (qGray(cell.pixel(x, y)) + 40 < qGray(background))
                return true;
    return false;
}

// Empty when `moving` shows `fixed` transposed `n` semitones up: its cell k is the fixed row's cell (k + n) mod 12,
// and every cell of the fixed row shows a note. Otherwise a sentence saying where it differs.
inline QString Transposed(const QImage& picture, QPoint fixed, QPoint moving, int n, qreal ratio)
{
    for (int k = 0; k < Cells; ++k) {
        const QImage source = Cell(picture, fixed, (k + n) % Cells, ratio);
        if (!HasInk(source))
            return QStringLiteral("cell %1 of the fixed row is blank").arg((k + n) % Cells);
        // A row drawn even one pixel off the fixed row's columns gives other pictures.
        if (Cell(picture, moving, k, ratio) != source)
            return QStringLiteral("moving cell %1 is not fixed cell %2 (transposed %3)").arg(k).arg((k + n) % Cells).arg(n);
    }
    return {};
}

} // namespace ChartPicture
