// SPDX-License-Identifier: MIT
// The Qt widgets behind the layer's controls. Private to the Qt backend.
#pragma once

#include "Controls.h"
#include "Design.h"
#include "Layout.h"

#include <QColor>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string_view>

class TForm;

// The layer's text (UTF-8 bytes) as the toolkit's.
inline QString ToText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The layer's rectangle as the toolkit's.
inline QRect ToRect(const TRect& r)
{
    return {r.Left, r.Top, r.Width, r.Height};
}

// The form's top-level window. Every close request of the desktop goes to TForm::Close, and every size the window
// manager gives it to TForm::Resized.
class FormWindow : public QWidget {
public:
    FormWindow(TForm& form, Qt::WindowFlags flags);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TForm& FForm;
};

// A panel: its bevels, its colour inside them, and its caption as one centred line, all as its control holds them.
class PanelWidget : public QWidget {
public:
    PanelWidget(QWidget* parent, const TPanel& panel);

    const TPanel& Control() const { return FPanel; }
    QString Caption() const { return ToText(FPanel.Caption()); }
    // Where the caption is drawn, in the panel's coordinates.
    QRect CaptionRect() const;

    // A panel that holds no other control is a row of text to assistive technology; the others only group.
    bool IsRow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor BevelColour(TBevelColour colour) const;

    const TPanel& FPanel;
};

// A push button drawn as the default while it has the focus. Enter presses it only while no Shift, Ctrl or Alt
// is held (the toolkit's own button, and some desktops' themes, would press it with them too).
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(QWidget* parent, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
