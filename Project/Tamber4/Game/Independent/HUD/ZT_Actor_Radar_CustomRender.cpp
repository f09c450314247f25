#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"

ZT_Actor_Radar_CustomRender::ZT_Actor_Radar_CustomRender(ZT_Actor_Radar* pxRadar) : m_pxRadar(pxRadar), m_uLastTint(s_auColours[BORDER_DEFAULT]) {}
ZT_Actor_Radar_CustomRender::~ZT_Actor_Radar_CustomRender() = default;
void ZT_Actor_Radar_CustomRender::Initialise_Internal(unsigned int) {}
void ZT_Actor_Radar_CustomRender::Update() {}
bool ZT_Actor_Radar_CustomRender::Render() { return false; }
void ZT_Actor_Radar_CustomRender::RenderDot(ZT_MapDot const*) {}
void ZT_Actor_Radar_CustomRender::RenderEdgeIndicator(ZT_MapDot const*) {}
void ZT_Actor_Radar_CustomRender::RenderCustomObjectiveDot(ZT_ObjectiveMapDot const*) {}
void ZT_Actor_Radar_CustomRender::UpdateEdgeIconAlphaValue(ZT_MapDot*) const {}
void ZT_Actor_Radar_CustomRender::AddCmdsAndVars() {}
void ZT_Actor_Radar_CustomRender::RemoveCmdsAndVars() {}
