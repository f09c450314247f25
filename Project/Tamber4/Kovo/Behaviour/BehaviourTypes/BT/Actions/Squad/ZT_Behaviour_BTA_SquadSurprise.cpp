/*
 * Turns the surprise of single members into one reaction of the whole squad. Registrations sit in
 * eight buckets picked by the low bits of the guid, each with the time at which it falls due.
 * Update drives the rest: it ends the node without a squad or with nothing left to wait for, picks
 * the commander once its timer runs out, and at the first due registration makes the squad react
 * and finishes. A commander timer of zero means that no choice is pending, and a reaction time of
 * zero means that none is set.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_Behaviour_BTA_SquadSurprise_Local
{
namespace
{
constexpr char const* kszWhat = "Squad surprise";
constexpr unsigned int kuStanceIncapacitated = 3;
constexpr float kfRenderedWithin = 0.25f;

float Now() { return Tolva_Timers::GetLocalScaledTime(); }

bool Refuse(char const* szWhy, unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("%s record (version %u): %s", kszWhat, uVersion, szWhy);
    return false;
}

// Alive and standing, crouching or prone.
bool CanTakePart(ZT_ServerEntity_Actor const* pxActor)
{
    return pxActor && pxActor->GetHealth() > 0.0f && pxActor->GetCurrentStance() != static_cast<int>(kuStanceIncapacitated);
}
} // namespace
} // namespace ZT_Behaviour_BTA_SquadSurprise_Local

namespace SquadSurpriseLocal = ZT_Behaviour_BTA_SquadSurprise_Local;

// The armed timer also keeps the node alive while nobody has registered yet, since Update ends an
// empty surprise once the timer is zero.
bool ZT_Behaviour_BTA_SquadSurprise::Activate()
{
    bool const bActivated = ZT_Behaviour_BTA_SquadBase::Activate();
    m_uCommanderGuid = kuNoGuid;
    m_fCommanderTimer = SquadSurpriseLocal::Now() + kfCommanderDelay;
    return bActivated;
}

void ZT_Behaviour_BTA_SquadSurprise::ClearCollections()
{
    for (std::vector<Registered>& raxBucket : m_axBuckets)
        raxBucket.clear();
}

// A member that registers again keeps its first time, so repeated surprises cannot put the
// reaction off: registered at 10.0 and again at 11.0, it stays due at 12.0.
void ZT_Behaviour_BTA_SquadSurprise::RegisterNPC(unsigned int uGuid)
{
    float fTime = 0.0f;
    if (!FindReactionTime(uGuid, fTime))
        Bucket(uGuid).push_back(Registered{uGuid, SquadSurpriseLocal::Now() + kfReactionDelay});
}

unsigned int ZT_Behaviour_BTA_SquadSurprise::GetNumRegistered() const
{
    unsigned int uCount = 0;
    for (std::vector<Registered> const& raxBucket : m_axBuckets)
        uCount += static_cast<unsigned int>(raxBucket.size());
    return uCount;
}

bool ZT_Behaviour_BTA_SquadSurprise::FindReactionTime(unsigned int uGuid, float& rfTime) const
{
    // The mask works as a modulo because the bucket count is a power of two; guid 13 lands in
    // bucket 5 (13 & 7).
    for (Registered const& rxEntry : m_axBuckets[uGuid & (kuBuckets - 1)])
        if (rxEntry.uGuid == uGuid)
        {
            rfTime = rxEntry.fReactionTime;
            return true;
        }
    return false;
}

void ZT_Behaviour_BTA_SquadSurprise::OnMemberDeath(unsigned int uGuid)
{
    std::vector<Registered>& raxBucket = Bucket(uGuid);
    raxBucket.erase(std::remove_if(raxBucket.begin(), raxBucket.end(), [uGuid](Registered const& rxEntry) { return rxEntry.uGuid == uGuid; }),
                    raxBucket.end());
    // Losing the commander arms a new choice among those still registered; the entry is erased
    // first so that the dead member is no candidate.
    if (uGuid == m_uCommanderGuid)
    {
        m_uCommanderGuid = kuNoGuid;
        m_fCommanderTimer = SquadSurpriseLocal::Now() + kfCommanderDelay;
    }
}

// Being rendered outweighs the rest, which adds up to 600 at most. Rendered 0.1 s ago, 20 m away
// and dead ahead scores 1000 + 80 + 500 = 1580; the same member behind the camera gets 1080, as
// the negative dot product is cut to zero. Without an actor just the render part counts.
float ZT_Behaviour_BTA_SquadSurprise::CalculateCommanderScore(unsigned int uGuid, Tolva_Vector_3 const& rxCameraPosition,
                                                              Tolva_Matrix_3x3 const& rxCameraOrientation) const
{
    float fScore = 0.0f;
    float fRendered = 0.0f;
    if (ZT_SquadTally_Neighbours::Get().GetLastRenderTime(uGuid, fRendered) &&
        SquadSurpriseLocal::Now() - fRendered <= SquadSurpriseLocal::kfRenderedWithin)
        fScore = 1000.0f;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return fScore;
    Tolva_Vector_3 xTo = pxActor->GetPosition() - rxCameraPosition;
    fScore += std::max(0.0f, 100.0f - xTo.Magnitude());
    xTo.Normalise();
    fScore += std::max(0.0f, 500.0f * xTo.Dot(rxCameraOrientation.GetColumn(2)));
    return fScore;
}

void ZT_Behaviour_BTA_SquadSurprise::AssignCommander()
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    // A commander barks in place of reacting, so a squad with a strength below two gets none and
    // its member reacts itself.
    if (pxSquad && pxSquad->GetStrength() >= 2)
    {
        Tolva_Vector_3 xCamera;
        Tolva_Matrix_3x3 xOrientation;
        if (!ZT_SquadTally_Neighbours::Get().GetCamera(pxSquad->GetBestThreatGuid(), xCamera, xOrientation))
        {
            xCamera = Tolva_Vector_3();
            xOrientation = Tolva_Matrix_3x3();
        }
        float fBest = 0.0f;
        for (std::vector<Registered> const& raxBucket : m_axBuckets)
            for (Registered const& rxEntry : raxBucket)
            {
                if (!SquadSurpriseLocal::CanTakePart(ZT_ServerEntity_Actor::FindActor(rxEntry.uGuid)))
                    continue;
                float const fScore = CalculateCommanderScore(rxEntry.uGuid, xCamera, xOrientation);
                // The strict comparison from zero passes over a member that scores nothing, and on
                // a tie the first in bucket order wins.
                if (fScore > fBest)
                {
                    fBest = fScore;
                    m_uCommanderGuid = rxEntry.uGuid;
                }
            }
    }
    // Zeroed even when nobody was chosen, so Update does not repeat the choice and may end the
    // node once no registration is left.
    m_fCommanderTimer = 0.0f;
}

bool ZT_Behaviour_BTA_SquadSurprise::IsReactionDue()
{
    float const fNow = SquadSurpriseLocal::Now();
    ZT_SquadTally_Neighbours const& rxNeighbours = ZT_SquadTally_Neighbours::Get();
    for (std::vector<Registered>& raxBucket : m_axBuckets)
        for (Registered& rxEntry : raxBucket)
        {
            if (rxEntry.fReactionTime == 0.0f)
                continue;
            // The flinch is looked at before the due test, so it holds back even a reaction due in
            // this very update. Due at 12.0, a flinch at 11.5 moves it to 12.5, while one at 10.5
            // leaves it, as 11.5 is earlier.
            if (rxNeighbours.IsFlinching(rxEntry.uGuid))
                rxEntry.fReactionTime = std::max(rxEntry.fReactionTime, fNow + kfFlinchDelay);
            if (fNow - rxEntry.fReactionTime >= 0.0f)
                return true;
        }
    return false;
}

// Goes through the squad's members rather than the registrations, so those who were not surprised
// themselves react too.
void ZT_Behaviour_BTA_SquadSurprise::ReactAsSquad()
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad)
        return;
    unsigned int const uThreat = pxSquad->GetBestThreatGuid();
    unsigned int const uState = pxSquad->DetermineHighestMemberKnownLKPState(uThreat);
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_ServerEntity_Actor* const pxActor = ZT_SquadTally::ActorOf(pxSquad->GetMember(u));
        Kovo_Project_Brain* const pxBrain = ZT_SquadTally::BrainOf(pxActor);
        if (!SquadSurpriseLocal::CanTakePart(pxActor) || !pxBrain)
            continue;
        if (pxActor->GetGuid() == m_uCommanderGuid)
        {
            ZT_SquadTally_Neighbours::Get().PlayDialogue(kuBarkCommander, m_uCommanderGuid);
            continue;
        }
        pxBrain->SetKnownLKPState(uThreat, uState);
        pxBrain->TriggerAIReaction(kuReactionSurprised, false);
    }
}

void ZT_Behaviour_BTA_SquadSurprise::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_SquadBase::Update(fTimeStep);
    if (!FindSquad())
    {
        Finish(false);
        return;
    }
    unsigned int const uRegistered = GetNumRegistered();
    if (m_fCommanderTimer == 0.0f && uRegistered == 0)
    {
        Finish(false);
        return;
    }
    // The choice precedes the reaction test because ReactAsSquad needs to know whom to leave out.
    if (m_fCommanderTimer > 0.0f && SquadSurpriseLocal::Now() - m_fCommanderTimer >= 0.0f)
        AssignCommander();
    if (uRegistered == 0 || !IsReactionDue())
        return;
    ReactAsSquad();
    Finish(false);
}

bool ZT_Behaviour_BTA_SquadSurprise::ReadRegistered(Tolva_RecordReader& rxIn)
{
    unsigned int uForm = 0, uCount = 0;
    if (!rxIn.Read(uForm) || !rxIn.Read(uCount))
        return false;
    // Eight bytes are one guid and one float; checking the room first keeps a wrong count from
    // driving the loop. The old registrations are dropped after this test, so a refused table
    // leaves them as they were.
    if (uForm != 1 || !rxIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("%s record: a table of form %u with %u entries is refused", SquadSurpriseLocal::kszWhat, uForm, uCount);
        return false;
    }
    ClearCollections();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Registered xEntry{kuNoGuid, 0.0f};
        float fAge = 0.0f;
        if (!rxIn.Read(xEntry.uGuid) || !rxIn.Read(fAge) || !std::isfinite(fAge))
            return false;
        xEntry.fReactionTime = ZT_SquadTally::FromAge(fAge);
        float fKnown = 0.0f;
        if (!FindReactionTime(xEntry.uGuid, fKnown))
            Bucket(xEntry.uGuid).push_back(xEntry);
    }
    return true;
}

bool ZT_Behaviour_BTA_SquadSurprise::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return SquadSurpriseLocal::Refuse("cut short", uVersion);
    }
    // An unread version returns true with just the version number taken from the stream, and the
    // node keeps its current state.
    if (uVersion == 0 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("%s record: version %u is not read (1 to %u)", SquadSurpriseLocal::kszWhat, uVersion, kuRecordVersion);
        return true;
    }
    bool bStop = false;
    if (!ReadSquadBlock(rxStream, bStop))
        return SquadSurpriseLocal::Refuse("cut short", uVersion);
    if (bStop)
        return true;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_uCommanderGuid))
        return SquadSurpriseLocal::Refuse("cut short", uVersion);
    if (uVersion == 1)
        return true;
    float fAge = 0.0f;
    if (!xIn.Read(fAge) || !std::isfinite(fAge))
        return SquadSurpriseLocal::Refuse("cut short or a time that is not finite", uVersion);
    m_fCommanderTimer = ZT_SquadTally::FromAge(fAge);
    return ReadRegistered(xIn) || SquadSurpriseLocal::Refuse("cut short or a time that is not finite", uVersion);
}

void ZT_Behaviour_BTA_SquadSurprise::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(rxStream);
    // The literal 1 is the table form that ReadRegistered insists on, and the count has to match
    // the pairs written below.
    rxStream << m_uCommanderGuid << ZT_SquadTally::ToAge(m_fCommanderTimer) << 1u << GetNumRegistered();
    for (std::vector<Registered> const& raxBucket : m_axBuckets)
        for (Registered const& rxEntry : raxBucket)
            rxStream << rxEntry.uGuid << ZT_SquadTally::ToAge(rxEntry.fReactionTime);
}
