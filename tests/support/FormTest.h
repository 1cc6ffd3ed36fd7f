// SPDX-License-Identifier: MIT
// What the window suites share: a run time around the tests, and a fresh chart window for each test.
#pragma once

#include "Application.h"
#include "Forms.h"
#include "QtHandle.h"
#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The tests run inside the program's own run time, so Application and Screen are the real ones.
#define HENCHOU_FORM_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TRunTime runTime(argv[0]);                                                                                     \
        Application->Initialize();                                                                                     \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

namespace FormTest {

inline QWidget* Window()
{
    return QtWidget(*Form1);
}

// Shows the main form `form` as the program's start shows it: by the application's run (the form's show, centred
// as its design says), the run ended as soon as the window is active. Whether it is.
inline bool ShowByRun(TForm& form)
{
    if (Application->MainForm() != &form)
        return false;
    QWidget* window = QtWidget(form);
    QDeadlineTimer deadline(30000);
    QTimer active;
    QObject::connect(&active, &QTimer::timeout, [window, &deadline] {
        if (window->isActiveWindow() || deadline.hasExpired())
            Application->Terminate();
    });
    active.start(1);
    Application->Run();
    return window->isActiveWindow();
}

// A new chart window as the program makes it and shows it, active, the focus where the program puts it.
inline bool CreateShown()
{
    Application->CreateForm(Form1);
    return ShowByRun(*Form1);
}

inline void Destroy()
{
    delete Form1;
    Form1 = nullptr;
}

// Presses 変調 with the mouse, `times` times.
inline void Press(int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(QtWidget(*Form1->Button1), Qt::LeftButton);
}

inline QImage Picture()
{
    return Window()->grab().toImage();
}

} // namespace FormTest
