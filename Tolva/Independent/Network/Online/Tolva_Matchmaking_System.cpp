/*
 * Runs automatic matchmaking as a state machine over static data, advanced by one step per Tick.
 * Start clears the last run and begins a search; the results are then scored, and the best one is
 * joined or, failing that, a lobby is created and hosted. ChangeState does the entry work of a
 * state once, and ExecuteState does its work per tick, polling the lobby system and the timers to
 * decide where to go next. Initialise must come before Start. The attempted flags, the best index
 * and the thresholds carry the outcome of one step to the next, so a failed join or an empty
 * choice leads to another lobby or looser demands.
 */
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_HostScore.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr int kiMatchmakingLeaveCancelled = 27;
constexpr int kiMatchmakingLeaveToJoin = 23;
// Read in place of the attempted flags before they exist.
constexpr unsigned char kaucNoneAttempted[Tolva_Matchmaking_System::kuMaxResults] = {};
} // namespace

// ---- life cycle --------------------------------------------------------------------------

void Tolva_Matchmaking_System::Initialise(Tolva_Lobby_HostScoreCalculator_Item** ppxItems)
{
    s_bInitialised = true;
    s_eMatchmakingState = TOLVA_MATCHMAKING_STATE_NONE;
    if (!ppxItems)
    {
        // The count keeps a repeated Initialise from making a second item. Items the caller passes
        // in are never entered in this array, so Shutdown leaves them to the caller.
        if (s_uNumHostScoreItems == 0)
            s_apxHostCalculatorItems[s_uNumHostScoreItems++] = new Tolva_Lobby_HostScoreCalculator_Item_Completion;
        ppxItems = s_apxHostCalculatorItems;
    }
    // The flags survive a repeated Initialise; the trailing () zeroes a new buffer.
    if (!s_pbLobbyAttempted)
        s_pbLobbyAttempted = new unsigned char[kuMaxResults]();
    delete s_pxHostCalculator;
    s_pxHostCalculator = new Tolva_Lobby_HostScoreCalculator(ppxItems);
    // Copies the initial thresholds as they stand before the config is applied. Start calls
    // ResetAll again, so a run begins from the values in force at that time.
    ResetAll();
    Project_ApplyConfigSettings();
    AddConsoleCmdsAndVars();
}

// Clears the data of a run but leaves the state, the callbacks and the tuning alone. Going back to
// a state is up to the caller.
void Tolva_Matchmaking_System::ResetAll()
{
    s_uBestLobby = kuNoLobby;
    s_fHostingAttemptTime = s_fStateTimer = s_fConsiderHostingTimer = s_fTimeSinceAnyoneJoined = 0.0f;
    s_uPrevNumPlayers = 0;
    s_uSearchResultsTimestamp = 0;
    ResetThresholds();
    s_bConnectingStateHasJoinedLobby = false;
    s_uCreateInhibitedHostScoreTooLow = s_uCreateInhibitedBandwidth = s_uNumSearches = 0;
    s_iHostScore = 0;
}

void Tolva_Matchmaking_System::ResetThresholds()
{
    s_fMatchQualityThreshold = s_fInitialMatchQualityThreshold;
    s_iHostScoreThreshold = s_iHostScoreInitialThreshold;
}

void Tolva_Matchmaking_System::Shutdown()
{
    // Set directly, not through ChangeState, so no event is sent. With state NONE a later Tick
    // returns before it reaches the timers or a state step.
    s_eMatchmakingState = TOLVA_MATCHMAKING_STATE_NONE;
    delete[] s_pbLobbyAttempted;
    s_pbLobbyAttempted = nullptr;
    // The calculator goes before the items, as it was built on the array that holds them.
    delete s_pxHostCalculator;
    s_pxHostCalculator = nullptr;
    s_bInitialised = false;
    while (s_uNumHostScoreItems > 0)
    {
        --s_uNumHostScoreItems;
        delete s_apxHostCalculatorItems[s_uNumHostScoreItems];
        s_apxHostCalculatorItems[s_uNumHostScoreItems] = nullptr;
    }
}

void Tolva_Matchmaking_System::Start()
{
    // Done before the test below, so even a refused Start puts the shown progress back to zero.
    s_fShownProgressPercent = 0.0f;
    if (!s_bInitialised || (s_eMatchmakingState != TOLVA_MATCHMAKING_STATE_NONE &&
                            s_eMatchmakingState != TOLVA_MATCHMAKING_STATE_FINISHED))
        return;
    // Has to precede the change of state: entering SEARCHING already performs and counts the first
    // search, and a later reset would wipe that count.
    ResetAll();
    NotifyEvents_Internal(TOLVA_MATCHMAKING_EVENT_STARTED, nullptr, true);
    ChangeState(TOLVA_MATCHMAKING_STATE_SEARCHING);
}

void Tolva_Matchmaking_System::Cancel()
{
    if (!s_bInitialised)
        return;
    // If the lobby can't be left, Cancel gives up here with the search, the state and the
    // thresholds as they were.
    if (Tolva_Lobby_System::GetLobby() && !Tolva_Lobby_System::LeaveLobby(kiMatchmakingLeaveCancelled))
        return;
    Tolva_Lobby_System::CancelSearch();
    if (s_eMatchmakingState != TOLVA_MATCHMAKING_STATE_NONE)
        ChangeState(TOLVA_MATCHMAKING_STATE_CANCELLED);
    ResetThresholds();
}

