#pragma once
// Objective markers (class 9, "TolvaEntityClass_ObjectiveMarker"): a point
// in the world that the HUD shows for an objective, fixed or following a
// physical object. A marker with volumes is a breadcrumb: its objective
// shows it while the player stands inside them.
//
// The server half holds the record and, while attached, copies the client
// half's position; the client half (never drawn, no interpolator) follows
// the attached object each frame and answers the breadcrumb tests. The
// class has a create message: the client half exists while the server half
// is active.
//
// Record (version 2; above 2 stops after the version word): version, the
// server record, position, attach-to guid, range (a version-0 record ends
// here), version 2 the breadcrumb bool, then the volume group record. A
// version-1 record is a breadcrumb when its group holds a volume.
// Create stream: position, attach-to guid, range, breadcrumb, and the volume
// group record only for a breadcrumb.
//
// Message 149 (u32 guid) attaches the marker to that physical object when
// one exists; the server forwards it to its client half either way.
//
// Physical objects are not built yet: both halves look them up through the
// entity system's installed world objects (Tolva_Entity_WorldObjects; the
// default knows none).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>

class Tolva_Bounding_Box;
class Tolva_VolumeGroup;

class Tolva_ServerEntity_ObjectiveMarker : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 9;
    static constexpr char const* kszClassName = "TolvaEntityClass_ObjectiveMarker";
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned short kusMsgAttachMarkerToEntity = 149;

    // Never updates and never updates its client; empty volume group.
    Tolva_ServerEntity_ObjectiveMarker(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_ObjectiveMarker() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (console line) when the record is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Both halves' factories.
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // While attached: the client half's current position becomes the marker's.
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // Attaching switches updates on, detaching (999) switches them off.
    void SetAttachToGuid(unsigned int uGuid);
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }
    void SetRange(float fRange) { m_fRange = fRange; }
    unsigned int GetAttachToGuid() const { return m_uAttachToGuid; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    float GetRange() const { return m_fRange; }
    bool IsBreadcrumb() const { return m_bBreadcrumb; }
    Tolva_VolumeGroup const& GetVolumes() const { return *m_pxVolumes; }
    Tolva_VolumeGroup& GetVolumes() { return *m_pxVolumes; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_ObjectiveMarker> s_xList;

private:
    Tolva_Vector_3 m_xPosition;
    unsigned int m_uAttachToGuid = TOLVA_GUID_NONE;
    float m_fRange = 0.0f;
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
    bool m_bBreadcrumb = false;
};

class Tolva_ClientEntity_ObjectiveMarker : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_ObjectiveMarker::kusClassID;

    // The HUD's follow (it moves the marker to its object); when installed
    // it replaces the marker's own.
    static inline void (*s_pfnPositionUpdateCallback)(Tolva_ClientEntity_ObjectiveMarker& rxMarker) = nullptr;

    // A guid of 999 takes the guid of the message being delivered. No
    // interpolator: the position is set directly.
    Tolva_ClientEntity_ObjectiveMarker(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_ObjectiveMarker() override;

    // Accepts 169 and 170: builds the half, invisible, lets it read the
    // message, then OnCreate. Null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    void Render() override {}
    // 149 attaches to an existing client physical object; 169 reads the
    // create stream; the rest as the client half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // False (nothing changed past the failure) when the stream is cut short.
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime);
    // While on the updateable list: the HUD's follow, else the centre of the
    // followed object's line-of-sight box.
    void Update() override;
    virtual void OnCreate() { m_bCreated = true; }

    // Not 999 joins the updateable list, 999 leaves it.
    void SetAttachToGuid(unsigned int uGuid);
    void SetPosition(Tolva_Vector_3 const& xPosition);
    void SetRange(float fRange) { m_fRange = fRange; }
    unsigned int GetAttachToGuid() const { return m_uAttachToGuid; }
    float GetRange() const { return m_fRange; }
    bool IsCreated() const { return m_bCreated; }
    // A volume group holding at least one volume.
    bool IsBreadcrumb() const;
    // The volume group contains the point (false without one).
    bool CanActivateFromVolume(Tolva_Vector_3 const& xPosition) const;
    Tolva_VolumeGroup const* GetVolumes() const { return m_pxVolumes.get(); }

    static Tolva_EntityHashTable<Tolva_ClientEntity_ObjectiveMarker> s_xList;

private:
    unsigned int m_uAttachToGuid = TOLVA_GUID_NONE;
    float m_fRange = 0.0f;
    bool m_bCreated = false;
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
};
