#pragma once
// Tolva_ServerNode_GS2Node: a gamescene node (class 80), a place where a
// character plays a scene. Its bit-field word is the node's (bit 1
// occupied: set while any participant uses it; bits 4-11 the link count);
// its links lead to gamescene splines and may carry weights. Listed by guid
// in s_xList.
//
// Option word: bit 0 collisions, bit 1 follow the surface, bit 3 weighted
// link choice, bits 4-11 the count of actors on their way (saturating at
// 255, never below 0), bit 14 use the arrival range.
//
// Record: the oriented node record, then u32 version (2 written; below
// 1000), u32 option word, f32 arrival range; from version 1 a f32 weight per
// link (version 0: every weight 1); from version 2 the u32 hash of the
// node's behaviour tree (0 none; older records: none). A record that is cut
// short, has an unknown version or a weight or range that is not finite is
// refused with a console line; the node keeps what it had.
//
// Trees: GetBT is the tree the record names and GetBespokeBTParams its root
// parameter record, found through Tolva_GS2BehaviourTrees (null while the
// behaviour framework has not installed its look-ups).
//
// Events: EnterNode sends the designer messages of event 11; ExitNode those
// of event 115 when asked.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_GS2BehaviourTrees.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

#include <vector>

class Tolva_ServerNode_GS2Node : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 80;
    static constexpr char const* kszClassName = "TolvaEntityClass_GS2Node";
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr int kiEventEnter = 11;
    static constexpr int kiEventExit = 115;
    static constexpr unsigned int kuOptionCollisions = 0x1u;
    static constexpr unsigned int kuOptionFollowSurface = 0x2u;
    static constexpr unsigned int kuOptionWeightedLinks = 0x8u;
    static constexpr unsigned int kuOptionOnTheirWayShift = 4;
    static constexpr unsigned int kuOptionUseArrivalRange = 0x4000u;

    Tolva_ServerNode_GS2Node(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerNode_GS2Node() override;
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Records the participant (once) and marks the node occupied; sends the
    // enter event for a new participant.
    virtual void EnterNode(unsigned int uGuid);
    // Drops the participant; the node is free once nobody uses it. With
    // bSendExitEvent the exit event is sent first. Nothing for a guid that
    // does not use the node.
    virtual void ExitNode(unsigned int uGuid, bool bSendExitEvent);
    // A saved game's load: the participant its read state names is recorded
    // again (once) and the node marked occupied, with no event (the node's
    // record keeps the occupied bit, not its participants).
    void TakeUpParticipant(unsigned int uGuid);
    // Available, or already used by that guid.
    virtual bool IsAvailableForGuid(unsigned int uGuid) const;
    bool IsUsedBy(unsigned int uGuid) const;
    unsigned int GetNumParticipants() const { return static_cast<unsigned int>(m_xParticipants.size()); }
    // 0 for an index past the participants.
    unsigned int GetParticipantGuid(unsigned int uIndex) const { return uIndex < m_xParticipants.size() ? m_xParticipants[uIndex] : 0u; }

    unsigned int GetOptions() const { return m_uOptions; }
    void SetOptions(unsigned int uOptions) { m_uOptions = uOptions; }
    Kovo_BehaviourTree const* GetBT() const { return Tolva_GS2BehaviourTrees::FindTree(m_uTreeHash); }
    Kovo_BehaviourParams const* GetBespokeBTParams() const { return Tolva_GS2BehaviourTrees::FindRootParams(m_uTreeHash); }
    unsigned int GetTreeHash() const { return m_uTreeHash; }
    void SetTreeHash(unsigned int uTreeHash) { m_uTreeHash = uTreeHash; }
    float GetArrivalRange() const { return m_fArrivalRange; }
    // The weight of a link: 1 without weights, 0 for an index past the links.
    float GetLinkWeight(unsigned int uIndex) const;
    void SetLinkWeights(std::vector<float> xWeights);
    unsigned int GetNumOnTheirWay() const { return GetCounter8(m_uOptions, kuOptionOnTheirWayShift); }
    void AddOnTheirWay();
    void RemoveOnTheirWay();

    static Tolva_EntityHashTable<Tolva_ServerNode_GS2Node> s_xList;

protected:
    std::vector<unsigned int> m_xParticipants;

private:
    unsigned int m_uOptions = 0;
    float m_fArrivalRange = 0.0f;
    std::vector<float> m_xLinkWeights;
    unsigned int m_uTreeHash = 0;
};

// Tolva_ServerNode_GS2Attractor: a gamescene node that draws one entity to
// it (class 82): an attraction radius and the guid it attracts (999: none).
// SendAttractionPulseToEntity tells the entity with message 206 and
// CancelAttraction with 207 (4 bytes each: this node's guid). Update calls
// CheckToSendPulse each frame. The gamescene node is a virtual base, so a
// game class that is both a game node and an attractor holds one node.
//
// Record: the gamescene node record, then u32 version (1 written; below
// 1000) and f32 attraction radius (finite, not below 0); from version 1 the
// u32 hash of the en-route tree, the one an attracted entity runs on its
// way (GetEnRouteBT; 0 none).
class Tolva_ServerNode_GS2Attractor : public virtual Tolva_ServerNode_GS2Node
{
public:
    static constexpr unsigned short kusClassID = 82;
    static constexpr char const* kszClassName = "TolvaEntityClass_GS2Attractor";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned short kusMsgAttractionPulse = 206;
    static constexpr unsigned short kusMsgCancelAttraction = 207;
    static constexpr unsigned int kuNoGuid = 999;

    Tolva_ServerNode_GS2Attractor(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Update() override;

    // Starts attracting the entity (another one is let go first).
    void SendAttractionPulseToEntity(unsigned int uGuid);
    // Lets the attracted entity go (207); nothing while none is attracted.
    void CancelAttraction();
    // The entity no longer wants to be attracted: forgotten without a message.
    virtual void StopAttractingMe(unsigned int uGuid);
    unsigned int GetAttractedGuid() const { return m_uAttractedGuid; }
    // Notes the entity on its way here without telling it (it asked).
    void SetAttractedGuid(unsigned int uGuid) { m_uAttractedGuid = uGuid; }
    float GetAttractionRadius() const { return m_fAttractionRadius; }
    // Radii that are not finite or below 0 are refused (the radius stays).
    void SetAttractionRadius(float fRadius)
    {
        if (fRadius >= 0.0f && fRadius < 1e30f)
            m_fAttractionRadius = fRadius;
    }
    Kovo_BehaviourTree const* GetEnRouteBT() const { return Tolva_GS2BehaviourTrees::FindTree(m_uEnRouteTreeHash); }
    unsigned int GetEnRouteTreeHash() const { return m_uEnRouteTreeHash; }
    void SetEnRouteTreeHash(unsigned int uTreeHash) { m_uEnRouteTreeHash = uTreeHash; }

    // Frame hooks; the base sends nothing.
    virtual void CheckToSendPulse() {}
    virtual void SendAttractionPulse() {}

private:
    void SendToAttracted(unsigned short usMsgID) const;

    float m_fAttractionRadius = 0.0f;
    unsigned int m_uAttractedGuid = kuNoGuid;
    unsigned int m_uEnRouteTreeHash = 0;
};
