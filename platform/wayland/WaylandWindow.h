// SPDX-License-Identifier: MIT
// What the window asks of a Wayland compositor beyond what the toolkit asks. Nothing happens on other platforms.
#pragma once

class QWidget;

// Right after the first show, before the first frame is committed: the smallest and largest size the window asks
// for are its fixed size with the frame the toolkit draws around it (Qt 6.4 leaves the frame out, and a compositor
// then keeps offering other sizes), and a maximise asked from that frame's button is taken back at once.
void PrepareWaylandWindow(QWidget* window);
