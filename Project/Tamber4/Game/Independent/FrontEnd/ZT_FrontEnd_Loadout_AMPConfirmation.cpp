// The loadout page's multiplayer confirmation: in a played level of an
// adversarial multiplayer or survival game, the local player confirms its
// loadout.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Loadout_AMPConfirmation_Local
{
namespace
{
// Adding and removing the command both use this constant, so a renamed command is still removed
// under the name it was added with.
constexpr wchar_t const* kwszAMPConfirmation = L"Frontend.Loadout.AMPConfirmation";

// The result is true even when no message goes out, so the console cannot tell a skipped
// confirmation from a sent one.
bool Cmd_LoadoutAMPConfirmation(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = ZT_FrontEnd_Loadout_Neighbours::Get();
    unsigned int const uMode = rxWorld.GetGameMode();
    // The mode alone is not enough: a survival mode with no level in play sends nothing.
    if ((ZT_GameMode::IsAdversarialMP(uMode) || ZT_GameMode::IsSurvival(uMode)) && rxWorld.IsLevelBeingPlayed())
        rxWorld.SendLoadoutConfirmMessage();
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_Loadout_AMPConfirmation_Local

unsigned int ZT_FrontEnd_Loadout_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }

// With no local player the confirmation is dropped. Nothing is stored for a later try, so the
// command has to be run again.
void ZT_FrontEnd_Loadout_Neighbours::SendLoadoutConfirmMessage()
{
    if (ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        pxPlayer->SendLoadoutConfirmMessage(true);
}

void ZT_FrontEnd_Loadout::AddConfirmationConsoleCmd()
{
    using namespace ZT_FrontEnd_Loadout_AMPConfirmation_Local;
    Tolva_CommandConsole::AddCmd(kwszAMPConfirmation, &Cmd_LoadoutAMPConfirmation);
}

// RemoveConsoleCmdsAndVars calls this, as AddConsoleCmds calls the adding half; keep the two calls
// paired.
void ZT_FrontEnd_Loadout::RemoveConfirmationConsoleCmd()
{
    using namespace ZT_FrontEnd_Loadout_AMPConfirmation_Local;
    Tolva_CommandConsole::RemoveCmd(kwszAMPConfirmation);
}
