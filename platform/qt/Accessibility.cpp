// SPDX-License-Identifier: MIT
// What assistive technology can read of the layer's window and panels: the chart is painted text, so it is exposed
// here, and what changes in it is told.
//
// With Orca 43 and Qt 6.4: Orca says a change unasked only of the object that has the focus, and of a few kinds of
// object wherever they are. Qt 6.4 sends a changed name or description without its new text, which Orca 43 needs,
// so neither is ever heard; and a value change of a row, which is not the focus, is dropped. What Orca does say at
// once is a notification that shows inside a status bar, by its name alone (no role). So the window holds a status
// line that only assistive technology sees, with a notification whose name is the last announcement. Orca reads the
// name when it comes to the showing, not when it is sent, so each announcement is a new notification that keeps its
// words (one whose words had changed under it would be said twice, in the new words), and the one before goes. And
// announcements wait until nothing more has been announced for a moment: a storm of presses, or a held key, is told
// once, as it ends, with the last state. The announced rows' own changes (name and description) wait with it and are
// told just before it: a screen reader looks at every change it is told of (Orca takes a description change for
// news, reads the row through, and says nothing), and while it does, the next key press waits for it.
#include "Accessibility.h"

#include "AccessibilitySwitch.h"
#include "Layout.h"
#include "Widgets.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The mark of a widget whose control has gone (ForgetControl).
constexpr char ControlGone[] = "henchou-control-gone";

bool Gone(const QObject* widget)
{
    return widget->property(ControlGone).toBool();
}

// An object that only assistive technology sees, inside the form's window: no widget, no place on the screen.
class UnseenAccessible : public QAccessibleInterface {
public:
    explicit UnseenAccessible(QAccessibleInterface* parent) : FParent(parent) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FParent->window(); }
    QAccessibleInterface* parent() const override { return FParent; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QAccessibleInterface* FParent;
};

// The last announcement, as a notification.
class NoticeAccessible final : public UnseenAccessible {
public:
    using UnseenAccessible::UnseenAccessible;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? FText : QString(); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    void SetText(const QString& text) { FText = text; }

private:
    QString FText;
};

// The status line that holds the notification.
class StatusAccessible final : public UnseenAccessible {
public:
    explicit StatusAccessible(QAccessibleInterface* parent) : UnseenAccessible(parent), FNotice(new NoticeAccessible(this))
    {
        QAccessible::registerAccessibleInterface(FNotice);
    }
    ~StatusAccessible() override { QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(FNotice)); }

    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? FNotice : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child == FNotice ? 0 : -1; }

    // Replaces the notification with a new one saying `text`, and shows it.
    void Say(const QString& text)
    {
        NoticeAccessible* before = FNotice;
        FNotice = new NoticeAccessible(this);
        FNotice->SetText(text);
        QAccessible::registerAccessibleInterface(FNotice);
        QAccessibleEvent gone(before, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
        QAccessibleEvent added(FNotice, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&added);
        QAccessibleEvent shown(FNotice, QAccessible::ObjectShow); // what a screen reader says
        QAccessible::updateAccessibility(&shown);
    }

private:
    NoticeAccessible* FNotice;
};

