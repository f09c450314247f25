#pragma once
// Tolva_Entity: the base of every object placed in or created in a level: its
// identity (16-bit class identifier, 32-bit guid), its blueprint reference,
// the small status machine that decides whether it is on, and the virtual
// operations the entity system and the two halves call. A plain base of the
// server half (Tolva_Entity_Server), a virtual base of the client half
// (Tolva_Entity_Client).
//
// Status: two bytes, the entity's own and the one imposed by an enclosing
// template instance, each bit 0 active and bit 1 frozen. The effective status
// is (own active AND template active) | (own frozen OR template frozen); only
// the value 1 (active, not frozen) counts as on. The first SetEntityActive or
// SetEntityFrozen reports OnStatusInitialsed (even when nothing changed);
// later changes of the effective status report OnStatusChanged, which calls
// OnEntityDeactivateMessage then OnEntityDeactivate when the entity goes off,
// OnEntityActivate then OnEntityActivateMessage when it comes on.
//
//   pxEntity->SetEntityActive(true);
//   Tolva_Any_Type xHealth;
//   if (pxEntity->GetProperty(Tolva_GetHashID("Health"), xHealth, Tolva_Any_Type::s_xEmpty)) ...;
//
// Destruction is always deferred: SetAsDestroyed marks and queues the entity
// on the entity system's destroy list; the system later calls
// PreDestructionShutdown and deletes it.
//
// Guids: 999 is no entity; below 10,000,000 from level data; from there up
// handed out at run time.
//
// Threads: main thread, except ThreadedUpdate (worker pool) and GetProperty,
// which expression evaluation may call from worker threads (overrides only
// read there).
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

class Tolva_Any_Type;
class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_Entity_PeriodicClientUpdateList;
class Tolva_Entity_Server;
class Tolva_Entity_StaticMessageBlock;
class Tolva_Message;
class Tolva_Vector_3;
template <class T>
class Tolva_EntityHashTable;

class Tolva_Entity
{
public:
    // A status byte: bit 0 active, bit 1 frozen.
    typedef unsigned char Status;
    static constexpr Status kStatusActive = 1u << 0;
    static constexpr Status kStatusFrozen = 1u << 1;

    // Flag bits (bits 4 to 7 are left to derived classes).
    static constexpr unsigned char kFlagDestroyed = 1u << 0;
    static constexpr unsigned char kFlagStatusInitialised = 1u << 1;
    static constexpr unsigned char kFlagShutDown = 1u << 2;
    static constexpr unsigned char kFlagFreezable = 1u << 3;

    // Engine message identifiers the base handles.
    static constexpr unsigned short kusMsgDestroy = 2;
    static constexpr unsigned short kusMsgActivate = 3;
    static constexpr unsigned short kusMsgDeactivate = 4;
    static constexpr unsigned short kusMsgFreeze = 141;
    static constexpr unsigned short kusMsgUnfreeze = 142;

    // Names of the base properties (name hashes).
    static constexpr unsigned int kuPropClassID = 0xCE76A1A1u;
    static constexpr unsigned int kuPropGuid = 0xC49CE204u;
    static constexpr unsigned int kuPropActive = 0xB346D520u;
    static constexpr unsigned int kuPropFrozen = 0xBCA068BAu;
    static constexpr unsigned int kuPropBlueprint = 0x081975DDu;
    static constexpr unsigned int kuPropBlueprintParameter = 0x139F0FABu;

    // Flags freezable only, both status bytes 1, no blueprint.
    Tolva_Entity(unsigned short usClassID, unsigned int uGuid);
    explicit Tolva_Entity(unsigned int uGuid = TOLVA_GUID_NONE) : Tolva_Entity(0, uGuid) {}
    Tolva_Entity(Tolva_Entity const&) = delete;
    Tolva_Entity& operator=(Tolva_Entity const&) = delete;
    // Takes the entity off the destroy list (ignored while it is flushed).
    virtual ~Tolva_Entity();

