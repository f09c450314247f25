#pragma once
// Tolva_ServerNode_Spline: a placed AI spline (class 59): a location node
// whose shape is a spline from its own position, the guid of the node it
// ends at, and events placed at distances along it. Tolva_ServerNode_GS2Spline
// (class 81) is the gamescene spline: a start node, one user at a time
// (999: none), a speed in metres per second and the bit-field flags bit 10
// (0x400: available even while occupied) and bit 13 (selectable).
//
// Record: the node record, then u32 version (0; below 1000), u32 end-node
// guid, the spline record (Tolva_Spline), u32 event count and per event its
// f32 distance and i32 designer event. The gamescene spline adds u32 version
// (1 written), u32 start-node guid, u32 option word, f32 speed and, from
// version 1, the u32 hash of its behaviour tree (0 none). A record that is
// cut short, has an unknown version, more events than bytes, or a distance
// or speed that is not finite is refused with a console line.
//
// A spline of fewer than two points has length 0; a speed of 0 or less
// never arrives. Neither divides by zero: positions stay at the start.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_GS2BehaviourTrees.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"

#include <vector>

class Tolva_ServerNode_Spline : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 59;
    static constexpr char const* kszClassName = "TolvaEntityClass_Spline";
    static constexpr unsigned int kuRecordVersion = 0;

    struct Event
    {
        float m_fDistance = 0.0f;
        int m_iEvent = 0;
    };

    Tolva_ServerNode_Spline(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int GetEndNodeGuid() const { return m_uEndNodeGuid; }
    float GetLength() const { return m_xSpline.GetNumPoints() >= 2 ? m_xSpline.GetLength() : 0.0f; }
    Tolva_Spline<Tolva_Vector_3>& GetSpline() { return m_xSpline; }
    Tolva_Spline<Tolva_Vector_3> const& GetSpline() const { return m_xSpline; }
    // The point at the distance (limited to [0, length]) and the direction
    // along the spline there as a turn about y; answers the distance used.
    float GetPositionFromDistance(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation) const;

    unsigned int GetNumEvents() const { return static_cast<unsigned int>(m_xEvents.size()); }
    // 0 for an index past the events.
    float GetSplineEventDistance(unsigned int uIndex) const { return uIndex < m_xEvents.size() ? m_xEvents[uIndex].m_fDistance : 0.0f; }
    // Sends the designer messages of the event; nothing past the events.
    void SendMessagesForSplineEvent(unsigned int uIndex);
    void SetEvents(std::vector<Event> xEvents) { m_xEvents = std::move(xEvents); }
    void SetEndNodeGuid(unsigned int uGuid)
    {
        m_uEndNodeGuid = uGuid;
        NoteStateChange();
    }

private:
    unsigned int m_uEndNodeGuid = 999;
    Tolva_Spline<Tolva_Vector_3> m_xSpline;
    std::vector<Event> m_xEvents;
};

class Tolva_ServerNode_GS2Spline : public Tolva_ServerNode_Spline
{
public:
    static constexpr unsigned short kusClassID = 81;
    static constexpr char const* kszClassName = "TolvaEntityClass_GS2Spline";
    // Version 2 carries the occupier after the tree: a read spline whose
    // occupied bit came back is freed by its occupier's exit again.
    static constexpr unsigned int kuGS2RecordVersion = 2;
    static constexpr unsigned int kuBitAvailableWhenOccupied = 0x400u;
    static constexpr unsigned int kuBitSelectable = 0x2000u;
    static constexpr unsigned int kuNoGuid = 999;

    Tolva_ServerNode_GS2Spline(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // A gamescene spline is a spline too: searches over splines walk it.
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == Tolva_ServerNode_Spline::kusClassID || Tolva_ServerNode_Spline::IsBaseOrDerivativeOf(usClassID);
    }
    // An occupied spline counts as available with bit 0x400.
    bool IsAvailable() const override;
    // Free, or used by that guid, and available; never while the spline is
    // kept for another entity.
    bool CanUse(unsigned int uGuid, bool bIgnoreOccupier) const;
    // Whether the spline is kept for an entity other than the guid (game
    // splines may keep one for a single entity; the engine's keeps none).
    virtual bool IsReservedForOther(unsigned int) const { return false; }
    // Takes the spline for the guid; false while another uses it or it is
    // kept for another.
    bool EnterSpline(unsigned int uGuid);
    // Frees it when the guid uses it; with bSendExitEvent the designer
    // messages of event 115 go first.
    void ExitSpline(unsigned int uGuid, bool bSendExitEvent);
    // A saved game's load: the entity whose read state says it uses the
    // spline takes it again, with no event (the spline's record keeps its
    // occupied bit, not who set it, and an exit by a user it does not know
    // would leave the bit set). Nothing while another uses it.
    void TakeUpOccupier(unsigned int uGuid);

    unsigned int GetStartNodeGuid() const { return m_uStartNodeGuid; }
    void SetStartNodeGuid(unsigned int uGuid) { m_uStartNodeGuid = uGuid; }
    // Whether an actor choosing among a node's links may pick this one.
    void SetSelectable(bool bSelectable)
    {
        m_uBitField = bSelectable ? (m_uBitField | kuBitSelectable) : (m_uBitField & ~kuBitSelectable);
    }
    unsigned int GetOccupierGuid() const { return m_uOccupierGuid; }
    // The tree an entity runs along the spline (Tolva_GS2BehaviourTrees; null: none).
    Kovo_BehaviourTree const* GetBT() const { return Tolva_GS2BehaviourTrees::FindTree(m_uTreeHash); }
    unsigned int GetTreeHash() const { return m_uTreeHash; }
    void SetTreeHash(unsigned int uTreeHash) { m_uTreeHash = uTreeHash; }
    unsigned int GetOptions() const { return m_uOptions; }
    void SetOptions(unsigned int uOptions) { m_uOptions = uOptions; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // Seconds to run the spline at its speed; 0 when it never arrives or has
    // no length.
    float GetDuration() const;
    // The position a time into the run; answers the time past the end (0
    // while within it).
    float GetPositionFromTime(float fTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation) const;
    void GetTangentFromTime(float fTime, Tolva_Vector_3& rxTangent) const;
    // The part of the spline reached, 0 to 1 (1 for a run of no duration).
    float GetProportionFromTime(float fTime) const;

private:
    float DistanceFromTime(float fTime) const;

    unsigned int m_uStartNodeGuid = kuNoGuid;
    unsigned int m_uOccupierGuid = kuNoGuid;
    unsigned int m_uOptions = 0;
    float m_fSpeed = 1.0f;
    unsigned int m_uTreeHash = 0;
};
