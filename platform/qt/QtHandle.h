// SPDX-License-Identifier: MIT
// The Qt widget behind a control: for the Qt backend itself and for tests, never for the program's handlers.
#pragma once

class QWidget;
class TControl;

QWidget* QtWidget(const TControl& control);
