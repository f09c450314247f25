/*
 * Connects reward events and console commands to the platform and project halves of the reward
 * system. Initialise registers the network handlers and the commands, then starts the platform
 * half. A reward event message reaching the server is forwarded to the clients, and each client's
 * handler unpacks it into HandleEvent, which passes it through the platform and project handlers
 * and reports it to analytics. The commands query or act on the platform half directly, checking
 * the reward index first where they take one.
 */
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

namespace Tolva_Rewards_System_Local
{
namespace
{
// Analytics category of reward events.
constexpr unsigned kuAnalyticsCategory = 4;
// Restriction flags of the commands.
constexpr unsigned kuCommandRestrictions = 4;

// With 10 rewards, 0 to 9 pass and 10 fails; the index is unsigned, so no lower bound is needed.
bool IsValidIndex(unsigned uIndex) { return uIndex < Tolva_Rewards_System::Project_GetNumberOfRewards(); }

void PrintFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }

// A help request answers true without running the query, as in the other commands.
bool Cmd_CanUseExternalGUI(bool bHelp)
{
    if (!bHelp)
        PrintFlag(Tolva_Rewards_System::Platform_UseExternalGUI());
    return true;
}

bool Cmd_OpenExternalGUI(bool bHelp)
{
    if (!bHelp)
        Tolva_Rewards_System::Platform_OpenExternalGUI();
    return true;
}

// Does not go through OnReward, because an index out of range must still print 0 here before the
// command returns false.
bool Cmd_IsValid(unsigned uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    bool const bValid = IsValidIndex(uIndex);
    PrintFlag(bValid);
    return bValid;
}

// The commands on one reward: none without an argument, false out of range.
template <class F>
bool OnReward(unsigned uIndex, bool bNoArgument, bool bHelp, F xAction)
{
    if (bHelp || bNoArgument)
        return true;
    if (!IsValidIndex(uIndex))
        return false;
    // Reached only with an index in range, so the actions pass it to the platform without a check
    // of their own.
    xAction(uIndex);
    return true;
}

bool Cmd_IsLocked(unsigned uIndex, bool bNoArgument, bool bHelp)
{
    // The platform only answers whether a reward is unlocked; locked is that answer turned round.
    return OnReward(uIndex, bNoArgument, bHelp,
                    [](unsigned u) { PrintFlag(!Tolva_Rewards_System::Platform_IsRewardUnlocked(u)); });
}

bool Cmd_IsUnlocked(unsigned uIndex, bool bNoArgument, bool bHelp)
{
    return OnReward(uIndex, bNoArgument, bHelp,
                    [](unsigned u) { PrintFlag(Tolva_Rewards_System::Platform_IsRewardUnlocked(u)); });
}

// A null text prints as an empty one, so the platform's name and description results can be passed
// in directly.
void PrintText(wchar_t const* wszText) { Tolva_CommandConsole::PrintRaw(wszText ? wszText : L""); }

bool Cmd_GetName(unsigned uIndex, bool bNoArgument, bool bHelp)
{
    return OnReward(uIndex, bNoArgument, bHelp,
                    [](unsigned u) { PrintText(Tolva_Rewards_System::Platform_GetRewardName(u)); });
}

bool Cmd_GetDescription(unsigned uIndex, bool bNoArgument, bool bHelp)
{
    return OnReward(uIndex, bNoArgument, bHelp,
                    [](unsigned u) { PrintText(Tolva_Rewards_System::Platform_GetRewardDescription(u)); });
}

bool Cmd_GetImage(unsigned uIndex, bool bNoArgument, bool bHelp)
{
    return OnReward(uIndex, bNoArgument, bHelp, [](unsigned) {});
}
}  // namespace
}  // namespace Tolva_Rewards_System_Local

namespace Tolva_Rewards_System_Net
{
namespace
{
// Message 140 (event, value): the server passes it to every machine's
// client; a client hands it on when the payload is there.
bool OnServerRewardEvent(Tolva_Message const* pxMessage)
{
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_ALL_CLIENTS, Tolva_Network::kuNoGuid, false, true);
    return true;
}
bool OnClientRewardEvent(Tolva_Message const* pxMessage)
{
    // Two four-byte words make the 8 bytes. A shorter payload is dropped, yet the message still
    // counts as handled.
    if (pxMessage->pData && pxMessage->uDataSize >= 8)
        Tolva_Rewards_System::HandleEvent(Tolva_Network_MessageTable::Word(pxMessage, 0), Tolva_Network_MessageTable::Word(pxMessage, 1));
    return true;
}
} // namespace
} // namespace Tolva_Rewards_System_Net

// The same message number is registered once for each role, so the role that receives it decides
// between forwarding and handling.
void Tolva_Rewards_System::RegisterMessageHandlers()
{
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, kusMsgRewardEvent, &Tolva_Rewards_System_Net::OnServerRewardEvent);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusMsgRewardEvent, &Tolva_Rewards_System_Net::OnClientRewardEvent);
}

void Tolva_Rewards_System::Initialise()
{
    using namespace Tolva_Rewards_System_Local;
    RegisterMessageHandlers();
    {
        // Lives only to the end of this inner block, so it spans the AddCmd calls and is gone
        // before Platform_Initialise runs.
        Tolva_CommandConsole_Restrictions xRestrictions(kuCommandRestrictions);
        Tolva_CommandConsole::AddCmd(L"Rewards.CanUseExternalGUI", &Cmd_CanUseExternalGUI);
        Tolva_CommandConsole::AddCmd(L"Rewards.OpenExternalGUI", &Cmd_OpenExternalGUI);
        Tolva_CommandConsole::AddCmd(L"Rewards.IsValid", &Cmd_IsValid);
        Tolva_CommandConsole::AddCmd(L"Rewards.IsLocked", &Cmd_IsLocked);
        Tolva_CommandConsole::AddCmd(L"Rewards.IsUnlocked", &Cmd_IsUnlocked);
        Tolva_CommandConsole::AddCmd(L"Rewards.GetName", &Cmd_GetName);
        Tolva_CommandConsole::AddCmd(L"Rewards.GetDescription", &Cmd_GetDescription);
        Tolva_CommandConsole::AddCmd(L"Rewards.GetImage", &Cmd_GetImage);
    }
    // Runs last, when the message handlers and commands are already registered.
    Platform_Initialise();
}

void Tolva_Rewards_System::Shutdown() { Platform_Shutdown(); }

void Tolva_Rewards_System::Reset() { Platform_Reset(); }

void Tolva_Rewards_System::SynchroniseOfflineAchievements() { Platform_SynchroniseOfflineAchievements(); }

// The order is fixed: platform, project, the project's platform part, then analytics. The report
// is sent for every event that comes through here, with no check of what the handlers did, and
// carries the event number but not uValue.
void Tolva_Rewards_System::HandleEvent(unsigned uEvent, unsigned uValue)
{
    Platform_HandleEvent(uEvent, uValue);
    Project_HandleEvent(uEvent, uValue);
    Project_Platform_HandleEvent(uEvent, uValue);
    Tolva_Recon::Report(Tolva_Recon_Event::xACHIEVEMENT_UNLOCKED, Tolva_Rewards_System_Local::kuAnalyticsCategory,
                        [uEvent](Tolva_Recon_Report& xReport) { xReport.AddInt(Tolva_Recon_Param::xACHIEVEMENT, uEvent); });
}
