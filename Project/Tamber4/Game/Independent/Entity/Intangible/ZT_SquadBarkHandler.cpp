/*
 * Decides whether an actor may shout, and plays either a single bark or a two-line exchange
 * between squad mates. PlayDialogue is the gate: it tries an exchange first where the category
 * allows one, and falls back to PlayBark. PlayCallResponse only arms the exchange; Update must
 * then be called regularly, since it speaks the lines, spaces them out and ends the run. Update
 * also lifts the block on repeating the last category. Facts about actors, voices and scripts come
 * through ZT_SquadBark_Neighbours, by guid, and are fetched afresh for each check.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_SquadBarkHandler_Local
{
constexpr unsigned int kuGrunt = Tolva_GetHashID("Grunt");
constexpr unsigned int kuOfficer = Tolva_GetHashID("Officer");
constexpr unsigned int kuElite = Tolva_GetHashID("Elite");
constexpr unsigned int kuHeavy = Tolva_GetHashID("Heavy");
// OverrideAITypeForSpecials turns this hash, the next one and kuHeavy into kuGrunt before the
// combinations are searched, which is why no row names them.
constexpr unsigned int kuSpecialA = 0x89F5297Du;
constexpr unsigned int kuSpecialB = 0xA7F4119Fu;
// Two actors of this nationality use the rows whose bOwnNationality is true; pairs of any other
// shared nationality use the false rows.
constexpr unsigned int kuOwnNationality = 16;
// Categories a dead actor may still shout.
constexpr unsigned int kuDyingCategoryA = 27;
constexpr unsigned int kuDyingCategoryB = 28;
// A lying actor takes no part in an exchange unless it is of this category.
constexpr int kiProneStance = 3;
constexpr unsigned int kuProneCategory = 12;

// One row maps a caller type and a responder type, in that order, to the hash FindCombinationBP
// returns.
struct Combination
{
    bool bOwnNationality;
    unsigned int uCaller, uResponder, uHash;
};
// Direction matters: an Officer calling a Grunt has rows, but a Grunt calling an Officer has none.
// The same Officer and Grunt give 0xD18FC63C when both are of nationality 16 and 0xB2DD73FE when
// they share another one.
constexpr Combination kaxCombinations[] = {
    {false, kuGrunt, kuGrunt, 0x25205D38u}, {false, kuOfficer, kuGrunt, 0xB2DD73FEu}, {true, kuElite, kuElite, 0x8B11657Cu},
    {true, kuGrunt, kuGrunt, 0x0C1E26F6u},  {true, kuOfficer, kuGrunt, 0xD18FC63Cu},
};

// Squared distances are compared with squared ranges, which saves the square root: an offset of
// (3, 0, 4) gives 25, inside a range of 6 because 25 < 36.
static float DistanceSquared(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return (a - b).MagnitudeSqd(); }
} // namespace ZT_SquadBarkHandler_Local

// -- neighbours ------------------------------------------------------------------------

void ZT_SquadBark_Neighbours::Install(ZT_SquadBark_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }

ZT_SquadBark_Neighbours& ZT_SquadBark_Neighbours::Get()
{
    // Serves whenever nothing is installed, so callers always get a usable reference.
    static ZT_SquadBark_Neighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

bool ZT_SquadBark_Neighbours::FindActor(unsigned int uGuid, Actor& rxActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // Reset first, so that a reused Actor carries nothing over from an earlier lookup. When the
    // actor is not found, rxActor is left as it was.
    rxActor = Actor();
    rxActor.xPosition = pxActor->GetPosition();
    rxActor.fHealth = pxActor->GetHealth();
    rxActor.bPlayerControlled = pxActor->IsControlledByAnyPlayer();
    rxActor.iStance = pxActor->GetCurrentStance();
    rxActor.bHasBrain = pxActor->GetProjectBrain() != nullptr;
    FillSpeakerFacts(uGuid, rxActor);
    return true;
}

// Positions are appended without clearing the vector, so callers pass an empty one. Players
// without a client actor add nothing.
void ZT_SquadBark_Neighbours::GetPlayerPositions(std::vector<Tolva_Vector_3>& raxPositions) const
{
    ZT_ClientEntity_PlayerInfo::s_xList.ForEach([&](ZT_ClientEntity_PlayerInfo* pxInfo) {
        if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()))
            raxPositions.push_back(pxActor->GetCurrentPosition());
    });
}

// -- the handler -----------------------------------------------------------------------

bool ZT_SquadBarkHandler::PlayDialogue(unsigned int uCategory, ZT_ServerEntity_Actor const* pxActor, bool bAllowCallResponse)
{
    return PlayDialogue(uCategory, pxActor ? pxActor->GetGuid() : kuNoGuid, bAllowCallResponse);
}

bool ZT_SquadBarkHandler::PlayDialogue(unsigned int uCategory, unsigned int uActorGuid, bool bAllowCallResponse)
{
    // The last category stays blocked for every actor, not just the one who spoke, until Update
    // clears it.
    if (!m_bBarksEnabled || !IsActorWithinHearingRange(uActorGuid) || uCategory == m_uLastCategory)
        return false;
    if (uCategory < kuNumCallResponseCategories && !m_bCallResponseRunning)
    {
        bool bTry = true;
        // With an actor and permission, the nearest squad mate becomes the responder, and without
        // one no exchange is tried. Otherwise no partner is sought, and PlayCallResponse works
        // with the pair already registered, refusing if either guid is kuNoGuid.
        if (uActorGuid != kuNoGuid && bAllowCallResponse)
        {
            unsigned int const uPartner = FindNearestCallResponsePartner(uActorGuid);
            bTry = uPartner != kuNoGuid;
            if (bTry)
                RegisterCallResponsePair(uActorGuid, uPartner);
        }
        if (bTry && PlayCallResponse(uCategory))
        {
            Played(uCategory);
            return true;
        }
    }
    // Reached when the category has no exchange, one is already running, or the attempt failed, so
    // a single bark can still be heard in each of these cases.
    if (!PlayBark(uCategory, uActorGuid, false))
        return false;
    Played(uCategory);
    return true;
}

// Called only after a success, so a refused request neither blocks its category nor restarts the
// timer.
void ZT_SquadBarkHandler::Played(unsigned int uCategory)
{
    m_uLastCategory = uCategory;
    m_fRepeatTimer = kfRepeatTime;
}

bool ZT_SquadBarkHandler::PlayBark(unsigned int uCategory, unsigned int uActorGuid, bool bForce)
{
    ZT_SquadBark_Neighbours& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xActor;
    // The hearing range is tested here as well as in PlayDialogue, so a direct call obeys it too.
    if (!rxNeighbours.FindActor(uActorGuid, xActor) || !IsActorWithinHearingRange(uActorGuid) || !xActor.bHasBrain)
        return false;
    // kuNumVoices, one past the last valid voice, marks an actor without a voice. The choice is
    // stored through SetVoice, so the actor keeps it for later barks, even if this one is refused
    // below.
    if (xActor.uVoice == kuNumVoices)
    {
        xActor.uVoice = rxNeighbours.ChooseRandomVoice(xActor.uAITypeHash, xActor.uNationality);
        rxNeighbours.SetVoice(uActorGuid, xActor.uVoice);
    }
    // Both values select the line, so each must be below its count before GetBarkLine is called.
    if (uCategory >= kuNumCategories || xActor.uVoice >= kuNumVoices)
        return false;
    // bForce overrides only this check (cutscene, player control, health). The tests above for
    // hearing range, brain, voice and category still apply.
    if (!ValidateActorForBark(uActorGuid, uCategory) && !bForce)
        return false;
    rxNeighbours.PlayLine(uActorGuid, rxNeighbours.GetBarkLine(xActor.uVoice, uCategory));
    return true;
}

bool ZT_SquadBarkHandler::PlayCallResponse(unsigned int uCategory)
{
    ZT_SquadBark_Neighbours& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xCaller, xResponder;
    if (uCategory >= kuNumCallResponseCategories || m_uCallerGuid == kuNoGuid || m_uResponderGuid == kuNoGuid ||
        !rxNeighbours.FindActor(m_uCallerGuid, xCaller) || !rxNeighbours.FindActor(m_uResponderGuid, xResponder))
        return false;
    unsigned int const uCombination = FindCombinationBP(m_uCallerGuid, m_uResponderGuid);
    ZT_CallResponseScript* const pxEntry = uCombination ? rxNeighbours.FindCallResponseScript(uCombination, uCategory) : nullptr;
    // ValidateActorVoices comes last because it can swap the actors' voices, which should happen
    // only once a free script has been found.
    if (!pxEntry || pxEntry->IsInUse() || !ValidateActorVoices(m_uCallerGuid, m_uResponderGuid, *pxEntry))
        return false;
    pxEntry->uCallerGuid = m_uCallerGuid;
    pxEntry->uResponderGuid = m_uResponderGuid;
    m_uLinesPlayed = 0;
    // No line is spoken here: a timer of zero lets the next update play the call line at once.
    m_fCallResponseTimer = 0.0f;
    m_bCallResponseRunning = true;
    m_pxScript = pxEntry;
    m_uRunningCategory = uCategory;
    return true;
}

// The first guid is the speaker; the second is only checked for being set. The response line is
// therefore played with the two guids exchanged.
void ZT_SquadBarkHandler::PlayCallResponseLine(unsigned int uCallerGuid, unsigned int uResponderGuid, unsigned int uLine)
{
    if (uCallerGuid == kuNoGuid || uResponderGuid == kuNoGuid)
        return;
    ZT_SquadBark_Neighbours::Get().PlayLine(uCallerGuid, uLine);
    ++m_uLinesPlayed;
    m_fCallResponseTimer = kfLineGap;
}

void ZT_SquadBarkHandler::RegisterCallResponsePair(unsigned int uCallerGuid, unsigned int uResponderGuid)
{
    m_uCallerGuid = uCallerGuid;
    m_uResponderGuid = uResponderGuid;
}

// Frees the pair here and in the running script. It needs m_pxScript, so EndCallResponse calls it
// before dropping that pointer.
void ZT_SquadBarkHandler::DeregisterResponsePair()
{
    m_uCallerGuid = m_uResponderGuid = kuNoGuid;
    if (m_pxScript)
        m_pxScript->uCallerGuid = m_pxScript->uResponderGuid = kuNoGuid;
}

unsigned int ZT_SquadBarkHandler::FindNearestCallResponsePartner(unsigned int uActorGuid) const
{
    using namespace ZT_SquadBarkHandler_Local;
    ZT_SquadBark_Neighbours const& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xActor;
    if (!rxNeighbours.FindActor(uActorGuid, xActor) || !xActor.bHasBrain)
        return kuNoGuid;
    std::vector<ZT_SquadBark_Neighbours::Member> axMembers;
    rxNeighbours.GetSquadMembers(uActorGuid, axMembers);
    unsigned int uBest = kuNoGuid;
    // Starting from the squared range makes it the outer limit as well as the first distance to
    // beat.
    float fBest = kfPartnerRange * kfPartnerRange;
    for (ZT_SquadBark_Neighbours::Member const& rxMember : axMembers)
    {
        if (rxMember.uActorGuid == uActorGuid)
            continue;
        // Measured to the member's last recorded position, with no lookup of the member itself;
        // whether it exists and has a brain is checked later, in PlayCallResponse and
        // FindCombinationBP.
        float const fDistance = DistanceSquared(rxMember.xLastPosition, xActor.xPosition);
        // The second test admits a member standing exactly at the range limit while none has been
        // chosen. After that only a strictly nearer one wins, so the first of two equally near
        // members is kept.
        if (fDistance < fBest || (uBest == kuNoGuid && fDistance == fBest))
        {
            fBest = fDistance;
            uBest = rxMember.uActorGuid;
        }
    }
    return uBest;
}

bool ZT_SquadBarkHandler::IsActorWithinHearingRange(unsigned int uActorGuid) const
{
    using namespace ZT_SquadBarkHandler_Local;
    ZT_SquadBark_Neighbours const& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xActor;
    if (!rxNeighbours.FindActor(uActorGuid, xActor))
        return false;
    std::vector<Tolva_Vector_3> axPlayers;
    rxNeighbours.GetPlayerPositions(axPlayers);
    // One player near enough is sufficient. The limit itself is out of range, and with no player
    // positions no actor is heard.
    for (Tolva_Vector_3 const& rxPlayer : axPlayers)
        if (DistanceSquared(rxPlayer, xActor.xPosition) < kfHearingRange * kfHearingRange)
            return true;
    return false;
}

bool ZT_SquadBarkHandler::ValidateActorForBark(unsigned int uActorGuid, unsigned int uCategory) const
{
    using namespace ZT_SquadBarkHandler_Local;
    ZT_SquadBark_Neighbours const& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xActor;
    if (!rxNeighbours.FindActor(uActorGuid, xActor) || rxNeighbours.IsCutsceneControllingCamera() || xActor.bPlayerControlled)
        return false;
    // Health of zero or less silences every category except 27 and 28.
    return xActor.fHealth > 0.0f || uCategory == kuDyingCategoryA || uCategory == kuDyingCategoryB;
}

bool ZT_SquadBarkHandler::ValidateActorsForCallResponse(unsigned int uCallerGuid, unsigned int uResponderGuid) const
{
    using namespace ZT_SquadBarkHandler_Local;
    ZT_SquadBark_Neighbours const& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xCaller, xResponder;
    if (!rxNeighbours.FindActor(uCallerGuid, xCaller) || !rxNeighbours.FindActor(uResponderGuid, xResponder))
        return false;
    // Written as a negated comparison, so a health that is not a number counts as dead too.
    if (!(xCaller.fHealth > 0.0f) || !(xResponder.fHealth > 0.0f))
        return false;
    // Uses the category of the running exchange, which PlayCallResponse stores: in category 12
    // either actor may be prone, while in others one prone actor is enough to fail.
    bool const bProneAllowed = m_uRunningCategory == kuProneCategory;
    return bProneAllowed || (xCaller.iStance != kiProneStance && xResponder.iStance != kiProneStance);
}

// Changes the caller's variable in place. FindCombinationBP passes the fields of its own local
// copies, so the actors keep their real types.
void ZT_SquadBarkHandler::OverrideAITypeForSpecials(unsigned int& ruAITypeHash)
{
    using namespace ZT_SquadBarkHandler_Local;
    if (ruAITypeHash == kuHeavy || ruAITypeHash == kuSpecialA || ruAITypeHash == kuSpecialB)
        ruAITypeHash = kuGrunt;
}

// Returns 0 for no combination, which PlayCallResponse treats as a refusal. The actors must share
// a nationality, so testing the caller's alone is enough to choose between the two groups of rows.
unsigned int ZT_SquadBarkHandler::FindCombinationBP(unsigned int uCallerGuid, unsigned int uResponderGuid) const
{
    using namespace ZT_SquadBarkHandler_Local;
    ZT_SquadBark_Neighbours const& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xCaller, xResponder;
    if (!rxNeighbours.FindActor(uCallerGuid, xCaller) || !rxNeighbours.FindActor(uResponderGuid, xResponder) || !xCaller.bHasBrain ||
        !xResponder.bHasBrain || xCaller.uNationality != xResponder.uNationality)
        return 0;
    OverrideAITypeForSpecials(xCaller.uAITypeHash);
    OverrideAITypeForSpecials(xResponder.uAITypeHash);
    bool const bOwn = xCaller.uNationality == kuOwnNationality;
    for (Combination const& rxRow : kaxCombinations)
        if (rxRow.bOwnNationality == bOwn && rxRow.uCaller == xCaller.uAITypeHash && rxRow.uResponder == xResponder.uAITypeHash)
            return rxRow.uHash;
    return 0;
}

bool ZT_SquadBarkHandler::ValidateActorVoices(unsigned int uCallerGuid, unsigned int uResponderGuid, ZT_CallResponseScript const& rxEntry)
{
    ZT_SquadBark_Neighbours& rxNeighbours = ZT_SquadBark_Neighbours::Get();
    ZT_SquadBark_Neighbours::Actor xCaller, xResponder;
    if (!rxNeighbours.FindActor(uCallerGuid, xCaller) || !rxNeighbours.FindActor(uResponderGuid, xResponder) || !xCaller.bHasBrain ||
        !xResponder.bHasBrain)
        return false;
    int const iLastVoice = static_cast<int>(kuNumVoices) - 1;
    // A script voice beyond the last valid one asks for no particular voice: if either is, both
    // actors keep what they have. Were there 4 voices, the last would be 3 and a script value of 4
    // would skip the swaps.
    if (rxEntry.iCallerVoice > iLastVoice || rxEntry.iResponderVoice > iLastVoice)
        return true;
    bool bOk = true;
    // Only an actor whose voice differs from the script's is swapped, and the responder is not
    // touched if the caller's swap fails.
    if (static_cast<int>(xCaller.uVoice) != rxEntry.iCallerVoice)
        bOk = rxNeighbours.SwapVoice(uCallerGuid, rxEntry.iCallerVoice);
    if (bOk && static_cast<int>(xResponder.uVoice) != rxEntry.iResponderVoice)
        return rxNeighbours.SwapVoice(uResponderGuid, rxEntry.iResponderVoice);
    return bOk;
}

void ZT_SquadBarkHandler::Update(float fGameStep)
{
    // The category is released on the update after the timer runs out: with 0.1 left, a step of
    // 0.25 gives -0.15 and the block still holds, then the next update clears it.
    if (m_fRepeatTimer > 0.0f)
        m_fRepeatTimer -= fGameStep;
    else
        m_uLastCategory = kuNoCategory;
    UpdateCallResponseBarks(fGameStep);
}

void ZT_SquadBarkHandler::Update() { Update(Tolva_Timers::GetGameTime()); }

void ZT_SquadBarkHandler::UpdateCallResponseBarks(float fGameStep)
{
    if (!m_bCallResponseRunning)
        return;
    m_fCallResponseTimer -= fGameStep;
    if (m_fCallResponseTimer > 0.0f || !m_pxScript)
        return;
    // The speakers come from the script, not from the registered pair, so registering another pair
    // during the exchange does not change who talks.
    unsigned int const uCaller = m_pxScript->uCallerGuid, uResponder = m_pxScript->uResponderGuid;
    // Checked again before each line, so an exchange ends without its response if either actor has
    // died or vanished since the call.
    if (!ValidateActorsForCallResponse(uCaller, uResponder))
    {
        EndCallResponse();
        return;
    }
    // The count picks the line: at 0 the caller speaks, the count becomes 1 and the timer is set
    // to kfLineGap; when that has run down the responder speaks, the count reaches 2 and the
    // exchange ends.
    if (m_uLinesPlayed == 0)
        PlayCallResponseLine(uCaller, uResponder, m_pxScript->uCallLine);
    else
        PlayCallResponseLine(uResponder, uCaller, m_pxScript->uResponseLine);
    if (m_uLinesPlayed >= 2)
        EndCallResponse();
}

// Clearing the running flag lets PlayDialogue start another exchange, and resetting the category
// keeps the prone exception from outlasting this one.
void ZT_SquadBarkHandler::EndCallResponse()
{
    DeregisterResponsePair();
    m_bCallResponseRunning = false;
    m_pxScript = nullptr;
    m_uRunningCategory = kuNoCategory;
}

void ZT_SquadBarkHandler::Shutdown()
{
    // Testing the script is enough, since PlayCallResponse sets it together with the running flag
    // and EndCallResponse clears both. Ending the run also releases the guids held in the script.
    if (m_pxScript)
        EndCallResponse();
}
