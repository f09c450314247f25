// The equipment input adapter's default answers from the current game's
// settings: the sub-machine-gun server setting's slot skipping and the
// bullet-drop setting.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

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
        return false;
    return !ZT_Settings::s_xGame.m_bSMGs;
}

bool ZT_Equipment_InputNeighbours::BulletDropOn() const { return ZT_Settings::s_xGame.m_bBulletDrop; }
