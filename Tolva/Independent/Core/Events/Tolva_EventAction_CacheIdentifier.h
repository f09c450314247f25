#pragma once
#include "Tolva/Independent/Core/Events/Tolva_EventAction.h"

// A pending delayed action: its cache and an index.
struct Tolva_EventAction_CacheIdentifier
{
    Tolva_EventAction::Cache const* m_pxCache = nullptr;
    int m_iIndex = 0;
};
