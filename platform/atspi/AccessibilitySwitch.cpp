// SPDX-License-Identifier: MIT
// The accessibility switch followed while the program runs.
//
// Qt 6.4's bridge to AT-SPI reads the switch only when the accessibility bus's service registers, which a desktop
// session does before any program starts. Switched off then, the bridge stays off: it never connects to the
// accessibility bus and never follows the switch. Qt has no public call to start it later, so this uses the bridge's
// own class from Qt's private headers, as Qt 6.4 has it (with another version of Qt nothing is done here; later
// versions follow the switch themselves):
// - a bridge of our own, made once the switch is on, connects to the accessibility bus, registers the program
//   there and sends the accessibility events, which go to it through the update handler;
// - the toolkit's own bridge is switched on as well, though it cannot connect: the toolkit asks it whether
//   accessibility is active, and every bridge names AT-SPI's roles through it.
#include "AccessibilitySwitch.h"

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
void WatchAccessibilitySwitch() {}
#else

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

namespace {
const QString A11yService = QStringLiteral("org.a11y.Bus");
const QString A11yPath = QStringLiteral("/org/a11y/bus");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

QSpiAccessibleBridge* OwnBridge = nullptr;

void ForwardToOwnBridge(QAccessibleEvent* event)
{
    OwnBridge->notifyAccessibilityUpdate(event);
}

void BringBridgeUp()
{
    if (OwnBridge)
        return;
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    auto* toolkitBridge = dynamic_cast<QSpiAccessibleBridge*>(integration ? integration->accessibility() : nullptr);
    if (!toolkitBridge || toolkitBridge->isActive())
        return; // no AT-SPI here, or the toolkit found the switch on at start and is on the bus already
    toolkitBridge->enabledChanged(true);
    OwnBridge = new QSpiAccessibleBridge(); // reads the switch, now on, and connects
    QAccessible::installUpdateHandler(ForwardToOwnBridge);
}

// Asks the switch's state; brings the bridge up if it is on.
void AskSwitch()
{
    QDBusMessage get = QDBusMessage::createMethodCall(A11yService, A11yPath, Properties, QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), qApp);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isValid() && reply.value().variant().toBool())
            BringBridgeUp();
        call->deleteLater();
    });
}
} // namespace

void WatchAccessibilitySwitch()
{
    QTimer::singleShot(0, qApp, [] {
        if (OwnBridge || !QDBusConnection::sessionBus().isConnected())
            return;
        // Any change of the bus's properties makes us ask again (QtDBus hands a slot of no arguments no payload);
        // the signal is matched by path and interface only, so that connecting costs no question to the bus.
        auto* changed = new QTimer(qApp);
        changed->setSingleShot(true);
        QObject::connect(changed, &QTimer::timeout, [] { AskSwitch(); });
        // The switch is not asked now: if it is on, the toolkit has read it so and is connecting, and a second
        // bridge would put the program on the bus twice.
        QDBusConnection::sessionBus().connect(QString(), A11yPath, Properties, QStringLiteral("PropertiesChanged"),
                                              changed, SLOT(start()));
    });
}
#endif
