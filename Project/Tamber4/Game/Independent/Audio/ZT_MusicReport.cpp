#include "Project/Tamber4/Game/Independent/Audio/ZT_MusicReport.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

void ZT_MusicReport::Print()
{
    unsigned int const uTrack = Tolva_Dynamic_Music_System::GetReportedTrackHash();
    Tolva_Dynamic_Music_TrackData const* pxData = uTrack ? Tolva_Dynamic_Music_System::GetTrackByHash(uTrack) : nullptr;
    char const* szName = pxData ? pxData->m_xName.c_str() : nullptr;
    if (!szName || !szName[0])
    {
        Tolva_CommandConsole::Printf("Music: no track");
        return;
    }
    Tolva_CommandConsole::Printf("Music: track %s, bar %d", szName, Tolva_Dynamic_Music_System::GetReportedBar());
}
