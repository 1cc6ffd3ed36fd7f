// Forms built from their designs, the application object and the screen.
#include "Forms.h"

#include "Accessibility.h"
#include "ApplicationIcon.h"
#include "FontWarmUp.h"
#include "Geometry.h"
#include "Lifetime.h"
#include "WindowFrame.h"
#include "X11Window.h"
#include "Widgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
QPalette::ColorRole RoleOf(TColor color)
{
    switch (color) {
    case clBtnFace:
        return QPalette::Button;
    case clWindowText:
        return QPalette::WindowText;
    }
    return QPalette::Button;
}

// The design's face first. Where it is missing, a fixed-pitch face with Japanese glyphs stands in for it: the
// design's font is the only one the program uses (Shift-JIS, fixed pitch), so the stand-ins are chosen for it.
// A negative height is the character height without internal leading, the measure the toolkit sizes fonts by;
// the design's pixels are the toolkit's device-independent pixels at 96 per inch.
QFont FontOf(const TFontDesign& design, int designPixelsPerInch)
{
    QFont font;
    font.setFamilies({ToText(design.Name), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("IPAゴシック")});
    font.setPixelSize(std::abs(design.Height) * 96 / designPixelsPerInch);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}
// What the window draws in its font: the printable ASCII of the chart's rows and the design's captions.
QString SampleText(const TFormDesign& design)
{
    QString sample;
    for (char c = ' '; c <= '~'; ++c)
        sample += QLatin1Char(c);
    sample += ToText(design.Caption);
    for (const TControlDesign& c : design.Controls)
        sample += ToText(c.Caption);
    return sample;
}
} // namespace

// --- forms ---

TForm::TForm() : TControl(std::string(), alNone, 0, new FormWindow(*this)) {}

TForm::~TForm()
{
    if (Application)
        Application->Forget(this);
    // The window takes the controls' widgets with it; the controls themselves go after.
    delete Handle();
}

void TForm::Load()
{
    const TFormDesign& design = Design();
    FDesign = &design;
    SetName(design.Name);
    QWidget* window = Handle();
    window->setObjectName(ToText(design.Name));
    window->setWindowTitle(ToText(design.Caption));
    window->setFont(FontOf(design.Font, design.PixelsPerInch));
    // Every control takes the window's font: it is prepared while the controls are built and the window mapped.
    FFontWarmUp = std::make_unique<TFontWarmUp>(FontOf(design.Font, design.PixelsPerInch), SampleText(design));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(RoleOf(design.Color)));
    palette.setColor(QPalette::WindowText, palette.color(RoleOf(design.Font.Color)));
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    for (const TControlDesign& c : design.Controls) {
        QWidget* parent = nullptr;
        if (design.Name == std::string_view(c.Parent))
            parent = window;
        else
            for (const auto& component : FComponents)
                if (component->Name() == c.Parent)
                    parent = component->Handle();
        if (!parent)
            throw std::logic_error(std::string("design: no parent ") + c.Parent + " for " + c.Name);

        std::unique_ptr<TControl> control;
        if (c.Class == cTPanel) {
            auto panel = std::make_unique<TPanel>(parent, c.Name, c.Align, c.TabOrder, c.BevelOuter, c.BevelInner);
            panel->SetCaption(c.Caption);
            control = std::move(panel);
        } else {
            auto button = std::make_unique<TButton>(parent, c.Name, c.TabOrder, c.Caption);
            if (c.OnClick)
                button->OnClick = Handler(c.OnClick);
            control = std::move(button);
        }
        control->Handle()->setGeometry(c.Left, c.Top, c.Width, c.Height);
        for (const auto& field : Published().FFields)
            if (field.Name == c.Name && !field.Bind(*this, *control))
                throw std::logic_error(std::string("design: field ") + c.Name + " is of another class");
        FComponents.push_back(std::move(control));
    }
    for (const TAccessibleDesign& a : design.Accessibility)
        Describe(a);
    if (design.OnCreate)
        FOnCreate = Handler(design.OnCreate);

    window->setFixedSize(design.ClientWidth, design.ClientHeight);
    Realign();
    SetTabOrder();
    Application->Dispatch(FOnCreate, this);
}