// The form's window: a frame (a screen reader reads its title as the window's), with its controls and, last, the
// status line.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow* window) : QAccessibleWidget(window, QAccessible::Window), FStatus(new StatusAccessible(this))
    {
        QAccessible::registerAccessibleInterface(FStatus);
    }
    ~FormAccessible() override { QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(FStatus)); }

    bool isValid() const override { return QAccessibleWidget::isValid() && !Gone(widget()); }
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == QAccessibleWidget::childCount() ? FStatus : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == FStatus ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

    // Says `text` once nothing more has been announced for a moment; of the announcements made until then only the
    // last is said, after the changes of the rows that made them (each row's once, in the order they first changed).
    void Announce(PanelWidget* row, const QString& text)
    {
        FPending = text;
        if (std::find(FChangedRows.begin(), FChangedRows.end(), row) == FChangedRows.end())
            FChangedRows.emplace_back(row);
        if (!FQuiet) {
            FQuiet = new QTimer(widget());
            FQuiet->setSingleShot(true);
            FQuiet->setInterval(AnnouncementPause);
            // The window's widget, and the timer with it, may outlive its form for a while (the error box of
            // the handler that freed the form runs its loop): a form or a row that has gone says nothing.
            QObject::connect(FQuiet, &QTimer::timeout, widget(), [this] {
                const std::vector<QPointer<PanelWidget>> changedRows = std::exchange(FChangedRows, {});
                if (!isValid())
                    return;
                for (const QPointer<PanelWidget>& changed : changedRows)
                    if (changed && !Gone(changed))
                        TellChanged(changed, true);
                FStatus->Say(FPending);
            });
        }
        FQuiet->start();
    }

    // Tells assistive technology that the row's name, and its description where it has one, have changed; the events
    // carry no text: they tell a screen reader to read them again.
    static void TellChanged(PanelWidget* row, bool described)
    {
        QAccessibleEvent name(row, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        if (!described)
            return;
        QAccessibleEvent description(row, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }

    // How long announcements wait for the next: longer than the gaps of a storm of presses or of a held key's
    // repeats (30 ms or so), short enough to seem at once.
    static constexpr int AnnouncementPause = 150;

private:
    StatusAccessible* FStatus;
    QString FPending;
    std::vector<QPointer<PanelWidget>> FChangedRows;
    QTimer* FQuiet = nullptr; // the window's child
};

// A panel as assistive technology sees it. A row is static text, read by its name followed by its caption (a
// screen reader's review of the window reads an object's name, or its text, never both), with its description made
// from the caption. It offers nothing to do. A panel that holds other controls only groups them, top to bottom as
// they stand on the screen; its caption is covered by them and never read.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(PanelWidget* panel) : QAccessibleWidget(panel) {}

    // A panel whose control has gone has no caption or design to read.
    bool isValid() const override { return QAccessibleWidget::isValid() && !Gone(widget()); }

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
        if (!isValid())
            return {};
        if (!Panel()->IsRow())
            return QAccessibleWidget::text(t);
        const QString caption = Panel()->Caption();
        switch (t) {
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? caption.trimmed() : name + QLatin1Char(' ') + caption.trimmed();
        }
        case QAccessible::Value:
            return caption;
        case QAccessible::Description:
            if (const TAccessibleDesign* design = Panel()->Control().Accessible(); design && design->Describe)
                return ToText(design->Describe(Panel()->Control().Caption()));
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    PanelWidget* Panel() const { return static_cast<PanelWidget*>(widget()); }
    std::vector<QWidget*> Children() const
    {
        const QList<QWidget*> found = Panel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        std::vector<QWidget*> children(found.begin(), found.end());
        std::erase_if(children, [](QWidget* w) { return w->isWindow(); });
        std::stable_sort(children.begin(), children.end(),
                         [](QWidget* a, QWidget* b) { return ReadsBefore({a->x(), a->y()}, {b->x(), b->y()}); });
        return children;
    }
};

// The layer's widgets carry no meta-object of their own, so they are recognised by their C++ class, not by a class
// name.
QAccessibleInterface* LayerFactory(const QString&, QObject* object)
{
    if (auto* panel = dynamic_cast<PanelWidget*>(object))
        return new PanelAccessible(panel);
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new FormAccessible(window);
    return nullptr;
}
} // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(LayerFactory);
    WatchAccessibilitySwitch();
}

void ForgetControl(QWidget* widget)
{
    widget->setProperty(ControlGone, true);
}

void AnnounceCaption(PanelWidget* panel)
{
    if (!QAccessible::isActive() || !panel->IsRow())
        return;
    // The name holds the caption; the description is made from it.
    const TAccessibleDesign* design = panel->Control().Accessible();
    const bool described = design && design->Describe;
    // Announced only while the window is on the screen: the captions its creation sets are no news.
    if (described && design->Announced && panel->window()->isVisible())
        if (auto* form = dynamic_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(panel->window()))) {
            form->Announce(panel, ToText(design->Describe(panel->Control().Caption())));
            return;
        }
    FormAccessible::TellChanged(panel, described);
}
