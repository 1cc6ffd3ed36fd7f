// Panels and push buttons, and the widgets behind them.
#include "Controls.h"

#include "Accessibility.h"
#include "Forms.h"
#include "Geometry.h"
#include "Widgets.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

namespace {
// A one-pixel bevel: light on top and left, dark on bottom and right when raised; the reverse when lowered.
// The dark edges take the top right and bottom left corners.
void DrawBevel(QPainter& painter, const QPalette& palette, const QRect& ring, TBevelCut cut)
{
    // A bevel of bvNone is not tested for here: only a null ring keeps it from being painted,
    // since any cut other than bvRaised takes the lowered colours.
    if (ring.isNull())
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor& topLeft = cut == bvRaised ? light : dark;
    const QColor& bottomRight = cut == bvRaised ? dark : light;
    // The light-side strips stop one pixel short, so on a ring 10 pixels wide the top covers
    // columns 0 to 8 and column 9 belongs to the right edge.
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), topLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height() - 1), topLeft);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
}
} // namespace

// The handle must not be null, as it is used at once. A form passes an empty name here and gets
// its real one in TForm::Load.
TControl::TControl(std::string name, TAlign align, int tabOrder, QWidget* handle)
    : FName(std::move(name)), FAlign(align), FTabOrder(tabOrder), FHandle(handle)
{
    FHandle->setObjectName(ToText(FName));
}

// --- panels ---

PanelWidget::PanelWidget(QWidget* parent, TBevelCut outer, TBevelCut inner)
    : QWidget(parent), FOuter(outer), FInner(inner)
{
    // Without tab focus a panel stays out of the chain TForm::SetTabOrder builds, though its
    // children are still visited.
    setFocusPolicy(Qt::NoFocus);
}

void PanelWidget::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    // The new text is in place before the announcement, which is handed the old one to compare
    // with.
    const QString before = std::exchange(FCaption, caption);
    update();
    AnnounceCaption(this, before);
}

QRect PanelWidget::ClientArea() const
{
    return PanelGeometry(size(), FOuter, FInner, 0, 0).Inner;
}

QRect PanelWidget::CaptionRect() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(FCaption);
    return QRect(PanelGeometry(size(), FOuter, FInner, width, metrics.height()).Caption, QSize(width, metrics.height()));
}

bool PanelWidget::IsRow() const
{
    // A panel holding any widget directly is a container, not a row.
    return !findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void PanelWidget::paintEvent(QPaintEvent*)
{
    const QFontMetrics metrics(font());
    const TPanelGeometry g = PanelGeometry(size(), FOuter, FInner, metrics.horizontalAdvance(FCaption), metrics.height());
    QPainter painter(this);
    DrawBevel(painter, palette(), g.OuterBevel, FOuter);
    DrawBevel(painter, palette(), g.InnerBevel, FInner);
    painter.fillRect(g.Inner, palette().color(QPalette::Button));
    // The clip is set only after the bevels are drawn, so a caption wider than the inner area is
    // cut off there instead of running over them.
    painter.setClipRect(g.Inner);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, FCaption);
}

// Caption and SetCaption cast the handle to PanelWidget unchecked, which holds because this
// constructor creates it.
TPanel::TPanel(QWidget* parent, std::string name, TAlign align, int tabOrder, TBevelCut bevelOuter,
               TBevelCut bevelInner)
    : TControl(std::move(name), align, tabOrder, new PanelWidget(parent, bevelOuter, bevelInner))
{
}

std::string TPanel::Caption() const
{
    return static_cast<PanelWidget*>(Handle())->Caption().toStdString();
}

void TPanel::SetCaption(std::string_view caption)
{
    static_cast<PanelWidget*>(Handle())->SetCaption(ToText(caption));
}

// --- buttons ---

ButtonWidget::ButtonWidget(QWidget* parent, const QString& caption) : QPushButton(caption, parent)
{
    setAutoDefault(true);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter carries KeypadModifier, so that one is masked out. With Shift, Ctrl or
    // Alt the key is still accepted, but nothing is clicked.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    // The click came with the press, so the release is swallowed. Space goes to QPushButton, which
    // clicks on release.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

TButton::TButton(QWidget* parent, std::string name, int tabOrder, std::string_view caption)
    : TControl(std::move(name), alNone, tabOrder, new ButtonWidget(parent, ToText(caption)))
{
    auto* button = static_cast<ButtonWidget*>(Handle());
    // Mouse, Space and Enter all arrive through this signal. The captured pointer stays valid
    // because TForm's destructor deletes the widgets before the controls.
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

std::string TButton::Caption() const
{
    return static_cast<ButtonWidget*>(Handle())->text().toStdString();
}

void TButton::Click()
{
    // Dispatch ignores an empty handler and shows an exception in a message box, so none escapes
    // into the toolkit's event loop.
    Application->Dispatch(OnClick, this);
}

// --- the form's window ---

FormWindow::FormWindow(TForm& form)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FForm(form)
{
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt holds back a hidden window's resize event until it is shown; until then the layout rests
    // on the form's own calls to Realign.
    FForm.Realign();
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; the window itself stays until the application lets it go.
    event->ignore();
    // For the main form this ends the application's loop; any other form is only hidden.
    FForm.Close();
}
