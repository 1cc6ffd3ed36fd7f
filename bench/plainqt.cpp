// SPDX-License-Identifier: MIT
// The chart's window in Qt 6 Widgets in its plainest form: what the toolkit costs before any of our own code.
//
// The benchmark's second yardstick: a top-level QWidget of 400 × 128 with four sunken QLabel rows in IPA Gothic at
// 16 pixels and two QPushButtons, placed by hand, shown where the window manager puts it. Space or Return presses
// the focused button, which shifts the moving rows, as in the chart.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {
const char SharpNames[] = "C  C# D  D# E  F  F# G  G# A  A# B  ";
const char FlatNames[] = "C  Db D  Eb E  F  Gb G  Ab A  Bb B  ";

QString Shifted(const QString& row)
{
    return row.mid(3) + row.left(3);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("変調確認表"));
    window.setFixedSize(400, 128);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(16);
    window.setFont(font);

    const char* texts[] = {SharpNames, FlatNames, SharpNames, FlatNames};
    QLabel* rows[4];
    for (int r = 0; r < 4; ++r) {
        rows[r] = new QLabel(QString::fromLatin1(texts[r]), &window);
        rows[r]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        rows[r]->setAlignment(Qt::AlignCenter);
        rows[r]->setGeometry(1, 1 + 24 * r, 398, r < 3 ? 24 : 23);
    }
    auto* shift = new QPushButton(QString::fromUtf8("変調"), &window);
    shift->setGeometry(240, 100, 75, 25);
    auto* exit = new QPushButton(QString::fromUtf8("終了"), &window);
    exit->setGeometry(320, 100, 75, 25);
    shift->setAutoDefault(true);
    exit->setAutoDefault(true);
    QObject::connect(shift, &QPushButton::clicked, [&rows] {
        rows[2]->setText(Shifted(rows[2]->text()));
        rows[3]->setText(Shifted(rows[3]->text()));
    });
    QObject::connect(exit, &QPushButton::clicked, &window, &QWidget::close);
    window.show();
    return application.exec();
}
