// SPDX-License-Identifier: MIT
// What the window suites share: a run time around the tests, and a fresh chart window for each test.
#pragma once

#include "Application.h"
#include "Forms.h"
#include "QtHandle.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>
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

// A new chart window as the program makes it, shown and active, the focus where the program puts it.
inline bool CreateShown()
{
    Application->CreateForm(Form1);
    Window()->show();
    return QTest::qWaitForWindowActive(Window());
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
