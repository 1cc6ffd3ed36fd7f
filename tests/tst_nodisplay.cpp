// The program started where no display can be opened: one line saying so, status 1, no abort.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestNoDisplay : public QObject {
    Q_OBJECT

private slots:
    void endsWithOneLine_data();
    void endsWithOneLine();
};

void TestNoDisplay::endsWithOneLine_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QString>("display");  // DISPLAY, unset when empty
    QTest::addColumn<QString>("which");    // what the line must name

    // Nothing listens on display 7777: no test here starts an X server with so high a number.
    QTest::newRow("DISPLAY unset") << "" << "" << "DISPLAY is not set";
    QTest::newRow("DISPLAY points at nothing") << "" << ":7777" << "\":7777\"";
    QTest::newRow("DISPLAY points at nothing, xcb asked for") << "xcb" << ":7777" << "\":7777\"";
    QTest::newRow("no such platform") << "nonesuch" << ":7777" << "\"nonesuch\"";
    QTest::newRow("a platform that is not installed") << "wayland" << "" << "\"wayland\"";
}

void TestNoDisplay::endsWithOneLine()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, which);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : {std::pair{QStringLiteral("QT_QPA_PLATFORM"), platform},
                                      std::pair{QStringLiteral("DISPLAY"), display}}) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));

    // A crash or an abort (the toolkit's own way, status 134 and a core file) is no normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(errors.count(QLatin1Char('\n')), 1);
    QVERIFY2(errors.startsWith(QStringLiteral("henchou: no display could be opened")), qPrintable(errors));
    QVERIFY2(errors.contains(which), qPrintable(errors));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
