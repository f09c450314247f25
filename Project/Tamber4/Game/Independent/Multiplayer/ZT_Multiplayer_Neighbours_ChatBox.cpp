// The chat box's default answers: the input system's last device, the game's
// state, the menu system's chat-entry page, a text's width in the default
// font, and a player's rivalry status from its client player info.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <cwchar>

namespace ZT_Multiplayer_Neighbours_ChatBox_Local
{
namespace
{
constexpr unsigned int kuChatEntryPage = 0x62FABC4Du;
constexpr float kfUnwrapped = 1.0e9f;
constexpr float kfWidthWithoutFont = 10.0f; // a character, when no default font is loaded
} // namespace
} // namespace ZT_Multiplayer_Neighbours_ChatBox_Local

bool ZT_Multiplayer_Neighbours::IsUsingGamePad() const { return Tolva_Input::IsUsingGamePad(); }

// The invalid state (no game yet) comes before nothing.
bool ZT_Multiplayer_Neighbours::IsBeforeStartingPlaying() const
{
    ZT_Game_GameState const* const pxState = ZT_Game::GetGameState();
    if (!pxState || pxState == ZT_Game::GetInvalidState())
        return false;
    return pxState->GetStateIndex() < ZT_Game::GetStartingPlayingState()->GetStateIndex();
}

bool ZT_Multiplayer_Neighbours::IsChatPageOpen() const
{
    return Tolva_GUIMenu_System::IsMenuPageOpenByID(ZT_Multiplayer_Neighbours_ChatBox_Local::kuChatEntryPage);
}

void ZT_Multiplayer_Neighbours::PrintRivalryStatus(unsigned int uPlayerGuid) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    if (!pxInfo)
        return;
    Tolva_CommandConsole::PrintRaw(pxInfo->GetRivalryFlag(0) ? L"1" : pxInfo->GetRivalryFlag(1) ? L"2" : L"0");
}

// At scale 1.0 on one unwrapped line; the current font is left as it was.
float ZT_Multiplayer_Neighbours::MeasureTextWidth(wchar_t const* wszText) const
{
    using namespace ZT_Multiplayer_Neighbours_ChatBox_Local;
    if (!wszText)
        return 0.0f;
    int const iKept = Tolva_Font_System::GetCurrentFontHandle();
    Tolva_Font_System::SetFontToDefault();
    if (!Tolva_Font_System::GetCurrentFont())
    {
        Tolva_Font_System::SetFont(iKept);
        return kfWidthWithoutFont * static_cast<float>(std::wcslen(wszText));
    }
    float const fWidth = Tolva_Font_System::GetTextWidth(wszText, 0u, kfUnwrapped, 1.0f);
    Tolva_Font_System::SetFont(iKept);
    return fWidth;
}
