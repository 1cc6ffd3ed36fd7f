// SPDX-License-Identifier: MIT
// The form's window, panels and push buttons as Qt widgets.
#include "Widgets.h"

#include "Forms.h"
#include "Keys.h"
#include "Layout.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

namespace {
// Whether Enter presses the button with these modifiers held, by the layer's rule (Keys.h).
bool EnterPresses(Qt::KeyboardModifiers modifiers)
{
    const TKeyModifiers held{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                             modifiers.testFlag(Qt::AltModifier)};
    return AnswerButtonKey(TButtonKey::Enter, held, 0, 1).Press;
}
} // namespace

// --- the form's window ---

FormWindow::FormWindow(TForm& form, Qt::WindowFlags flags) : QWidget(nullptr, flags), FForm(form)
{
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; the window itself stays until the application lets it go.
    event->ignore();
    FForm.Close();
}

void FormWindow::resizeEvent(QResizeEvent*)
{
    // The widget's size, not the event's: where a window manager resizes in two steps (fluxbox's maximise), the
    // toolkit may deliver the first step's event once the widget already has the second step's size, and sends
    // none after it.
    FForm.Resized({width(), height()});
}

// --- panels ---

PanelWidget::PanelWidget(QWidget* parent, const TPanel& panel) : QWidget(parent), FPanel(panel)
{
    setFocusPolicy(Qt::NoFocus);
}

QRect PanelWidget::CaptionRect() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(Caption());
    const TPoint at =
        PanelGeometry({this->width(), height()}, FPanel.BevelOuter(), FPanel.BevelInner(), width, metrics.height()).Caption;
    return {at.X, at.Y, width, metrics.height()};
}

bool PanelWidget::IsRow() const
{
    return !findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// The bevels' two colours: the lighter of the palette's Light and Dark for the light edges, the other for the dark
// ones. A palette may have them the other way round (KDE's Breeze Dark has Light darker than Dark), and a sunken row
// must still look sunken.
QColor PanelWidget::BevelColour(TBevelColour colour) const
{
    QColor light = palette().color(QPalette::Light);
    QColor dark = palette().color(QPalette::Dark);
    if (light.lightness() < dark.lightness())
        std::swap(light, dark);
    return colour == TBevelColour::Light ? light : dark;
}

void PanelWidget::paintEvent(QPaintEvent*)
{
    // The bevels and the inside here; where the caption goes, measured once, from CaptionRect.
    const TPanelGeometry g = PanelGeometry({width(), height()}, FPanel.BevelOuter(), FPanel.BevelInner(), 0, 0);
    QPainter painter(this);
    for (const TBevelEdge& edge : g.Bevels)
        painter.fillRect(ToRect(edge.Rect), BevelColour(edge.Colour));
    painter.fillRect(ToRect(g.Inner), palette().color(QPalette::Button));
    painter.setClipRect(ToRect(g.Inner));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, Caption());
}

// --- buttons ---

ButtonWidget::ButtonWidget(QWidget* parent, const QString& caption) : QPushButton(caption, parent)
{
    setAutoDefault(true);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (EnterPresses(event->modifiers()))
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}
