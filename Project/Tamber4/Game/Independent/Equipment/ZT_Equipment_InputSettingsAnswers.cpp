// The equipment input adapter's default answers from the current game's
// settings: the slot skipping (in overwatch the local player's player-info
// slot, elsewhere the sub-machine-gun server setting) and the bullet-drop
// setting.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"

namespace ZT_Equipment_InputSettingsAnswers_Local
{
namespace
{
constexpr unsigned int kuInputSettingsOverwatchMode = 3;
} // namespace
} // namespace ZT_Equipment_InputSettingsAnswers_Local

bool ZT_Equipment_InputNeighbours::SkipsSlotOne() const
{
    if (ZT_Settings::GetGameMode() == ZT_Equipment_InputSettingsAnswers_Local::kuInputSettingsOverwatchMode)
    {
        // The overwatch player in slot 0 has no slot-1 weapon to go to.
        ZT_ClientEntity_PlayerInfo const* const pxInfo =
            ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
        return pxInfo && pxInfo->GetPlayerSlot() == 0;
    }
    return !ZT_Settings::s_xGame.m_bSMGs;
}

bool ZT_Equipment_InputNeighbours::BulletDropOn() const { return ZT_Settings::s_xGame.m_bBulletDrop; }
