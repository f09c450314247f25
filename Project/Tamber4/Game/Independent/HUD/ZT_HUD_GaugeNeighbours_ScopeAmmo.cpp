// The gauges' rifle readout reaches the scope page's ammunition display.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"

void ZT_HUD_GaugeNeighbours::DisplayScopeAmmo(bool bLow) { ZT_HUD_Scope::DisplayAmmo(bLow); }
