#pragma once
// ZT_ServerEntity_ObjectiveMarker / ZT_ClientEntity_ObjectiveMarker: the
// game's objective markers, registered for the engine's marker class (9) in
// place of the engine's. Beside the engine marker (position, followed
// entity, range, breadcrumb volumes) they carry presentation flags (sound
// masker, a spare level-data flag, custom texture, mystery zone, has a
// parent marker, icon variant), a short text (two words), a custom icon
// texture (0 none), a range volume used instead of the radius, and the guids
// of the markers grouped under this one.
//
// Message 0x8071 (no payload) drops the custom texture on both halves (the
// server forwards it; the client tells the main map). The client half is on
// the updateable list only when it has a range (a range volume holding a
// volume, or without one a radius above 0), and then tracks each frame
// whether the local player's actor is in range.
//
// Record, after the engine marker's (version 11; above 11 stops after the
// version word): u32 version, [1-8: an i32 read and discarded], sound
// masker (2), spare flag (3), custom texture and mystery zone (8), short
// text (4), texture hash and a string read and discarded (5), use range
// volume and the volume group (6), has parent and the child guids (10), icon
// variant (11). A version up to 6 with radius 0 gets radius 10. Fields a
// version lacks are cleared. Counts past the bytes left are damage.
// Create stream, after the engine's: the six flags, short text, texture
// hash, an empty string, use range volume [the group], child count and guids.
//
// What the markers ask of other systems goes through
// ZT_ObjectiveMarker_Neighbours (installable): the live HUD handler's
// objective tracker is told of new and destroyed markers, the main map (not
// built yet) nothing; the followed entity is the
// game's client physical object, else its client container.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tolva_RecordReader;
class Tolva_VolumeGroup;

class ZT_ObjectiveMarker_Neighbours
{
public:
    virtual ~ZT_ObjectiveMarker_Neighbours() = default;
    // The local player's objective tracker: a new marker under its
    // objective (999 none), a marker gone.
    virtual void SetNewObjectiveMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid);
    virtual void HandleObjectiveMarkerDestruction(unsigned int uMarkerGuid);
    // The full-screen map: the marker's custom texture was dropped (by
    // default the map's own handler, which keeps nothing to drop).
    virtual void HandleMarkerTextureReset(unsigned int uMarkerGuid);
    // The local player's actor position; false without an actor.
    virtual bool GetLocalPlayerActorPosition(Tolva_Vector_3& rxPosition) const;
    // The followed entity keeps the marker's guid (a game physical object,
    // else a game container); nothing when neither exists.
    virtual void TellFollowedEntity(unsigned int uFollowedGuid, unsigned int uMarkerGuid);

    // Null installs the default.
    static void Install(ZT_ObjectiveMarker_Neighbours* pxNeighbours);
    static ZT_ObjectiveMarker_Neighbours& Get();
};

// The game's flags and texts of a marker, as both halves keep them.
struct ZT_ObjectiveMarker_Presentation
{
    bool bSoundMasker = false;
    bool bSpareFlag = false;
    bool bUseCustomTexture = false;
    bool bMysteryZone = false;
    bool bHasParentMarker = false;
    bool bIconVariant = false;
    uint32_t auShortText[2] = {0, 0};
    uint32_t uCustomTextureHash = 0;
};

class ZT_ServerEntity_ObjectiveMarker : public Tolva_ServerEntity_ObjectiveMarker
{
public:
    static constexpr unsigned int kuGameRecordVersion = 11;
    static constexpr unsigned short kusMsgTextureReset = 0x8071;
    static constexpr float kfDefaultRange = 10.0f;

    explicit ZT_ServerEntity_ObjectiveMarker(unsigned int uGuid);
    ~ZT_ServerEntity_ObjectiveMarker() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (console line) when the record is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    ZT_ObjectiveMarker_Presentation& GetPresentation() { return m_xPresentation; }
    ZT_ObjectiveMarker_Presentation const& GetPresentation() const { return m_xPresentation; }
    bool UsesRangeVolume() const { return m_bUseRangeVolume; }
    void SetUseRangeVolume(bool bUse) { m_bUseRangeVolume = bUse; }
    Tolva_VolumeGroup& GetRangeVolume() { return *m_pxRangeVolume; }
    std::vector<uint32_t>& GetChildMarkerGuids() { return m_xChildMarkerGuids; }
    std::vector<uint32_t> const& GetChildMarkerGuids() const { return m_xChildMarkerGuids; }

    static Tolva_EntityHashTable<ZT_ServerEntity_ObjectiveMarker>& GetList() { return s_xList; }

private:
    bool ReadGameFields(Tolva_RecordReader& rxIn, unsigned int uVersion);

    ZT_ObjectiveMarker_Presentation m_xPresentation;
    std::vector<uint32_t> m_xChildMarkerGuids;
    bool m_bUseRangeVolume = false;
    std::unique_ptr<Tolva_VolumeGroup> m_pxRangeVolume;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_ObjectiveMarker> s_xList;
};

class ZT_ClientEntity_ObjectiveMarker : public Tolva_ClientEntity_ObjectiveMarker
{
public:
    explicit ZT_ClientEntity_ObjectiveMarker(unsigned int uGuid);
    // Tells the objective tracker the marker is gone.
    ~ZT_ClientEntity_ObjectiveMarker() override;

    // Only for 169: the half, invisible, which reads the message, then
    // OnCreate. Null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    void Update() override;
    void OnCreate() override;

    bool UseRangeVolume() const { return m_pxRangeVolume != nullptr; }
    // A range volume holding a volume, or without one a radius above 0.
    bool HasRange() const;
    // The range volume's test, else within the radius (inclusive).
    bool IsPointInRange(Tolva_Vector_3 const& xPoint) const;
    bool IsInMysteryZone() const { return m_xPresentation.bMysteryZone && m_bPlayerInRange; }
    bool IsPlayerInRange() const { return m_bPlayerInRange; }
    // The first client objective listing this marker; 999 when none does.
    unsigned int FindParentObjective() const;
    // 999 without a parent; the first marker listing this one as a child,
    // kept once found (not found: searched again next time).
    unsigned int CalculateOrGetParentMarker();

    ZT_ObjectiveMarker_Presentation const& GetPresentation() const { return m_xPresentation; }
    std::vector<uint32_t> const& GetChildMarkerGuids() const { return m_xChildMarkerGuids; }

    static Tolva_EntityHashTable<ZT_ClientEntity_ObjectiveMarker>& GetList() { return s_xList; }

private:
    void JoinUpdatesWhenInRange();

    ZT_ObjectiveMarker_Presentation m_xPresentation;
    std::vector<uint32_t> m_xChildMarkerGuids;
    unsigned int m_uParentMarkerGuid = TOLVA_GUID_NONE;
    bool m_bPlayerInRange = false;
    std::unique_ptr<Tolva_VolumeGroup> m_pxRangeVolume;

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_ObjectiveMarker> s_xList;
};