void Tolva_Matchmaking_System::ChangeState(TOLVA_MATCHMAKING_STATE eNew)
{
    // Entering the current state again is no change: no entry work, no event, and the state timer
    // runs on. Code that wants a second search while SEARCHING must call PerformSearch itself.
    if (eNew == s_eMatchmakingState)
        return;
    s_ePreviousMatchmakingState = s_eMatchmakingState;
    s_eMatchmakingState = eNew;
    // Entry work comes before the event, so a callback sees the new state already set up.
    EnterState(eNew);
    // From SEARCHING (1) to CHOOSING (4) the payload is 0x00010004. The callbacks get the address
    // of this local, so it is valid only during the call and must be copied to be kept.
    unsigned int const uChange = (static_cast<unsigned int>(s_ePreviousMatchmakingState) << 16) |
                                 (static_cast<unsigned int>(eNew) & 0xFFFFu);
    NotifyEvents_Internal(TOLVA_MATCHMAKING_EVENT_STATE_CHANGED, &uChange, true);
    s_fStateTimer = 0.0f;
}

void Tolva_Matchmaking_System::EnterState(TOLVA_MATCHMAKING_STATE eNew)
{
    switch (eNew)
    {
    case TOLVA_MATCHMAKING_STATE_SEARCHING:
        // The flags are indexed by search result, so they mean nothing for a new result list.
        // CHOOSING does not clear them, which is why a lobby that failed to connect is passed over
        // when the same results are chosen from again.
        if (s_pbLobbyAttempted)
            std::memset(s_pbLobbyAttempted, 0, kuMaxResults);
        s_uCurrentSkillthresholdIndex = 0;
        s_uSkillThreshold = s_auSkillThresholds[0];
        PerformSearch();
        break;
    case TOLVA_MATCHMAKING_STATE_CONNECTING:
        // Makes the first step of ExecuteConnecting issue the join instead of judging the lobby
        // state.
        s_bConnectingStateHasJoinedLobby = false;
        break;
    case TOLVA_MATCHMAKING_STATE_CHOOSING:
        s_uBestLobby = kuNoLobby;
        break;
    case TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE:
        EnterPromptingToCreate();
        break;
    case TOLVA_MATCHMAKING_STATE_CREATING:
        Tolva_Lobby_System::Project_CreateLobby(0, nullptr);
        Tolva_Lobby_System::SetAutomatching(true);
        // Hosting time counts from the creation of the lobby. Entering HOSTING does not zero it,
        // so searches made while hosting don't restart the wait for players.
        s_fHostingAttemptTime = s_fTimeSinceAnyoneJoined = 0.0f;
        s_uPrevNumPlayers = 0;
        break;
    case TOLVA_MATCHMAKING_STATE_FINISHED:
        ResetThresholds();
        Tolva_Lobby_System::SetAutomatching(false);
        break;
    default:
        break;
    }
}

void Tolva_Matchmaking_System::Update()
{
    Tick(Tolva_Timers::GetFrameTime());
}

void Tolva_Matchmaking_System::Tick(float fFrameTime)
{
    s_fFrameTime = fFrameTime;
    if (s_eMatchmakingState == TOLVA_MATCHMAKING_STATE_NONE)
        return;
    // The timers move on before the state step, so a limit crossed in this frame takes effect in
    // this frame.
    s_fStateTimer += fFrameTime;
    s_fHostingAttemptTime += fFrameTime;
    s_fTimeSinceAnyoneJoined += fFrameTime;
    s_fConsiderHostingTimer += fFrameTime;
    // Comes before the state step because ExecuteHosting relies on the time since the last join,
    // which this call sets back when a player has arrived.
    UpdatePlayerCounts();
    ExecuteState();
}

// Runs one state's step per tick; a state entered during that step gets its own first step on the
// next tick. CANCELLED, FINISHED and ERROR have no step and stay until something else changes
// them.
void Tolva_Matchmaking_System::ExecuteState()
{
    switch (s_eMatchmakingState)
    {
    case TOLVA_MATCHMAKING_STATE_SEARCHING: ExecuteSearching(); break;
    case TOLVA_MATCHMAKING_STATE_CONNECTING: ExecuteConnecting(); break;
    case TOLVA_MATCHMAKING_STATE_HOSTING: ExecuteHosting(); break;
    case TOLVA_MATCHMAKING_STATE_CHOOSING: ExecuteChoosing(); break;
    case TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE: ExecutePromptingToCreate(); break;
    case TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH: ExecuteWaitingToSearch(); break;
    case TOLVA_MATCHMAKING_STATE_CREATING: ExecuteCreating(); break;
    case TOLVA_MATCHMAKING_STATE_WAITING: ExecuteWaiting(); break;
    default: break;
    }
}

// ---- state steps -------------------------------------------------------------------------

