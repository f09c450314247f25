#pragma once
// ZT_ServerNode_GS2Node: the game's gamescene node (class 80). Adds to the
// engine node the conditions that decide which characters may use it, a
// reserved user, the guid handed to every actor that enters, the flag the AI
// tests before using a plain node, and the room round the node, measured
// once its record is read. Every game node (attractors too) is listed by guid
// in s_xList.
//
//   ZT_ServerNode_GS2Node* pxNode = ZT_ServerNode_GS2Node::GetList().FindEntity(uGuid, true);
//   if (pxNode && pxNode->IsAvailableForGuid(uMyGuid)) pxNode->EnterNode(uMyGuid);
//
// Availability: enabled, active, not occupied and nobody on it; a reserved
// node answers for its guid alone, even while occupied. A node of a network
// that an actor holds (its occupier, 999 none: the gamescene actor behaviour
// claims every node and spline joined to the one it uses) refuses every
// other guid. The visited mark is scratch for walks over a network (main
// thread only). Value 1 and value 2 are the end stance and end speed an
// actor arriving along a spline takes (4: none).
//
// Record (1000005 written): u32 version; for a plain node (class 80) the
// engine node's record; u32 condition count, per condition u32 type, u32
// value, bool required; u32 value 1; u32 value 2; u32 reserved guid; bool
// usable by the AI; u32 enter guid. A version below 1000000 is an old record
// of which nothing is read. 1000000 and 1000001 end after the engine record
// with both values 0; the reserved guid from 1000003, the AI flag from
// 1000004, the enter guid from 1000005. Later versions, and records cut short
// or with more conditions than bytes, are refused with a console line; the
// game's fields then keep what they had. A read node is marked unoccupied
// and its room measured.
//
// Room: from 0.3 m above the node five 20 m environment rays, up and along
// -A, +A, +C, -C (A and C the node's first and third axes); a ray that hits
// nothing counts as 10 m. The extents along the axes are added to the world
// position: x from -a1 to a2, y from -up to 0.1, z from -c1 to c2, the side
// rays each 0.5 m beyond their hit.
//
// ZT_ServerNode_GS2Attractor (class 82): a game node that is also the
// engine's attractor and, every 2 s of game time while it attracts nobody,
// is free and no cool-down runs, pulls the nearest idle AI actor that faces
// it (forward dot towards the node at least 0.1, not normalised) within its
// radius, or inside its volume, with a chance in percent; a pull starts the
// cool-down. An idle actor: active, not a player, has a brain whose
// animation alert state is 0 or 4, is not busy on a gamescene and meets the
// node's conditions. Listed by guid in its own s_xList as well.
//
// Attractor record (4 written): u32 version; the engine attractor's record;
// the game node record; from 1 i32 volume count, the volume group when above
// 0, bool use volume; from 2 f32 cool-down, pulse timer and cool-down time;
// from 3 bool deactivate when stopped; from 4 f32 chance. Later versions,
// short records and values that are not finite are refused with a console
// line.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <memory>
#include <vector>

class Tolva_VolumeGroup;
class ZT_ServerEntity_Actor;

struct ZT_Condition
{
    // 1 the alert state, 4 a property of the client actor, 5 a brain value,
    // 6 the character's guid.
    unsigned int uType = 0;
    unsigned int uValue = 0;
    bool bRequired = false;
};

class ZT_ServerNode_GS2Node : public virtual Tolva_ServerNode_GS2Node
{
public:
    static constexpr unsigned short kusClassID = 80;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_GS2NODE";
    static constexpr unsigned int kuRecordVersion = 1000005;
    static constexpr unsigned int kuFirstGameVersion = 1000000;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuInvestigateTreeHash = 0x247B2711u;
    static constexpr float kfRoomRayLength = 20.0f;
    static constexpr float kfRoomMissLength = 10.0f;
    static constexpr float kfRoomWallMargin = 0.5f;
    static constexpr float kfRoomRaise = 0.3f;
    static constexpr float kfRoomCeilingMargin = 0.1f;

