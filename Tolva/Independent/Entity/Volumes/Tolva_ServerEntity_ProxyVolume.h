#pragma once
// Tolva_ServerEntity_ProxyVolume: a server entity that passes every message
// it receives on, unchanged, to the server entities of the allowed classes
// whose position lies inside its volume group. Containers count only when
// all their instances are inside; a proxy volume with attractor control
// also switches the attractors inside on (3) and off (4). It is never
// activated, deactivated or destroyed by what it relays, has no client half
// and never updates a client.
//
// Filter modes: 0 every class except the listed ones; 1 only the listed
// ones; any other value every class.
//
// Record (version 3 written): u32 version (only 1 to 3 read further), the
// server record, the volume group record; from version 2 the class filter
// (u32 list version 1, u32 count, count x u16 ascending) and the filter
// mode; version 3 the attractor switch (one byte). A version 1 record
// leaves the filter empty in mode 0.
//
// Threads: main thread (message delivery).
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include <vector>

class Tolva_Attractor_Compiled;

class Tolva_ServerEntity_ProxyVolume : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 96;
    static constexpr char const* kszClassName = "TolvaEntityClass_ProxyVolume";
    static constexpr unsigned short kusContainerClassID = 83;
    static constexpr unsigned short kusPhysicsObjectClassID = 7;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr unsigned int kuFilterListVersion = 1;
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;
    static constexpr unsigned int kuFilterAllExcept = 0;
    static constexpr unsigned int kuFilterOnly = 1;

    // Whether every instance of one container lies inside the group (or,
    // without instances, the container itself).
    class ServerInstancesOverlapFunctor
    {
    public:
        ServerInstancesOverlapFunctor(unsigned int uContainerGuid, Tolva_VolumeGroup const& rxGroup)
            : m_uContainerGuid(uContainerGuid), m_rxGroup(rxGroup)
        {
        }
        // Stops counting once an instance was outside.
        void Process(unsigned int uInstance);
        bool AllInstancesOverlap() const;
        unsigned int GetInstancesSeen() const { return m_uSeen; }
        unsigned int GetInstancesInside() const { return m_uInside; }

    private:
        unsigned int m_uContainerGuid;
        Tolva_VolumeGroup const& m_rxGroup;
        unsigned int m_uSeen = 0;
        unsigned int m_uInside = 0;
    };

    // Joins s_xList; never updates its client.
    explicit Tolva_ServerEntity_ProxyVolume(unsigned int uGuid);
    ~Tolva_ServerEntity_ProxyVolume() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Constructs, then reads the record; null when it is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // The registry's server row, "TolvaEntityClass_ProxyVolume".
    static void RegisterClass();

    // Relays any message and answers handled.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool HasClientEntities() const override { return false; }
    // False (a console line) when damaged or a filter count cannot fit.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool CanSendMessageToEntity(unsigned short usClassID) const;
    bool SendMessageIfContained(Tolva_Message const* pxMessage, unsigned int uGuid, Tolva_Vector_3 const& xPoint) const;
    bool SendMessageIfOverlapping(Tolva_Message const* pxMessage, unsigned int uGuid, Tolva_Bounding_Box const& xBox) const;
    // Sets the attractor's enabled bit (bit 0 of its state word) when the
    // group holds either end point.
    void AttractorCallback(Tolva_Attractor_Compiled& rxAttractor, bool bEnable) const;

    Tolva_VolumeGroup& GetVolumeGroup() { return m_xVolumes; }
    Tolva_VolumeGroup const& GetVolumeGroup() const { return m_xVolumes; }
    std::vector<unsigned short> const& GetClassFilter() const { return m_xClassFilter; }
    // Keeps the list ascending; an equal value goes before those present.
    void AddToClassFilter(unsigned short usClassID);
    unsigned int GetFilterMode() const { return m_uFilterMode; }
    void SetFilterMode(unsigned int uMode) { m_uFilterMode = uMode; }
    bool GetAttractorControl() const { return m_bAttractorControl; }
    void SetAttractorControl(bool bControl) { m_bAttractorControl = bControl; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_ProxyVolume> s_xList;

private:
    // Whether the entity is a receiver: container instances all inside, or
    // its position inside.
    bool IsReceiver(Tolva_Entity_Server const& rxEntity) const;

    Tolva_VolumeGroup m_xVolumes;
    std::vector<unsigned short> m_xClassFilter;
    unsigned int m_uFilterMode = kuFilterAllExcept;
    bool m_bAttractorControl = false;
};
