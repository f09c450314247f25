#pragma once
// Tolva_CollisionFX_System: turns the frame's physics contact reports into
// collision effects. One live entry per contact (a 64-row chained table of
// canonical keys) merges the reports of a lasting contact into one effect;
// glancing contacts get their own effect once they have slid long enough;
// entries expire a while after their last report. Which effect a contact
// gets is the game's CreateEffect (the system object comes from
// Project_CreateCFXSystem).
//
//   Tolva_CollisionFX_System::Initialise();   // late initialisation
//   Tolva_CollisionFX_System::Update();       // collision-effects step, after physics
//
// Threads: main thread only (the engine's life cycle and frame steps). The
// report list is read only after the physics step has finished.
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Entity/Tolva_ChainedHashTable.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <cstdint>

class Tolva_BitPacker;
class Tolva_CFX_Decal_Handle;
class Tolva_CFX_Effect;
class Tolva_Message;
struct Tolva_Message_CFX_ClientUpdate_Entry;
class Tolva_Vector_3;
class Tolva_Physics_CollisionFX_Report;

struct Tolva_CollisionFX_Param
{
    float m_fMinimumSpeed = 0.5f;
    float m_fSlidingThreshold = 0.2588f; // the sine of 15 degrees
    float m_fSlidingStartTime = 0.5f;
    float m_fSlidingGap = 0.2f;
    float m_fSlidingStopTime = 0.4f;
    float m_fSoundFadeTime = 0.3f;
    bool m_bSlidingEnabled = false;
};

// One live contact. The key (two guids, two bodies, the kind) is kept in a
// canonical order, so a contact reported either way round is one entry.
class Tolva_CollisionFX_Entry
{
public:
    static constexpr int kiKindImpact = 0;
    static constexpr int kiKindSliding = 1;

    Tolva_CollisionFX_Entry(uint32_t uFirstGuid, uint32_t uSecondGuid, int iKind);
    Tolva_CollisionFX_Entry(uint32_t uFirstGuid, uint32_t uSecondGuid, int iKind, int iFirstBody, int iSecondBody);
    // Copies take everything but the effect.
    Tolva_CollisionFX_Entry(Tolva_CollisionFX_Entry const& rxOther);
    Tolva_CollisionFX_Entry& operator=(Tolva_CollisionFX_Entry const& rxOther);

    bool operator==(Tolva_CollisionFX_Entry const& rxOther) const;
    uint32_t GetRowKey() const;
    // Last update now, destroy time now + the delay (the system's next check lowered to it).
    void UpdateDestroyTime(float fDelay);
    void SetEffect(Tolva_CFX_Effect* pxEffect);

    uint32_t m_uFirstGuid = 0;
    uint32_t m_uSecondGuid = 0;
    int32_t m_iFirstBody = -1;
    int32_t m_iSecondBody = -1;
    int32_t m_iKind = 0;
    float m_fCreationTime = 0.0f;
    float m_fLastUpdateTime = 0.0f;
    float m_fSlideMark = 0.0f;
    float m_fDestroyTime = 0.0f;
    Tolva_CFX_Effect* m_pxEffect = nullptr;

private:
    void Canonicalise();
};

struct Tolva_CollisionFX_RowKey
{
    uint32_t operator()(Tolva_CollisionFX_Entry const* pxEntry) const { return pxEntry->GetRowKey(); }
};

using Tolva_CollisionFX_List = Tolva_ChainedHashTable<Tolva_CollisionFX_Entry, Tolva_CollisionFX_RowKey>;

class Tolva_CollisionFX_System
{
public:
    static constexpr float kfNoDestroyTime = 1e30f;
    static constexpr uint32_t kuRows = 64;

    virtual ~Tolva_CollisionFX_System() = default;

    // Asks Project_CreateCFXSystem for the system when there is none, then
    // its InitialiseThis; takes messages 219 and 220 from the network.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Update();
    static void RenderDebugInfo() {}

    static void RegisterCollision(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind, bool bSliding);
    static bool RemoveCollision(uint32_t uGuid1, uint32_t uGuid2, int iKind, int iBody1, int iBody2, bool bImmediate);
    static void RemoveAllCollisions(uint32_t uGuid, bool bImmediate);
    static void StopAllEffects(bool bImmediate);
    static void StopEffect(Tolva_CollisionFX_Entry* pxEntry, bool bImmediate);
    static void DeleteEntry(Tolva_CollisionFX_Entry* pxEntry, bool bImmediate);
    static void DeleteEffect(Tolva_CFX_Effect*& rpxEffect);
    // A pooled copy of the entry's key and times in the table; null when
    // no entry or node can be had (nothing is left behind then).
    static Tolva_CollisionFX_Entry* AddEntry(Tolva_CollisionFX_Entry const& rxEntry);
    static Tolva_CollisionFX_Entry* FindEntry(Tolva_CollisionFX_Entry const& rxKey);
    static void LowerNextDestroyTime(float fTime)
    {
        if (fTime < s_fNextDestroyTime)
            s_fNextDestroyTime = fTime;
    }

