// SPDX-License-Identifier: MIT
// Light or dark as the desktop's GTK settings say, read without starting GTK.
#pragma once

class QApplication;

// Before the toolkit starts, while the program has no other thread. Where Qt would load its GTK theme plugin, and
// start GTK with it before the first window (docs/performance.md has what that costs), Qt is given its own GNOME
// theme instead, and the program answers itself the one question whose answer the window shows: whether the
// desktop's theme is light or dark. Qt 6.4 draws with its own light or dark palette either way. What the plugin
// gives besides, the chart does not use (native file and colour dialogs), or only in its error box (GTK's font
// setting: the box takes Qt's GNOME default).
void TakeAppearanceWithoutGtk();

// Once the toolkit runs: the application's palette is made dark where the GTK settings ask for a dark theme.
void ApplyDesktopAppearance(QApplication& application);
