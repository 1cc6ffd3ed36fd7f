// SPDX-License-Identifier: MIT
// For window tests that run the program's loops: act once an error box is up, stop a loop that never ends, and
// read the chart's state off the moving rows.
#pragma once

#include "Chart.h"
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <optional>

namespace Loops {

// Calls `then` with the topmost error box as soon as one is up that is not `below` (from inside its loop).
inline void WhenBoxOpens(std::function<void(QMessageBox*)> then, QWidget* below = nullptr)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, below, then = std::move(then)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == below || !box->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        then(box);
    });
    poll->start(1);
}

// Ends every running loop with status 1 if the test has not ended them within ten seconds.
class TWatchdog {
public:
    TWatchdog()
    {
        FTimer.setSingleShot(true);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FFired = true;
            QCoreApplication::exit(1);
        });
        FTimer.start(10000);
    }
    bool Fired() const { return FFired; }

private:
    QTimer FTimer;
    bool FFired = false;
};

// How many semitones the moving rows of Form1 stand above the fixed ones; -1 when they disagree, or when either
// is not a shifted start text.
inline int Transposition()
{
    const std::optional<int> sharps = SemitonesUp(Form1->Panel3->Caption());
    const std::optional<int> flats = SemitonesUp(Form1->Panel6->Caption());
    return sharps && sharps == flats ? *sharps : -1;
}

} // namespace Loops
