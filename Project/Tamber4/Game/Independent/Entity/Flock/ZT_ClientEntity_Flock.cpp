/*
 * Builds a flock's birds from the create message, applies later messages to them, and carries
 * their state into and out of a save record. The birds live in parallel arrays that share one
 * index, so a step that adds or clears birds must treat the arrays alike. Messages set states,
 * targets and deaths; ThreadedUpdate then steers the birds and places their models, and Update
 * finishes the main-thread work. The nested flocking engine copies the airborne birds into its
 * cache and hands the steered velocities back through ApplyPhysics. Incoming data is read whole
 * before it replaces what the flock holds.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <new>

// The constructor inserts each flock under its guid and the destructor erases it, so Find sees a
// flock for just as long as it exists.
Tolva_EntityHashTable<ZT_ClientEntity_Flock> ZT_ClientEntity_Flock::s_xList(16);

namespace ZT_ClientEntity_Flock_Local
{
namespace
{
// GetClosestBirdToPosition returns a reference, so "no bird" needs an object that outlives the
// call. Its address, not its zero value, marks the case inside that method.
Tolva_Vector_3 const kxNoBird(0.0f, 0.0f, 0.0f);
constexpr float kfDropProbeLength = 1000.0f;
constexpr float kfDropProbeLift = 0.1f;

// Holding place for a create stream. ReadCreate may fail halfway and leave this partly filled,
// while the flock itself stays untouched.
struct CreateData
{
    unsigned int uBlueprintType = 0;
    Tolva_Vector_3 xCentre;
    int iState = ZT_FLOCK_STATE_UNPOPULATED;
    std::vector<Tolva_Vector_3> axPositions;
    std::vector<Tolva_Matrix_3x3> axOrientations;
    std::vector<unsigned int> auStates;
    std::vector<Tolva_Vector_3> axSpots;
    std::vector<Tolva_Matrix_3x3> axSpotOrientations;
};

// Checks a count before any loop trusts it: it must not exceed the bird limit, and the bytes left
// must hold that many records of the smallest size. Otherwise a corrupt count could drive a long
// run of reads.
bool ReadCount(Tolva_RecordReader& rxIn, unsigned int uGuid, char const* szWhat, unsigned int uMinBytesEach, unsigned int& ruCount)
{
    if (!rxIn.Read(ruCount))
        return false;
    if (ruCount > ZT_FlockData::kuMaxBirds || !rxIn.HasRoomFor(ruCount, uMinBytesEach))
    {
        Tolva_CommandConsole::Printf("Flock %u: %u %s in the create data cannot be right (at most %u)\n", uGuid, ruCount, szWhat,
                                     ZT_FlockData::kuMaxBirds);
        return false;
    }
    return true;
}

// A quaternion of zero length cannot be normalised, so it becomes the identity rotation. Others
// are scaled to unit length first, which keeps scale out of the matrix.
Tolva_Matrix_3x3 ToMatrix(Tolva_Quat const& rxQuat)
{
    Tolva_Matrix_3x3 xMatrix;
    Tolva_Quat xUnit = rxQuat;
    if (xUnit.MagnitudeSqd() <= 0.0f)
        xUnit = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    xUnit.GetNormalised().ToMatrix(xMatrix);
    return xMatrix;
}

// The order of reads is the stream's layout: type, centre, flock state, birds, landing spots, bird
// states. The sizes given to ReadCount follow from the fields: 12 bytes of position and 16 of
// rotation make 28 for a spot, and the dead flag makes 29 for a bird.
bool ReadCreate(Tolva_RecordReader& rxIn, unsigned int uGuid, CreateData& rxOut)
{
    unsigned int uBirds = 0, uSpots = 0, uStates = 0;
    if (!rxIn.Read(rxOut.uBlueprintType) || !rxIn.Read(rxOut.xCentre) || !rxIn.Read(rxOut.iState) ||
        !ReadCount(rxIn, uGuid, "birds", 29, uBirds))
        return false;
    for (unsigned int u = 0; u < uBirds; ++u)
    {
        Tolva_Vector_3 xAt;
        Tolva_Quat xOri;
        bool bDead = false;
        if (!rxIn.Read(xAt) || !rxIn.Read(xOri) || !rxIn.ReadBool(bDead))
            return false;
        rxOut.axPositions.push_back(xAt);
        rxOut.axOrientations.push_back(ToMatrix(xOri));
        // This is only a first state: the list of bird states at the end of the stream overrides
        // it where it has an entry.
        rxOut.auStates.push_back(bDead ? ZT_FlockData::BIRD_DEAD : ZT_FlockData::BIRD_IDLE);
    }
    if (!ReadCount(rxIn, uGuid, "landing spots", 28, uSpots))
        return false;
    for (unsigned int u = 0; u < uSpots; ++u)
    {
        Tolva_Vector_3 xAt;
        Tolva_Quat xOri;
        if (!rxIn.Read(xAt) || !rxIn.Read(xOri))
            return false;
        rxOut.axSpots.push_back(xAt);
        rxOut.axSpotOrientations.push_back(ToMatrix(xOri));
    }
    if (!ReadCount(rxIn, uGuid, "bird states", 4, uStates))
        return false;
    for (unsigned int u = 0; u < uStates; ++u)
    {
        unsigned int uState = 0;
        if (!rxIn.Read(uState))
            return false;
        // One bad state refuses the whole stream, even when it belongs to an entry beyond the last
        // bird.
        if (uState > ZT_FlockData::kuMaxBirdState)
        {
            Tolva_CommandConsole::Printf("Flock %u: bird state %u is not a bird state\n", uGuid, uState);
            return false;
        }
        // The list may differ in length from the birds. With three birds and two states, bird 2
        // keeps the state from its dead flag; with five states, the last two are read and dropped.
        if (u < rxOut.auStates.size())
            rxOut.auStates[u] = uState;
    }
    return true;
}
} // namespace
} // namespace ZT_ClientEntity_Flock_Local

// Tolva_Entity is a virtual base, so this class has to initialise it itself. The generator's seeds
// depend on the guid alone, with unsigned wrap-around; guid 0 gives a first seed of 1. The flock
// has no birds until a create stream is read.
ZT_ClientEntity_Flock::ZT_ClientEntity_Flock(unsigned int uGuid)
    : Tolva_Entity(ZT_FlockData::kusClassID, uGuid), Tolva_Entity_Renderable(ZT_FlockData::kusClassID, uGuid), m_xFlock(*this),
      m_xRandom(uGuid * 2654435761u + 1u, uGuid ^ 0x5BD1E995u)
{
    for (auto* pxList : {&m_auBirdStates})
        pxList->reserve(ZT_FlockData::kuMaxBirds);
    m_axBirdPositions.reserve(ZT_FlockData::kuMaxBirds);
    m_axBirdVelocities.reserve(ZT_FlockData::kuMaxBirds);
    m_axBirdOrientations.reserve(ZT_FlockData::kuMaxBirds);
    m_afBirdTimers.reserve(ZT_FlockData::kuMaxBirds);
    m_axLandingTargets.reserve(ZT_FlockData::kuMaxBirds);
    m_axLandingOrientations.reserve(ZT_FlockData::kuMaxBirds);
    s_xList.InternalInsert(uGuid, this);
    SetBlueprint(GetBlueprintTypeHash(), ZT_FlockData::kuBlueprintHash);
    AddToUpdateableList();
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

ZT_ClientEntity_Flock::~ZT_ClientEntity_Flock()
{
    s_xList.InternalErase(Tolva_Entity::GetGuid(), this);
    DestroyBirdModels();
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
}

// Returns null for another message or when memory runs out. A refused create stream still returns
// a flock, registered but with no birds, because HandleMessage reports the message as handled
// either way.
Tolva_Entity* ZT_ClientEntity_Flock::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != ZT_FlockData::kusMsgCreate)
        return nullptr;
    auto* const pxFlock = new (std::nothrow) ZT_ClientEntity_Flock(pxMessage->uEntityGuid);
    if (pxFlock)
        pxFlock->HandleMessage(pxMessage);
    return pxFlock;
}

bool ZT_ClientEntity_Flock::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ClientEntity_Flock_Local;
    Tolva_RecordReader xIn(rxStream);
    CreateData xRead;
    if (!ReadCreate(xIn, GetGuid(), xRead))
    {
        Tolva_CommandConsole::Printf("Flock %u: create data refused; the flock keeps its birds\n", GetGuid());
        return false;
    }
    // The stream carries only the blueprint's type; the blueprint hash set by the constructor is
    // kept.
    SetBlueprint(xRead.uBlueprintType, GetBlueprintHash());
    TeleportTo(xRead.xCentre, Tolva_Matrix_3x3());
    m_xCentre = xRead.xCentre;
    // Both states are set alike, so the flock starts out in the sent state instead of on its way
    // to it.
    m_iTargetState = m_iCurrentState = xRead.iState;
    // A create message can also reach a flock that already has birds. Clearing the arrays and the
    // dead count first makes the new birds replace the old ones, since AddBird appends and counts.
    m_auBirdStates.clear();
    m_axBirdPositions.clear();
    m_axBirdVelocities.clear();
    m_axBirdOrientations.clear();
    m_afBirdTimers.clear();
    m_uDeadBirds = 0;
    for (unsigned int u = 0; u < xRead.axPositions.size(); ++u)
        AddBird(xRead.axPositions[u], xRead.axOrientations[u], xRead.auStates[u]);
    m_axLandingTargets = xRead.axSpots;
    m_axLandingOrientations = xRead.axSpotOrientations;
    return true;
}

// The one place where birds are added: it grows all five arrays together so that an index means
// the same bird in each, and keeps the dead count in step with the states.
void ZT_ClientEntity_Flock::AddBird(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uState)
{
    m_axBirdPositions.push_back(rxPosition);
    m_axBirdOrientations.push_back(rxOrientation);
    m_axBirdVelocities.push_back(Tolva_Vector_3());
    m_afBirdTimers.push_back(-1.0f);
    m_auBirdStates.push_back(uState);
    if (uState == ZT_FlockData::BIRD_DEAD)
        ++m_uDeadBirds;
}

// Runs after the create stream, whose type, state and orientations it uses. Without a blueprint
// the flock keeps its default landing radii and gets no models, but velocities and saved state are
// still set.
void ZT_ClientEntity_Flock::PostCreateInitialise()
{
    Tolva_Entity_Renderable::PostCreateInitialise();
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    if (pxBlueprint)
    {
        m_fLandingRadius = pxBlueprint->GetParameterAsFloat(kuParamLandingRadius, kfDefaultLandingRadius);
        m_fLandingGroundRadius = pxBlueprint->GetParameterAsFloat(kuParamLandingGroundRadius, kfDefaultLandingGroundRadius);
    }
    // Birds already in the air keep gliding along their facing.
    if (m_iCurrentState >= ZT_FLOCK_STATE_ASCENDING && m_iCurrentState <= ZT_FLOCK_STATE_DESCENDING)
        for (unsigned int u = 0; u < GetNumBirds(); ++u)
            m_axBirdVelocities[u] = m_axBirdOrientations[u].GetColumn(2) * kfGlideSpeed;
    if (pxBlueprint)
    {
        CreateBirdModels(*pxBlueprint);
        m_xFlock.InitialiseFromBlueprint(pxBlueprint);
    }
    // Must come last: the saved velocities replace the glide velocities set above, and the saved
    // clips need the models that CreateBirdModels has made.
    TakeSavedStateFromServerHalf();
}

// The two halves of a flock share a guid. With no server half found here, or none holding a saved
// state, the flock stays as the create stream left it.
void ZT_ClientEntity_Flock::TakeSavedStateFromServerHalf()
{
    ZT_ServerEntity_Flock* const pxServer = ZT_ServerEntity_Flock::Find(GetGuid());
    ZT_Flock_ClientState xState;
    if (pxServer && pxServer->TakeSavedClientState(xState))
        RestoreState(xState);
}

void ZT_ClientEntity_Flock::FillSavedState(ZT_Flock_ClientState& rxOut) const
{
    // Starts from a fresh record, because birds are appended and neighbour counts incremented
    // below.
    rxOut = ZT_Flock_ClientState();
    rxOut.iCurrentState = m_iCurrentState;
    rxOut.iTargetState = m_iTargetState;
    rxOut.xCentre = m_xCentre;
    rxOut.bCircleOtherWay = m_bCircleOtherWay;
    rxOut.ucSoundFlags = m_ucSoundFlags;
    rxOut.uRandomX = m_xRandom.m_uX;
    rxOut.uRandomY = m_xRandom.m_uY;
    for (unsigned int u = 0; u < GetNumBirds(); ++u)
    {
        // Positions and bird states are not stored here; the flock being restored has them from
        // its create stream. The empty last member is the clip list, filled on the next line.
        rxOut.axBirds.push_back({m_axBirdVelocities[u], m_afBirdTimers[u], m_axBirdOrientations[u], {}});
        FillSavedClips(u, rxOut.axBirds.back().axClips);
    }
    // Targets and orientations pair up by index, so both are cut to the shorter length and to the
    // bird limit.
    size_t const uTargets = std::min<size_t>({m_axLandingTargets.size(), m_axLandingOrientations.size(), ZT_FlockData::kuMaxBirds});
    rxOut.axLandingTargets.assign(m_axLandingTargets.begin(), m_axLandingTargets.begin() + static_cast<long>(uTargets));
    rxOut.axLandingOrientations.assign(m_axLandingOrientations.begin(), m_axLandingOrientations.begin() + static_cast<long>(uTargets));
    Shared_DroneCache const& rxCache = m_xFlock.GetCache();
    rxOut.uDrones = std::min(m_xFlock.GetLastCount(), ZT_FlockData::kuMaxBirds);
    rxOut.bNeighbourhoodDirty = m_xFlock.IsNeighbourhoodDirty();
    for (unsigned int u = 0; u < rxOut.uDrones; ++u)
    {
        // Only neighbours among the drones mean anything to a restored flock.
        int& riCount = rxOut.aiNeighbourCounts[u];
        // Kept neighbours are packed together. With two drones, a list of 3 and 1 is stored as
        // just 1, with a count of 1.
        for (int n = 0; n < std::clamp(rxCache.m_aiNeighbourCounts[u], 0, static_cast<int>(Shared_DroneCache::kuMaxNeighbours)); ++n)
            if (rxCache.m_aasNeighbours[u][n] >= 0 && static_cast<unsigned int>(rxCache.m_aasNeighbours[u][n]) < rxOut.uDrones)
                rxOut.aasNeighbours[u][riCount++] = rxCache.m_aasNeighbours[u][n];
    }
}

// Expects the birds and their models to exist already, as it overwrites them in place.
void ZT_ClientEntity_Flock::RestoreState(ZT_Flock_ClientState const& rxState)
{
    m_iCurrentState = rxState.iCurrentState;
    m_iTargetState = rxState.iTargetState;
    m_xCentre = rxState.xCentre;
    m_bCircleOtherWay = rxState.bCircleOtherWay;
    m_ucSoundFlags = rxState.ucSoundFlags;
    m_xRandom.Seed(rxState.uRandomX, rxState.uRandomY);
    // The record's birds match by index only, so a different number of birds skips them all. The
    // flock states, landing targets, generator and engine state are restored regardless.
    if (rxState.axBirds.size() == GetNumBirds())
        for (unsigned int u = 0; u < GetNumBirds(); ++u)
        {
            m_axBirdVelocities[u] = rxState.axBirds[u].xVelocity;
            m_afBirdTimers[u] = rxState.axBirds[u].fTimer;
            m_axBirdOrientations[u] = rxState.axBirds[u].xOrientation;
            RestoreClips(u, rxState.axBirds[u].axClips);
        }
    m_axLandingTargets.assign(rxState.axLandingTargets.begin(), rxState.axLandingTargets.end());
    m_axLandingOrientations.assign(rxState.axLandingOrientations.begin(), rxState.axLandingOrientations.end());
    Shared_DroneCache& rxCache = m_xFlock.GetCache();
    for (unsigned int u = 0; u < rxState.uDrones && u < ZT_FlockData::kuMaxBirds; ++u)
    {
        rxCache.m_aiNeighbourCounts[u] = rxState.aiNeighbourCounts[u];
        for (int n = 0; n < rxState.aiNeighbourCounts[u]; ++n)
            rxCache.m_aasNeighbours[u][n] = rxState.aasNeighbours[u][n];
    }
    m_xFlock.ResumeAt(rxState.uDrones, rxState.bNeighbourhoodDirty);
}

// True means the message was recognised, not that its payload was good: a payload that fails to
// read is dropped and still gives true. Unknown messages go to the base class.
bool ZT_ClientEntity_Flock::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // A message without data counts as zero bytes, whatever size it states.
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0u;
    switch (pxMessage->usMsgID)
    {
    case ZT_FlockData::kusMsgClientUpdate:
    {
        ZT_Message_Flock_ClientUpdate xUpdate;
        if (xUpdate.Read(pxMessage->pData, uSize))
            ProcessClientUpdate(xUpdate, pxMessage->fTime);
        return true;
    }
    case ZT_FlockData::kusMsgCreate:
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), uSize);
        ReadFromClientCreateStream(xStream);
        return true;
    }
    case ZT_FlockData::kusMsgLandingLocations:
    {
        ZT_Message_Flock_BirdsLandingLocations xLandings;
        // Reading comes before clearing, so a bad message leaves the old landing spots in place.
        if (!xLandings.Read(pxMessage->pData, uSize))
            return true;
        m_axLandingTargets.clear();
        m_axLandingOrientations.clear();
        xLandings.GetLocations(m_axLandingTargets, m_axLandingOrientations);
        return true;
    }
    case ZT_Message_EntityDamage_ApplyToEntity::kusPlainID:
    case ZT_Message_EntityDamage_ApplyToEntity::kusPackedID:
    {
        ZT_Message_EntityDamage_ApplyToEntity xMessage(pxMessage->pData, uSize);
        ZT_EntityDamage_ApplyToEntity xResult;
        // The attachment serves as the bird's index. Clamping it before the cast keeps a negative
        // value from wrapping: -1 becomes 0, and anything above the bird limit becomes the limit,
        // which KillBird turns away as out of range.
        if (xMessage.GetDamage(xResult))
            KillBird(static_cast<unsigned int>(std::clamp(xResult.m_iAttachment, 0, static_cast<int>(ZT_FlockData::kuMaxBirds))));
        return true;
    }
    default: return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    }
}

void ZT_ClientEntity_Flock::ProcessClientUpdate(ZT_Message_Flock_ClientUpdate const& rxUpdate, float fTime)
{
    rxUpdate.FillOutFlock(*this);
    // The entity's own place follows the centre smoothly.
    ProcessNewPositionAndOrientationData(rxUpdate.xCentre, Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f), fTime);
}

// Ignores an unknown index or a bird already dead, so repeated damage counts a bird only once in
// m_uDeadBirds. AllBirdsDead relies on that count.
void ZT_ClientEntity_Flock::KillBird(unsigned int uBird)
{
    if (uBird >= GetNumBirds() || !IsLive(uBird))
        return;
    m_auBirdStates[uBird] = ZT_FlockData::BIRD_DEAD;
    if (m_iCurrentState != ZT_FLOCK_STATE_RESTING && m_iCurrentState != ZT_FLOCK_STATE_ALL_DEAD)
    {
        using namespace ZT_ClientEntity_Flock_Local;
        Tolva_LOS_InputData xQuery;
        // Height falls as y grows, so subtracting the lift starts the ray slightly above the bird,
        // and the direction (0, 1, 0) points down.
        xQuery.Initialise(m_axBirdPositions[uBird] - Tolva_Vector_3(0.0f, kfDropProbeLift, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                          GetGuid(), kfDropProbeLength);
        Tolva_LOS_OutputData xHit;
        xHit.Reset(kfDropProbeLength);
        Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
        // The hit distance starts at the probe's length, so finding nothing leaves the bird at its
        // height. A hit at distance 20 moves a bird from y = -20 to y = 0.
        if (xHit.fHitDistance < kfDropProbeLength)
            m_axBirdPositions[uBird].y += std::max(0.0f, xHit.fHitDistance);
    }
    ++m_uDeadBirds;
    Tolva_Animation* const pxAnimation = GetBirdAnimation(uBird);
    // The death is already complete for the state, position and count; a bird without a model only
    // lacks the effect and the ragdoll.
    if (!pxAnimation)
        return;
    // The model still stands where the last update placed it. It has to move to the dropped pose
    // first, because the effect and the ragdoll are made from it.
    pxAnimation->SetPositionAndOrientation(m_axBirdPositions[uBird], m_axBirdOrientations[uBird]);
    if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash()))
        ZT_CreatureAnimation::AttachDeathEffect(*pxBlueprint, *pxAnimation, GetGuid());
    int const iRagdoll = MakeRagdoll(pxAnimation);
    if (iRagdoll != kiNoRagdoll)
        m_aiRagdolls.push_back(iRagdoll);
}

// Not a plain query: when it finds every bird dead it also moves the flock to its all-dead state.
// A flock with no birds passes too, since 0 equals 0.
bool ZT_ClientEntity_Flock::AllBirdsDead()
{
    if (m_uDeadBirds != GetNumBirds())
        return false;
    m_iCurrentState = ZT_FLOCK_STATE_ALL_DEAD;
    return true;
}

// Dead birds do not hold the flock back: one idle and one dead give true, one idle and one flying
// give false. It can change the flock's state through AllBirdsDead.
bool ZT_ClientEntity_Flock::AllBirdsIdle()
{
    if (AllBirdsDead())
        return true;
    return std::all_of(m_auBirdStates.begin(), m_auBirdStates.end(),
                       [](unsigned int uState) { return uState == ZT_FlockData::BIRD_IDLE || uState == ZT_FlockData::BIRD_DEAD; });
}

// Only idle birds count, so a flock whose grounded birds are all dead gives false.
bool ZT_ClientEntity_Flock::AnyBirdLanded() const
{
    return std::find(m_auBirdStates.begin(), m_auBirdStates.end(), static_cast<unsigned int>(ZT_FlockData::BIRD_IDLE)) !=
           m_auBirdStates.end();
}

// The result refers straight into the position array, so it follows the bird as it moves and must
// not be kept past a change to the array. With no live bird it is the zero vector.
Tolva_Vector_3 const& ZT_ClientEntity_Flock::GetClosestBirdToPosition(Tolva_Vector_3 const& rxPosition) const
{
    Tolva_Vector_3 const* pxBest = &ZT_ClientEntity_Flock_Local::kxNoBird;
    if (m_iCurrentState == ZT_FLOCK_STATE_ALL_DEAD)
        return *pxBest;
    float fBest = 0.0f;
    for (unsigned int u = 0; u < GetNumBirds(); ++u)
    {
        if (!IsLive(u))
            continue;
        float const fDistance = (m_axBirdPositions[u] - rxPosition).MagnitudeSqd();
        // Comparing addresses tells "none found yet" from a real bird that happens to stand at the
        // origin.
        if (pxBest == &ZT_ClientEntity_Flock_Local::kxNoBird || fDistance < fBest)
        {
            pxBest = &m_axBirdPositions[u];
            fBest = fDistance;
        }
    }
    return *pxBest;
}

// Appends to both lists, so index and distance stay paired and earlier entries survive. For a
// radius of 3 pass 9; a bird exactly 3 away is left out. Dead birds are listed too, and KillBird
// ignores them.
void ZT_ClientEntity_Flock::GetRadialDamageBirds(Tolva_Vector_3 const& rxCentre, float fSquaredRadius, std::vector<unsigned int>& rxIndices,
                                                 std::vector<float>& rxSquaredDistances) const
{
    rxIndices.reserve(rxIndices.size() + GetNumBirds());
    rxSquaredDistances.reserve(rxSquaredDistances.size() + GetNumBirds());
    for (unsigned int u = 0; u < GetNumBirds(); ++u)
    {
        float const fDistance = (m_axBirdPositions[u] - rxCentre).MagnitudeSqd();
        if (fDistance < fSquaredRadius)
        {
            rxIndices.push_back(u);
            rxSquaredDistances.push_back(fDistance);
        }
    }
}

void ZT_ClientEntity_Flock::GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const
{
    // Starting from the flock's own place gives a valid box even when no bird is alive.
    rxBox = Tolva_Bounding_Box(GetCurrentPosition(), GetCurrentPosition());
    for (unsigned int u = 0; u < GetNumBirds(); ++u)
    {
        if (!IsLive(u))
            continue;
        // A bird with a model counts with its model's coarse box.
        if (Tolva_Animation const* const pxAnimation = GetBirdAnimation(u))
        {
            Tolva_Bounding_Box xModel;
            pxAnimation->GetCoarseBoundingBox(xModel);
            rxBox.Expand(xModel);
        }
        else
            rxBox.Expand(m_axBirdPositions[u]);
    }
}

// The order matters: steering settles the poses, the models then take them, and the box is grown
// from the placed models. Measured earlier, the box would lag a frame behind.
void ZT_ClientEntity_Flock::ThreadedUpdate()
{
    ThreadsafeUpdate();
    PlaceBirdModels();
    GetLineOfSightAABB(m_xLineOfSightBox);
}

void ZT_ClientEntity_Flock::Update()
{
    Tolva_Entity_Renderable::Update();
    if (m_ucSoundFlags & kucSoundPending)
    {
        // Clears only the pending bit, before playing, so one request is served once; the played
        // bit keeps its value.
        m_ucSoundFlags = static_cast<unsigned char>(m_ucSoundFlags & ~kucSoundPending);
        PlayTakeoffSound();
    }
    QueueBirdModels();
}

// ---- the flocking engine's hooks ---------------------------------------------------

void ZT_ClientEntity_Flock::ZT_Flock::UpdateCache()
{
    // Drones are numbered without gaps while birds keep their own index, so m_auBirds records
    // which bird each drone is. With birds idle, flying, dead and flocking, drones 0 and 1 are
    // birds 1 and 3. Every drone is given the flock's centre as its target.
    ZT_ClientEntity_Flock const& rxOwner = m_rxOwner;
    unsigned int uCount = 0;
    m_xCache.m_xCentre = rxOwner.m_xCentre;
    for (unsigned int u = 0; u < rxOwner.GetNumBirds() && uCount < ZT_FlockData::kuMaxBirds; ++u)
    {
        unsigned int const uState = rxOwner.m_auBirdStates[u];
        if (uState != ZT_FlockData::BIRD_FLYING && uState != ZT_FlockData::BIRD_FLOCKING)
            continue;
        m_auBirds[uCount] = u;
        m_xCache.m_axPositions[uCount] = rxOwner.m_axBirdPositions[u];
        m_xCache.m_axVelocities[uCount] = rxOwner.m_axBirdVelocities[u];
        m_xCache.m_axTargets[uCount] = rxOwner.m_xCentre;
        ++uCount;
    }
    m_xCache.m_uCount = uCount;
}

// Goes back from drone to bird through the map that the last UpdateCache filled, so the two must
// run as a pair. Birds that were not drones are left alone here.
void ZT_ClientEntity_Flock::ZT_Flock::ProcessOutput()
{
    for (unsigned int u = 0; u < m_xCache.m_uCount; ++u)
    {
        unsigned int const uBird = m_auBirds[u];
        m_rxOwner.ApplyPhysics(uBird, m_rxOwner.m_axBirdPositions[uBird], m_xCache.GetTotalVelocity(u), false, false, 0.0f);
    }
}
