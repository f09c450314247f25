// The client snuff box's default match answer: the match flow's time left.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

float ZT_ClientSnuffBox_Neighbours::GetMatchTimeRemaining() const
{
    // An untimed match has no end timer for a box to hold.
    if (ZT_Settings::s_xGame.m_uTimeLimitMins == 0)
        return 1.0f;
    return ZT_Multiplayer_Game::GetMatchTimeRemaining();
}
