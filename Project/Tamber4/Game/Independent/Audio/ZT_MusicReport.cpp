/*
 * Prints the music system's reported track and bar to the console, either on request or only when
 * the track's hash differs from the one PrintWhenChanged last saw. A new bar in the same track
 * does not count as a change.
 */
#include "Project/Tamber4/Game/Independent/Audio/ZT_MusicReport.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

namespace ZT_MusicReport_Local
{
namespace
{
unsigned int g_uLastTrack = 0;
} // namespace
} // namespace ZT_MusicReport_Local

void ZT_MusicReport::Print()
{
    unsigned int const uTrack = Tolva_Dynamic_Music_System::GetReportedTrackHash();
    // Hash 0 means no track and is not looked up. An unknown hash or an empty name ends in the
    // same "no track" line.
    Tolva_Dynamic_Music_TrackData const* pxData = uTrack ? Tolva_Dynamic_Music_System::GetTrackByHash(uTrack) : nullptr;
    char const* szName = pxData ? pxData->m_xName.c_str() : nullptr;
    if (!szName || !szName[0])
    {
        Tolva_CommandConsole::Printf("Music: no track");
        return;
    }
    Tolva_CommandConsole::Printf("Music: track %s, bar %d", szName, Tolva_Dynamic_Music_System::GetReportedBar());
}

void ZT_MusicReport::PrintWhenChanged()
{
    unsigned int const uTrack = Tolva_Dynamic_Music_System::GetReportedTrackHash();
    // The remembered hash starts at 0, so a first call with no track playing prints nothing.
    if (uTrack == ZT_MusicReport_Local::g_uLastTrack)
        return;
    ZT_MusicReport_Local::g_uLastTrack = uTrack;
    Print();
}

void ZT_MusicReport::Test_Reset() { ZT_MusicReport_Local::g_uLastTrack = 0; }
