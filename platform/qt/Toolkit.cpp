// SPDX-License-Identifier: MIT
// The Qt backend: the application, the peers of forms, panels and buttons, the screen and the error box.
#include "Backend.h"

#include "Accessibility.h"
#include "Application.h"
#include "FontWarmUp.h"
#include "Forms.h"
#include "Lifetime.h"
#include "Process.h"
#include "ProgramArguments.h"
#include "QtHandle.h"
#include "Widgets.h"
#include "WindowFrame.h"
#include "WaylandWindow.h"
#include "X11Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdlib>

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

// A normal top-level window (not a dialog: Escape closes no window) that asks for just what the border style
// shows: a dialog frame has the title bar with its system menu and close box, and no minimise or maximise box.
Qt::WindowFlags FlagsOf(TBorderStyle style)
{
    switch (style) {
    case bsDialog:
        break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

// The design's face first, then its Windows name, then fixed-pitch faces with Japanese glyphs that Linux desktops
// have, and where none of them is installed whatever fixed-pitch face the desktop gives: the design's font is
// fixed-pitch and Japanese (Shift-JIS), and the chart's columns need the fixed pitch above all. A negative height
// is the character height without internal leading, the measure the toolkit sizes fonts by; the design's pixels
// are the toolkit's device-independent pixels at 96 per inch.
QFont FontOf(const TFontDesign& design, int designPixelsPerInch)
{
    QFont font;
    QStringList families{ToText(design.Name)};
    if (design.Charset == SHIFTJIS_CHARSET)
        families << QStringLiteral("MS Gothic") << QStringLiteral("IPAGothic") << QStringLiteral("IPAゴシック")
                 << QStringLiteral("VL Gothic") << QStringLiteral("Noto Sans Mono CJK JP")
                 << QStringLiteral("TakaoGothic");
    if (design.Pitch == fpFixed) {
        families << QStringLiteral("monospace");
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    font.setFamilies(families);
    font.setPixelSize(std::abs(design.Height) * 96 / designPixelsPerInch);
    if (design.Style == fsNone) {
        font.setWeight(QFont::Normal);
        font.setItalic(false);
    }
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
        sample += ToText(c.Caption ? c.Caption : "");
    return sample;
}

// Frees a control's widget: at once, or once the handler that is running has returned (it may be the widget's
// own click that is being delivered).
void Free(QWidget* widget)
{
    ForgetControl(widget);
    if (Application && Application->Dispatching()) {
        widget->hide();
        widget->deleteLater();
    } else {
        delete widget;
    }
}

// What assistive technology is told the control is: the name its design gives, or none.
void SetAccessibleName(QWidget* widget, const TControl& control)
{
    const TAccessibleDesign* design = control.Accessible();
    widget->setAccessibleName(design ? ToText(design->Name) : QString());
}

// The widget behind a peer of this backend's.
QWidget* WidgetOf(const TPeer& peer)
{
    return static_cast<QWidget*>(peer.NativeHandle());
}

class TQtFormPeer final : public TFormPeer {
public:
    explicit TQtFormPeer(TForm& form) : FForm(form), FWindow(new FormWindow(form, FlagsOf(form.Design().BorderStyle)))
    {
        const TFormDesign& design = form.Design();
        FWindow->setObjectName(ToText(design.Name));
        FWindow->setWindowTitle(ToText(design.Caption));
        const QFont font = FontOf(design.Font, design.PixelsPerInch);
        FWindow->setFont(font);
        // Every control takes the window's font: it is prepared while the controls are built and the window mapped,
        // in a font made anew (a copy of the window's would share the faces it finds with the window's thread).
        FFontWarmUp = std::make_unique<TFontWarmUp>(FontOf(design.Font, design.PixelsPerInch), SampleText(design));
        QPalette palette = FWindow->palette();
        palette.setColor(QPalette::Window, palette.color(RoleOf(design.Color)));
        palette.setColor(QPalette::WindowText, palette.color(RoleOf(design.Font.Color)));
        FWindow->setPalette(palette);
        FWindow->setAutoFillBackground(true);
    }
    ~TQtFormPeer() override { Free(FWindow); }

    void* NativeHandle() const override { return static_cast<QWidget*>(FWindow); }
    void SetBounds(const TRect&) override {}
    void AccessibleChanged() override {}
    void SetClientSize(TSize size) override { FWindow->setFixedSize(size.Width, size.Height); }
    void SetTabOrder(const std::vector<TPeer*>& chain) override
    {
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(WidgetOf(*chain[i - 1]), WidgetOf(*chain[i]));
    }
    void Show(bool centred) override
    {
        Map(centred);
        // The first paint needs the font, so the warm-up is waited for once the window has been asked for and
        // before the loop paints it. No thread of the layer's lives on into the loop, where the toolkit may end
        // the process at any moment (when the X server goes away, it exits from inside the loop).
        FFontWarmUp.reset();
    }
    void Hide() override { FWindow->hide(); }

private:
    void Map(bool centred)
    {
        // What the desktop is told of the window beyond the toolkit's own hints, once: before the first mapping
        // on X11, right after it (before the first frame) on Wayland.
        const bool first = !FPrepared;
        if (first) {
            FWindow->winId();
            PrepareX11Window(FWindow);
            FPrepared = true;
        }
        if (!centred) {
            FWindow->show();
            if (first)
                PrepareWaylandWindow(FWindow);
            return;
        }
        // The frame counts: its outer edge is centred. Asking for the frame before mapping means the window
        // appears in its place at once instead of jumping there; where the window manager tells the frame only
        // once the window is mapped, it moves there once then.
        const QMargins frame = FrameMarginsBeforeShow(FWindow);
        const auto place = [&form = FForm](QMargins frame) {
            const TPoint at = form.CentredClientOrigin({frame.left(), frame.top(), frame.right(), frame.bottom()});
            return QPoint(at.X, at.Y);
        };
        FWindow->setGeometry(QRect(place(frame), FWindow->size()));
        FWindow->show();
        if (first)
            PrepareWaylandWindow(FWindow);
        if (frame.isNull())
            PlaceOnceFramed(FWindow, place);
    }

    TForm& FForm;
    FormWindow* FWindow;
    std::unique_ptr<TFontWarmUp> FFontWarmUp;
    bool FPrepared = false;
};

class TQtPanelPeer final : public TPanelPeer {
public:
    TQtPanelPeer(TPanel& panel, QWidget* parent)
        : FPanel(panel),
          FWidget(new PanelWidget(parent, panel))
    {
        FWidget->setObjectName(ToText(panel.Name()));
    }
    ~TQtPanelPeer() override { Free(FWidget); }

    void* NativeHandle() const override { return static_cast<QWidget*>(FWidget); }
    void SetBounds(const TRect& bounds) override { FWidget->setGeometry(ToRect(bounds)); }
    void CaptionChanged() override
    {
        FWidget->update();
        AnnounceCaption(FWidget);
    }
    void AccessibleChanged() override { SetAccessibleName(FWidget, FPanel); }

private:
    TPanel& FPanel;
    PanelWidget* FWidget;
};

class TQtButtonPeer final : public TButtonPeer {
public:
    TQtButtonPeer(TButton& button, QWidget* parent) : FButton(button), FWidget(new ButtonWidget(parent, ToText(button.Caption())))
    {
        FWidget->setObjectName(ToText(button.Name()));
        QObject::connect(FWidget, &QPushButton::clicked, FWidget, [this] { FButton.Click(); });
    }
    ~TQtButtonPeer() override { Free(FWidget); }

    void* NativeHandle() const override { return static_cast<QWidget*>(FWidget); }
    void SetBounds(const TRect& bounds) override { FWidget->setGeometry(ToRect(bounds)); }
    void AccessibleChanged() override { SetAccessibleName(FWidget, FButton); }

private:
    TButton& FButton;
    ButtonWidget* FWidget;
};

class TQtToolkit final : public TToolkit {
public:
    explicit TQtToolkit(const char* executable) : FExecutable(executable ? executable : "")
    {
        FArgv[0] = FExecutable.data();
        OpenStandardDescriptors();
        FSignals = std::make_unique<TTerminationSignals>();
        FApplication = StartApplication(FArgc, FArgv);
        // Closing the main form is what ends the program, not the last window going.
        QApplication::setQuitOnLastWindowClosed(false);
        InstallAccessibility();
        // Signals and the session manager's log-off end the loop as Terminate does, never through the window.
        const auto terminate = [] {
            if (::Application)
                ::Application->Terminate();
        };
        FSignals->Watch(terminate);
        AcceptSessionShutdown(*FApplication, terminate);
    }
    ~TQtToolkit() override
    {
        // The signals' watch lives in the toolkit's loop: it goes first.
        FSignals.reset();
    }

    std::string ExecutablePath() const override { return QCoreApplication::applicationFilePath().toStdString(); }
    std::string LowerCase(std::string_view text) const override { return ToText(text).toLower().toStdString(); }
    void SetApplicationTitle(std::string_view title) override
    {
        // The desktop knows the program by this name (on X11 the window's class); the window's title is its own.
        QCoreApplication::setApplicationName(ToText(title));
        // Where the desktop asks for the program's entry by name (Wayland's application id), this is it.
        QGuiApplication::setDesktopFileName(QStringLiteral(HENCHOU_DESKTOP_ID));
    }
    TRect PrimaryDisplay() const override
    {
        // In the toolkit's device-independent pixels, in which windows are placed too.
        const QRect display = QGuiApplication::primaryScreen()->geometry();
        return {display.x(), display.y(), display.width(), display.height()};
    }
    void Run() override { QApplication::exec(); }
    void Quit() override { QCoreApplication::exit(0); }
    void ShowError(std::string_view title, std::string_view text) override
    {
        QMessageBox box(QMessageBox::Critical, ToText(title), ToText(text), QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }

    std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override { return std::make_unique<TQtFormPeer>(form); }
    std::unique_ptr<TPanelPeer> CreatePanelPeer(TPanel& panel, TPeer& parent) override
    {
        return std::make_unique<TQtPanelPeer>(panel, WidgetOf(parent));
    }
    std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton& button, TPeer& parent) override
    {
        return std::make_unique<TQtButtonPeer>(button, WidgetOf(parent));
    }

private:
    // The toolkit keeps references to its argument count and vector: they live as long as it does.
    std::string FExecutable;
    int FArgc = 1;
    char* FArgv[2] = {nullptr, nullptr};
    std::unique_ptr<TTerminationSignals> FSignals;
    std::unique_ptr<QApplication> FApplication;
};
} // namespace

void TakeCommandLine(int argc, char* argv[])
{
    TakeProgramArguments(argc, argv);
}

std::unique_ptr<TToolkit> StartToolkit(const char* executable)
{
    return std::make_unique<TQtToolkit>(executable);
}

QWidget* QtWidget(const TControl& control)
{
    return WidgetOf(control.Peer());
}
