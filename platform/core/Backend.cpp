// SPDX-License-Identifier: MIT
// The peers' and the toolkit's interfaces keep their vtables here.
#include "Backend.h"

TPeer::~TPeer() = default;
TPanelPeer::~TPanelPeer() = default;
TButtonPeer::~TButtonPeer() = default;
TFormPeer::~TFormPeer() = default;
TToolkit::~TToolkit() = default;
