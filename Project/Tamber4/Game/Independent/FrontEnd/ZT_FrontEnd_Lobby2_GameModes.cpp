// The lobby page's game-mode list: the "any" row and the selected row kept
// in step with a mode.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_FrontEnd_Lobby2_GameModes_Local
{
namespace
{
// Keeps the selected row in step with a game mode, given that an extra "any" row may sit above the
// modes. Whether it does depends on which menu pages are active, and the index update asks for
// that each time it runs.
constexpr unsigned int kuLobby2AnyModePage = 0x03c2f034u;
constexpr unsigned int kuLobby2MainMultiplayerPage = 0xc0d6df5au;
} // namespace
} // namespace ZT_FrontEnd_Lobby2_GameModes_Local

// A page that is still open but already closing does not count as active.
bool ZT_FrontEnd_Lobby2_Neighbours::IsPageActive(unsigned int uPage) const
{
    return Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage) && !Tolva_GUIMenu_System::IsMenuPageClosingByID(uPage);
}

bool ZT_FrontEnd_Lobby2::ShouldIncludeAnyGameMode()
{
    using namespace ZT_FrontEnd_Lobby2_GameModes_Local;
    ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    return rxWorld.IsPageActive(kuLobby2AnyModePage) || rxWorld.IsPageActive(kuLobby2MainMultiplayerPage);
}

void ZT_FrontEnd_Lobby2::UpdateSelectedGameModeIndex(unsigned int uMode)
{
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uVisible = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    for (unsigned int u = 0; u < uVisible && u < GAMEMODE_COUNT; ++u)
        if (auModes[u] == uMode)
        {
            // The "any" row pushes the modes down by one: the mode at position 2 is row 3 with it
            // and row 2 without. A mode that is not visible leaves the selection unchanged.
            s_iSelectedGameModeIndex = static_cast<int>(u) + (ShouldIncludeAnyGameMode() ? 1 : 0);
            return;
        }
}