void Tolva_Matchmaking_System::ExecuteSearching()
{
    if (Tolva_Lobby_System::GetSearchState() != TOLVA_LOBBY_SEARCHSTATE_COMPLETE)
        return;
    // ExecuteChoosing measures the age of the results from here.
    s_uSearchResultsTimestamp = Tolva_Timers::GetMilliSecondsSinceStart();
    unsigned int const uResults = Tolva_Lobby_System::GetNumSearchResults();
    unsigned int const uNext = s_uCurrentSkillthresholdIndex + 1;
    constexpr unsigned int kuThresholds = sizeof s_auSkillThresholds / sizeof s_auSkillThresholds[0];
    // Too few results widen the skill threshold, if the table has a further and larger one. The
    // bound is tested before the table is read: with one entry uNext is 1, which is not below 1,
    // so the search counts as complete at once.
    if (uResults < s_uMinSearchResults && uNext < kuThresholds && s_auSkillThresholds[uNext] > s_uSkillThreshold)
    {
        s_uCurrentSkillthresholdIndex = uNext;
        s_uSkillThreshold = s_auSkillThresholds[uNext];
        // Called directly, since ChangeState would ignore a change from SEARCHING to SEARCHING,
        // and its entry work would put the threshold index back to 0.
        PerformSearch();
        return;
    }
    NotifyEvents_Internal(TOLVA_MATCHMAKING_EVENT_SEARCH_COMPLETE, &uResults, true);
    ChangeState(TOLVA_MATCHMAKING_STATE_CHOOSING);
}

// Works in two phases told apart by s_bConnectingStateHasJoinedLobby: first it issues the join,
// then on later ticks it follows the lobby state until the join has succeeded or failed.
void Tolva_Matchmaking_System::ExecuteConnecting()
{
    TOLVA_LOBBY_STATE const eLobby = Tolva_Lobby_System::GetState();
    if (!s_bConnectingStateHasJoinedLobby)
    {
        // ExecuteChoosing may just have left a lobby of our own; the join waits until that one is
        // no longer terminating.
        if (eLobby == TOLVA_LOBBY_STATE_TERMINATING || s_uBestLobby == kuNoLobby)
            return;
        // Marked before the outcome is known, so that a failed join, which leads back to CHOOSING,
        // can't pick the same result again.
        if (s_pbLobbyAttempted && s_uBestLobby < kuMaxResults)
            s_pbLobbyAttempted[s_uBestLobby] = 1;
        Tolva_Lobby_System::JoinLobby(s_uBestLobby);
        Tolva_Lobby_System::SetAutomatching(true);
        s_bConnectingStateHasJoinedLobby = true;
        // eLobby was read before the join, so it is not judged in this step. Otherwise the NONE
        // from before the join would pass for a failure.
        return;
    }
    // A game starting or under way ends matchmaking, a lobby still before its game is waited in,
    // and a lobby that has gone sends us back to the remaining results.
    if (eLobby == TOLVA_LOBBY_STATE_STARTINGGAME || eLobby == TOLVA_LOBBY_STATE_PLAYINGGAME)
        ChangeState(TOLVA_MATCHMAKING_STATE_FINISHED);
    else if (eLobby == TOLVA_LOBBY_STATE_PREGAME)
        ChangeState(TOLVA_MATCHMAKING_STATE_WAITING);
    else if (eLobby == TOLVA_LOBBY_STATE_NONE)
        ChangeState(TOLVA_MATCHMAKING_STATE_CHOOSING);
}

// The tests run in order of priority: lost host role, lost lobby, enough players or automatching
// ended, and only then a new search. Such a search leaves the hosted lobby in place.
void Tolva_Matchmaking_System::ExecuteHosting()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!Tolva_Lobby_System::IsHost())
        ChangeState(TOLVA_MATCHMAKING_STATE_CREATING);
    else if (Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_NONE)
        ChangeState(TOLVA_MATCHMAKING_STATE_ERROR);
    else if (LobbyHasSufficientPlayers() || !pxLobby || !pxLobby->IsAutomatching())
        ChangeState(TOLVA_MATCHMAKING_STATE_FINISHED);
    else
    {
        // By default a lone host searches again after 60 seconds and a host with company after
        // 300. The timer compared below restarts with each entry into HOSTING.
        float const fInterval = pxLobby->GetNumPlayers() > 1 ? s_fTimeBetweenSearchesWhenHostingWithOthers
                                                             : s_fTimeBetweenSearchesWhenHostingAlone;
        if (s_fStateTimer > fInterval)
        {
            ReduceMatchQualityThreshold();
            ChangeState(TOLVA_MATCHMAKING_STATE_SEARCHING);
        }
    }
}

