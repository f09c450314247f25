#pragma once
// ZT_ServerEntity_PhysicsObject (class 7): the authoritative half of a prop
// with a rigid body of its own, the engine's physics object refined by the
// game physical object. It adds an owner (an actor's guid: the prop goes
// once no such actor exists), destruction on death and four switches: the
// first three make the prop pass, in the actors' move tests, like a face
// of flag 0x400, 0x4000 and (distance test only) 0x2000; the fourth is only
// saved. A static, unparented prop sends one client update and then stops
// updating altogether until engine message 8.
//
// Save record, version 10: u32 10, the engine physics object's record part,
// the game physical object's record, bool movement switch 1, bool movement
// switch 2, bool destroy on death, bool switch 4, bool switch 3, then where
// the layers of its client half's layer graph stand (a layer state record:
// none while the client half is not on this machine or plays no graph),
// then what that half plays of its brain's gamescene template (a
// Tolva_PhysicalObject_SavedTemplatePlay: the current entry's start, the
// template move's time and where that move stands, its place and its path
// and turn toward the target, each with how long it runs; not playing
// without such a half or template). Versions 1 to 9 are read too (1: u32 whose non-zero sets switch 1 and
// destroy on death; 2: that u32, destroy on death; 3: and switch 4; 4: u32
// switch 1, u32 switch 2, destroy on death, switch 4; 5: version 6 without
// switch 3; 6: version 7 without the layer states; 7: version 8 without
// the template play; 8: version 9 without the move's stand, which the
// resumed move then takes from where its half stands; 9: version 10
// without the path's and turn's durations, which the resumed move then
// works out from where in the template it starts). A record cut short,
// of version 0 or newer than 10, or
// with a damaged layer state record or template play changes
// none of the prop's own fields (a console line); neither does one whose
// animation (a clip, or a layer graph and its clips) is not loaded: the
// prop is not placed. The layer states read are kept for the client half a
// load builds, which takes them once as its graph starts
// (TakeSavedLayerStates), and so is the template play, which that half
// takes once it has its brain's template (TakeSavedTemplatePlay); until
// then a save writes them as read.
//
// Client create data after the game physical object's: u8 collision proxy
// (0 without a body), bool movement switch 1, bool movement switch 2, bool
// switch 3.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the entity
// system's client-update workers.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_SavedTemplatePlay.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"

#include <memory>

class Tolva_Animation_Layer_StateRecord;

class ZT_ServerEntity_PhysicsObject : public ZT_ServerEntity_PhysicalObject, public Tolva_ServerEntity_PhysicsObject
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_PhysicsObject::kusClassID;
    static constexpr unsigned int kuRecordVersion = 10;
    static constexpr unsigned int kuNoGuid = 999;
    // Engine message 8 lets a prop that went quiet update again.
    static constexpr unsigned short kusMsgWake = 8;
    // Polygons the body never meets.
    static constexpr unsigned short kusIgnoredPolyFlags = 0x200;

    explicit ZT_ServerEntity_PhysicsObject(unsigned int uGuid);
    ~ZT_ServerEntity_PhysicsObject() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_PhysicsObject* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_PhysicsObject> const& GetList() { return s_xList; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void PostLoadInitialise() override;
    // A prop read from a checkpoint, whose load runs no post-load pass: its
    // body's settings as the post-load step and its activation give them
    // (it reports its impacts with the environment, meets no polygons of
    // kusIgnoredPolyFlags, and an active one's body is ignored only as its
    // flags ask).
    void ResumeAfterCheckpointLoad();
    void MakeDead() override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;

    // The layer states its record brought, handed over once (false, and
    // none, when it brought none or they were taken).
    bool TakeSavedLayerStates(Tolva_Animation_Layer_StateRecord& rxOut);
    // The template play its record brought, handed over once (not playing
    // when it brought none or it was taken).
    Tolva_PhysicalObject_SavedTemplatePlay TakeSavedTemplatePlay();

    // The body is static and the prop hangs from nothing.
    bool IsAtRest() const;

    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    void SetOwnerGuid(unsigned int uGuid) { m_uOwnerGuid = uGuid; }
    bool GetDestroyOnDeath() const { return m_bDestroyOnDeath; }
    void SetDestroyOnDeath(bool b) { m_bDestroyOnDeath = b; }
    bool GetMoveSwitch1() const { return m_bMoveSwitch1; }
    bool GetMoveSwitch2() const { return m_bMoveSwitch2; }
    bool GetSwitch3() const { return m_bSwitch3; }
    bool GetSwitch4() const { return m_bSwitch4; }
    void SetSwitches(bool bMove1, bool bMove2, bool b3, bool b4)
    {
        m_bMoveSwitch1 = bMove1;
        m_bMoveSwitch2 = bMove2;
        m_bSwitch3 = b3;
        m_bSwitch4 = b4;
    }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_PhysicsObject> s_xList;

    struct OwnFields;
    bool ReadOwnFields(Tolva_RecordReader& rxIn, unsigned int uVersion, OwnFields& rxFields) const;
    void SendClientUpdateIfWanted(bool bThreaded);
    // After a client update: a prop at rest stops updating (until 8).
    void GoQuietIfAtRest();
    void DestroyEverywhere() { SetThisAndClientsAsDestroyed(); }

    std::unique_ptr<Tolva_Animation_Layer_StateRecord> m_pxSavedLayerStates;
    Tolva_PhysicalObject_SavedTemplatePlay m_xSavedTemplatePlay;
    unsigned int m_uOwnerGuid = kuNoGuid;
    bool m_bDestroyOnDeath = true;
    bool m_bMoveSwitch1 = false;
    bool m_bMoveSwitch2 = false;
    bool m_bSwitch3 = true;
    bool m_bSwitch4 = false;
};
