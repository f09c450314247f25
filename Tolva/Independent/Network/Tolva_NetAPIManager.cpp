/*
 * Creates and releases the back end's API objects in two steps that follow the online link's
 * level. CreateAPIsForCurrentLevel runs the basic step until its flag is set and the full step on
 * later calls; both ask ChooseAPI, and the full step needs the identifier the basic step stored.
 * DestroyAPIsForCurrentLevel undoes one step per call, picked by the link manager's current level.
 * The static flags record that a step was run, not that it made every object.
 */
#include "Tolva/Independent/Network/Tolva_NetAPIManager.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIManager_Instance.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_API.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

namespace Tolva_NetAPIManager_Local
{
namespace
{
bool ConsoleCmd_API(bool)
{
    // The help flag changes nothing: the command only reports.
    Tolva_CommandConsole::Printf("%s", Tolva_NetAPIManager::GetActiveAPI() == 0 ? "None" : Tolva_NetAPIManager::GetAPIName());
    return true;
}
} // namespace
} // namespace Tolva_NetAPIManager_Local

unsigned int Tolva_NetAPIManager::ChooseAPI(int& linkType)
{
    // linkType is a reference, so the invitation's type replaces the caller's value even when the
    // result is 0.
    if (Tolva_NetLinkManager::IsInvitationPending())
        linkType = Tolva_NetLinkManager::GetInvitationType();
    unsigned int uAPI = 0;
    // Other link types keep 0 without asking the platform. The platform half also takes linkType
    // by reference, so the test below sees whatever value it leaves there.
    if (linkType == TOLVA_NETLINK_TYPE_INTERNET || linkType == TOLVA_NETLINK_TYPE_ADHOC || linkType == TOLVA_NETLINK_TYPE_BASIC)
        uAPI = Platform_ChooseAPI(linkType);
    // A connected basic-backend link moves up only by an internet connection.
    if (!Tolva_NetLinkManager::IsDisconnected() && Tolva_NetLinkManager::GetType() == TOLVA_NETLINK_TYPE_BASIC &&
        linkType != TOLVA_NETLINK_TYPE_INTERNET)
        return 0;
    return uAPI;
}

bool Tolva_NetAPIManager::CreateBasicLevel(unsigned int uAPI, int linkType)
{
    // Every creation is attempted, so a partial back end leaves what it made.
    bool bAll = Tolva_NetAPIManager_Instance<Tolva_NetLinkManager_API>::CreateAPI(uAPI);
    // The call stands left of && so that it runs even after an earlier failure; with bAll first,
    // the operator would skip it.
    bAll = Tolva_NetAPIManager_Instance<Tolva_NetworkUtilities>::CreateAPI(uAPI) && bAll;
    if (Tolva_NetLinkManager::GetTypeRequiresOnline(linkType))
    {
        bAll = Tolva_NetAPIManager_Instance<Tolva_FriendsList>::CreateAPI(uAPI) && bAll;
        bAll = Tolva_NetAPIManager_Instance<Tolva_SinglePlayerStats>::CreateAPI(uAPI) && bAll;
    }
    // After a partial failure the active identifier stays 0, so a non-zero choice no longer
    // matches it in CreateFullLevel.
    if (bAll)
        s_uActiveAPI = uAPI;
    // Set after a failure too: DestroyAPIsForCurrentLevel returns early without this flag and
    // would leave the objects that were made.
    s_bCreatedBasicClasses = true;
    Platform_OnAPIsChanged(APICHANGE_CREATED, 0);
    return bAll;
}

// linkType comes by value here, so an invitation's type picked up by ChooseAPI decides this step
// but does not reach the caller.
bool Tolva_NetAPIManager::CreateFullLevel(int linkType)
{
    if (ChooseAPI(linkType) != s_uActiveAPI || Tolva_NetLinkManager::GetLevel() != TOLVA_NETLINK_LEVEL_BASIC ||
        Tolva_NetLinkManager::GetTargetLevelForType(linkType) != TOLVA_NETLINK_LEVEL_FULL)
        return false;
    if (s_bCreatedFullClasses)
        return true;
    // Success with nothing to make. The full flag stays false, which is how
    // DestroyAPIsForCurrentLevel knows there is nothing to release at the full level.
    if (!Tolva_NetLinkManager::GetTypeRequiresOnline(linkType))
        return true;
    bool bAll = Tolva_NetAPIManager_Instance<Tolva_Lobby_System>::CreateAPI(s_uActiveAPI);
    bAll = Tolva_NetAPIManager_Instance<Tolva_Chat_System>::CreateAPI(s_uActiveAPI) && bAll;
    bAll = Tolva_NetAPIManager_Instance<Tolva_GameCompletionHistory>::CreateAPI(s_uActiveAPI) && bAll;
    bAll = Tolva_NetAPIManager_Instance<Tolva_MetaMatchmaking>::CreateAPI(s_uActiveAPI) && bAll;
    bAll = Tolva_NetAPIManager_Instance<Tolva_Leaderboard_System>::CreateAPI(s_uActiveAPI) && bAll;
    s_bCreatedFullClasses = true;
    Platform_OnAPIsChanged(APICHANGE_CREATED, 1);
    return bAll;
}

bool Tolva_NetAPIManager::CreateAPIsForCurrentLevel(int& linkType)
{
    if (!s_bCreatedBasicClasses)
    {
        // The invitation's type reaches the caller as well.
        unsigned int const uAPI = ChooseAPI(linkType);
        // With identifier 0 the basic flag stays false, so the next call tries the basic level
        // again instead of moving on.
        return uAPI != 0 && CreateBasicLevel(uAPI, linkType);
    }
    return CreateFullLevel(linkType);
}

void Tolva_NetAPIManager::ReleaseFullLevel()
{
    Tolva_NetAPIManager_Instance<Tolva_Lobby_System>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_Chat_System>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_GameCompletionHistory>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_MetaMatchmaking>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_Leaderboard_System>::ReleaseAPI();
    s_bCreatedFullClasses = false;
}

// Clears the full flag as well but releases no full-level object, so ReleaseFullLevel has to come
// first when that level was created.
void Tolva_NetAPIManager::ReleaseBasicLevel()
{
    Tolva_NetAPIManager_Instance<Tolva_NetLinkManager_API>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_NetworkUtilities>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_FriendsList>::ReleaseAPI();
    Tolva_NetAPIManager_Instance<Tolva_SinglePlayerStats>::ReleaseAPI();
    s_bCreatedBasicClasses = false;
    s_bCreatedFullClasses = false;
    s_uActiveAPI = 0;
}

void Tolva_NetAPIManager::DestroyAPIsForCurrentLevel()
{
    if (!s_bCreatedBasicClasses)
        return;
    // The level is read here, so this must be called before the link manager lowers it; otherwise
    // the basic objects would go while the full ones remain.
    if (Tolva_NetLinkManager::GetLevel() == TOLVA_NETLINK_LEVEL_FULL)
    {
        if (!s_bCreatedFullClasses)
            return;
        ReleaseFullLevel();
        Platform_OnAPIsChanged(APICHANGE_RELEASED, 1);
        return;
    }
    ReleaseBasicLevel();
    Platform_OnAPIsChanged(APICHANGE_RELEASED, 0);
}

void Tolva_NetAPIManager::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Network.Netlink.API", &Tolva_NetAPIManager_Local::ConsoleCmd_API);
}

// Works without looking at the flags or the link level, and sends the platform no change notice.
void Tolva_NetAPIManager::Test_Reset()
{
    ReleaseFullLevel();
    ReleaseBasicLevel();
}