void Tolva_Matchmaking_System::ExecuteChoosing()
{
    // Results past their age limit are not chosen from. They lead to a new search, or to the
    // prompt once the consider-hosting timer has passed its limit.
    if (TimeLimitExpired(s_uSearchResultsTimestamp, s_uSearchResultsStaleTime))
    {
        ChangeState(s_fConsiderHostingTimer > s_fTimeBetweenHostingPrompts ? TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE
                                                                            : TOLVA_MATCHMAKING_STATE_SEARCHING);
        return;
    }
    s_uBestLobby = PickBestLobby();
    if (s_uBestLobby == kuNoLobby)
    {
        // A host that found nothing better keeps its lobby and goes on hosting; anyone else is led
        // towards creating one.
        ChangeState(Tolva_Lobby_System::IsHost() ? TOLVA_MATCHMAKING_STATE_HOSTING : TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE);
        return;
    }
    // Our own lobby has to be left before another can be joined; ExecuteConnecting waits for it to
    // finish terminating.
    if (Tolva_Lobby_System::IsHost())
        Tolva_Lobby_System::LeaveLobby(kiMatchmakingLeaveToJoin);
    ChangeState(TOLVA_MATCHMAKING_STATE_CONNECTING);
}

void Tolva_Matchmaking_System::ExecuteWaitingToSearch()
{
    if (s_fStateTimer > s_fTimeBetweenSearches)
        RelaxAndSearch();
}

void Tolva_Matchmaking_System::RelaxAndSearch()
{
    // Gives the new search a full interval before stale results lead to the hosting prompt.
    s_fConsiderHostingTimer = 0.0f;
    ReduceMatchQualityThreshold();
    ChangeState(TOLVA_MATCHMAKING_STATE_SEARCHING);
}

void Tolva_Matchmaking_System::ExecuteCreating()
{
    TOLVA_LOBBY_STATE const eLobby = Tolva_Lobby_System::GetState();
    // No lobby at all here means the creation failed. CREATING itself is waited out, and any other
    // lobby state counts as created.
    if (eLobby == TOLVA_LOBBY_STATE_NONE)
        ChangeState(TOLVA_MATCHMAKING_STATE_ERROR);
    else if (eLobby != TOLVA_LOBBY_STATE_CREATING)
        ChangeState(TOLVA_MATCHMAKING_STATE_HOSTING);
}

void Tolva_Matchmaking_System::ExecuteWaiting()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    TOLVA_LOBBY_STATE const eLobby = Tolva_Lobby_System::GetState();
    if (!pxLobby || pxLobby->IsAutomatching())
    {
        if (Tolva_Lobby_System::IsHost())
        {
            // We can become host here without having passed through CREATING, the state whose
            // entry clears these values, so they are cleared by hand before hosting starts.
            s_fHostingAttemptTime = s_fTimeSinceAnyoneJoined = 0.0f;
            s_uPrevNumPlayers = 0;
            ChangeState(TOLVA_MATCHMAKING_STATE_HOSTING);
        }
        else if (eLobby == TOLVA_LOBBY_STATE_STARTINGGAME || eLobby == TOLVA_LOBBY_STATE_PLAYINGGAME)
            ChangeState(TOLVA_MATCHMAKING_STATE_FINISHED);
        else if (eLobby == TOLVA_LOBBY_STATE_NONE)
            RelaxAndSearch();
        return;
    }
    ChangeState(TOLVA_MATCHMAKING_STATE_FINISHED);
}

// ---- choosing ----------------------------------------------------------------------------

void Tolva_Matchmaking_System::PerformSearch()
{
    // Counts the call even if the project supplies no filters and no search is issued.
    ++s_uNumSearches;
    Tolva_Lobby_SearchCriterion axCriteria[kuMaxCriteria] = {};
    // The clamp keeps the count within axCriteria should the project report more than it was given
    // room for.
    unsigned int const uCount = std::min(Project_GetSearchFilters(s_uSkillThreshold, axCriteria, kuMaxCriteria), kuMaxCriteria);
    if (uCount == 0)
        return;
    Tolva_Lobby_System::SetLobbySearchType(5);
    Tolva_Lobby_System::SearchForLobby(axCriteria, uCount, 1);
}

// Decides, while hosting, whether to stay rather than move to rxEntry. A smaller lobby is skipped
// and a larger one is not.
bool Tolva_Matchmaking_System::SkipForOwnLobby(Tolva_Lobby_ListEntry const& rxEntry, unsigned int uOwnPlayers)
{
    if (rxEntry.uOccupied < uOwnPlayers)
        return true;
    if (rxEntry.uOccupied != uOwnPlayers)
        return false;
    Tolva_Lobby_System* const pxSystem = Tolva_Lobby_System::GetInstance();
    unsigned long long const uOther = pxSystem ? pxSystem->GetLobbyIdentifier(rxEntry) : 0ull;
    // Equal sizes are settled by identifier, so that two hosts don't swap places. With the other
    // two conditions met, host 100 skips lobby 200, but host 200 does not skip lobby 100 and
    // moves. An identifier of 0 is never skipped, as no unsigned value is below it.
    return Tolva_Lobby_System::GetCurrentLobbyId() < uOther && rxEntry.uConnectionKind == 1 &&
           Project_OtherHostShouldJoinUs(rxEntry.xAttributes);
}

