#pragma once
// ZT_ServerEntity_RelayTower (class 0x803C): the radio relay through which
// enemy radio operators call reinforcements. Its volume group is the area it
// serves; its prop (a container) shows it on, off or blinking. An operator's
// call makes it blink (0x8121), goes through (0x8061: the request goes on to
// the level's one spawn manager and the tower switches off) or stops
// (0x8122: back on); an AI actor dying inside the area tells it so (0x8123):
// its caller's death puts it back on, any death in the area counts.
// 0x8062 and 0x8063 switch it on and off. The tower never updates a client;
// blinking and its end are sent to every player's client as 0x8121 and
// 0x8122 with the prop's guid.
//
// The state changes need the prop: without one nothing changes, not even
// the tower's own flags.
//
// Save record, version 1005: u32 1005; the server entity's record; u32 prop
// blueprint, on and off state hashes; bool on; u32 prop guid; vector prop
// position; 3x3 prop orientation; u32 caller guid; u32 call count; i32
// volume count and, above 0, the volume group's record. Version 1000 lacks
// the caller and the count; 1004 has 9 further bytes after the volumes;
// older versions read nothing more. A record cut short is refused with a
// console line and leaves the tower's fields as they were.
//
// What it asks of the systems around it goes through
// ZT_RelayTower_Neighbours (installable).
//
// Threads: main thread only (GetRelayTowerThatContainsPosition too).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>

class Tolva_Quat;
class Tolva_VolumeGroup;

class ZT_RelayTower_Neighbours
{
public:
    virtual ~ZT_RelayTower_Neighbours() = default;
    // A live server actor's position (the server actor list by default).
    virtual bool FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;
    // A live server vehicle's position (the server vehicle list by default).
    virtual bool FindVehicle(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;
    // The prop (a game container by default): asks it to change to the "on"
    // input state with its first hash replaced; false when it is absent.
    virtual bool ChangePropState(unsigned int uGuid, unsigned int uStateHash);
    // A new prop at run time, kept out of damage; its guid, 999 for none.
    virtual unsigned int CreateProp(unsigned int uBlueprintHash, unsigned int uStateHash, Tolva_Vector_3 const& rxPosition,
                                    Tolva_Quat const& rxOrientation);
    // The prop and its clients marked destroyed.
    virtual void DestroyProp(unsigned int uGuid);
    // The network's forward of a message to an entity, keeping its source.
    virtual void Forward(Tolva_Message const* pxMessage, unsigned int uTargetGuid);
    // A new message usMsgID with the prop's guid to every player's client.
    virtual void TellClients(unsigned short usMsgID, unsigned int uPropGuid, unsigned int uTowerGuid);

    // Null installs the default.
    static void Install(ZT_RelayTower_Neighbours* pxNeighbours);
    static ZT_RelayTower_Neighbours& Get();
};

class ZT_ServerEntity_RelayTower : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x803C;
    static constexpr unsigned int kuRecordVersion = 1005;
    static constexpr unsigned int kuOldestCallerVersion = 1001;
    static constexpr unsigned int kuPaddedVersion = 1004;
    static constexpr unsigned int kuPaddedBytes = 9;
    static constexpr unsigned short kusMsgRequestReinforcements = 0x8061;
    static constexpr unsigned short kusMsgSwitchOn = 0x8062;
    static constexpr unsigned short kusMsgSwitchOff = 0x8063;
    static constexpr unsigned short kusMsgRadioInUse = 0x8121;
    static constexpr unsigned short kusMsgRadioReleased = 0x8122;
    static constexpr unsigned short kusMsgDeathInArea = 0x8123;
    // Blueprint parameters.
    static constexpr unsigned int kuParamPropBlueprint = 0xE7814C81u;
    static constexpr unsigned int kuParamOnState = 0xA36D4F36u;
    static constexpr unsigned int kuParamOffState = 0x0CD603DEu;
    static constexpr unsigned int kuParamBlinkState = 0x620AC711u;

    explicit ZT_ServerEntity_RelayTower(unsigned int uGuid);
    ~ZT_ServerEntity_RelayTower() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The active tower of uGuid when it holds the position, else the first
    // active one (in construction order) that does; null when none.
    static ZT_ServerEntity_RelayTower* GetRelayTowerThatContainsPosition(Tolva_Vector_3 const& rxPosition, unsigned int uGuid);
    static ZT_ServerEntity_RelayTower* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }

    void PreDestructionShutdown() override;
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    virtual bool Contains(Tolva_Vector_3 const& rxPosition) const;
    void SwitchOn();
    void SwitchOff();
    void SwitchToBlink();
    // Forwarded to the spawn manager while the level has one alone.
    void RequestReinforcements(Tolva_Message const* pxMessage);

    bool IsOn() const { return m_bOn; }
    unsigned int GetCallerGuid() const { return m_uCallerGuid; }
    unsigned int GetCallCount() const { return m_uCallCount; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }
    void SetContainerGuid(unsigned int uGuid) { m_uContainerGuid = uGuid; }
    void SetStateHashes(unsigned int uOn, unsigned int uOff, unsigned int uBlink);
    Tolva_VolumeGroup& GetVolumeGroup() { return *m_pxVolumeGroup; }
    // Whether the volume group is written to the record (a count of 1 or more).
    void SetVolumeCount(int iCount) { m_iVolumeCount = iCount; }

private:
    // The prop to the state; false (nothing changes) without a prop.
    bool ChangePropState(unsigned int uStateHash) const;
    // Whether the sender of a message stands inside the area.
    bool IsSenderInside(unsigned int uSender, bool bVehicles) const;
    bool ReadOwnRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    unsigned int m_uContainerBlueprintHash = 0;
    unsigned int m_uOnStateHash = 0;
    unsigned int m_uOffStateHash = 0;
    unsigned int m_uBlinkStateHash = 0;
    bool m_bOn = true;
    unsigned int m_uContainerGuid = 999;
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumeGroup;
    int m_iVolumeCount = 0;
    Tolva_Vector_3 m_xContainerPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xContainerOrientation;
    unsigned int m_uCallCount = 0;
    unsigned int m_uCallerGuid = 999;

    static Tolva_EntityHashTable<ZT_ServerEntity_RelayTower> s_xList;
};
