#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

namespace Tolva_Cutscene_Playback_Local
{
namespace
{
Tolva_Cutscene_Playback g_xDefaultPlayback;
Tolva_Cutscene_Playback* g_pxPlayback = &g_xDefaultPlayback;
} // namespace
} // namespace Tolva_Cutscene_Playback_Local

Tolva_Cutscene_Playback& Tolva_Cutscene_Playback::Get() { return *Tolva_Cutscene_Playback_Local::g_pxPlayback; }

void Tolva_Cutscene_Playback::Install(Tolva_Cutscene_Playback* pxPlayback)
{
    using namespace Tolva_Cutscene_Playback_Local;
    g_pxPlayback = pxPlayback ? pxPlayback : &g_xDefaultPlayback;
}

bool Tolva_Cutscene_Playback::IsRunning(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.IsPlaying(); }
bool Tolva_Cutscene_Playback::ControlsCamera(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.ControlsCamera(); }
bool Tolva_Cutscene_Playback::IsServerSide(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.m_bServerRun; }
float Tolva_Cutscene_Playback::GetTime(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.GetCurrentTime(); }
int Tolva_Cutscene_Playback::GetSoundTrackVoice(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.GetSoundTrackVoice(); }
