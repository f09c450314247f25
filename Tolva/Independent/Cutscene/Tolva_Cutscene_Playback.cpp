#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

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
