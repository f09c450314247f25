// The game's answers to the menu cutscenes: they act while the core's
// current or pending state is the front end, and the look follows the
// profile's inverted-look setting.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"

bool Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd()
{
    ZT_Core_GameState const* const pxFrontEnd = ZT_Core::GetFrontEndState();
    return ZT_Core::GetGameState() == pxFrontEnd || ZT_Core::GetPendingGameState() == pxFrontEnd;
}

bool Tolva_GUIMenu_Cutscenes::Project_IsLookInverted()
{
    return ZT_Player::s_xPlayerProfile.GetControlsSettings().m_bInvertYAxis;
}