// Without a blacklist or a lobby of our own nothing but the quality decides
// (with the room and the attempted flags, folded into it), so the best is
// the highest quality that passes, and of equal ones the first in the
// visiting order: the highest is known from the quality pass, and the visit
// stops at the first result that has it. That is the choice of the visit
// with its running best, without a dependent compare and select on every
// one of the p steps.
unsigned int Tolva_Matchmaking_System::PickFirstVisitedBest(float const* pafQuality, float fBest, Tolva_PrimeSearch& rxOrder)
{
    // The negated comparisons also refuse NaN. HighestQuality answers -1 when there is no usable
    // result, and the second test turns that away whatever the threshold is.
    if (!(fBest >= s_fMatchQualityThreshold) || !(fBest > -1.0f))
        return kuNoLobby;
    // Exact equality is sound because fBest was copied from this same array and not computed
    // again.
    int const iFirst = rxOrder.GetNextWhere([pafQuality, fBest](int i) { return pafQuality[i] == fBest; });
    return iFirst < 0 ? kuNoLobby : static_cast<unsigned int>(iFirst);
}

// The qualities in result order, into pafOut, and the highest of them. The
// entries are large: a pass in order reads them far faster than the
// shuffled visit does. A full or an attempted lobby scores -2, below any
// threshold. The highest is taken afterwards over the plain array, so no
// chain of dependent compares waits on the entries' reads.
float Tolva_Matchmaking_System::ComputeResultQualities(unsigned int uResults, float* pafOut)
{
    // uResults may be at most kuMaxResults, since the attempted flags hold no more; PickBestLobby
    // clamps it.
    Tolva_Lobby_ListEntry const* const pxStorage = Tolva_Lobby_System::GetSearchResultStorage();
    unsigned short const* const pusOrder = Tolva_Lobby_System::GetLocalSearchResultOrder();
    unsigned char const* const pbAttempted = s_pbLobbyAttempted ? s_pbLobbyAttempted : kaucNoneAttempted;
    // ComputeMatchQuality with the tuning read once (the game's scale is a
    // call the tuning would otherwise be read again after).
    PingTuning const xTuning = GetPingTuning();
    // One loop for each of: ranked or not, sorted or in storage order, so
    // that the loop carries no test it already knows the answer to.
    auto const fnPass = [&](auto xRanked, auto const& fnEntry)
    {
        for (unsigned int u = 0; u < uResults; ++u)
        {
            Tolva_Lobby_ListEntry const& rxEntry = fnEntry(u);
            // pbAttempted is indexed by result number, as s_uBestLobby is, and not by the place in
            // storage.
            if (rxEntry.uOccupied >= rxEntry.uMaxPlayers || pbAttempted[u])
            {
                pafOut[u] = -2.0f;
                continue;
            }
            // Unranked the skill term is 1, and x times 1 is x: no multiply
            // to wait on. The game's scale is called first, so that nothing
            // worked out waits across the call.
            if constexpr (decltype(xRanked)::value)
            {
                float const fSkill = ComputeMatchQuality(rxEntry.xAttributes);
                pafOut[u] = Project_GetMatchQualityScale(rxEntry.xAttributes) * (fSkill * ScalePing(rxEntry.GetPingRaw(), xTuning));
            }
            else
            {
                float const fGame = Project_GetMatchQualityScale(rxEntry.xAttributes);
                pafOut[u] = fGame * ScalePing(rxEntry.GetPingRaw(), xTuning);
            }
        }
    };
    auto const fnInOrder = [pxStorage](unsigned int u) -> Tolva_Lobby_ListEntry const& { return pxStorage[u]; };
    // With an order of {2, 0, 1}, result 0 is the entry at storage place 2.
    auto const fnSorted = [pxStorage, pusOrder](unsigned int u) -> Tolva_Lobby_ListEntry const& { return pxStorage[pusOrder[u]]; };
    bool const bRanked = Tolva_Lobby_System::IsUsingRankedLobbies();
    if (bRanked && pusOrder)
        fnPass(std::true_type{}, fnSorted);
    else if (bRanked)
        fnPass(std::true_type{}, fnInOrder);
    else if (pusOrder)
        fnPass(std::false_type{}, fnSorted);
    else
        fnPass(std::false_type{}, fnInOrder);
    return HighestQuality(pafOut, uResults);
}

// q > h ? q : h over the array, NaN never taken; the vector form is the
// same select lane by lane (a packed max answers its second operand when
// the first is not greater).
float Tolva_Matchmaking_System::HighestQuality(float const* pafQuality, unsigned int uCount)
{
    unsigned int u = 0;
    float fHigh = -1.0f;
#if defined(__SSE__)
    // Eight running highs, so that the packed maxes overlap rather than wait
    // on each other.
    constexpr unsigned int kuHighs = 8;
    __m128 axHigh[kuHighs];
    // Starting at -1 leaves lanes that never get a value harmless: they can't win over the scalar
    // start value.
    for (__m128& rxHigh : axHigh)
        rxHigh = _mm_set1_ps(-1.0f);
    // Takes 32 values a round. For 100 results that is three rounds, 96 values, and the last four
    // go through the scalar loop below.
    for (; u + 4 * kuHighs <= uCount; u += 4 * kuHighs)
        for (unsigned int v = 0; v < kuHighs; ++v)
            axHigh[v] = _mm_max_ps(_mm_loadu_ps(pafQuality + u + 4 * v), axHigh[v]);
    float afLanes[4 * kuHighs];
    for (unsigned int v = 0; v < kuHighs; ++v)
        _mm_storeu_ps(afLanes + 4 * v, axHigh[v]);
    for (float const fLane : afLanes)
        fHigh = fLane > fHigh ? fLane : fHigh;
#endif
    for (; u < uCount; ++u)
        fHigh = pafQuality[u] > fHigh ? pafQuality[u] : fHigh;
    return fHigh;
}

