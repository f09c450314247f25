#pragma once
// Tolva_ServerEntity_WaypointBlockerVolume: closes a precomputed list of
// navigation connections while it is active and opens them again when it
// goes off, is destroyed or shut down; each link is marked once per change.
// The authored blocking boxes and size are kept and written, not used at
// run time. It never runs a per-frame update.
//
// Record (version 3 written): the activatable-with-position record, u32
// version (above 3 ends the read), f32 size, i32 box count, boxes (six
// floats, then a quaternion), link count (u32 from version 2, one byte
// before), links (u16 pairs), an obsolete u32 (versions 0 and 1), padding
// to a multiple of 4 of the stream position (versions 1 and 2).
//
// Threads: main thread.
#include "Tolva/Independent/AI/Tolva_AI_NavConnection_Index.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"

#include <vector>

class Tolva_ServerEntity_WaypointBlockerVolume : public Tolva_ServerEntity_ActivatableWithPosition
{
public:
    static constexpr unsigned short kusClassID = 77;
    static constexpr char const* kszClassName = "TolvaEntityClass_WaypointBlockerVolume";
    static constexpr unsigned int kuRecordVersion = 3;

    struct Box
    {
        Tolva_Bounding_Box xBox;
        Tolva_Quat xOrientation;
    };

    explicit Tolva_ServerEntity_WaypointBlockerVolume(unsigned int uGuid);
    ~Tolva_ServerEntity_WaypointBlockerVolume() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Constructs, then reads the record; null when it is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // The registry's server row.
    static void RegisterClass();

    void PreDestructionShutdown() override;
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    // False (a console line) when damaged or a count cannot fit.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void OnActivation() override { UpdateWaypointLinkBlocks(); }
    void OnDeactivation() override { UpdateWaypointLinkBlocks(); }
    void OnDestruction() override;
    // Marks every link when the wanted state differs from the current one.
    virtual void BlockLinks(bool bBlock);

    void UpdateWaypointLinkBlocks() { BlockLinks(IsEntityActive()); }
    bool AreLinksBlocked() const { return (m_ucBlocked & 1u) != 0; }
    float GetBlockerSize() const { return m_fBlockerSize; }
    std::vector<Box> const& GetBoxes() const { return m_xBoxes; }
    std::vector<Tolva_AI_NavConnection_Index> const& GetLinks() const { return m_xLinks; }
    void SetLinks(std::vector<Tolva_AI_NavConnection_Index> xLinks) { m_xLinks = std::move(xLinks); }

    static Tolva_EntityHashTable<Tolva_ServerEntity_WaypointBlockerVolume> s_xList;

private:
    float m_fBlockerSize = 5.0f;
    std::vector<Box> m_xBoxes;
    std::vector<Tolva_AI_NavConnection_Index> m_xLinks;
    unsigned char m_ucBlocked = 0;
};
