// What assistive technology can read of the layer's panels: the chart is painted text, so it is exposed here.
#include "Accessibility.h"

#include "Widgets.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace {
// A panel as assistive technology sees it. A row is static text: its name says what it is, its caption is its
// value and its text, its description and number come from the caption. A panel that holds other controls only groups
// them, top to bottom as they stand on the screen; its caption is covered by them and never read.
class PanelAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleValueInterface {
public:
    explicit PanelAccessible(PanelWidget* panel) : QAccessibleWidget(panel) {}

    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QWidget*> children = Children();
        if (index < 0 || index >= int(children.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QWidget*> children = Children();
        const auto at = std::find(children.begin(), children.end(), child ? child->object() : nullptr);
        return at == children.end() ? -1 : int(at - children.begin());
    }

    QAccessible::Role role() const override { return Panel()->IsRow() ? QAccessible::StaticText : QAccessible::Grouping; }

    QString text(QAccessible::Text t) const override
    {
        if (!Panel()->IsRow())
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Value:
            return Panel()->Caption();
        case QAccessible::Description:
            if (const auto& describe = Panel()->Reading().Describe)
                return describe(Panel()->Caption());
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && Panel()->IsRow())
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::ValueInterface && Panel()->IsRow() && Panel()->Reading().Measure)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // --- the number the caption stands for, read-only ---
    QVariant currentValue() const override
    {
        const std::optional<int> value = Panel()->Reading().Measure(Panel()->Caption());
        return value ? QVariant(*value) : QVariant();
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Panel()->Reading().Maximum; }
    QVariant minimumValue() const override { return Panel()->Reading().Minimum; }
    QVariant minimumStepSize() const override { return 1; }

    // --- the caption as read-only text: no caret, no selection ---
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return Panel()->Caption().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Panel()->Caption().size()); }
    QRect characterRect(int offset) const override
    {
        const QString& caption = Panel()->Caption();
        if (offset < 0 || offset >= caption.size())
            return {};
        const QFontMetrics metrics(Panel()->font());
        const QRect line = Panel()->CaptionRect();
        const int left = line.left() + metrics.horizontalAdvance(caption.left(offset));
        const QRect local(left, line.top(), metrics.horizontalAdvance(caption.at(offset)), line.height());
        return QRect(Panel()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    PanelWidget* Panel() const { return static_cast<PanelWidget*>(widget()); }
    std::vector<QWidget*> Children() const
    {
        const QList<QWidget*> found = Panel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        std::vector<QWidget*> children(found.begin(), found.end());
        std::erase_if(children, [](QWidget* w) { return w->isWindow(); });
        std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        return children;
    }
};

// Panels carry no meta-object of their own, so they are recognised by their C++ class, not by a class name.
QAccessibleInterface* PanelFactory(const QString&, QObject* object)
{
    if (auto* panel = dynamic_cast<PanelWidget*>(object))
        return new PanelAccessible(panel);
    return nullptr;
}
} // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(PanelFactory);
}

void AnnounceCaption(PanelWidget* panel, const QString& before)
{
    if (!QAccessible::isActive() || !panel->IsRow())
        return;
    // The new text as the value (UI Automation reads it so); AT-SPI carries a value change only for a row that
    // stands for a number, and reads the new text from the text change.
    if (panel->Reading().Measure) {
        QAccessibleValueChangeEvent value(panel, panel->Caption());
        QAccessible::updateAccessibility(&value);
    }
    QAccessibleTextUpdateEvent text(panel, 0, before, panel->Caption());
    QAccessible::updateAccessibility(&text);
    if (panel->Reading().Describe) {
        QAccessibleEvent description(panel, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}
