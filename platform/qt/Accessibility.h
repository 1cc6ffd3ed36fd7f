// SPDX-License-Identifier: MIT
// What assistive technology (AT-SPI) can read of the layer's controls, and what it is told unasked. Private to the
// Qt backend.
#pragma once

class PanelWidget;
class QString;
class QWidget;

// Makes the form's window and its panels readable: the window is a frame with its title; each row of text is read
// by its name followed by its caption, with its description; the window holds a status line, seen by assistive
// technology only, that says the announcements. Once, after the toolkit has started.
void InstallAccessibility();

// Tells assistive technology that a row's caption has changed, and announces the row's new description if the
// design says so.
void AnnounceCaption(PanelWidget* panel);

// The control behind one of the layer's widgets (a form's window, a panel, a button) is going, before its widget
// is hidden; the widget itself may stay a while, until the handler that is running has returned. From now on
// assistive technology finds the widget's object invalid and reads nothing of it, and what it or its window was
// still to announce is dropped.
void ForgetControl(QWidget* widget);