// The visit with its running best, each candidate checked against the
// blacklist and, while hosting, against our own lobby.
unsigned int Tolva_Matchmaking_System::PickVisitingEach(float const* pafQuality, Tolva_PrimeSearch& rxOrder,
                                                        Tolva_Lobby_ServerBlacklist const* pxBlacklist, bool bHosting)
{
    Tolva_Lobby_System* const pxSystem = Tolva_Lobby_System::GetInstance();
    // GetLobby is not null here, as PickBestLobby sets bHosting only when there is a lobby.
    unsigned int const uOwnPlayers = bHosting ? Tolva_Lobby_System::GetLobby()->GetNumPlayers() : 0;
    unsigned int uBest = kuNoLobby;
    float fBest = -1.0f;
    float const fThreshold = s_fMatchQualityThreshold;
    for (int i = rxOrder.GetNext(); i >= 0; i = rxOrder.GetNext())
    {
        unsigned int const u = static_cast<unsigned int>(i);
        float const fQuality = pafQuality[u];
        // The cheap tests come first, so entries are read and looked up only for a candidate that
        // would win. The strict comparison keeps the first visited of equal qualities, and a start
        // of -1 shuts out results scored -2.
        if (!(fQuality >= fThreshold) || !(fQuality > fBest))
            continue;
        Tolva_Lobby_ListEntry const& rxEntry = *Tolva_Lobby_System::GetSearchResultByIndex(u);
        // A refused candidate leaves fBest as it was, so a lower quality visited later can still
        // be chosen.
        if ((pxBlacklist && pxSystem && pxBlacklist->FindEntry(pxSystem->GetLobbyIdentifier(rxEntry))) ||
            (bHosting && SkipForOwnLobby(rxEntry, uOwnPlayers)))
            continue;
        fBest = fQuality;
        uBest = u;
    }
    return uBest;
}

// Scores all results in one pass, then visits them in the order of Tolva_PrimeSearch, so equal
// qualities are decided by that order and not by the lower index.
unsigned int Tolva_Matchmaking_System::PickBestLobby()
{
    // The flags and afQuality both have room for kuMaxResults; results beyond that are not
    // considered.
    unsigned int const uResults = std::min(Tolva_Lobby_System::GetNumSearchResults(), kuMaxResults);
    if (uResults == 0)
        return kuNoLobby;
    if (!Tolva_Lobby_System::GetSearchResultStorage())
        return kuNoLobby;
    float afQuality[kuMaxResults];
    float const fHighest = ComputeResultQualities(uResults, afQuality);
    Tolva_Lobby_ServerBlacklist const* pxBlacklist = Tolva_Lobby_System::GetServerBlacklist();
    // An empty blacklist refuses nobody, so it is dropped to allow the shorter choice below.
    if (pxBlacklist && pxBlacklist->GetCount() == 0)
        pxBlacklist = nullptr;
    bool const bHosting = Tolva_Lobby_System::IsHost() && Tolva_Lobby_System::GetLobby();
    Tolva_PrimeSearch xOrder(static_cast<int>(uResults));
    if (!pxBlacklist && !bHosting)
        return PickFirstVisitedBest(afQuality, fHighest, xOrder);
    return PickVisitingEach(afQuality, xOrder, pxBlacklist, bHosting);
}

float Tolva_Matchmaking_System::ComputeMatchQuality(unsigned int uIndex)
{
    // uIndex must name an existing result, as the entry is dereferenced directly.
    return ComputeMatchQuality(*Tolva_Lobby_System::GetSearchResultByIndex(uIndex));
}

float Tolva_Matchmaking_System::ComputeMatchQuality(Tolva_Lobby_ListEntry const& rxEntry)
{
    float const fSkill = Tolva_Lobby_System::IsUsingRankedLobbies() ? ComputeMatchQuality(rxEntry.xAttributes) : 1.0f;
    // Keeps the grouping used in ComputeResultQualities. Float products can round differently when
    // regrouped, and the two would then disagree on the same lobby.
    return Project_GetMatchQualityScale(rxEntry.xAttributes) * (fSkill * GetMatchQualityScale(rxEntry.GetPingRaw()));
}

