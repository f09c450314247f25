#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

ZT_Player* ZT_Player_Manager::CreateLocalPlayer()
{
    DestroyLocalPlayer();
    s_pxLocalPlayer = new ZT_Player(kuStandInPlayerGuid);
    ++s_uPlayersMade;
    // Its actor stands at the level's first start (an empty world has none).
    Tolva_Environment const* const pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    if (pxEnvironment && !pxEnvironment->m_xStartPositions.empty())
    {
        float const* const af = pxEnvironment->m_xStartPositions[0].m_afPosition;
        s_pxLocalPlayer->SetActorPosition(Tolva_Vector_3(af[0], af[1], af[2]));
    }
    ZT_Game_Core::SetLocalPlayer(s_pxLocalPlayer);
    return s_pxLocalPlayer;
}

void ZT_Player_Manager::DestroyLocalPlayer()
{
    if (!s_pxLocalPlayer)
        return;
    if (ZT_Game_Core::GetLocalPlayer() == s_pxLocalPlayer)
        ZT_Game_Core::SetLocalPlayer(nullptr);
    delete s_pxLocalPlayer;
    s_pxLocalPlayer = nullptr;
}

void ZT_Player_Manager::UpdateLightValues() { ZT_ServerEntity_Actor::UpdatePlayerLightValue(); }

void ZT_Player_Manager::Test_Reset()
{
    DestroyLocalPlayer();
    s_uPlayersMade = 0;
}
