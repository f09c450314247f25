#pragma once
// Test-only setter of the online link's status, for tests that need the
// link up (full level) without a link API object to bring it there. Unlike
// a real status change it tells no game hook and no gate.
//
// Threads: main thread only (as the link manager).
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

struct Tolva_NetLinkManagerTestAccess
{
    static void SetStatus(unsigned int uStatus) { Tolva_NetLinkManager::s_uStatus = uStatus; }
};