float Tolva_Matchmaking_System::ComputeMatchQuality(Tolva_Lobby_Attributes const& rxAttributes)
{
    // A signed 64-bit difference made absolute: a lobby as far above the player's skill as another
    // is below it scores the same.
    long long const llDifference = static_cast<long long>(Project_GetLobbySkill(rxAttributes)) -
                                   Tolva_Lobby_System::GetPlayerSkillForMatchmaking();
    float const fDistance = static_cast<float>(llDifference < 0 ? -llDifference : llDifference);
    float const fWorst = s_fMQForWorstSkillMatch;
    // Falls linearly from 1 at equal skill to fWorst at a distance of 20, then stays there. With
    // fWorst 0.4 a distance of 5 gives 1 - 0.6 * 5 / 20 = 0.85, and 50 gives 0.4.
    return std::min(std::max(1.0f - (1.0f - fWorst) * fDistance / 20.0f, fWorst), 1.0f);
}

// A whole ping p is at most the best cut-off b exactly when p <= floor(b),
// and at least the worst w exactly when p >= ceil(w); the setter keeps
// 0 <= b < w (w may be infinite), and beyond the 16-bit range no ping reaches.
Tolva_Matchmaking_System::PingTuning Tolva_Matchmaking_System::GetPingTuning()
{
    constexpr float kfPingRange = 32767.0f;
    float const fBest = s_fPingCutoffBest;
    float const fWorst = s_fPingCutoffWorst;
    // A best of 50.5 becomes 50 and a worst of 250.5 becomes 251. The range tests come before the
    // casts, because converting a float too large for int, or infinite, is undefined.
    int const iBestAtMost = fBest >= kfPingRange ? 32767 : static_cast<int>(std::floor(fBest));
    // 32768 is one more than a short can hold, so ScalePing never answers 0 for a worst cut-off
    // beyond the range.
    int const iWorstFrom = fWorst > kfPingRange ? 32768 : static_cast<int>(std::ceil(fWorst));
    return PingTuning{fBest, fWorst - fBest, s_fPingScaleError, s_fPingScaleFailed, s_fPingScaleUnknown, iBestAtMost, iWorstFrom};
}

float Tolva_Matchmaking_System::ScalePing(short sPing, PingTuning const& rxTuning)
{
    // -1 unmeasured, -2 failed, -3 an error; other values are milliseconds.
    if (sPing < 0 && sPing >= -3)
        return sPing == -1 ? rxTuning.fUnknown : sPing == -2 ? rxTuning.fFailed : rxTuning.fError;
    if (sPing <= rxTuning.iBestAtMost)
        return 1.0f;
    if (sPing >= rxTuning.iWorstFrom)
        return 0.0f;
    // With cut-offs of 50 and 250 a ping of 150 gives 1 - 100 / 200 = 0.5. An infinite worst makes
    // the quotient 0 and the scale 1.
    return 1.0f - (static_cast<float>(sPing) - rxTuning.fBest) / rxTuning.fRange;
}

float Tolva_Matchmaking_System::GetMatchQualityScale(short sPing) { return ScalePing(sPing, GetPingTuning()); }

void Tolva_Matchmaking_System::ReduceMatchQualityThreshold()
{
    // By default the threshold goes 0.9, 0.75, 0.6 and so on, and s_fMinMQ stops it from below.
    if (s_fMatchQualityThreshold > 0.0f)
        s_fMatchQualityThreshold =
            std::min(std::max(s_fMatchQualityThreshold - s_fMatchQualityThresholdIncrement, s_fMinMQ), 1.0f);
    // By default 8, 5, 2, then 0, where the clamp catches the -1 and this test ends the reduction.
    if (s_iHostScoreThreshold >= 1)
        s_iHostScoreThreshold = std::min(std::max(s_iHostScoreThreshold - s_iHostScoreThresholdIncrement, 0),
                                         s_iHostScoreInitialThreshold);
    // Sent even when neither threshold moved. The payload points at the live threshold, not at a
    // copy.
    NotifyEvents_Internal(TOLVA_MATCHMAKING_EVENT_THRESHOLDS_RELAXED, &s_fMatchQualityThreshold, true);
}

unsigned int Tolva_Matchmaking_System::ComputeSufficientPlayers(unsigned int uLobbyMaxPlayers, unsigned int uPerUnit,
                                                               float fHostingAttemptTime)
{
    // The tuned maximum can lower the lobby's size but not raise it. uTop bounds everything that
    // follows, even the minimum of 1, so a size of 0 gives 0.
    unsigned int const uTop = std::min(uLobbyMaxPlayers, s_uMaxPlayers);
    unsigned int const uFloor = std::min(s_uMinPlayers, uTop);
    unsigned int const uBase = std::min(std::max({uPerUnit, uFloor, 1u}), uTop);
    // Signed: past the lerp the extra term is negative and must not wrap.
    float const fExtra = (s_fMaxPlayersTime + s_fLerpToMinPlayersTime - fHostingAttemptTime) *
                         static_cast<float>(static_cast<long long>(uTop) - static_cast<long long>(uBase)) /
                         s_fLerpToMinPlayersTime;
    // The bounds keep the value within what the integer cast can represent, however long the
    // hosting has lasted.
    long long const llExtra = static_cast<long long>(std::round(std::max(std::min(fExtra, 1.0e9f), -1.0e9f)));
    long long const llResult = std::min(std::max(static_cast<long long>(uBase) + llExtra, static_cast<long long>(uBase)),
                                        static_cast<long long>(uTop));
    return static_cast<unsigned int>(llResult);
}