void TForm::Describe(const TAccessibleDesign& design)
{
    TControl* control = nullptr;
    for (const auto& component : FComponents)
        if (component->Name() == design.Control)
            control = component.get();
    if (!control)
        throw std::logic_error(std::string("design: no control ") + design.Control + " to describe");
    control->Handle()->setAccessibleName(ToText(design.Name));
    if (!design.Describe && !design.Measure)
        return;
    auto* panel = dynamic_cast<PanelWidget*>(control->Handle());
    if (!panel)
        throw std::logic_error(std::string("design: only panels are read from their caption, not ") + design.Control);
    PanelReading reading;
    if (auto describe = design.Describe)
        reading.Describe = [describe](const QString& caption) { return ToText(describe(caption.toStdString())); };
    if (auto measure = design.Measure)
        reading.Measure = [measure](const QString& caption) { return measure(caption.toStdString()); };
    reading.Minimum = design.Minimum;
    reading.Maximum = design.Maximum;
    panel->SetReading(std::move(reading));
}

TNotifyEvent TForm::Handler(const char* name)
{
    for (const auto& method : Published().FMethods)
        if (method.Name == name)
            return [this, call = method.Call](TObject* sender) { call(*this, sender); };
    throw std::logic_error(std::string("design: no handler ") + name);
}

void TForm::Realign()
{
    // Parents come before their children in creation order, so each parent has its size when its turn comes.
    std::vector<QWidget*> parents{Handle()};
    for (const auto& component : FComponents)
        parents.push_back(component->Handle());
    for (QWidget* parent : parents) {
        std::vector<TControl*> children;
        std::vector<TAlignItem> items;
        for (const auto& component : FComponents)
            if (component->Handle()->parentWidget() == parent) {
                children.push_back(component.get());
                items.push_back({component->Align(), component->Handle()->geometry()});
            }
        if (children.empty())
            continue;
        const auto* panel = dynamic_cast<PanelWidget*>(parent);
        const QRect area = panel ? panel->ClientArea() : parent->rect();
        const std::vector<QRect> places = AlignControls(area, items);
        for (std::size_t i = 0; i < children.size(); ++i)
            children[i]->Handle()->setGeometry(places[i]);
    }
}

