// The level-play states' calls into the level's systems: the players'
// initialisation, the start of play and the end of a level (ZT_Game.h).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Game_Recon.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"

// Sets up the level's systems and then the local player. EndLevel does work only after this has
// run, because it returns at once unless s_bPlayersInitialised is set.
void ZT_Game::InitialisePlayers()
{
    // A level is initialised once: a second initialisation ends the first.
    if (s_bPlayersInitialised)
        EndLevel(false);
    s_bPlayersInitialised = true;
    // Cleared here so that an earlier level's result cannot reach Shared_Modules::EndCurrentLevel
    // when this level ends.
    s_bLevelCompleted = false;
    TOLVA_TRACED_CALL(Shared_Modules::SetCurrentLevel(ZT_Settings::GetBaseMissionHashID()));
    TOLVA_TRACED_CALL(ZT_StatTracker::Initialise());
    TOLVA_TRACED_CALL(ZT_Collision_Descriptor::Initialise());
    TOLVA_TRACED_CALL(ZT_Dialogue_Manager::Initialise());
    TOLVA_TRACED_CALL(ZT_Rescue_Manager::Initialise());
    TOLVA_TRACED_CALL(ZT_Player_Manager::CreateLocalPlayer());
    TOLVA_TRACED_CALL(ZT_Game_Core::EndPlayerInitialisation());
    // The level's first texture streaming runs until play starts.
    ZT_Cutscene::s_bDoingInitialTextureStreamingLoad = true;
}

// The confirmation is kept in the flag even when no local player exists yet; in that case no
// connected message is sent from here.
void ZT_Game::JoinRequestConfirmed()
{
    s_bJoinConfirmed = true;
    if (ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer())
        pxPlayer->SendPlayerConnectedMsg(true);
}

// Called again when a level is replayed, so it may find an analytics level still open. That one is
// ended before the new one starts, which keeps starts and ends paired.
void ZT_Game::OnStartPlaying()
{
    ZT_Cutscene::s_bDoingInitialTextureStreamingLoad = false;
    TOLVA_TRACED_CALL(ZT_Levels::SetActiveFilterFromCurrentLevel());
    // The analytics level runs from the start of play to the level's end; a
    // reset plays the level again as a new one.
    if (s_bAnalyticsLevelOpen)
        TOLVA_TRACED_CALL(Tolva_Recon_Base::EndLevel(&ZT_Game_Recon::FillLevelEnd));
    s_bAnalyticsLevelOpen = true;
    TOLVA_TRACED_CALL(Tolva_Recon_Base::StartLevel(&ZT_Game_Recon::FillLevelStart));
    Tolva_SinglePlayerStats::Read();
}

// Without an open analytics level this does nothing, so calls before OnStartPlaying or after
// EndLevel send no update.
void ZT_Game::UpdateAnalyticsLevel()
{
    if (s_bAnalyticsLevelOpen)
        TOLVA_TRACED_CALL(Tolva_Recon_Base::UpdateLevel(&ZT_Game_Recon::FillLevelUpdate));
}

// Takes down what InitialisePlayers set up. With bResetting the session statistics are also reset,
// and the dialogue and rescue managers are reset instead of shut down.
void ZT_Game::EndLevel(bool bResetting)
{
    if (!s_bPlayersInitialised)
        return;
    // Cleared before the work starts, so a second call, or one made from inside a system being
    // closed, returns at the guard above.
    s_bPlayersInitialised = false;
    ZT_Cutscene::s_bDoingInitialTextureStreamingLoad = false;
    // The play time reads the local player's start: recorded before it goes.
    TOLVA_TRACED_CALL(ZT_StatTracker::RecordTotalPlayTimeStat());
    TOLVA_TRACED_CALL(ZT_StatTracker::UpdateLeaderboards());
    // Reads s_bLevelCompleted, so this has to stay above the line that clears the flag. The
    // analytics end below also runs before that line.
    TOLVA_TRACED_CALL(Shared_Modules::EndCurrentLevel(s_bLevelCompleted));
    // The level's result is known by now.
    if (s_bAnalyticsLevelOpen)
        TOLVA_TRACED_CALL(Tolva_Recon_Base::EndLevel(&ZT_Game_Recon::FillLevelEnd));
    s_bAnalyticsLevelOpen = false;
    s_bLevelCompleted = false;
    // The session is reset while the tracker is still up; the shutdown that follows happens in
    // both cases.
    if (bResetting)
        TOLVA_TRACED_CALL(ZT_StatTracker::ResetSession());
    TOLVA_TRACED_CALL(ZT_StatTracker::Shutdown());
    if (bResetting)
        TOLVA_TRACED_CALL(ZT_Dialogue_Manager::Reset());
    else
        TOLVA_TRACED_CALL(ZT_Dialogue_Manager::Shutdown());
    if (bResetting)
        TOLVA_TRACED_CALL(ZT_Rescue_Manager::Reset());
    else
        TOLVA_TRACED_CALL(ZT_Rescue_Manager::Shutdown());
    TOLVA_TRACED_CALL(ZT_ServerEntity_Actor::ResetBVH());
    TOLVA_TRACED_CALL(ZT_ServerEntity_Animal::ResetBVH());
    TOLVA_TRACED_CALL(ZT_Player_Manager::DestroyLocalPlayer());
    ZT_MessageBuffer::Reset();
}

// A null name is stored as an empty string, so passing null clears the record. The array's size
// goes along as the limit for the copy.
void ZT_Game::SetLoadedEntityDataFileName(char const* szFileName)
{
    Tolva_StringUtil::Copy(s_acLoadedEntityDataFileName, szFileName ? szFileName : "", sizeof s_acLoadedEntityDataFileName);
}

void ZT_Game::SetRequestedEntityDataFileName(char const* szFileName)
{
    Tolva_StringUtil::Copy(s_acRequestedEntityDataFileName, szFileName ? szFileName : "",
                           sizeof s_acRequestedEntityDataFileName);
}
