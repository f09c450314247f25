/*
 * Drives an animal's alert state from timers, health and a stored threat position, and turns each
 * state into path searches for one owned movement behaviour. Each frame the movement and the
 * timers advance first, then UpdateAlertState acts on the results. HandleThreat can change the
 * state between frames. Entering the wandering or fleeing state picks a destination and starts a
 * search; later updates poll the search status, start the traversal and decide what follows
 * arrival or failure. State, destinations and two of the timers go through the chunk stream in a
 * fixed order shared by writer and reader.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Animal/ZT_Behaviour_Animal_Movement.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <new>

namespace ZT_Brain_Animal_Local
{
constexpr float kfPi = 3.14159265358979f;
// Values named Squared are compared with MagnitudeSqd: 0.04 stands for 0.2 m, 0.01 for 0.1 m and
// 0.1 for about 0.32 m. The arrival ranges are plain distances handed to the movement.
constexpr float kfNearThreatSquared = 0.04f;
constexpr float kfArrivedSquared = 0.01f;
constexpr float kfWanderArrivedSquared = 0.1f;
constexpr float kfWanderArrivalRange = 0.05f;
constexpr float kfFleeArrivalRange = 0.15f;
constexpr unsigned int kuNoHint = 0xFFFFu;
} // namespace ZT_Brain_Animal_Local

ZT_Brain_Animal::ZT_Brain_Animal(Kovo_Brain_OwnerInterface* pxOwner) : Kovo_Brain(pxOwner)
{
    // Without this first wait the member would be 0, and a relaxed animal would start wandering on
    // its first update.
    m_fWanderWait = NewWanderWait();
}

ZT_Brain_Animal::~ZT_Brain_Animal()
{
    Kovo_Brain::Shutdown();
    // The member is cleared before the behaviour is destroyed, so GetMovementBehaviour cannot hand
    // out a dying object.
    Kovo_Behaviour* pxMovement = m_pxMovement;
    m_pxMovement = nullptr;
    DestroyBehaviour(pxMovement);
}

void ZT_Brain_Animal::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // The fallback values equal the member initialisers in the header. Radii and distances are
    // stored unsquared and squared at each comparison.
    Kovo_Brain::InitialiseFromBlueprint(rxBlueprint);
    m_fAlertTime = rxBlueprint.GetParameterAsFloat(0xE5781C7Au, 15.0f);
    m_fAlertRadius = rxBlueprint.GetParameterAsFloat(0xB935CBF7u, 5.0f);
    m_fFleeRadius = rxBlueprint.GetParameterAsFloat(0x417CC662u, 10.0f);
    m_fFleeDistance = rxBlueprint.GetParameterAsFloat(0x96FF2A04u, 50.0f);
    m_bMakesFleeNoise = rxBlueprint.GetParameterAsBool(0x1211953Fu, false);
}

unsigned int ZT_Brain_Animal::GetBehaviourSize(unsigned int uType) const
{
    // Must give the size of the class that CreateBehaviourHere constructs for the same type,
    // because placement new there does not check how much memory it was given.
    if (uType == Kovo_Behaviour_Movement::kuTypeID)
        return sizeof(ZT_Behaviour_Animal_Movement);
    return Kovo_Brain::GetBehaviourSize(uType);
}

Kovo_Behaviour* ZT_Brain_Animal::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    if (uType == Kovo_Behaviour_Movement::kuTypeID)
        return new (pMemory) ZT_Behaviour_Animal_Movement(*this);
    return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
}

void ZT_Brain_Animal::CreateStaticBehaviours()
{
    // Both OnActivate and ReadFromChunkStream call this, in either order, so a second call must
    // keep the existing movement instead of replacing it.
    if (m_pxMovement)
        return;
    m_pxMovement = static_cast<Kovo_Behaviour_Movement*>(CreateBehaviour(Kovo_Behaviour_Movement::kuTypeID));
    if (m_pxMovement)
        m_pxMovement->DoActivate();
}

void ZT_Brain_Animal::OnActivate()
{
    Kovo_Brain::OnActivate();
    // Home is taken anew from the current position on each activation. The result of the resolve
    // is not checked, so home is whatever ResolvePosition leaves in the vector.
    GetPosition(m_xHomePosition);
    ResolvePosition(m_xHomePosition);
    CreateStaticBehaviours();
    // CreateStaticBehaviours activates only a movement it has just made. One kept from before an
    // OnDeactivate has to be woken here.
    if (m_pxMovement && !m_pxMovement->IsActive())
        m_pxMovement->DoActivate();
}

void ZT_Brain_Animal::OnDeactivate()
{
    Kovo_Brain::OnDeactivate();
    if (m_pxMovement)
        m_pxMovement->DoDeactivate();
}

void ZT_Brain_Animal::ThreadedUpdate(float fTimeStep)
{
    Kovo_Brain::ThreadedUpdate(fTimeStep);
    if (m_pxMovement && !m_pxMovement->IsPaused())
        m_pxMovement->DoThreadedUpdate(fTimeStep);
}

void ZT_Brain_Animal::DoPerFrameUpdate(float fTimeStep)
{
    Kovo_Brain::DoPerFrameUpdate(fTimeStep);
    if (m_pxMovement && !m_pxMovement->IsPaused())
        m_pxMovement->DoPerFrameUpdate(fTimeStep);
    // Timers count down only while above zero and may end slightly below it: 0.01 less a step of
    // 0.03 leaves -0.02. They run before UpdateAlertState, so an expiry takes effect in the same
    // frame.
    if (m_fAlertTimer > 0.0f)
        m_fAlertTimer -= fTimeStep;
    if (m_fThreatIgnoreTimer > 0.0f)
        m_fThreatIgnoreTimer -= fTimeStep;
    if (m_fWanderWait > 0.0f && m_iAlertState == ANIMAL_RELAXED)
        m_fWanderWait -= fTimeStep;
    UpdateAlertState();
}

float ZT_Brain_Animal::DistanceSquaredTo(Tolva_Vector_3 const& rxPoint) const
{
    Tolva_Vector_3 xPosition;
    GetPosition(xPosition);
    return (rxPoint - xPosition).MagnitudeSqd();
}

bool ZT_Brain_Animal::ResolvePosition(Tolva_Vector_3& rxPosition) const
{
    return Tolva_AI_Navigation_System::ResolveToValidPosition(rxPosition, GetTestParams(),
                                                              ZT_Brain_Animal_Local::kuNoHint);
}

void ZT_Brain_Animal::StopTraversal()
{
    if (m_pxMovement)
        m_pxMovement->StopPathTraversal();
}

// The caller must have checked m_pxMovement. The old traversal and any search still working are
// stopped before the new search is asked for, so the two routes do not overlap.
void ZT_Brain_Animal::StartRoute(Tolva_Vector_3 const& rxDestination, float fArrivalRange)
{
    m_pxMovement->StopPathTraversal();
    if (m_pxMovement->GetSearchStatus() == Tolva_Navigation::kiStatusWorking)
        m_pxMovement->AsynchStopWork();
    m_pxMovement->SetArrivalRange(fArrivalRange);
    m_pxMovement->AsynchFindPathTo(rxDestination, false);
}

void ZT_Brain_Animal::UpdateAlertState()
{
    if (m_iAlertState == ANIMAL_DEAD)
        return;
    // An animal without an owner, or whose owner reports no health, counts as alive. Only a health
    // actually read as zero or less kills it.
    float fHealth = 1.0f, fMaxHealth = 1.0f;
    if (Kovo_Brain_OwnerInterface const* pxOwner = GetOwnerInterface();
        pxOwner && pxOwner->GetHealth(fHealth, fMaxHealth) && fHealth <= 0.0f)
    {
        SwitchAlertState(ANIMAL_DEAD);
        return;
    }
    if ((m_iAlertState == ANIMAL_ALERT || m_iAlertState == ANIMAL_FLEEING) && !HasThreat())
    {
        DeescalateAnimal();
        return;
    }
    switch (m_iAlertState)
    {
    case ANIMAL_RELAXED:
        // Switching to relaxed clears the threat, so one found here was set afterwards, for
        // example by a direct SetThreatPosition call or a record. HandleThreat moves the animal to
        // alert by itself.
        if (HasThreat() && DistanceSquaredTo(m_xThreatPosition) < m_fAlertRadius * m_fAlertRadius)
        {
            m_iAlertState = ANIMAL_ALERT;
            m_fAlertTimer = m_fAlertTime;
        }
        else if (m_fWanderWait <= 0.0f)
            SwitchAlertState(ANIMAL_WANDERING);
        break;
    case ANIMAL_WANDERING:
        UpdateWandering();
        break;
    case ANIMAL_ALERT:
        // With the default radii a threat that alerts the animal at 4 m also makes it flee on the
        // next update, since 16 is below 100. The alert timer matters once the threat is at or
        // beyond the flee radius.
        if (DistanceSquaredTo(m_xThreatPosition) < m_fFleeRadius * m_fFleeRadius)
            SwitchAlertState(ANIMAL_FLEEING);
        else if (m_fAlertTimer < 0.0f)
            SwitchAlertState(ANIMAL_RELAXED);
        break;
    case ANIMAL_FLEEING:
        UpdateFleeing();
        break;
    default:
        break;
    }
}

void ZT_Brain_Animal::UpdateWandering()
{
    using namespace ZT_Brain_Animal_Local;
    // A missing movement counts as a failed search, so the code past the status checks can use the
    // pointer without testing it again.
    int const iStatus = m_pxMovement ? m_pxMovement->GetSearchStatus() : Tolva_Navigation::kiStatusFailed;
    if (iStatus == Tolva_Navigation::kiStatusFailed)
    {
        SwitchAlertState(ANIMAL_RELAXED);
        return;
    }
    // The search is still under way; the state is kept and the status is polled again next frame.
    if (iStatus != Tolva_Navigation::kiStatusDone)
        return;
    if (DistanceSquaredTo(m_xWanderDestination) < kfWanderArrivedSquared)
        SwitchAlertState(ANIMAL_RELAXED);
    else if (!m_pxMovement->GetTraversalWanted())
    {
        m_pxMovement->SetSpeed(0.0f);
        m_pxMovement->StartPathTraversal();
    }
}

void ZT_Brain_Animal::UpdateFleeing()
{
    using namespace ZT_Brain_Animal_Local;
    // With the default 50 this is 2500 - 4 = 2496, a distance of about 49.96 m.
    float const fFarSquared = m_fFleeDistance * m_fFleeDistance - 4.0f;
    bool const bAtDestination = DistanceSquaredTo(m_xFleeDestination) < kfArrivedSquared;
    // Both conditions are needed to calm down. An animal that arrives with the threat still 30 m
    // away (900 against 2496) goes on to the tests below and flees again from where it stands.
    if (DistanceSquaredTo(m_xThreatPosition) > fFarSquared && bAtDestination)
    {
        StopTraversal();
        m_iAlertState = ANIMAL_ALERT;
        m_fAlertTimer = m_fAlertTime;
        return;
    }
    int const iStatus = m_pxMovement ? m_pxMovement->GetSearchStatus() : Tolva_Navigation::kiStatusFailed;
    if (iStatus == Tolva_Navigation::kiStatusFailed)
    {
        // Passing the animal's own position makes SetThreatPosition choose a random point around
        // it, so the next attempt heads in a new direction instead of repeating the one that
        // failed.
        Tolva_Vector_3 xOwn;
        GetPosition(xOwn);
        SetThreatPosition(xOwn);
        SwitchAlertState(ANIMAL_FLEEING);
        return;
    }
    if (iStatus != Tolva_Navigation::kiStatusDone)
        return;
    if (bAtDestination)
        SwitchAlertState(ANIMAL_FLEEING);
    else if (!m_pxMovement->GetTraversalWanted())
    {
        m_pxMovement->SetSpeed(0.0f);
        m_pxMovement->StartPathTraversal();
    }
}

void ZT_Brain_Animal::SwitchAlertState(int iState)
{
    // Fleeing again from fleeing is left out because StartRoute stops the old route itself.
    if (m_iAlertState == ANIMAL_WANDERING || (m_iAlertState == ANIMAL_FLEEING && iState != ANIMAL_FLEEING))
        StopTraversal();
    // Stored before the switch because the route functions may change the state again when they
    // find no destination. That nested change must stand, so nothing may write the state after the
    // switch.
    m_iAlertState = iState;
    switch (iState)
    {
    case ANIMAL_RELAXED:
        m_fWanderWait = NewWanderWait();
        m_fAlertTimer = 0.0f;
        // Clearing the threat also drops the distance that new threats are measured against, so
        // HandleThreat will consider the next one however far away it is.
        m_xThreatPosition = {};
        break;
    case ANIMAL_WANDERING:
        m_fAlertTimer = 0.0f;
        FindRouteToWander();
        break;
    case ANIMAL_ALERT:
        m_fAlertTimer = m_fAlertTime;
        break;
    case ANIMAL_FLEEING:
        FindRouteToFleePosition();
        break;
    case ANIMAL_DEAD:
        m_xThreatPosition = {};
        // Wandering and fleeing were already stopped above; this covers a traversal still wanted
        // in another state.
        if (m_pxMovement && m_pxMovement->GetTraversalWanted())
            m_pxMovement->StopPathTraversal();
        break;
    default:
        break;
    }
}

void ZT_Brain_Animal::SetThreatPosition(Tolva_Vector_3 const& rxPosition)
{
    using namespace ZT_Brain_Animal_Local;
    Tolva_Vector_3 xOwn;
    GetPosition(xOwn);
    if ((rxPosition - xOwn).MagnitudeSqd() <= kfNearThreatSquared)
    {
        // A point on the unit sphere around the animal: an angle round the
        // vertical and a height, both uniform.
        Tolva_RandomGenerator& rxRandom = GetRandomGenerator();
        float const fAngle = 2.0f * kfPi * rxRandom.GetUnitFloat();
        float const fHeight = 2.0f * rxRandom.GetUnitFloat() - 1.0f;
        // The horizontal radius at that height: 0.6 gives 0.8, as 0.36 + 0.64 = 1. The fmax keeps
        // rounding from passing a negative number to sqrt.
        float const fAcross = std::sqrt(std::fmax(0.0f, 1.0f - fHeight * fHeight));
        m_xThreatPosition = xOwn + Tolva_Vector_3{fAcross * std::cos(fAngle), fHeight, fAcross * std::sin(fAngle)};
    }
    else
        m_xThreatPosition = rxPosition;
    m_fThreatIgnoreTimer = kfThreatIgnoreTime;
}

void ZT_Brain_Animal::HandleThreat(Tolva_Vector_3 const& rxPosition, bool bForce, bool bQuiet)
{
    // A forced threat skips the ignore timer, the comparison with the known threat and the radii.
    // It is stored exactly as given, without the replacement of near points, and does not restart
    // the ignore timer.
    if (bForce)
    {
        m_xThreatPosition = rxPosition;
        SwitchAlertState(ANIMAL_FLEEING);
    }
    else if (m_fThreatIgnoreTimer <= 0.0f &&
             (!HasThreat() || DistanceSquaredTo(rxPosition) < DistanceSquaredTo(m_xThreatPosition)))
    {
        float const fDistanceSquared = DistanceSquaredTo(rxPosition);
        switch (m_iAlertState)
        {
        case ANIMAL_RELAXED:
        case ANIMAL_WANDERING:
            if (fDistanceSquared <= m_fAlertRadius * m_fAlertRadius)
            {
                SetThreatPosition(rxPosition);
                if (m_iAlertState == ANIMAL_WANDERING)
                    StopTraversal();
                m_iAlertState = ANIMAL_ALERT;
                m_fAlertTimer = m_fAlertTime;
            }
            break;
        // A threat beyond the flee radius changes nothing here: the known threat and the running
        // alert timer both stay.
        case ANIMAL_ALERT:
            if (fDistanceSquared <= m_fFleeRadius * m_fFleeRadius)
            {
                SetThreatPosition(rxPosition);
                SwitchAlertState(ANIMAL_FLEEING);
            }
            break;
        case ANIMAL_FLEEING:
            if (!m_bKeepsFleeRoute)
            {
                SetThreatPosition(rxPosition);
                // The state is already fleeing, so only the route is renewed.
                FindRouteToFleePosition();
            }
            break;
        default:
            break;
        }
    }
    // Worked out on every call, even when the threat was ignored. A quiet call therefore clears a
    // request that has not been taken yet.
    m_bFleeNoisePending = m_bMakesFleeNoise && m_iAlertState == ANIMAL_FLEEING && !bQuiet;
}

bool ZT_Brain_Animal::GenerateWanderPosition()
{
    Tolva_Vector_3 xOwn;
    GetPosition(xOwn);
    if (xOwn.MagnitudeSqd() == 0.0f)
        return false;
    // The heading depends on the distance to home. From 0.25 m outwards it points home, which
    // keeps the animal from drifting off. Closer in it is reversed, so at 0.1 m (0.01 against
    // 0.0625) the animal heads away. Within about 1 mm the difference is too short to give a
    // direction, and row 2 of the orientation is used.
    Tolva_Vector_3 xDirection = m_xHomePosition - xOwn;
    float const fHomeSquared = xDirection.MagnitudeSqd();
    if (fHomeSquared < 1.0e-6f)
    {
        Tolva_Matrix_3x3 xOrientation;
        GetOrientation(xOrientation);
        xDirection = xOrientation.GetRow(2);
    }
    else if (fHomeSquared < 0.0625f)
        xDirection = -xDirection;
    Tolva_Vector_3 xCandidate =
        xOwn + xDirection.ChooseRandomDirectionInCone(ZT_Brain_Animal_Local::kfPi * 0.5f, 0.0f) * kfWanderDistance;
    if (!ResolvePosition(xCandidate))
        return false;
    // Written only after the candidate resolves, so a failed pick leaves the earlier destination
    // unchanged.
    m_xWanderDestination = xCandidate;
    return true;
}

bool ZT_Brain_Animal::GenerateFleePosition()
{
    Tolva_Vector_3 xOwn;
    GetPosition(xOwn);
    if (xOwn.MagnitudeSqd() == 0.0f)
        return false;
    // Points from the threat through the animal. With the threat at (5, 0, 0) and the animal at
    // (8, 0, 0) it is (3, 0, 0), and the candidate lies around (58, 0, 0) at the default flee
    // distance.
    Tolva_Vector_3 const xAway = xOwn - m_xThreatPosition;
    Tolva_Vector_3 xCandidate =
        xOwn + xAway.ChooseRandomDirectionInCone(ZT_Brain_Animal_Local::kfPi / 6.0f, 0.0f) * m_fFleeDistance;
    if (!ResolvePosition(xCandidate))
        return false;
    m_xFleeDestination = xCandidate;
    return true;
}

void ZT_Brain_Animal::FindRouteToWander()
{
    if (!GenerateWanderPosition())
    {
        // Going back to relaxed draws a new wait, so a failed pick is retried after 20 to 30 s and
        // not on every frame.
        SwitchAlertState(ANIMAL_RELAXED);
        return;
    }
    if (m_pxMovement)
        StartRoute(m_xWanderDestination, ZT_Brain_Animal_Local::kfWanderArrivalRange);
}

void ZT_Brain_Animal::FindRouteToFleePosition()
{
    // The result is ignored on purpose of the test below: after a failed pick an earlier
    // destination is still used, and only a zero vector, meaning none was ever set, turns the
    // animal alert.
    GenerateFleePosition();
    if (m_xFleeDestination.MagnitudeSqd() == 0.0f)
    {
        if (m_iAlertState == ANIMAL_WANDERING || m_iAlertState == ANIMAL_FLEEING)
            StopTraversal();
        m_iAlertState = ANIMAL_ALERT;
        m_fAlertTimer = m_fAlertTime;
        return;
    }
    if (m_pxMovement)
        StartRoute(m_xFleeDestination, ZT_Brain_Animal_Local::kfFleeArrivalRange);
}

void ZT_Brain_Animal::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromChunkStream must take the fields in exactly this order and width. The ignore timer,
    // the noise flags and m_bKeepsFleeRoute are not written, so a brain that reads the record
    // keeps its own values for them.
    rxStream << kuRecordVersion;
    Kovo_Brain::WriteToChunkStream(rxStream);
    rxStream << 1u << static_cast<unsigned char>(m_pxMovement ? 1 : 0);
    if (m_pxMovement)
        m_pxMovement->WriteToChunkStream(rxStream);
    rxStream << m_fAlertTimer << m_xThreatPosition << m_iAlertState << m_xFleeDestination << m_xHomePosition
             << m_xWanderDestination << m_fWanderWait;
}

bool ZT_Brain_Animal::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader's scope ends before the base class reads its part from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion != kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Animal brain record: version %u is not read (only 0)", uVersion);
            return false;
        }
    }
    if (!Kovo_Brain::ReadFromChunkStream(rxStream))
        return false;
    // The movement must exist before its part of the record arrives. If the present byte is 0, the
    // movement made here simply stays as it is.
    CreateStaticBehaviours();
    unsigned int uCount = 0;
    bool bPresent = false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uCount) || uCount != 1 || !xIn.ReadBool(bPresent))
        {
            Tolva_CommandConsole::Printf("Animal brain record: %u static behaviours (1 expected)", uCount);
            return false;
        }
    }
    if (bPresent && (!m_pxMovement || !m_pxMovement->ReadFromChunkStream(rxStream)))
    {
        Tolva_CommandConsole::Printf("Animal brain record: the movement does not read");
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    // Read into locals first, so a short record or a bad state leaves these members untouched. The
    // base brain and the movement have already taken their parts by then.
    float fAlertTimer = 0.0f, fWanderWait = 0.0f;
    Tolva_Vector_3 xThreat, xFlee, xHome, xWander;
    int iState = 0;
    xIn.Read(fAlertTimer);
    xIn.Read(xThreat);
    xIn.Read(iState);
    xIn.Read(xFlee);
    xIn.Read(xHome);
    xIn.Read(xWander);
    xIn.Read(fWanderWait);
    if (!xIn.IsOk() || iState < ANIMAL_RELAXED || iState > ANIMAL_DEAD)
    {
        Tolva_CommandConsole::Printf("Animal brain record: cut short or state %d (0 to 4)", iState);
        return false;
    }
    m_fAlertTimer = fAlertTimer;
    m_xThreatPosition = xThreat;
    // Assigned directly because SwitchAlertState would reset timers, clear the threat or start a
    // new search over the values just restored.
    m_iAlertState = iState;
    m_xFleeDestination = xFlee;
    m_xHomePosition = xHome;
    m_xWanderDestination = xWander;
    m_fWanderWait = fWanderWait;
    return true;
}