void TForm::SetTabOrder()
{
    // Depth first, each parent's children by their TabOrder; only controls that take the focus join the chain.
    std::vector<QWidget*> chain;
    auto visit = [&](auto&& self, QWidget* parent) -> void {
        std::vector<TControl*> children;
        for (const auto& component : FComponents)
            if (component->Handle()->parentWidget() == parent)
                children.push_back(component.get());
        std::stable_sort(children.begin(), children.end(),
                         [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
        for (TControl* child : children) {
            if (child->Handle()->focusPolicy() & Qt::TabFocus)
                chain.push_back(child->Handle());
            self(self, child->Handle());
        }
    };
    visit(visit, Handle());
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

std::string TForm::Caption() const
{
    return Handle()->windowTitle().toStdString();
}

int TForm::ClientWidth() const
{
    return Handle()->width();
}

int TForm::ClientHeight() const
{
    return Handle()->height();
}

void TForm::SetClientWidth(int width)
{
    Handle()->setFixedSize(width, Handle()->height());
    Realign();
}

void TForm::SetClientHeight(int height)
{
    Handle()->setFixedSize(Handle()->width(), height);
    Realign();
}

void TForm::Close()
{
    // A form could refuse here (OnCloseQuery, OnClose); this program's form never does.
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Handle()->hide();
}

void TForm::ShowCentred()
{
    QWidget* window = Handle();
    if (!FShown && FDesign && FDesign->Position == poScreenCenter) {
        // The frame counts: its outer edge is centred. Asking for the frame before mapping means the window
        // appears in its place at once instead of jumping there.
        window->winId();
        PrepareX11Window(window);
        const QMargins frame = FrameMarginsBeforeShow(window);
        // The primary display, whole: the task bar's part counts too.
        const QRect display(QGuiApplication::primaryScreen()->geometry().topLeft(),
                            QSize(::Screen->Width(), ::Screen->Height()));
        const QSize size = window->size();
        const auto place = [display, size](QMargins frame) {
            return CentredOrigin(display, size.grownBy(frame)) + QPoint(frame.left(), frame.top());
        };
        window->setGeometry(QRect(place(frame), size));
        FShown = true;
        window->show();
        // Where the window manager tells the frame only once the window is mapped, it moves there once then.
        if (frame.isNull())
            PlaceOnceFramed(window, place);
        return;
    }
    FShown = true;
    window->show();
}

// --- the screen ---

int TScreen::Width() const
{
    return QGuiApplication::primaryScreen()->geometry().width();
}

int TScreen::Height() const
{
    return QGuiApplication::primaryScreen()->geometry().height();
}

// --- the application ---

TApplication::TApplication(std::string title) : FTitle(std::move(title)) {}

TApplication::~TApplication()
{
    // Last created, first destroyed; each form takes itself off the list.
    while (!FForms.empty())
        delete FForms.back();
}

void TApplication::Initialize()
{
    // The desktop knows the program by this name (on X11 the window's class); the window's title is its own.
    QCoreApplication::setApplicationName(ToText(FTitle));
    // Where the desktop asks for the program's entry by name (Wayland's application id), this is it.
    QGuiApplication::setDesktopFileName(QStringLiteral(HENCHOU_DESKTOP_ID));
}

void TApplication::Adopt(TForm* form)
{
    FForms.push_back(form);
    form->Load();
    if (!FMainForm)
        FMainForm = form;
}

void TApplication::Forget(TForm* form)
{
    std::erase(FForms, form);
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    if (FMainForm && !FTerminated) {
        FMainForm->ShowCentred();
        QApplication::exec();
    }
    // Terminated holds until the loop it ended has returned.
    FTerminated = false;
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("不明な例外が発生しました。"));
    }
}

void TApplication::ShowException(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, ToText(FTitle), QString::fromUtf8(error.what()), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::string ApplicationTitleOf(std::string_view executablePath)
{
    QString name = QFileInfo(ToText(executablePath)).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    const qsizetype first = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
    if (name.size() > first)
        name = name.left(first) + name.mid(first).toLower();
    return name.toStdString();
}

// --- the run time ---

TRunTime::TRunTime(const char* executable) : FExecutable(executable ? executable : "")
{
    FArgv[0] = FExecutable.data();
    FSignals = std::make_unique<TTerminationSignals>();
    FToolkit = StartToolkit(FArgc, FArgv);
    // Closing the main form is what ends the program, not the last window going.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
    // The icon belongs to the application, as its task-bar entry does; the window sets none of its own.
    QApplication::setWindowIcon(ApplicationIcon());
    ::Screen = new TScreen;
    ::Application = new TApplication(ApplicationTitleOf(QCoreApplication::applicationFilePath().toStdString()));
    WatchTheWayOut();
}

void TRunTime::WatchTheWayOut()
{
    // Signals and the session manager's log-off end the loop as Terminate does, never through the window.
    const auto terminate = [] {
        if (::Application)
            ::Application->Terminate();
    };
    FSignals->Watch(terminate);
    AcceptSessionShutdown(*FToolkit, terminate);
}

TRunTime::~TRunTime()
{
    delete ::Application;
    ::Application = nullptr;
    delete ::Screen;
    ::Screen = nullptr;
    // The signals' watch lives in the toolkit's loop: it goes first.
    FSignals.reset();
}
