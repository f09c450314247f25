/*
 * Keeps one indicator per target guid, updates and draws them, and turns the AI's flags into alert
 * notifications. Each Update reads the player and clocks, walks the existing indicators in one
 * batch, erases the finished ones, and only then scans actors, vehicles, containers and traps for
 * new ones. The hash table answers look-ups by guid, while m_xLive and m_xLiveGuids hold the same
 * set in the order of adding, so additions and removals must change all three together. Everything
 * learnt from or told to the game goes through the installed ZT_HUD_Awareness_Neighbours, whose
 * default getter and a few answers stand at the end. Tuning and the flashing timeline are static,
 * so all instances share them.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace ZT_HUD_AwarenessSystem_Local
{
using N = ZT_HUD_Awareness_Neighbours;
// Text field 0 of each alert notification is filled from this page and string, whichever blueprint
// the notification is made from.
constexpr unsigned int kuAlertTextPage = 0xC43A493Cu;
constexpr unsigned int kuAlertTextString = 0xA8E3C089u;
// Not owned. While it is null, Get() answers with its built-in default object.
N* g_pxNeighbours = nullptr;
} // namespace ZT_HUD_AwarenessSystem_Local

ZT_HUD_AwarenessSystem::ZT_HUD_AwarenessSystem() : m_xIndicators(kuTableSlots, true)
{
    m_bHasSharedGroup = Neighbours::Get().HasGroup(ZT_AwarenessIndicator::kuGroupShared);
}

ZT_HUD_AwarenessSystem::~ZT_HUD_AwarenessSystem()
{
    // The table holds plain pointers, so the indicators have to be deleted here before it goes.
    ClearList();
    m_bHasSharedGroup = false;
}

void ZT_HUD_AwarenessSystem::Test_Reset()
{
    s_fFlashingTimeline = 0.0f;
    s_bSniperAcquiringPlayer = false;
    s_xTuning = Tuning();
    // The inverse of the scaling range is derived from the tuning, so it has to be worked out
    // again after the assignment above.
    TuningChanged();
    ZT_AwarenessIndicator::Test_Reset();
}

void ZT_HUD_AwarenessSystem::ClearList()
{
    {
        // The inner scope ends the iterator, and with it the table's reader count, before the
        // exclusive lock is taken below. That lock waits for readers, so an iterator still alive
        // here would make it wait for itself.
        Tolva_HashTable_ConstIt<ZT_AwarenessIndicator> xIt(m_xIndicators);
        for (; xIt.IsValid(); xIt.Next())
            delete xIt.GetCurrent();
    }
    m_xLive.clear();
    m_xLiveGuids.clear();
    // The table still holds the deleted pointers until the reset, so nothing may look up an
    // indicator between the loop above and this point.
    m_xIndicators.AcquireExclusive();
    m_xIndicators.Internal_Reset();
    m_xIndicators.ReleaseExclusive();
}

// Returns the indicator already held for a duplicate guid, leaving its enemy type as it was, and
// null for kuNoGuid or when the table refuses the entry. It tests neither tagger nor difficulty
// switch; callers that need those tests make them first.
ZT_AwarenessIndicator* ZT_HUD_AwarenessSystem::AddIndicator(unsigned int uGuid, unsigned int uEnemyType)
{
    if (uGuid == Neighbours::kuNoGuid)
        return nullptr;
    if (ZT_AwarenessIndicator* pxExisting = FindIndicator(uGuid))
        return pxExisting;
    auto* pxIndicator = new ZT_AwarenessIndicator(uGuid);
    pxIndicator->SetEnemyType(uEnemyType);
    // A focus finished earlier is carried over, so a target whose indicator was removed and added
    // again does not start as unfocused.
    if (Neighbours::Get().IsTargetFocusComplete(uGuid))
        pxIndicator->MarkTargetFocusComplete();
    // Only a successful insert hands ownership to the table. On refusal nothing else knows the
    // object, so it is deleted here, and the dense lists have not been touched yet.
    if (!m_xIndicators.Insert(uGuid, pxIndicator))
    {
        delete pxIndicator;
        return nullptr;
    }
    m_xLive.push_back(pxIndicator);
    m_xLiveGuids.push_back(uGuid);
    return pxIndicator;
}

void ZT_HUD_AwarenessSystem::RemoveIndicator(unsigned int uGuid)
{
    if (uGuid == Neighbours::kuNoGuid)
        return;
    // Erase gives back the pointer without freeing it, so the object stays valid for the search in
    // the dense list and is deleted at the end.
    ZT_AwarenessIndicator* const pxIndicator = m_xIndicators.Erase(uGuid);
    if (!pxIndicator)
        return;
    for (size_t u = 0; u < m_xLive.size(); ++u)
        if (m_xLive[u] == pxIndicator)
        {
            // Erasing closes the gap and keeps the order of adding, which swapping with the last
            // entry would not. ProcessActors follows that order to save table look-ups. The guid
            // at the same index goes too, or each later guid would belong to the wrong indicator.
            m_xLive.erase(m_xLive.begin() + static_cast<std::ptrdiff_t>(u));
            m_xLiveGuids.erase(m_xLiveGuids.begin() + static_cast<std::ptrdiff_t>(u));
            break;
        }
    delete pxIndicator;
}

void ZT_HUD_AwarenessSystem::RemoveFinished()
{
    if (m_xRemovals.empty())
        return;
    // The removals are in the dense list's order: one pass closes the gaps.
    size_t uNext = 0, uKept = 0;
    // With live A, B, C, D and removals B, D, A stays at 0, B is skipped, C moves to 1 and D is
    // skipped, so both lists shrink to 2. A removal out of list order would not be matched, and
    // its pointer would stay in the list after the delete below.
    for (size_t u = 0; u < m_xLive.size(); ++u)
    {
        if (uNext < m_xRemovals.size() && m_xLive[u] == m_xRemovals[uNext])
        {
            ++uNext;
            continue;
        }
        m_xLiveGuids[uKept] = m_xLiveGuids[u];
        m_xLive[uKept++] = m_xLive[u];
    }
    m_xLive.resize(uKept);
    m_xLiveGuids.resize(uKept);
    for (ZT_AwarenessIndicator* const pxIndicator : m_xRemovals)
    {
        // The guid is read from the indicator, so the table entry has to go before the object
        // does.
        m_xIndicators.Erase(pxIndicator->GetTargetGuid());
        delete pxIndicator;
    }
    m_xRemovals.clear();
}

void ZT_HUD_AwarenessSystem::UpdateTimers()
{
    s_fFlashingTimeline += Neighbours::Get().GetGameTimeStep();
    // The timeline runs from 0 to 1 and starts over: 0.95 plus a step of 0.1 gives 1.05, which
    // becomes 0.05. Keeping the remainder avoids a drift at each wrap.
    if (s_fFlashingTimeline > 1.0f)
        s_fFlashingTimeline -= 1.0f;
}

// Collects finished indicators in m_xRemovals without erasing them; RemoveFinished must follow.
// The facts of all live targets are fetched first, so that the walk works on arrays sharing one
// index: indicator, facts and projected height.
bool ZT_HUD_AwarenessSystem::UpdateIndicators(bool bSwitchD)
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    m_xRemovals.clear();
    m_xProjected.clear();
    m_xProjectedPositions.clear();
    m_xWalkUntaggedSnipers.clear();
    // Stays false on the early returns below, which makes ProcessActors read every actor instead
    // of relying on a walk that did not take place.
    m_bWalkReadFacts = false;
    if (!bSwitchD)
    {
        // With the switch off every live indicator counts as finished. A plain copy keeps the
        // order RemoveFinished needs.
        m_xRemovals = m_xLive;
        return false;
    }
    unsigned int const uCount = static_cast<unsigned int>(m_xLive.size());
    if (uCount == 0)
        return false;
    m_xWalkFacts.resize(uCount);
    // Entries for targets the world does not know come back null and are tested for below.
    N::Get().FindTargets(m_xLiveGuids.data(), uCount, m_xWalkFacts.data());
    m_bWalkReadFacts = true;
    // One look at the facts before the walk: the untagged snipers for
    // ProcessActors, and the indicator positions, projected at once (one
    // for every indicator, so that the walk finds its height at its own
    // index; those of indicators placed otherwise go unused).
    m_xFactsPositions.resize(uCount);
    m_xFactsHeights.resize(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        N::Target const* const pxFacts = m_xWalkFacts[u];
        if (!pxFacts)
        {
            // The entry is filled although there are no facts, because the projection takes the
            // whole array and the indices must stay aligned.
            m_xFactsPositions[u] = Tolva_Vector_3();
            continue;
        }
        m_xFactsPositions[u] = pxFacts->xIndicatorPosition;
        if (pxFacts->eKind == N::Kind::Actor && !pxFacts->bTagged && pxFacts->uEnemyType == ZT_AwarenessIndicator::kuTypeSniper &&
            m_xLive[u]->GetState() != ZT_AwarenessIndicator::AWARENESS_REMOVED)
            m_xWalkUntaggedSnipers.push_back(m_xLiveGuids[u]);
    }
    N::Get().ProjectHeights(m_xFactsPositions.data(), uCount, m_xFactsHeights.data());
    ZT_AwarenessIndicator::WalkResult xResult;
    // These point at members that were cleared or filled above, so the walk writes its findings
    // straight into this object's buffers.
    xResult.pxRemovals = &m_xRemovals;
    xResult.pfFactsHeights = m_xFactsHeights.data();
    xResult.pxProjected = &m_xProjected;
    xResult.pxPositions = &m_xProjectedPositions;
    {
        // The erase takes the table's write lock, which waits for this
        // walk's reader count: finished indicators are erased after it.
        Tolva_HashTable_ConstIt<ZT_AwarenessIndicator> xHold(m_xIndicators);
        ZT_AwarenessIndicator::UpdateWalk(*this, m_xLive.data(), m_xWalkFacts.data(), uCount, xResult);
        // Runs before anything is erased, so the pointers the walk put in m_xProjected are still
        // valid.
        ProjectHeights();
    }
    return xResult.bRousingNoted;
}

void ZT_HUD_AwarenessSystem::ProjectHeights()
{
    // Handles only the indicators that the walk queued with a position of their own; the others
    // got their height during the walk.
    unsigned int const uCount = static_cast<unsigned int>(m_xProjected.size());
    if (uCount == 0)
        return;
    m_xProjectedHeights.resize(uCount);
    Neighbours::Get().ProjectHeights(m_xProjectedPositions.data(), uCount, m_xProjectedHeights.data());
    // Fetched once, since the scaling is the same for the whole batch.
    ZT_AwarenessIndicator::HeightScaling const xScaling = ZT_AwarenessIndicator::CurrentHeightScaling();
    for (unsigned int u = 0; u < uCount; ++u)
        m_xProjected[u]->ApplyProjectedHeight(m_xProjectedHeights[u], xScaling);
}

// The order matters: the frame's player and clocks come before the walk that reads them, and
// finished indicators are erased before the scans. A target whose indicator has just finished can
// therefore get a new one in the same update.
void ZT_HUD_AwarenessSystem::Update()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    bool const bSwitchD = rxWorld.GetDifficultySwitch(kuSwitchD, true);
    rxWorld.GetPlayer(m_xFramePlayer);
    m_xFrameClocks.fGameTimeStep = rxWorld.GetGameTimeStep();
    m_xFrameClocks.fServerAbsoluteTime = rxWorld.GetServerAbsoluteTime();
    m_xFrameClocks.fLocalScaledTime = rxWorld.GetLocalScaledTime();
    bool const bRousingNoted = UpdateIndicators(bSwitchD);
    RemoveFinished();
    // One request per update, however many indicators asked during the walk.
    if (bRousingNoted)
        rxWorld.RequestTutorial(kuTutorialRousing);
    ProcessActors();
    ProcessVehicles();
    ProcessContainers();
    ProcessTraps();
    UpdateAlertState();
    UpdateAlertEvents();
    UpdateTimers();
}

// Decides by who tagged the target. Untagged targets and those tagged by the local player pass; in
// a team mode another player's tag passes only if bTaggedByMyTeam is set; otherwise it passes only
// in coop. A guid that is neither target nor container passes too, as it has no tagger to compare.
bool ZT_HUD_AwarenessSystem::CanAddIndicator(unsigned int uGuid) const
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    if (!rxWorld.GetDifficultySwitch(kuSwitchD, true))
        return false;
    unsigned int uTagger = N::kuNoGuid;
    bool bByMyTeam = false;
    N::Container xContainer;
    if (N::Target const* const pxTarget = rxWorld.FindTarget(uGuid))
    {
        uTagger = pxTarget->uTagger;
        bByMyTeam = pxTarget->bTaggedByMyTeam;
    }
    else if (rxWorld.GetContainer(uGuid, xContainer))
    {
        // Containers are looked up separately, but carry the same two tagging facts, so the rules
        // below serve both.
        uTagger = xContainer.uTagger;
        bByMyTeam = xContainer.bTaggedByMyTeam;
    }
    else
        return true;
    N::Player xPlayer;
    rxWorld.GetPlayer(xPlayer);
    if (uTagger == N::kuNoGuid || uTagger == xPlayer.uPlayerGuid)
        return true;
    if (!rxWorld.IsTeamBasedMode())
        return rxWorld.IsCoop();
    return bByMyTeam;
}

// Works in two passes: the first sorts out actors that already have an indicator, the second reads
// the facts of the rest in one call and adds indicators where the tests allow it.
void ZT_HUD_AwarenessSystem::ProcessActors()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    // After this update's walk, an actor that has its indicator needs no
    // second look at its facts: the walk read them, and only an untagged
    // sniper among them is acted on (its indicator removed). The others'
    // facts are asked for in one call. Called on its own, every actor is
    // read.
    bool const bWalked = m_bWalkReadFacts;
    // Used up at once: the walk's findings hold for one call only, and a later call without a new
    // walk must read every actor.
    m_bWalkReadFacts = false;
    N& rxWorld = N::Get();
    N::Player xPlayer;
    rxWorld.GetPlayer(xPlayer);
    if (!xPlayer.bHasActor)
        return;
    unsigned int const* puGuids = nullptr;
    unsigned int const uCount = rxWorld.GetActors(puGuids);
    if (!puGuids || uCount == 0)
        return;
    m_xActorsToRead.clear();
    // The actors mostly come in the order their indicators were added, so
    // the live list is followed alongside: a guid found at the next place
    // there has its indicator without a look in the table.
    size_t uNextLive = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uGuid = puGuids[u];
        bool bHasIndicator = false;
        if (bWalked)
        {
            // With live 10, 20, 30 and actors 10, 20, 99, 30, only 99 needs the table. An entry
            // that never matches, such as a vehicle's, stops the cursor, and the remaining actors
            // go through the table. RemoveIndicator below may shift the list under the cursor;
            // since guids are compared, that too costs only look-ups.
            if (uNextLive < m_xLiveGuids.size() && m_xLiveGuids[uNextLive] == uGuid)
            {
                bHasIndicator = true;
                ++uNextLive;
            }
            else
                bHasIndicator = FindIndicator(uGuid) != nullptr;
        }
        if (!bHasIndicator)
            m_xActorsToRead.push_back(uGuid);
        else if (!m_xWalkUntaggedSnipers.empty() &&
                 std::find(m_xWalkUntaggedSnipers.begin(), m_xWalkUntaggedSnipers.end(), uGuid) != m_xWalkUntaggedSnipers.end())
            RemoveIndicator(uGuid);
    }
    unsigned int const uRead = static_cast<unsigned int>(m_xActorsToRead.size());
    if (uRead == 0)
        return;
    // The indicators' walk is done: its facts make way for the actors'.
    m_xWalkFacts.resize(uRead);
    // The guids come from m_xActorsToRead, a copy of its own, and the results line up with it by
    // index.
    rxWorld.FindTargets(m_xActorsToRead.data(), uRead, m_xWalkFacts.data());
    for (unsigned int u = 0; u < uRead; ++u)
    {
        unsigned int const uGuid = m_xActorsToRead[u];
        N::Target const* const pxActor = m_xWalkFacts[u];
        if (!pxActor || pxActor->eKind != N::Kind::Actor)
            continue;
        N::Target const& xActor = *pxActor;
        bool const bUntaggedSniper = !xActor.bTagged && xActor.uEnemyType == ZT_AwarenessIndicator::kuTypeSniper;
        // Any one of alert, rousing, tagged or signal is enough to be of interest, while each of
        // the remaining conditions rules the actor out by itself. An actor that is tagged but
        // unaware therefore qualifies; an alert one inside a vehicle does not.
        bool const bCandidate = xActor.bActive && xActor.bAIActor &&
                                (xActor.bAlert || xActor.bRousing || xActor.bTagged || xActor.bSignal) &&
                                !xActor.bReactionsSuspended && xActor.fHealth > 0.0f && !xActor.bIncapacitated &&
                                !xActor.bInVehicle && !xActor.bNoIndicator && !bUntaggedSniper;
        // A target that has its indicator needs no second look.
        unsigned int const uType = xActor.uEnemyType;
        // The tests on facts already read come first, and CanAddIndicator, which asks the world
        // again, comes last. The type was copied beforehand so that nothing from the facts is
        // needed after that call.
        if (bCandidate && !(s_xTuning.bExcludeFriendly && xActor.uAllegiance == xPlayer.uAllegiance) &&
            !(s_xTuning.bExcludeUntagged && !xActor.bTagged) && !FindIndicator(uGuid) && CanAddIndicator(uGuid))
            AddIndicator(uGuid, uType);
        // Untagged snipers are the enemy-sniper system's to show.
        if (bUntaggedSniper)
            RemoveIndicator(uGuid);
    }
}

void ZT_HUD_AwarenessSystem::ProcessVehicles()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    N::Player xPlayer;
    rxWorld.GetPlayer(xPlayer);
    if (!xPlayer.bHasActor)
        return;
    unsigned int const* puGuids = nullptr;
    unsigned int const uCount = rxWorld.GetVehicles(puGuids);
    for (unsigned int u = 0; puGuids && u < uCount; ++u)
    {
        unsigned int const uGuid = puGuids[u];
        N::Target const* const pxVehicle = rxWorld.FindTarget(uGuid);
        if (!pxVehicle || pxVehicle->eKind != N::Kind::Vehicle)
            continue;
        // Copied, because CanAddIndicator looks the target up again and the tests below should not
        // depend on how long the world's pointer stays valid.
        N::Target const xVehicle = *pxVehicle;
        if (!CanAddIndicator(uGuid))
            continue;
        // A tag satisfies both halves. Without one the vehicle must be crewed and also alert or
        // rousing, so an empty, untagged vehicle gets no indicator even if it is alert.
        if (!xVehicle.bActive || !(xVehicle.bAlert || xVehicle.bRousing || xVehicle.bTagged) ||
            !(xVehicle.bCrewed || xVehicle.bTagged))
            continue;
        if ((s_xTuning.bExcludeFriendly && xVehicle.uAllegiance == xPlayer.uAllegiance) ||
            (s_xTuning.bExcludeUntagged && !xVehicle.bTagged) || xVehicle.bDestroyed)
            continue;
        // Called again each update for the same vehicle; AddIndicator then returns the existing
        // one.
        AddIndicator(uGuid, xVehicle.uEnemyType);
    }
}

void ZT_HUD_AwarenessSystem::ProcessContainers()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    unsigned int const* puGuids = nullptr;
    unsigned int const uCount = rxWorld.GetTaggedContainers(puGuids);
    for (unsigned int u = 0; puGuids && u < uCount; ++u)
    {
        N::Container xContainer;
        // CanAddIndicator also covers difficulty switch D here, so this scan needs no test of its
        // own.
        if (rxWorld.GetContainer(puGuids[u], xContainer) && xContainer.bTagged && CanAddIndicator(puGuids[u]))
            AddIndicator(puGuids[u], ZT_AwarenessIndicator::kuTypeContainer);
    }
}

void ZT_HUD_AwarenessSystem::ProcessTraps()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    // Tested here because the loop calls AddIndicator directly. Without it, traps would be added
    // in each update with the switch off, only to be removed by the next.
    if (!rxWorld.GetDifficultySwitch(kuSwitchD, true))
        return;
    unsigned int const* puGuids = nullptr;
    unsigned int const uCount = rxWorld.GetTraps(puGuids);
    for (unsigned int u = 0; puGuids && u < uCount; ++u)
    {
        N::Target const* const pxTrap = rxWorld.FindTarget(puGuids[u]);
        // Traps share the containers' indicator type.
        if (pxTrap && pxTrap->eKind == N::Kind::Trap && pxTrap->bActive && pxTrap->bTagged)
            AddIndicator(puGuids[u], ZT_AwarenessIndicator::kuTypeContainer);
    }
}

// Picks one situation per update, in falling priority: alert, investigating, hiding, then the
// return to passive. Notification and state go out only when the choice differs from the last one,
// so an alert lasting a hundred updates is posted once.
void ZT_HUD_AwarenessSystem::UpdateAlertState()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    N::AIFlags xFlags;
    rxWorld.GetAIFlags(xFlags);
    unsigned int uBlueprint = 0;
    unsigned int uState = 0;
    if (xFlags.bAlert)
    {
        // Remembers that the player was told of some alarm; without that, the passive notification
        // further down is not posted.
        m_bAlertRaised = true;
        if (xFlags.bAttacking)
        {
            // Forgotten while the attack runs, so the alert is told again after it.
            m_uLastAlertNotification = 0;
            return;
        }
        // Relocation replaces the plain alert and counts as a change, so an alert that turns into
        // a relocation posts a second notification and moves the state from 0 to 2.
        uBlueprint = xFlags.bRelocationRequired ? kuAlertRelocate : kuAlert;
        uState = xFlags.bRelocationRequired ? 2 : 0;
    }
    else if (xFlags.bInvestigating)
    {
        m_bAlertRaised = true;
        uBlueprint = kuAlertInvestigating;
        uState = 1;
    }
    else if (xFlags.bHiding)
    {
        m_bAlertRaised = true;
        uBlueprint = kuAlertHiding;
        uState = 1;
    }
    else if (m_bAlertRaised && xFlags.bPassive)
    {
        // Cleared so that the all-clear is given once. On the next passive update the last branch
        // runs and forgets the notification, which lets a new alert be told again.
        m_bAlertRaised = false;
        uBlueprint = kuAlertPassive;
        uState = 0;
    }
    else
    {
        m_uLastAlertNotification = 0;
        return;
    }
    if (uBlueprint != m_uLastAlertNotification)
    {
        rxWorld.PostAlertNotification(uBlueprint);
        rxWorld.SetAIAlertState(uState);
    }
    m_uLastAlertNotification = uBlueprint;
}

void ZT_HUD_AwarenessSystem::UpdateAlertEvents()
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    N::AIFlags xFlags;
    rxWorld.GetAIFlags(xFlags);
    unsigned int uBlueprint = 0;
    // A dead body takes precedence over a sound when both are being investigated, and the same
    // event is not posted twice in a row.
    if (xFlags.bInvestigatingDeadBody)
        uBlueprint = kuEventDeadBody;
    else if (xFlags.bInvestigatingSound)
        uBlueprint = kuEventSound;
    else
        return;
    if (uBlueprint == m_uLastAlertEvent)
        return;
    rxWorld.PostAlertNotification(uBlueprint);
    m_uLastAlertEvent = uBlueprint;
}

void ZT_HUD_AwarenessSystem::AddToActiveRelayTowerList(unsigned int uGuid)
{
    if (!FindIndicator(uGuid))
        AddIndicator(uGuid, ZT_AwarenessIndicator::kuTypeRelayTower);
}

void ZT_HUD_AwarenessSystem::RemoveFromActiveRelayTowerList(unsigned int uGuid)
{
    ZT_AwarenessIndicator* const pxIndicator = FindIndicator(uGuid);
    if (!pxIndicator)
        return;
    // Asks the indicator to leave instead of deleting it. It is freed by RemoveFinished once a
    // walk reports it finished, and one already leaving is not asked again.
    ZT_AwarenessIndicator::State const eState = pxIndicator->GetState();
    if (eState != ZT_AwarenessIndicator::AWARENESS_REMOVING && eState != ZT_AwarenessIndicator::AWARENESS_REMOVED)
        pxIndicator->RequestState(ZT_AwarenessIndicator::AWARENESS_REMOVING);
}

// Focusing on a target creates its indicator if there is none, so a target can get one before it
// becomes aware of the player.
void ZT_HUD_AwarenessSystem::HandleTargetFocusChange(unsigned int uGuid, float fDuration)
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    if (!CanAddIndicator(uGuid))
        return;
    ZT_AwarenessIndicator* pxIndicator = FindIndicator(uGuid);
    if (!pxIndicator)
    {
        // Stays in force when the guid is not among the world's targets, as with containers, which
        // are looked up separately.
        unsigned int uType = ZT_AwarenessIndicator::kuTypeContainer;
        if (N::Target const* const pxTarget = N::Get().FindTarget(uGuid))
        {
            // Actors not run by the AI, and other kinds of target, get no indicator through focus.
            bool const bAllowed = (pxTarget->eKind == N::Kind::Actor && pxTarget->bAIActor) ||
                                  pxTarget->eKind == N::Kind::Vehicle || pxTarget->eKind == N::Kind::Trap;
            if (!bAllowed)
                return;
            uType = pxTarget->uEnemyType;
        }
        pxIndicator = AddIndicator(uGuid, uType);
    }
    // AddIndicator can still return null, for kuNoGuid or a refused insert.
    if (pxIndicator)
        pxIndicator->HandleTargetFocusChange(fDuration);
}

bool ZT_HUD_AwarenessSystem::HandleTargetFocusMessage(Tolva_Message const& rxMessage)
{
    // The copy below reads four bytes, so a shorter payload or a null pointer has to be turned
    // away first.
    if (rxMessage.uDataSize < sizeof(float) || !rxMessage.pData)
    {
        Tolva_CommandConsole::Printf("ZT_HUD_AwarenessSystem: target focus message 0x80C7 refused: payload of %u bytes, 4 needed\n",
                                     rxMessage.uDataSize);
        return true;
    }
    float fSeconds = 0.0f;
    // Copied bytewise because the payload need not be aligned for a float.
    std::memcpy(&fSeconds, rxMessage.pData, sizeof fSeconds);
    // An infinity or NaN would otherwise spread through the indicator's time arithmetic.
    if (!std::isfinite(fSeconds))
    {
        Tolva_CommandConsole::Printf("ZT_HUD_AwarenessSystem: target focus message 0x80C7 from %u refused: time not finite\n",
                                     rxMessage.uEntityGuid);
        return true;
    }
    // Without an awareness system the message still counts as handled and has no effect.
    if (ZT_HUD_AwarenessSystem* pxSystem = ZT_HUD_Manager::GetAwarenessSystem())
        pxSystem->HandleTargetFocusChange(rxMessage.uEntityGuid, fSeconds);
    return true;
}

bool ZT_HUD_AwarenessSystem::CheckLOSBetweenPoints(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd,
                                                   unsigned int const& ruIgnoreGuid, unsigned int const& ruTargetGuid) const
{
    Tolva_Vector_3 xDirection = rxEnd - rxStart;
    // Normalise leaves a unit direction and returns the former length, which limits the test to
    // the stretch between the points: from (0,0,0) to (0,0,5) gives direction (0,0,1) and length
    // 5.
    float const fLength = xDirection.Normalise();
    bool bEnvironment = false;
    unsigned int uEntity = Neighbours::kuNoGuid;
    Neighbours::Get().TestLOS(rxStart, xDirection, fLength, ruIgnoreGuid, bEnvironment, uEntity);
    // Environment blocks the view whatever entity was reported. Otherwise the line is clear if it
    // met no entity or met the target itself, since the line may end inside the target.
    if (bEnvironment)
        return false;
    return uEntity == Neighbours::kuNoGuid || uEntity == ruTargetGuid;
}

void ZT_HUD_AwarenessSystem::Render() const
{
    using namespace ZT_HUD_AwarenessSystem_Local;
    N& rxWorld = N::Get();
    N::Player xPlayer;
    rxWorld.GetPlayer(xPlayer);
    if (!xPlayer.bHasActor || !xPlayer.bHasHUDHandler)
        return;
    bool const bA = rxWorld.GetDifficultySwitch(kuSwitchA, true);
    bool const bB = rxWorld.GetDifficultySwitch(kuSwitchB, false);
    bool const bC = rxWorld.GetDifficultySwitch(kuSwitchC, true);
    bool const bD = rxWorld.GetDifficultySwitch(kuSwitchD, true);
    // When aiming through bins the icon is drawn whatever switch C says, and the check for all
    // switches being off is skipped. The other three switches are still passed on as they are.
    bool bIcon = true;
    if (!xPlayer.bAimingThroughBins)
    {
        bIcon = bC;
        if (!bA && !bB && !bC && !bD)
            return;
    }
    if (rxWorld.IsScreenTaken() || m_xIndicators.GetNumEntries() == 0)
        return;
    // Drawing follows the table's own order, not the order of adding, and the iterator's reader
    // count keeps entries from being erased meanwhile.
    Tolva_HashTable_ConstIt<ZT_AwarenessIndicator> xIt(m_xIndicators);
    for (; xIt.IsValid(); xIt.Next())
    {
        ZT_AwarenessIndicator const* const pxIndicator = xIt.GetCurrent();
        if (!rxWorld.HasGroup(pxIndicator->GetGroup()))
            continue;
        ZT_AwarenessIndicator_ScreenInfo const xInfo;
        pxIndicator->Render(xInfo, *this, bA, bB, bIcon, bD);
    }
}

bool ZT_HUD_AwarenessSystem::Cmd_UpdateAwarenessIndicators(bool bHelp)
{
    // A help request must not run the update, so it returns before touching the system.
    if (bHelp)
        return true;
    if (ZT_HUD_AwarenessSystem* pxSystem = ZT_HUD_Manager::GetAwarenessSystem())
        pxSystem->Update();
    return true;
}

bool ZT_HUD_AwarenessSystem::Cmd_RenderAwarenessIndicators(bool bHelp)
{
    if (bHelp)
        return true;
    if (ZT_HUD_AwarenessSystem const* pxSystem = ZT_HUD_Manager::GetAwarenessSystem())
        pxSystem->Render();
    return true;
}

void ZT_HUD_AwarenessSystem::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.UpdateAwarenessIndicators", &Cmd_UpdateAwarenessIndicators);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.RenderAwarenessIndicators", &Cmd_RenderAwarenessIndicators);
    ZT_AwarenessIndicator::AddCmdsAndVars();
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AwarenessSystem.SniperAcquiringPlayer", &s_bSniperAcquiringPlayer);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.AwarenessSystem.FlashingTimeline", &s_fFlashingTimeline, 0.0f, 1.0f);
    // Comes last and may be called again later, as it only overwrites the shared tuning.
    ReadTuning();
}

void ZT_HUD_AwarenessSystem::RemoveCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.UpdateAwarenessIndicators");
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.RenderAwarenessIndicators");
    // The trailing dot and the true argument take out a whole group of names at once; the second
    // call covers the two variables added by this class.
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.AwarenessIndicator.", true);
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.AwarenessSystem.", true);
}

void ZT_HUD_AwarenessSystem::ReadTuning()
{
    // Without the blueprint nothing is written, so the tuning and its derived inverse stay as they
    // were.
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("HUD"), kuTuningBlueprint);
    if (!pxBP)
        return;
    Tolva_Blueprint const& rx = *pxBP;
    Tuning& rxT = s_xTuning;
    rxT.bExcludeUntagged = rx.GetParameterAsBool(0xC88E72D9u, false);
    rxT.bExcludeFriendly = rx.GetParameterAsBool(0x736BF23Fu, true);
    rxT.bExcludePassive = rx.GetParameterAsBool(0x429AE313u, true);
    rxT.bExcludeOutsideLOS = rx.GetParameterAsBool(0xEE53441Fu, true);
    rxT.fFadeOutDistance = rx.GetParameterAsFloat(0x176FC0D1u, 72.0f);
    rxT.fFadeLostLOSTime = rx.GetParameterAsFloat(0x20B12A07u, 2.0f);
    rxT.fMarginMultiplier = rx.GetParameterAsFloat(0xE31C5E01u, 0.0f);
    rxT.fScalingMin = rx.GetParameterAsFloat(0x6D97C8FCu, 0.025f);
    rxT.fScalingMax = rx.GetParameterAsFloat(0x6D97C80Eu, 0.4f);
    rxT.fEdgeScaleDefault = rx.GetParameterAsFloat(0xB4EEE77Bu, 0.2f);
    rxT.fOffsetScalingMin = rx.GetParameterAsFloat(0xB095F13Eu, 1.2f);
    rxT.fOffsetScalingMax = rx.GetParameterAsFloat(0xB095F050u, 1.4f);
    rxT.fSoundBlockDuration = rx.GetParameterAsFloat(0xCBB88CA4u, 1.0f);
    // Must follow the assignments, or the scaling would go on using the inverse of the old range.
    TuningChanged();
}

void ZT_HUD_AwarenessSystem::TuningChanged()
{
    float const fRange = s_xTuning.fScalingMax - s_xTuning.fScalingMin;
    // A range of 0.4 - 0.025 = 0.375 gives about 2.667. Equal limits or a range that is not finite
    // give 0, so multiplying by the inverse never brings in an infinity or NaN from a division.
    s_fScalingRangeInverse = fRange != 0.0f && std::isfinite(fRange) ? 1.0f / fRange : 0.0f;
}

// -- Default neighbours --------------------------------------------------

ZT_HUD_Awareness_Neighbours& ZT_HUD_Awareness_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the program, so the reference stays valid
    // while no other object is installed.
    static ZT_HUD_Awareness_Neighbours s_xDefault;
    return ZT_HUD_AwarenessSystem_Local::g_pxNeighbours ? *ZT_HUD_AwarenessSystem_Local::g_pxNeighbours : s_xDefault;
}

void ZT_HUD_Awareness_Neighbours::Set(ZT_HUD_Awareness_Neighbours* pxNeighbours)
{
    // Takes no ownership: the installed object must live until it is replaced or Set(nullptr) is
    // called.
    ZT_HUD_AwarenessSystem_Local::g_pxNeighbours = pxNeighbours;
}

// The world's answers are in ZT_HUD_Awareness_WorldAnswers.cpp, the
// awareness page's in ZT_HUD_Awareness_PageAnswers.cpp; these are the rest.
float ZT_HUD_Awareness_Neighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }
float ZT_HUD_Awareness_Neighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
bool ZT_HUD_Awareness_Neighbours::PostAlertNotification(unsigned int uBlueprintHash)
{
    using Alert = ZT_HUD_NotificationHandlerTemplate<ZT_HUD_NotificationPolicy_Alert>;
    ZT_HUD_Notification* const pxNotification = Alert::CreateNotification(uBlueprintHash);
    // False means that no notification could be made from this blueprint and nothing was queued.
    if (!pxNotification)
        return false;
    // The text goes in before queueing, so the handler receives a complete notification.
    pxNotification->CreateTextFieldFromBPParams(0, ZT_HUD_AwarenessSystem_Local::kuAlertTextPage,
                                                ZT_HUD_AwarenessSystem_Local::kuAlertTextString);
    Alert::QueueNotification(pxNotification, -1);
    return true;
}
void ZT_HUD_Awareness_Neighbours::SetAIAlertState(unsigned int uState) { ZT_Game_Core::SetAIAlertState(uState); }
