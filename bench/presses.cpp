// SPDX-License-Identifier: MIT
// Memory over many presses of 変調: the heap in use and the resident size, sampled as the presses go on.
// Usage: bench_presses [PRESSES [MAX_GROWTH_KIB]]; fails when the heap grew by more than MAX_GROWTH_KIB between
// the first sample (after warming up) and the last.
#include "Application.h"
#include "Forms.h"
#include "QtHandle.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>

namespace {
long HeapInUseKiB()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

long ResidentKiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4; // pages of 4 KiB
}
} // namespace

int main(int argc, char* argv[])
{
    const long presses = argc > 1 ? std::atol(argv[1]) : 100000;
    const long maxGrowthKiB = argc > 2 ? std::atol(argv[2]) : 256;
    const long step = presses / 10 > 0 ? presses / 10 : 1;

    TRunTime runTime(argv[0]);
    Application->Initialize();
    Application->CreateForm(Form1);
    QWidget* window = QtWidget(*Form1);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 2;
    QWidget* button = QtWidget(*Form1->Button1);

    std::printf("%10s %14s %14s\n", "presses", "heap KiB", "resident KiB");
    long firstHeap = 0, lastHeap = 0;
    for (long done = 0; done <= presses; ++done) {
        if (done % step == 0) {
            QCoreApplication::processEvents();
            lastHeap = HeapInUseKiB();
            if (done == step)
                firstHeap = lastHeap; // the first step warms up the toolkit's caches
            std::printf("%10ld %14ld %14ld\n", done, lastHeap, ResidentKiB());
            std::fflush(stdout);
        }
        if (done < presses)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    const long growth = lastHeap - firstHeap;
    std::printf("heap growth after warming up: %ld KiB (allowed %ld)\n", growth, maxGrowthKiB);
    return growth > maxGrowthKiB ? 1 : 0;
}