unsigned int Tolva_Matchmaking_System::GetSufficientPlayers()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return s_uMaxPlayers;
    // Teams times party size is the least that can fill every team with a largest party: 3 teams
    // and parties of 2 raise a minimum of 4 to 6.
    unsigned int const uTeams = s_bDisallowEmptyTeams ? pxLobby->GetNumTeams() : 1u;
    unsigned int const uParty = Tolva_Lobby_System::IsUsingRankedLobbies() ? Tolva_Lobby_System::GetLargestPartySize() : 1u;
    return ComputeSufficientPlayers(pxLobby->GetData().ucMaxPlayers, uTeams * uParty, s_fHostingAttemptTime);
}

bool Tolva_Matchmaking_System::LobbyHasSufficientPlayers()
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby || pxLobby->GetNumPlayers() < GetSufficientPlayers())
        return false;
    // A full lobby goes ahead at once. Otherwise the last arrival must be longer ago than the
    // pause, so each join delays the start a little.
    return pxLobby->GetNumPlayers() >= pxLobby->GetData().ucMaxPlayers || s_fTimeSinceAnyoneJoined > s_fPlayerJoinedPauseTime;
}

void Tolva_Matchmaking_System::UpdatePlayerCounts()
{
    if (!Tolva_Lobby_System::IsHost())
        return;
    unsigned int uAwaited = 0;
    if (Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby())
    {
        unsigned int const uPlayers = pxLobby->GetNumPlayers();
        unsigned int const uSufficient = GetSufficientPlayers();
        // Compared before subtracting, because the unsigned difference would wrap once there are
        // more players than needed.
        uAwaited = uSufficient > uPlayers ? uSufficient - uPlayers : 0;
        if (uPlayers > s_uPrevNumPlayers)
            s_fTimeSinceAnyoneJoined = 0.0f;
        // Stored after a fall as well, so if one player leaves and another joins on a later tick,
        // that still counts as a join.
        s_uPrevNumPlayers = uPlayers;
    }
    Tolva_Lobby_System::SetNumPlayersBeingWaitedFor(uAwaited);
}

bool Tolva_Matchmaking_System::IsWaitingForPlayers()
{
    // A host counts as waiting in any state but ERROR, even before a run has started.
    if (s_bInitialised && Tolva_Lobby_System::IsHost() && s_eMatchmakingState != TOLVA_MATCHMAKING_STATE_ERROR)
        return true;
    return s_eMatchmakingState == TOLVA_MATCHMAKING_STATE_HOSTING || s_eMatchmakingState == TOLVA_MATCHMAKING_STATE_WAITING;
}

unsigned int Tolva_Matchmaking_System::GetNumPlayersBeingWaitedFor()
{
    return Tolva_Lobby_System::GetNumPlayersBeingWaitedFor();
}

bool Tolva_Matchmaking_System::TimeLimitExpired(unsigned int uStart, unsigned int uLimit)
{
    // The limit itself is still in time: a start of 5000 with a limit of 10000 expires at 15001.
    return Tolva_Timers::GetMilliSecondsSinceStart() > uStart + uLimit;
}

// ---- events ------------------------------------------------------------------------------

void Tolva_Matchmaking_System::NotifyEvents(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData)
{
    // During a run the event is dropped, not kept for later.
    if (s_eMatchmakingState == TOLVA_MATCHMAKING_STATE_NONE || s_eMatchmakingState == TOLVA_MATCHMAKING_STATE_FINISHED)
        NotifyEvents_Internal(eEvent, pData, false);
}

void Tolva_Matchmaking_System::NotifyEvents_Internal(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData, bool bIncludeEngine)
{
    // Both callbacks run synchronously, the engine's first, so pData may point at a caller's
    // local. A callback that is not set is passed over.
    if (bIncludeEngine && s_pfnTolvaCallback)
        s_pfnTolvaCallback(eEvent, pData);
    if (s_pfnProjectCallback)
        s_pfnProjectCallback(eEvent, pData);
}

bool Tolva_Matchmaking_System::IsActiveState(int iState)
{
    // Relies on the numeric order of the enum: CANCELLED (9) still counts as active, FINISHED (10)
    // and ERROR (11) do not. A state inserted between them changes the answer.
    return (iState >= TOLVA_MATCHMAKING_STATE_SEARCHING && iState <= TOLVA_MATCHMAKING_STATE_CANCELLED) ||
           iState > TOLVA_MATCHMAKING_STATE_ERROR;
}

void Tolva_Matchmaking_System::Test_Reset()
{
    Shutdown();
    // Must come before ResetAll, which copies the initial thresholds from the tuning.
    ResetTuning();
    ResetAll();
    // Shutdown touches neither the previous state nor the callbacks, the progress or the prompt
    // flags, so they are cleared here.
    s_ePreviousMatchmakingState = TOLVA_MATCHMAKING_STATE_NONE;
    s_pfnTolvaCallback = s_pfnProjectCallback = nullptr;
    s_fShownProgressPercent = 0.0f;
    s_bPromptToCreateAccepted = s_bPromptToCreateDeclined = s_bForceHost = false;
}
