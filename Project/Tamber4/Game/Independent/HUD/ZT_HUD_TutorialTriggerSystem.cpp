/*
 * Turns the designers' trigger list into a table with one slot per tutorial prompt, plus a reverse
 * map from trigger hash to prompt, and uses both to decide which requests may show. Requests come
 * from game code, messages, statistics, respawns and the per-frame polls. They all pass through
 * CanTriggerTutorial, and the ones that get through end in TriggerTutorial, apart from instant
 * single-player requests, which go to the tutorial viewer. Initialise has to run first, because a
 * systemic request fails while the table is empty. Systemic prompts share one timestamp that
 * spaces them out, and the showing counts are read from the player's profile.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_HUD_TutorialTriggerSystem_Local
{
namespace
{
constexpr unsigned int kuPrerequisitePrefix = 0x8DADF438u; // "Prerequisite."
constexpr unsigned int kuGameModeCampaign = 16;

ZT_HUD_TutorialNeighbours g_xDefaultNeighbours;
// Never null, since Set swaps null for the default object. The pointer does not own its target, so
// an installed object must outlive its use here.
ZT_HUD_TutorialNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

bool IsTutorialPrompt(unsigned int uID)
{
    return uID >= HUD_PROMPT_FIRST_TUTORIAL && uID <= HUD_PROMPT_LAST_TUTORIAL;
}

// Viewed and locked flags and showing counts are all read from this one profile.
ZT_GeneralGameSettings& Settings() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }

// The prompt blueprint's switch for the current difficulty; other
// difficulties always pass.
bool ShownOnCurrentDifficulty(Tolva_Blueprint const& rxPrompt)
{
    // Stays 0 only until the switch picks a name; the default case returns before it could be
    // looked up.
    unsigned int uParam = 0;
    switch (ZT_Settings::s_xGame.GetDifficulty().GetDifficultyHashID())
    {
    case ZT_Difficulty::kuEasy: uParam = Tolva_GetHashID("Tutorial.ShowOnEasy"); break;
    case ZT_Difficulty::kuMedium: uParam = Tolva_GetHashID("Tutorial.ShowOnMedium"); break;
    case ZT_Difficulty::kuHard: uParam = Tolva_GetHashID("Tutorial.ShowOnHard"); break;
    case ZT_Difficulty::kuAuthentic: uParam = Tolva_GetHashID("Tutorial.ShowOnAuthentic"); break;
    case ZT_Difficulty::kuAuthenticPlus: uParam = Tolva_GetHashID("Tutorial.ShowOnAuthenticPlus"); break;
    default: return true;
    }
    // The fallback is true, so a blueprint has to turn a difficulty off explicitly to hide its
    // prompt there.
    return rxPrompt.GetParameterAsBool(uParam, true);
}

// Callers must handle null, and they treat it differently: CanTriggerTutorial lets a prompt
// without a blueprint pass, while the instant path opens no viewer for it.
Tolva_Blueprint const* PromptBlueprint(unsigned int uID)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(),
                                                        GetPromptBPFromEnumValue(uID));
}
} // namespace
} // namespace ZT_HUD_TutorialTriggerSystem_Local

// -- neighbours ----------------------------------------------------------------

ZT_HUD_TutorialNeighbours& ZT_HUD_TutorialNeighbours::Get() { return *ZT_HUD_TutorialTriggerSystem_Local::g_pxNeighbours; }

void ZT_HUD_TutorialNeighbours::Set(ZT_HUD_TutorialNeighbours* pxNeighbours)
{
    ZT_HUD_TutorialTriggerSystem_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_HUD_TutorialTriggerSystem_Local::g_xDefaultNeighbours;
}

bool ZT_HUD_TutorialNeighbours::GetLocalPlayerHealth(float& rfHealth, float& rfMaximum)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    // On failure the two outputs are left untouched, so the caller must test the result before
    // using them.
    if (!pxActor)
        return false;
    rfHealth = pxActor->GetHealth();
    rfMaximum = pxActor->GetMaximumHealth();
    return true;
}

float ZT_HUD_TutorialNeighbours::GetTotalStatistic(unsigned int uStat)
{
    return Shared_StatTracker::GetTotalStatisticAsFloat(uStat, 0.0f);
}

bool ZT_HUD_TutorialNeighbours::StatsPrerequisitesHold(unsigned int uStatsHash)
{
    Tolva_Blueprint const* const pxStats =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_TutorialTriggerSystem::kuStatsType, uStatsHash);
    return pxStats && Shared_StatTracker::CheckPrerequisites(pxStats, ZT_HUD_TutorialTriggerSystem_Local::kuPrerequisitePrefix);
}

void ZT_HUD_TutorialNeighbours::RequestTutorialViewer() { ZT_FrontEnd_InGame::RequestTutorialViewer(); }

// -- the system ------------------------------------------------------------------

void ZT_HUD_TutorialTriggerSystem::Initialise()
{
    // Clearing before the resize resets every slot to default triggers, so a second call keeps
    // nothing from an earlier list.
    m_xTutorials.clear();
    m_xTriggerHashes.clear();
    m_xTutorials.reserve(kuNumTutorials);
    m_xTriggerHashes.rehash(8);
    m_xTutorials.resize(kuNumTutorials);

    unsigned int const uChildren = Tolva_Blueprint_System::GetNumChildBlueprints(kuTutorialsType, kuTriggerListBlueprint, true);
    for (unsigned int u = 0; u < uChildren; ++u)
    {
        Tolva_Blueprint const* const pxChild =
            Tolva_Blueprint_System::GetChildBlueprint(kuTutorialsType, kuTriggerListBlueprint, true, u);
        if (!pxChild)
            continue;
        // Checked before the offset is added: a value near the int range
        // would overflow on its way to a prompt.
        int const iTutorial = pxChild->GetParameterAsInt(kuParamTutorial, -1);
        // The fallback of -1 also drops children that name no tutorial.
        if (iTutorial < 0 || iTutorial >= static_cast<int>(kuNumTutorials))
            continue;
        // A child with tutorial 14 becomes prompt 65 + 14 = 79 and lands in slot 14. A later child
        // for the same prompt and showing overwrites the earlier one.
        ReadBlueprintIntoData(iTutorial + static_cast<int>(HUD_PROMPT_FIRST_TUTORIAL),
                              pxChild->GetParameterAsBool(kuParamSecondShowing, false), *pxChild);
    }

    // Runs after all children are read, so a trigger that was overwritten leaves no stale hash in
    // the map. Hash 0 means unset and is skipped. emplace keeps an existing entry, so when two
    // prompts share a hash the lower prompt identifier keeps it.
    for (unsigned int u = 0; u < kuNumTutorials; ++u)
    {
        for (TutorialTrigger const& rxTrigger : m_xTutorials[u].axTriggers)
            if (rxTrigger.uHash != 0)
                m_xTriggerHashes.emplace(rxTrigger.uHash, HUD_PROMPT_FIRST_TUTORIAL + u);
    }

    s_fNextADSCheck = Tolva_Timers::GetServerAbsoluteTime();
    s_fNextLinkedTraversalCheck = s_fNextADSCheck + 2.0f;
}

void ZT_HUD_TutorialTriggerSystem::ReadBlueprintIntoData(int iID, bool bSecondShowing, Tolva_Blueprint const& rxBlueprint)
{
    // The size test covers a call made before Initialise, when there is no slot to write to.
    if (iID < static_cast<int>(HUD_PROMPT_FIRST_TUTORIAL) || iID > static_cast<int>(HUD_PROMPT_LAST_TUTORIAL) ||
        m_xTutorials.size() < kuNumTutorials)
        return;
    TutorialTrigger& rxTrigger = m_xTutorials[static_cast<unsigned int>(iID) - HUD_PROMPT_FIRST_TUTORIAL].axTriggers[bSecondShowing ? 1 : 0];
    rxTrigger.uHash = rxBlueprint.GetParameterAsHash(kuParamTriggerHash, 0);
    // No check accepts the fallback kind 6, so a child without a kind blocks its showing for every
    // systemic request. Kinds 0, 1 and 5 answer direct requests, 2 answers respawns, and 3 and 4
    // answer statistics hashes.
    rxTrigger.ucTriggerType = static_cast<unsigned char>(rxBlueprint.GetParameterAsInt(kuParamTriggerType, 6));
    rxTrigger.iMinMissionIndex = rxBlueprint.GetParameterAsInt(kuParamMinMissionIndex, -1);
}

// The pointer refers into the table and is valid only until the next Initialise. Before the first
// Initialise the table is empty and every prompt gives null.
ZT_HUD_TutorialTriggerSystem::Tutorial const* ZT_HUD_TutorialTriggerSystem::GetTutorial(unsigned int uID) const
{
    if (uID < HUD_PROMPT_FIRST_TUTORIAL || uID - HUD_PROMPT_FIRST_TUTORIAL >= m_xTutorials.size())
        return nullptr;
    return &m_xTutorials[uID - HUD_PROMPT_FIRST_TUTORIAL];
}

unsigned int ZT_HUD_TutorialTriggerSystem::FindTriggerHash(unsigned int uHash) const
{
    auto const it = m_xTriggerHashes.find(uHash);
    return it == m_xTriggerHashes.end() ? static_cast<unsigned int>(HUD_PROMPT_NONE) : it->second;
}

int ZT_HUD_TutorialTriggerSystem::GetCurrentMissionIndex()
{
    ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(ZT_Settings::GetGameMode());
    if (!pxFilter)
        return -1;
    // Positions become one-based: the filter's first mission gives 1 and its third gives 3, which
    // meets a minimum of 3 but not of 4. A negative result passes through unchanged, so an
    // unlisted mission fails any minimum of 0 or more.
    int const iIndex = pxFilter->Find(ZT_Settings::s_xBaseMissionHashID);
    return iIndex < 0 ? iIndex : iIndex + 1;
}

bool ZT_HUD_TutorialTriggerSystem::IsSystemicTriggerTimeoutActive() const
{
    // A prompt queued at 100 s blocks others until 120 s, when the difference is no longer below
    // 20. The initial -1e30 makes the difference huge, so the first systemic prompt never waits.
    return Tolva_Timers::GetLocalScaledTime() - m_fLastSystemicTriggerTime < kfSystemicTimeout;
}

bool ZT_HUD_TutorialTriggerSystem::CanTriggerTutorial(unsigned int uID, bool bSecondShowing, bool bSystemic, bool bInstant) const
{
    using namespace ZT_HUD_TutorialTriggerSystem_Local;
    if (!IsTutorialPrompt(uID))
        return false;
    ZT_GeneralGameSettings const& rxSettings = Settings();
    if (rxSettings.GetTutorialViewed(uID) || rxSettings.GetTutorialLocked(uID))
        return false;
    // Applies to message requests as well as systemic ones.
    if (ZT_Settings::GetGameMode() != kuGameModeCampaign && !ZT_Settings::IsCampaignCoop())
        return false;
    // Instant requests skip the gap, but the next test holds them back while a bullet or melee
    // camera is running.
    if (bSystemic && !bInstant && IsSystemicTriggerTimeoutActive())
        return false;
    if (bSystemic && bInstant && (ZT_Game_Core::IsBulletCamActive() || ZT_Game_Core::IsMeleeCamActive()))
        return false;
    if (bSystemic && ZT_Actor_HUDHandler::s_bSystemicTutorialsDisabled)
        return false;
    if (Tolva_Blueprint const* const pxPrompt = PromptBlueprint(uID); pxPrompt && !ShownOnCurrentDifficulty(*pxPrompt))
        return false;
    // The count must match exactly: 0 for the first showing, 1 for the reminder. At 2 neither
    // matches, and a reminder cannot come before its first showing.
    return rxSettings.GetNumTimesTutorialPromptShown(uID) == (bSecondShowing ? 1u : 0u);
}

bool ZT_HUD_TutorialTriggerSystem::PassesDirectRequest(TutorialTrigger const& rxTrigger) const
{
    ZT_HUD_TutorialNeighbours& rxN = ZT_HUD_TutorialNeighbours::Get();
    switch (rxTrigger.ucTriggerType)
    {
    // Also the kind of a slot no child filled in, so a prompt missing from the trigger list passes
    // here without conditions.
    case 0: return true;
    case 1: return rxN.StatsPrerequisitesHold(rxTrigger.uHash);
    // The mission test comes first, so the prerequisites are only evaluated once the mission is
    // far enough on.
    case 5: return GetCurrentMissionIndex() >= rxTrigger.iMinMissionIndex && rxN.StatsPrerequisitesHold(rxTrigger.uHash);
    default: return false;
    }
}

void ZT_HUD_TutorialTriggerSystem::RequestTutorial_Internal(unsigned int uID, bool bSecondShowing, bool bInstant, bool bSystemic)
{
    using namespace ZT_HUD_TutorialTriggerSystem_Local;
    if (uID > HUD_PROMPT_LAST_TUTORIAL || !CanTriggerTutorial(uID, bSecondShowing, bSystemic, bInstant))
        return;
    // Message requests skip the trigger list; only CanTriggerTutorial limits them.
    if (bSystemic)
    {
        Tutorial const* const pxTutorial = GetTutorial(uID);
        if (!pxTutorial || !PassesDirectRequest(pxTutorial->axTriggers[bSecondShowing ? 1 : 0]))
            return;
    }
    // Outside single player an instant request falls through and is queued like any other.
    if (bInstant && ZT_Settings::s_bIsSinglePlayer)
    {
        Tolva_Blueprint const* const pxPrompt = PromptBlueprint(uID);
        if (pxPrompt && pxPrompt->GetParameterAsHash(ZT_HUD_NotificationPolicy_Tutorial::kuViewerLinkParam, 0) != 0)
        {
            // The viewer is told which tutorial to open before it is requested. It gets the
            // blueprint hash, not the prompt identifier.
            ZT_HUD_NotificationPolicy_Tutorial::SetInstantTutorialID(GetPromptBPFromEnumValue(uID));
            ZT_HUD_TutorialNeighbours::Get().RequestTutorialViewer();
        }
        // Returns even when the prompt has no viewer link, so such a request shows nothing. The
        // systemic gap is not started on this path either.
        return;
    }
    TriggerTutorial(uID, bSystemic);
}

void ZT_HUD_TutorialTriggerSystem::TriggerTutorial(unsigned int uID, bool bRestartTimeout)
{
    // Only a prompt that was queued starts the gap: one that makes no
    // notification (no HUD blueprint) is never counted shown, so each of its
    // requests would start the gap again and hold every other systemic
    // prompt back for good.
    bool const bQueued = ZT_HUD_NotificationPolicy_Tutorial::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(uID));
    // Message requests pass false, so they never delay systemic prompts.
    if (bRestartTimeout && bQueued)
        m_fLastSystemicTriggerTime = Tolva_Timers::GetLocalScaledTime();
}

void ZT_HUD_TutorialTriggerSystem::RequestTutorial_StatTracker_Internal(unsigned int uHash)
{
    unsigned int const uID = FindTriggerHash(uHash);
    Tutorial const* const pxTutorial = uID == HUD_PROMPT_NONE ? nullptr : GetTutorial(uID);
    if (!pxTutorial)
        return;
    // The map yields only the prompt, so the showing is worked out by comparing against the
    // reminder's hash.
    bool const bSecondShowing = uHash == pxTutorial->axTriggers[1].uHash;
    if (!CanTriggerTutorial(uID, bSecondShowing, true, false))
        return;
    TutorialTrigger const& rxTrigger = pxTutorial->axTriggers[bSecondShowing ? 1 : 0];
    // The map also holds hashes of the other kinds, which this test turns away. Kind 3 ignores the
    // minimum mission; kind 4 requires it.
    bool const bPasses = rxTrigger.ucTriggerType == 3 ||
                         (rxTrigger.ucTriggerType == 4 && GetCurrentMissionIndex() >= rxTrigger.iMinMissionIndex);
    if (bPasses)
        TriggerTutorial(uID, true);
}

bool ZT_HUD_TutorialTriggerSystem::RespawnSpecificTriggerCheck(TutorialTrigger const& rxTrigger) const
{
    return rxTrigger.ucTriggerType == 2 && GetCurrentMissionIndex() >= rxTrigger.iMinMissionIndex &&
           ZT_HUD_TutorialNeighbours::Get().StatsPrerequisitesHold(rxTrigger.uHash);
}

void ZT_HUD_TutorialTriggerSystem::RespawnTutorialTriggerCheck()
{
    // Queuing a prompt restarts the gap, which makes CanTriggerTutorial refuse the rest of the
    // loop. One respawn therefore queues at most one prompt, the lowest identifier that qualifies.
    for (unsigned int u = 0; u < m_xTutorials.size(); ++u)
    {
        unsigned int const uID = HUD_PROMPT_FIRST_TUTORIAL + u;
        Tutorial const& rxTutorial = m_xTutorials[u];
        if ((CanTriggerTutorial(uID, false, true, false) && RespawnSpecificTriggerCheck(rxTutorial.axTriggers[0])) ||
            (CanTriggerTutorial(uID, true, true, false) && RespawnSpecificTriggerCheck(rxTutorial.axTriggers[1])))
            TriggerTutorial(uID, true);
    }
}

void ZT_HUD_TutorialTriggerSystem::Update()
{
    ZT_HUD_TutorialNeighbours& rxN = ZT_HUD_TutorialNeighbours::Get();
    float fHealth = 0.0f;
    float fMaximum = 0.0f;
    // The maximum is tested before the division. With a maximum of 100, health 79 qualifies and 80
    // does not.
    if (rxN.GetLocalPlayerHealth(fHealth, fMaximum) && fMaximum > 0.0f && fHealth / fMaximum < kfLowHealthFraction &&
        !ZT_Actor_HUDEventDisplays::IsAIAttacking())
    {
        // Both showings are requested each frame; the profile's count lets at most one match at a
        // time.
        RequestTutorial_Internal(kuPromptMedicalItems, false, false, true);
        RequestTutorial_Internal(kuPromptMedicalItems, true, false, true);
    }

    float const fStep = Tolva_Timers::GetGameTime();
    s_fNextADSCheck -= fStep;
    s_fNextLinkedTraversalCheck -= fStep;
    if (s_fNextADSCheck <= 0.0f)
    {
        if (rxN.GetTotalStatistic(uZT_STAT_TIME_SINCE_LAST_ADS) > kfADSTimeLimit)
            RequestTutorial_Internal(kuPromptRifleADS, false, false, true);
        // Reset whether or not the request succeeded, so a refused prompt is tried again 10 s
        // later.
        s_fNextADSCheck = kfPollInterval;
    }
    if (s_fNextLinkedTraversalCheck <= 0.0f)
    {
        // The total must exceed the limit: 7200 is refused, 7201 passes.
        if (rxN.GetTotalStatistic(uZT_STAT_TIME_SINCE_LAST_LINKED_TRAVERSAL) > kfLinkedTraversalTimeLimit)
            RequestTutorial_Internal(kuPromptClimbingTraversal, false, false, true);
        s_fNextLinkedTraversalCheck = kfPollInterval;
    }
}

// -- static requests -------------------------------------------------------------

void ZT_HUD_TutorialTriggerSystem::RequestTutorial(unsigned int uID, bool bSecondShowing, bool bInstant)
{
    if (ZT_HUD_TutorialTriggerSystem* const pxSystem = ZT_HUD_Manager::GetTutorialTriggerSystem())
        pxSystem->RequestTutorial_Internal(uID, bSecondShowing, bInstant, true);
}

// Not systemic, so the gap, the disabled flag and the trigger list do not apply. Viewed, locked,
// game mode, difficulty and showing count still do.
void ZT_HUD_TutorialTriggerSystem::RequestTutorialFromMessage(unsigned int uID, bool bSecondShowing, bool bInstant)
{
    if (ZT_HUD_TutorialTriggerSystem* const pxSystem = ZT_HUD_Manager::GetTutorialTriggerSystem())
        pxSystem->RequestTutorial_Internal(uID, bSecondShowing, bInstant, false);
}

// Takes a plain int, so unknown values reach the default. Passenger cars have no prompt and end up
// there too.
unsigned int ZT_HUD_TutorialTriggerSystem::GetVehicleTutorial(int iType)
{
    switch (iType)
    {
    case ZT_VEHICLE_TYPE_TRUCK: return 117;
    case ZT_VEHICLE_TYPE_KFZ_222: return 119;
    case ZT_VEHICLE_TYPE_HALF_TRACK: return 118;
    case ZT_VEHICLE_TYPE_TANK: return 121;
    case ZT_VEHICLE_TYPE_BOAT: return 122;
    case ZT_VEHICLE_TYPE_PANTHERTURM: return 114;
    case ZT_VEHICLE_TYPE_AB_41: return 120;
    case ZT_VEHICLE_TYPE_PILLBOX: return 115;
    default: return HUD_PROMPT_NONE;
    }
}

unsigned int ZT_HUD_TutorialTriggerSystem::GetEnemyTutorial(int iType)
{
    switch (iType)
    {
    case ZT_ENEMY_TYPE_GRUNT: return 106;
    case ZT_ENEMY_TYPE_SNIPER: return 109;
    case ZT_ENEMY_TYPE_OFFICER: return 108;
    case ZT_ENEMY_TYPE_ELITE: return 111;
    case ZT_ENEMY_TYPE_ROCKET_MAN: return 110;
    case ZT_ENEMY_TYPE_HEAVY: return 112;
    case ZT_ENEMY_TYPE_RADIO_OPERATOR: return 113;
    case ZT_ENEMY_TYPE_ARTILLERY_SPOTTER: return 107;
    default: return HUD_PROMPT_NONE;
    }
}

// Asks only for the first showing, so this route never brings up a reminder.
void ZT_HUD_TutorialTriggerSystem::RequestTutorial(ZT_VEHICLE_TYPE eType)
{
    unsigned int const uID = GetVehicleTutorial(eType);
    if (uID != HUD_PROMPT_NONE)
        RequestTutorial(uID, false, false);
}

void ZT_HUD_TutorialTriggerSystem::RequestTutorial(ZT_ENEMY_TYPE eType)
{
    unsigned int const uID = GetEnemyTutorial(eType);
    if (uID != HUD_PROMPT_NONE)
        RequestTutorial(uID, false, false);
}

void ZT_HUD_TutorialTriggerSystem::RequestTutorial_StatTracker(unsigned int uHash)
{
    if (ZT_HUD_TutorialTriggerSystem* const pxSystem = ZT_HUD_Manager::GetTutorialTriggerSystem())
        pxSystem->RequestTutorial_StatTracker_Internal(uHash);
}
