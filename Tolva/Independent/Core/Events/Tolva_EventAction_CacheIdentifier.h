#pragma once
// Tolva_EventAction_CacheIdentifier: a pending delayed action, named by its
// cache and an index.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventAction.h"

// A pending delayed action: its cache and an index.
struct Tolva_EventAction_CacheIdentifier
{
    Tolva_EventAction::Cache const* m_pxCache = nullptr;
    int m_iIndex = 0;
};
