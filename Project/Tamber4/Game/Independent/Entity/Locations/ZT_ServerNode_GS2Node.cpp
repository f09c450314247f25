/*
 * Loads and saves two kinds of gamescene node, decides who may use them, and lets the attractor
 * kind pull actors in. An attractor reads its own version, then the engine attractor's part, then
 * the game node's part, and its own tail last; saving keeps the same order, so the readers and
 * writers must change together. The game's fields are set from locals after the reads succeed. At
 * run time CheckToSendPulse counts the cool-down and leads to SendAttractionPulse, which searches
 * GetSearchBox, filters with IsEligible and pulls the nearest actor. The cool-down also feeds back
 * into the attractor's availability.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

Tolva_EntityHashTable<ZT_ServerNode_GS2Node> ZT_ServerNode_GS2Node::s_xList(32);
Tolva_EntityHashTable<ZT_ServerNode_GS2Attractor> ZT_ServerNode_GS2Attractor::s_xList(16);

namespace ZT_ServerNode_GS2Node_Local
{
namespace
{
// The environment's clearance along a unit direction, or the miss length
// when nothing is hit within the ray.
float Clearance(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, 0, ZT_ServerNode_GS2Node::kfRoomRayLength);
    Tolva_LOS_OutputData xHit;
    // Starting the hit distance at the full ray length is what marks a miss: it then fails the
    // less-than test below and 10 is returned. A hit at 15 returns 15, so a far wall can count for
    // more than no wall.
    xHit.Reset(ZT_ServerNode_GS2Node::kfRoomRayLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    return xHit.fHitDistance < ZT_ServerNode_GS2Node::kfRoomRayLength ? std::fmax(0.0f, xHit.fHitDistance)
                                                                      : ZT_ServerNode_GS2Node::kfRoomMissLength;
}

// Orders the two ends before shifting them, so the smaller is stored first whatever the signs:
// -3.5 and 10.5 with offset 100 give 96.5 and 110.5.
void SetPair(float* pfOut, float fLow, float fHigh, float fOffset)
{
    pfOut[0] = std::min(fLow, fHigh) + fOffset;
    pfOut[1] = std::max(fLow, fHigh) + fOffset;
}

bool AllFinite(std::initializer_list<float> xValues)
{
    return std::all_of(xValues.begin(), xValues.end(), [](float f) { return std::isfinite(f); });
}
} // namespace
} // namespace ZT_ServerNode_GS2Node_Local

ZT_ServerNode_GS2Node::ZT_ServerNode_GS2Node(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerNode_GS2Node(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerNode_GS2Node::~ZT_ServerNode_GS2Node() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_GS2Node::Create(unsigned int uGuid) { return new ZT_ServerNode_GS2Node(kusClassID, uGuid); }

bool ZT_ServerNode_GS2Node::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerNode_GS2Node::IsBaseOrDerivativeOf(usClassID);
}

bool ZT_ServerNode_GS2Node::IsAvailable() const
{
    return IsEnabled() && IsEntityActive() && !IsOccupied() && GetNumParticipants() == 0;
}

// The holder of the network is tested first, then the reservation, and the general test comes
// last. With no occupier and guid 40 reserved, 40 is accepted and 41 refused without IsAvailable
// being asked. An occupier that matches the guid only passes the first test; the node must still
// satisfy the other two.
bool ZT_ServerNode_GS2Node::IsAvailableForGuid(unsigned int uGuid) const
{
    if (m_uOccupierGuid != kuNoGuid && m_uOccupierGuid != uGuid)
        return false;
    if (m_uReservedGuid != kuNoGuid)
        return uGuid == m_uReservedGuid;
    return IsAvailable();
}

void ZT_ServerNode_GS2Node::EnterNode(unsigned int uGuid)
{
    Tolva_ServerNode_GS2Node::EnterNode(uGuid);
    if (ZT_ServerEntity_Actor* pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
        pxActor->SetGamesceneGuid(m_uEnterGuid);
}

void ZT_ServerNode_GS2Node::AutoComputeRoomSize()
{
    using namespace ZT_ServerNode_GS2Node_Local;
    Tolva_Matrix_3x3 xOrientation;
    GetOrientation(xOrientation);
    Tolva_Vector_3 const xAt = GetPosition();
    // Up is negative y, so subtracting raises the start of the rays above the node.
    Tolva_Vector_3 const xFrom = xAt - Tolva_Vector_3(0.0f, kfRoomRaise, 0.0f);
    Tolva_Vector_3 const xA = xOrientation.GetColumn(0);
    Tolva_Vector_3 const xC = xOrientation.GetColumn(2);
    float const fUp = Clearance(xFrom, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    float const fA1 = Clearance(xFrom, xA * -1.0f) + kfRoomWallMargin;
    float const fA2 = Clearance(xFrom, xA) + kfRoomWallMargin;
    float const fC2 = Clearance(xFrom, xC) + kfRoomWallMargin;
    float const fC1 = Clearance(xFrom, xC * -1.0f) + kfRoomWallMargin;
    // The two extents along the first axis become the x pair. Hits at 3 m behind and a miss ahead
    // give 3.5 and 10.5, so a node at x 100 stores 96.5 and 110.5.
    SetPair(m_afRoomBounds + 0, -fA1, fA2, xAt.x);
    SetPair(m_afRoomBounds + 2, -fUp, kfRoomCeilingMargin, xAt.y);
    SetPair(m_afRoomBounds + 4, -fC1, fC2, xAt.z);
    // The extents were measured along the node's own axes but shifted by its world position, so
    // for a turned node the six numbers are not a world box by themselves. The orientation is kept
    // with them for that reason.
    GetOrientation(m_xRoomOrientation);
    m_bHasRoomBounds = true;
}

bool ZT_ServerNode_GS2Node::ReadGameRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, bool bEngine)
{
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    if (bEngine && !Tolva_ServerNode_GS2Node::ReadFromChunkStream(rxStream))
        return false;
    std::vector<ZT_Condition> xConditions;
    // These starting values decide what an older record leaves behind. The two node values begin
    // at 0 and so become 0 when the record has none, while the reserved guid, AI flag and enter
    // guid begin at what the node holds and are kept. A 1000002 record therefore changes the
    // conditions and both values only.
    unsigned int auValues[2] = {0, 0};
    unsigned int uReserved = m_uReservedGuid, uEnter = m_uEnterGuid;
    bool bUsable = m_bUsableByAI;
    if (uVersion > kuFirstGameVersion + 1)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCount = 0;
        // A condition takes 9 bytes: two words of 4 and a bool of 1. A count of 3 needs 27 bytes
        // left in the stream, and a damaged count is turned down here before the loop can grow the
        // vector from it.
        bool bOk = xIn.Read(uCount) && xIn.HasRoomFor(uCount, 9);
        for (unsigned int u = 0; bOk && u < uCount; ++u)
        {
            ZT_Condition xCondition;
            bOk = xIn.Read(xCondition.uType) && xIn.Read(xCondition.uValue) && xIn.ReadBool(xCondition.bRequired);
            // A condition that was cut short is pushed too, but bOk is then false, the loop ends
            // and the whole local list is dropped with the refusal.
            xConditions.push_back(xCondition);
        }
        bOk = bOk && xIn.Read(auValues[0]) && xIn.Read(auValues[1]);
        bOk = bOk && (uVersion < 1000003 || xIn.Read(uReserved));
        bOk = bOk && (uVersion < 1000004 || xIn.ReadBool(bUsable));
        bOk = bOk && (uVersion < 1000005 || xIn.Read(uEnter));
        if (!bOk)
        {
            Tolva_CommandConsole::Printf("Gamescene node %u record: cut short, or more conditions than bytes; refused", GetGuid());
            return false;
        }
    }
    // Conditions are added behind those the node already holds, while the other fields are
    // overwritten.
    m_xConditions.insert(m_xConditions.end(), xConditions.begin(), xConditions.end());
    m_uNodeValue1 = auValues[0];
    m_uNodeValue2 = auValues[1];
    m_uReservedGuid = uReserved;
    m_bUsableByAI = bUsable;
    m_uEnterGuid = uEnter;
    SetIsOccupied(false);
    // Runs on the success path alone, after the engine's part has been read, because it works from
    // the node's current position and orientation.
    AutoComputeRoomSize();
    return true;
}

bool ZT_ServerNode_GS2Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Gamescene node %u record: cut short before its version", GetGuid());
        return false;
    }
    // Succeeds with only the version word consumed; the fields stay as they were and no room is
    // measured.
    if (uVersion < kuFirstGameVersion)
        return true;
    // Only class 80 has the engine node's record at this place. For an attractor the engine
    // attractor's record was read before this call, so asking for another here would put the
    // stream out of step. WriteToChunkStream makes the same test.
    return ReadGameRecord(rxStream, uVersion, GetClassID() == kusClassID);
}

void ZT_ServerNode_GS2Node::WriteGameRecord(Tolva_Chunk_Stream& rxStream, bool bEngine) const
{
    rxStream << kuRecordVersion;
    if (bEngine)
        Tolva_ServerNode_GS2Node::WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xConditions.size());
    for (ZT_Condition const& rxCondition : m_xConditions)
        rxStream << rxCondition.uType << rxCondition.uValue << rxCondition.bRequired;
    rxStream << m_uNodeValue1 << m_uNodeValue2 << m_uReservedGuid << m_bUsableByAI << m_uEnterGuid;
}

void ZT_ServerNode_GS2Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteGameRecord(rxStream, GetClassID() == kusClassID);
}

// The engine node is a virtual base, so the most derived class constructs it: for an attractor
// this initialiser counts and the one in the game node's constructor is skipped. The game node's
// constructor still adds the attractor to the node list, so it stands in two lists and each
// destructor clears its own.
ZT_ServerNode_GS2Attractor::ZT_ServerNode_GS2Attractor(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_GS2Node(usClassID, uGuid), ZT_ServerNode_GS2Node(usClassID, uGuid), Tolva_ServerNode_GS2Attractor(usClassID, uGuid),
      m_pxVolumeGroup(std::make_unique<Tolva_VolumeGroup>())
{
    s_xList.AddEntity(this);
}

ZT_ServerNode_GS2Attractor::~ZT_ServerNode_GS2Attractor() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_GS2Attractor::Create(unsigned int uGuid) { return new ZT_ServerNode_GS2Attractor(kusClassID, uGuid); }

bool ZT_ServerNode_GS2Attractor::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || ZT_ServerNode_GS2Node::IsBaseOrDerivativeOf(usClassID) ||
           Tolva_ServerNode_GS2Attractor::IsBaseOrDerivativeOf(usClassID);
}

bool ZT_ServerNode_GS2Attractor::IsAvailableForGuid(unsigned int uGuid) const
{
    return m_fCoolDown <= 0.0f && ZT_ServerNode_GS2Node::IsAvailableForGuid(uGuid);
}

bool ZT_ServerNode_GS2Attractor::Contains(Tolva_Vector_3 const& xPosition) const { return m_pxVolumeGroup->Contains(xPosition); }

void ZT_ServerNode_GS2Attractor::StopAttractingMe(unsigned int)
{
    // The guid passed in is not looked at: a stop from anyone releases whoever is attracted.
    SetAttractedGuid(ZT_ServerNode_GS2Node::kuNoGuid);
    if (m_bDeactivateWhenStopped)
    {
        SetEntityActive(false);
        m_fCoolDown = 0.0f;
    }
}

void ZT_ServerNode_GS2Attractor::CheckToSendPulse()
{
    // Returning here also halts the clocks. A cool-down started by a pull does not run down while
    // the actor is still attracted or the node is occupied, but only once it is active and free
    // again.
    if (!IsEntityActive() || GetAttractedGuid() != ZT_ServerNode_GS2Node::kuNoGuid || IsOccupied())
        return;
    // Clamped at 0, so the frame that ends the cool-down goes straight on to the pulse. The pulse
    // timer stood still meanwhile, so with a cool-down of 60 s the next pull comes after about 62
    // s of free time.
    if (m_fCoolDown > 0.0f)
        m_fCoolDown = std::max(0.0f, m_fCoolDown - Tolva_Timers::GetGameTime());
    if (m_fCoolDown <= 0.0f)
        SendAttractionPulse();
}

Tolva_Bounding_Box ZT_ServerNode_GS2Attractor::GetSearchBox() const
{
    // With the volume switched on but none in the group, the cube of the radius is searched
    // instead.
    if (m_bUseVolume && m_pxVolumeGroup->GetNumVolumes() != 0)
    {
        Tolva_Bounding_Box xBox;
        m_pxVolumeGroup->GetEncompassingAABB(xBox);
        return xBox;
    }
    float const fRadius = GetAttractionRadius();
    Tolva_Vector_3 const xHalf(fRadius, fRadius, fRadius);
    // The cube is wider than the radius at its corners. With radius 5, an actor offset by (4, 4,
    // 0) is found, but IsEligible refuses it, as 32 is more than 25.
    return Tolva_Bounding_Box(GetPosition() - xHalf, GetPosition() + xHalf);
}

bool ZT_ServerNode_GS2Attractor::IsEligible(ZT_ServerEntity_Actor const& rxActor) const
{
    if (!rxActor.IsEntityActive() || rxActor.IsPlayer())
        return false;
    Kovo_Project_Brain const* pxBrain = rxActor.GetProjectBrain();
    if (!pxBrain)
        return false;
    unsigned int const uAlert = pxBrain->GetAnimAlertState();
    if ((uAlert != 0 && uAlert != 4) || pxBrain->GetGamesceneBusy() != 0)
        return false;
    Tolva_Vector_3 const xActorAt = rxActor.GetPosition();
    Tolva_Vector_3 const xToNode = GetPosition() - xActorAt;
    if (m_bUseVolume)
    {
        if (!Contains(xActorAt))
            return false;
    }
    else if (float const fRadius = GetAttractionRadius(); fRadius > 0.0f && xToNode.MagnitudeSqd() > fRadius * fRadius)
        return false;
    // The vector to the node is not normalised, so this is a distance ahead of the actor and not
    // an angle. A node 3 m aside and 0.2 m ahead passes; one 0.05 m straight ahead does not.
    if (rxActor.GetOrientation().GetColumn(2).Dot(xToNode) < kfMinFacing)
        return false;
    return pxBrain->MatchesConditionAndCriteria(*this, false, false);
}

void ZT_ServerNode_GS2Attractor::SendAttractionPulse()
{
    if (m_fCoolDown > 0.0f)
        return;
    m_fPulseTimer += Tolva_Timers::GetGameTime();
    if (m_fPulseTimer < kfPulsePeriod)
        return;
    // Cleared before the search, so a pulse that finds nobody or loses the draw also waits a full
    // period before the next.
    m_fPulseTimer = 0.0f;
    ZT_ServerEntity_Actor* pxNearest = nullptr;
    float fNearestSq = kfNoneNearer;
    Tolva_Vector_3 const xAt = GetPosition();
    ZT_ServerEntity_Actor::GetBVH().QueryBox(GetSearchBox(), [&](ZT_ServerEntity_Actor& rxActor) {
        if (!IsEligible(rxActor))
            return;
        float const fSq = (rxActor.GetPosition() - xAt).MagnitudeSqd();
        // Strictly less, so of two actors equally far away the first one visited is kept.
        if (fSq < fNearestSq)
        {
            fNearestSq = fSq;
            pxNearest = &rxActor;
        }
    });
    if (!pxNearest)
        return;
    // One draw is made for the nearest actor alone; if it fails, the next nearest is not tried. 90
    // percent gives a limit of 0.9.
    if (Tolva_Random::s_xSharedGenerator.GetUnitFloat() < m_fChancePercent * 0.01f)
    {
        SendAttractionPulseToEntity(pxNearest->GetGuid());
        // The cool-down starts only if the entity was really taken on, which shows in the
        // attracted guid. Otherwise another try follows after the next period.
        if (GetAttractedGuid() != ZT_ServerNode_GS2Node::kuNoGuid)
            m_fCoolDown = m_fCoolDownTime;
    }
}

bool ZT_ServerNode_GS2Attractor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ServerNode_GS2Node_Local;
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Gamescene attractor %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Gamescene attractor %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_ServerNode_GS2Attractor::ReadFromChunkStream(rxStream) || !ZT_ServerNode_GS2Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iCount = m_iVolumeCount;
    bool bUse = m_bUseVolume, bDeactivate = m_bDeactivateWhenStopped;
    float fCoolDown = m_fCoolDown, fTimer = m_fPulseTimer, fTime = m_fCoolDownTime, fChance = m_fChancePercent;
    auto xGroup = std::make_unique<Tolva_VolumeGroup>();
    // Each step passes untouched when the version is too old to hold its fields, and a failed step
    // stops all later reads. A version 2 record reads the volume part and three times, and keeps
    // the held deactivate flag and chance.
    bool bOk = uVersion < 1 || (xIn.Read(iCount) && (iCount <= 0 || xGroup->ReadFromChunkStream(xIn)) && xIn.ReadBool(bUse));
    bOk = bOk && (uVersion < 2 || (xIn.Read(fCoolDown) && xIn.Read(fTimer) && xIn.Read(fTime)));
    bOk = bOk && (uVersion < 3 || xIn.ReadBool(bDeactivate));
    bOk = bOk && (uVersion < 4 || xIn.Read(fChance));
    // A cool-down that is not a number would compare false both with above 0 and with at most 0,
    // so the attractor would never pulse or be available again.
    if (!bOk || !AllFinite({fCoolDown, fTimer, fTime, fChance}))
    {
        Tolva_CommandConsole::Printf("Gamescene attractor %u record: cut short or a time is not a number; refused", GetGuid());
        return false;
    }
    m_iVolumeCount = iCount;
    // From version 1 the group is replaced even when the count is 0, which leaves it empty;
    // version 0 keeps the old group.
    if (uVersion >= 1)
        m_pxVolumeGroup = std::move(xGroup);
    m_bUseVolume = bUse;
    m_fCoolDown = fCoolDown;
    m_fPulseTimer = fTimer;
    m_fCoolDownTime = fTime;
    m_bDeactivateWhenStopped = bDeactivate;
    m_fChancePercent = fChance;
    return true;
}

void ZT_ServerNode_GS2Attractor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerNode_GS2Attractor::WriteToChunkStream(rxStream);
    ZT_ServerNode_GS2Node::WriteToChunkStream(rxStream);
    // This count, not the number of volumes in the group, decides whether the group is saved.
    // Whoever fills the group must also call SetVolumeCount, or a count of 0 leaves the volumes
    // out.
    rxStream << m_iVolumeCount;
    if (m_iVolumeCount > 0)
        m_pxVolumeGroup->WriteToChunkStream(rxStream);
    rxStream << m_bUseVolume << m_fCoolDown << m_fPulseTimer << m_fCoolDownTime << m_bDeactivateWhenStopped << m_fChancePercent;
}
