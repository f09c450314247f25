// The server's default round answers: the current mode's round start time
// and the rule bytes a start of match carries (none without a mode).
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

namespace ZT_Server_RoundAnswers_Local
{
namespace
{
ZT_GameMode* CurrentMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }
} // namespace
} // namespace ZT_Server_RoundAnswers_Local

float ZT_Server_Neighbours::GetRoundStartTime() const
{
    ZT_GameMode const* const pxMode = ZT_Server_RoundAnswers_Local::CurrentMode();
    return pxMode ? pxMode->GetRoundStartTime() : 0.0f;
}

void ZT_Server_Neighbours::SetRoundStartTime(float fTime)
{
    if (ZT_GameMode* const pxMode = ZT_Server_RoundAnswers_Local::CurrentMode())
        pxMode->SetRoundStartTime(fTime);
}

void ZT_Server_Neighbours::GetStartOfMatchRules(unsigned char (&aucRules)[4]) const
{
    for (unsigned char& rucRule : aucRules)
        rucRule = 0;
    if (ZT_GameMode const* const pxMode = ZT_Server_RoundAnswers_Local::CurrentMode())
        pxMode->WriteStartOfMatchRules(aucRules);
}