    // If not yet destroyed: sets the destroyed bit and queues the entity on
    // the destroy list.
    virtual void SetAsDestroyed();
    // Called before the entity is deleted, while every other entity still
    // exists: classes release their links here and call the base, which
    // sets the shut-down bit.
    virtual void PreDestructionShutdown();
    virtual void PostLoadInitialise() {}
    // 2 destroy, 3 activate, 4 deactivate, 141 freeze, 142 unfreeze; false
    // for null and every other message.
    virtual bool HandleMessage(Tolva_Message const* pxMessage);
    virtual void Update() {}
    virtual void ThreadedUpdate() {}
    // The update pass asks an entity a few entities ahead of its update to
    // start loading what the update reads through its pointers: stage 0 once
    // its own first lines have arrived, stage 1 a few entities later, once
    // what stage 0 asked for has. A hint only: loads nothing by default.
    virtual void PrefetchForUpdate(unsigned int /*uStage*/) const {}
    // Asked when a loaded record names the guid of this live entity: true lets
    // the record be read into it. The base class refuses.
    virtual bool AllowOverwriteOnLoad(bool) { return false; }
    // Own status 1 and template-instance status 1 (a frozen entity is not active).
    virtual bool IsEntityActive() const;
    virtual bool IsBaseOrDerivativeOf(unsigned short usClassID) const { return usClassID == m_usClassID; }
    // Writes the property with that name hash into rxOut; xArgument carries
    // what some properties need to be answered (empty otherwise). False when
    // the entity has no such property. Derived classes answer their own
    // hashes first and pass the rest down.
    virtual bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const;
    // False when the entity has no such settable property or the value is of
    // the wrong kind.
    virtual bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument);
    virtual bool GetPositionForDialogue(Tolva_Vector_3&) const { return false; }
    // Sends the block's messages with this entity's guid as source, no delay.
    virtual void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock);
    virtual void InitialiseFromBlueprint(Tolva_Blueprint const&) {}
    // List membership on coming on and going off.
    virtual void OnEntityActivate() {}
    virtual void OnEntityDeactivate() {}
    // Designer and client messages on coming on and going off.
    virtual void OnEntityActivateMessage() {}
    virtual void OnEntityDeactivateMessage() {}
    // The first status report: 1 activates, anything else deactivates.
    virtual void OnStatusInitialsed(Status eStatus);
    // Later reports, only across the on/off boundary.
    virtual void OnStatusChanged(Status eOld, Status eNew);
    // The entity's own stored record (level placements and saves). False
    // when the record is damaged (nothing is then read past it); the base
    // class has an empty record.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
    virtual void PostCreateInitialise() {}

    // Stamps and sends a message from this entity: a target of 999 means
    // this entity's own guid, a classification of 0 becomes the class
    // identifier; the routing word becomes the target and the guid word this
    // entity's guid; then the network sends it (destroyed after the send,
    // time stamped). A target of 2 routes to the client half of this guid.
    void Send(Tolva_Message* pxMessage, unsigned int uTargetGuid = TOLVA_GUID_NONE) const;

    void SetEntityActive(bool bActive);
    // A non-freezable entity ignores a request to freeze; unfreezing always applies.
    void SetEntityFrozen(bool bFrozen);
    void SetTemplateInstanceActive(bool bActive);
    void SetTemplateInstanceFrozen(bool bFrozen);
    Status GetStatus() const { return m_ucStatus; }
    Status GetTemplateInstanceStatus() const { return m_ucTemplateInstanceStatus; }
    // (own active AND template active) | (own frozen OR template frozen) | other own bits.
    Status GetEffectiveStatus() const;
    bool IsFrozen() const { return ((m_ucStatus | m_ucTemplateInstanceStatus) & kStatusFrozen) != 0; }

    // Looks the blueprint up and, when found, calls InitialiseFromBlueprint.
    void InitFromBlueprint();
    // Null when either hash is 0 or nothing is found.
    Tolva_Blueprint* GetBlueprint() const;
    unsigned int GetBlueprintHash() const { return m_uBlueprintHash; }
    unsigned int GetBlueprintTypeHash() const { return m_uBlueprintTypeHash; }
    void SetBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
    {
        m_uBlueprintTypeHash = uTypeHash;
        m_uBlueprintHash = uBlueprintHash;
    }

    // The entity system's two client-update lists: the periodic one, which
    // every server half joins when constructed, and the constant
    // (every-frame) one.
    static Tolva_Entity_PeriodicClientUpdateList& GetPeriodicClientUpdateList();
    static Tolva_EntityHashTable<Tolva_Entity_Server>& GetConstantClientUpdateList();

    unsigned int GetGuid() const { return m_uGuid; }
    // The entity class identifier (Tolva_EntityClass_Registry).
    unsigned short GetClassID() const { return m_usClassID; }
    // For factories that learn the class after construction; not once the
    // entity is in a classified list.
    void SetClassID(unsigned short usClassID) { m_usClassID = usClassID; }
    unsigned char GetFlags() const { return m_ucFlags; }
    bool IsDestroyed() const { return (m_ucFlags & kFlagDestroyed) != 0; }
    // The destroyed bit alone, without queueing (lists and tests).
    void SetDestroyed(bool bDestroyed) { SetFlag(kFlagDestroyed, bDestroyed); }
    // Moves after any entity's destroyed bit changes: a lookup remembered
    // with it (Tolva_EntityFindCache) need not read the entity again.
    static unsigned int GetDestroyedChanges();
    bool IsStatusInitialised() const { return (m_ucFlags & kFlagStatusInitialised) != 0; }
    bool IsShutDown() const { return (m_ucFlags & kFlagShutDown) != 0; }
    bool IsFreezable() const { return (m_ucFlags & kFlagFreezable) != 0; }
    void SetFreezable(bool bFreezable) { SetFlag(kFlagFreezable, bFreezable); }

protected:
    // For classes that settle their guid in their own constructor (a
    // virtual base is built by the most-derived class).
    void SetGuid(unsigned int uGuid) { m_uGuid = uGuid; }
    void SetFlag(unsigned char ucFlag, bool bSet)
    {
        unsigned char const ucOld = m_ucFlags;
        m_ucFlags = bSet ? (m_ucFlags | ucFlag) : (m_ucFlags & ~ucFlag);
        if ((ucOld ^ m_ucFlags) & kFlagDestroyed)
            NoteDestroyedChange();
    }
    // Both status bytes as a record stores them (the status-initialised flag
    // is cleared so that PostLoadInitialise reports the status again).
    void SetStoredStatus(Status ucStatus, Status ucTemplateInstanceStatus);
    void SetOwnStatusByte(Status ucStatus) { m_ucStatus = ucStatus; }

private:
    static void NoteDestroyedChange();
    static Status Effective(Status ucOwn, Status ucTemplate);
    // Steps 1 and 2 always report (the first time unconditionally); steps 3
    // and 4 only once the status has been initialised.
    void ReportStatus(Status ucOldEffective, bool bReportFirst);

    unsigned char m_ucFlags;
    Status m_ucStatus;
    Status m_ucTemplateInstanceStatus;
    unsigned short m_usClassID;
    unsigned int m_uGuid;
    unsigned int m_uBlueprintHash;
    unsigned int m_uBlueprintTypeHash;
};