    ZT_ServerNode_GS2Node(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_GS2Node() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool IsAvailable() const override;
    bool IsAvailableForGuid(unsigned int uGuid) const override;
    // The engine's enter, then the actor of the guid (if any) takes the
    // node's enter guid as its gamescene guid.
    void EnterNode(unsigned int uGuid) override;
    bool IsInvestigatePoint() const { return GetTreeHash() == kuInvestigateTreeHash; }

    void AddCondition(ZT_Condition const& rxCondition) { m_xConditions.push_back(rxCondition); }
    void ClearConditions() { m_xConditions.clear(); }
    std::vector<ZT_Condition> const& GetConditions() const { return m_xConditions; }

    bool IsUsableByAI() const { return m_bUsableByAI; }
    void SetUsableByAI(bool bUsable) { m_bUsableByAI = bUsable; }
    unsigned int GetNodeValue1() const { return m_uNodeValue1; }
    unsigned int GetNodeValue2() const { return m_uNodeValue2; }
    unsigned int GetEnterGuid() const { return m_uEnterGuid; }
    void SetEnterGuid(unsigned int uGuid) { m_uEnterGuid = uGuid; }
    unsigned int GetReservedGuid() const { return m_uReservedGuid; }
    void SetReservedGuid(unsigned int uGuid) { m_uReservedGuid = uGuid; }
    unsigned int GetEndStance() const { return m_uNodeValue1; }
    unsigned int GetEndSpeed() const { return m_uNodeValue2; }
    void SetEndStanceAndSpeed(unsigned int uStance, unsigned int uSpeed)
    {
        m_uNodeValue1 = uStance;
        m_uNodeValue2 = uSpeed;
    }
    unsigned int GetOccupierGuid() const { return m_uOccupierGuid; }
    void SetOccupierGuid(unsigned int uGuid) { m_uOccupierGuid = uGuid; }
    bool IsVisited() const { return m_bVisited; }
    void SetVisited(bool bVisited) { m_bVisited = bVisited; }

    // Measures the room (see above); the bounds are min x, max x, min y,
    // max y, min z, max z.
    void AutoComputeRoomSize();
    bool HasRoomBounds() const { return m_bHasRoomBounds; }
    float const* GetRoomBounds() const { return m_afRoomBounds; }
    Tolva_Quat const& GetRoomOrientation() const { return m_xRoomOrientation; }

    static Tolva_EntityHashTable<ZT_ServerNode_GS2Node>& GetList() { return s_xList; }

protected:
    // The game part of the record, after the version word; bEngine reads
    // the engine node's record first.
    bool ReadGameRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, bool bEngine);
    void WriteGameRecord(Tolva_Chunk_Stream& rxStream, bool bEngine) const;

private:
    bool m_bUsableByAI = false;
    std::vector<ZT_Condition> m_xConditions;
    unsigned int m_uNodeValue1 = 4;
    unsigned int m_uNodeValue2 = 4;
    unsigned int m_uEnterGuid = kuNoGuid;
    unsigned int m_uReservedGuid = kuNoGuid;
    unsigned int m_uOccupierGuid = kuNoGuid;
    bool m_bVisited = false;
    bool m_bHasRoomBounds = false;
    float m_afRoomBounds[6] = {};
    Tolva_Quat m_xRoomOrientation;

private:
    static Tolva_EntityHashTable<ZT_ServerNode_GS2Node> s_xList;
};

class ZT_ServerNode_GS2Attractor : public ZT_ServerNode_GS2Node, public Tolva_ServerNode_GS2Attractor
{
public:
    static constexpr unsigned short kusClassID = 82;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_GS2ATTRACTOR";
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr float kfPulsePeriod = 2.0f;
    static constexpr float kfMinFacing = 0.1f;
    static constexpr float kfNoneNearer = 1e30f;

    ZT_ServerNode_GS2Attractor(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_GS2Attractor() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    // Nobody while the cool-down runs.
    bool IsAvailableForGuid(unsigned int uGuid) const override;
    // Inside the volume group.
    bool Contains(Tolva_Vector_3 const& xPosition) const override;
    // Forgets the attracted entity; with deactivate-when-stopped the
    // attractor is deactivated and its cool-down ends.
    void StopAttractingMe(unsigned int uGuid) override;
    void CheckToSendPulse() override;
    void SendAttractionPulse() override;
    // Whether the pulse may pick the actor (see above).
    bool IsEligible(ZT_ServerEntity_Actor const& rxActor) const;
    // The box the pulse searches: the volume's with the volume in use, else
    // the cube of the radius round the node.
    Tolva_Bounding_Box GetSearchBox() const;

    Tolva_VolumeGroup& GetVolumeGroup() { return *m_pxVolumeGroup; }
    void SetVolumeCount(int iCount) { m_iVolumeCount = iCount; }
    bool GetUseVolume() const { return m_bUseVolume; }
    void SetUseVolume(bool bUse) { m_bUseVolume = bUse; }
    float GetCoolDown() const { return m_fCoolDown; }
    void SetCoolDown(float fSeconds) { m_fCoolDown = fSeconds; }
    float GetPulseTimer() const { return m_fPulseTimer; }
    float GetCoolDownTime() const { return m_fCoolDownTime; }
    void SetCoolDownTime(float fSeconds) { m_fCoolDownTime = fSeconds; }
    bool GetDeactivateWhenStopped() const { return m_bDeactivateWhenStopped; }
    void SetDeactivateWhenStopped(bool bDeactivate) { m_bDeactivateWhenStopped = bDeactivate; }
    float GetChancePercent() const { return m_fChancePercent; }
    void SetChancePercent(float fPercent) { m_fChancePercent = fPercent; }

    static Tolva_EntityHashTable<ZT_ServerNode_GS2Attractor>& GetList() { return s_xList; }

private:
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumeGroup;
    int m_iVolumeCount = 0;
    bool m_bUseVolume = false;
    float m_fCoolDown = 0.0f;
    float m_fPulseTimer = 0.0f;
    float m_fCoolDownTime = 60.0f;
    bool m_bDeactivateWhenStopped = false;
    float m_fChancePercent = 90.0f;

private:
    static Tolva_EntityHashTable<ZT_ServerNode_GS2Attractor> s_xList;
};