    static Tolva_CollisionFX_System* GetSystem() { return s_pxCFXSystem; }
    static uint32_t GetNumEntries() { return s_xCollisionList.GetCount(); }
    static float GetNextDestroyTime() { return s_fNextDestroyTime; }
    static Tolva_CollisionFX_Param s_xParam;

    // The game's hook: the system object (null: no collision effects).
    static Tolva_CollisionFX_System* Project_CreateCFXSystem();
    // Tests: installs a system of their own in place of the game's.
    static void Test_Install(Tolva_CollisionFX_System* pxSystem);

    // Replication (Tolva_CollisionFX_Replication.cpp). A client takes 219
    // (the server's live effects: a cut or damaged payload is refused with
    // a console line, entries beyond kuMaxClientEntries are dropped) and 220
    // (a decal); the server sends 219 on its send frames and 220 for each
    // replicated decal.
    static constexpr uint32_t kuMaxClientEntries = 512;
    static void HandleClientUpdateMessage(Tolva_Message const* pxMessage);
    static void HandleClientCreateDecalMessage(Tolva_Message const* pxMessage);
    static void SendClientUpdateMessage();
    static void SendClientCreateDecalMessage(Tolva_CFX_Decal_Handle const* pxHandle, Tolva_Vector_3 const& rxPosition,
                                             Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const* pxTop);
    // Copies up to 32 started, replicated effects (table order) into the
    // packer and clears their "since the last send" bits; filled when any.
    static void FillAndPackUpdateMessage(Tolva_BitPacker& rxPacker, bool& rbFilled);
    // A client's copy of one message entry (stale: keeps entries alive only).
    static void HandleClientUpdateMessageData(Tolva_Message_CFX_ClientUpdate_Entry const& rxEntry, bool bStale);
    static bool ShouldSendMessageToClients();
    static bool ShouldSendCreateClientDecalMessages();
    static uint32_t GetDataSizeInBytes() { return s_uDataSizeInBytes; }

protected:
    virtual void InitialiseThis();
    virtual void ShutdownThis() { ResetThis(); }
    virtual void ResetThis();
    virtual void UpdateThis();
    virtual Tolva_CFX_Effect* CreateEffect(Tolva_Physics_CollisionFX_Report const&, int) { return nullptr; }

private:
    static void ProcessReports();
    static void UpdateDestroyOldEntries();
    static void UpdateCollision_Sliding(Tolva_CollisionFX_Entry& rxEntry);
    static void RegisterCollision_Sliding(Tolva_CollisionFX_Entry const& rxKey, Tolva_CollisionFX_Entry* pxEntry,
                                          Tolva_Physics_CollisionFX_Report const& rxReport, int iKind);
    static void CreateAndStart(Tolva_CollisionFX_Entry const& rxKey, Tolva_Physics_CollisionFX_Report const& rxReport,
                               int iKind);
    static void StartSlidingEffect(Tolva_CollisionFX_Entry& rxEntry, Tolva_Physics_CollisionFX_Report const& rxReport,
                                   int iKind);
    static Tolva_CFX_Effect* CreateRemoteClientEffect(Tolva_Message_CFX_ClientUpdate_Entry const& rxEntry);
    static void UpdateExistingEntry(Tolva_CollisionFX_Entry& rxEntry, Tolva_Message_CFX_ClientUpdate_Entry const& rxMessage);
    static void AddClientEntry(Tolva_Message_CFX_ClientUpdate_Entry const& rxMessage, Tolva_CollisionFX_Entry const& rxKey);
    static void StopEntriesNotInMessage();
    static void* AllocateFromListNodeMempool();
    static void DeallocateToListNodeMempool(void* pNode);

    // Replication switches, read by ShouldSendMessageToClients and
    // ShouldSendCreateClientDecalMessages.
    static inline bool s_bEnableCFXClientUpdateMessages = true;
    static inline bool s_bEnableCreateClientDecalMessages = true;
    static Tolva_CollisionFX_System* s_pxCFXSystem;
    static Tolva_ResizingMempool s_xListNodeMempool;
    static Tolva_ResizingMempool s_xEntryMempool;
    static Tolva_CollisionFX_List s_xCollisionList;
    static float s_fNextDestroyTime;
    static float s_fLastClientUpdateTimestamp;
    static uint32_t s_uDataSizeInBytes;
};
