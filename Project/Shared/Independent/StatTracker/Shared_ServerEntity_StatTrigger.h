#pragma once
// Shared_ServerEntity_StatTrigger (class 0xC000,
// "SHARED_ENTITYCLASS_STATTRIGGER"): a level trigger that fires while one
// value of a statistic compares with a threshold. The statistics store
// registers it (Shared_StatTracker::RegisterEntityClasses).
//
// The test (ShouldTrigger, the same on both halves): a latched trigger
// answers false; otherwise the statistic's value of the scope (the level
// scope: the current level) is compared with the threshold (comparison 0
// equal, 1 not equal, 2 less, 3 greater, 4 less or equal, 5 greater or
// equal, 6 multiple of: threshold 0 only for 0, -1 for any int); a missing
// or non-int value gives the default result. The result is latched, so the
// trigger fires once until it is untriggered. An unknown comparison answers
// false and leaves the latch alone.
//
// Record (after the trigger record; version 1 written): u32 version, then
// triggered, networked (bools), statistic (u32), scope (u32), threshold
// (i32), comparison (u32) and, from version 1, the default result (bool;
// false for version 0). A newer version leaves every field as it was.
// Client create data (after the trigger's): the same fields with the default
// result and no version word.
//
// A networked trigger has a client half (Shared_ClientEntity_StatTrigger,
// made from the create message 169) that runs the same test against its own
// machine's statistics.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

// The fields both halves keep, in their stored order.
struct Shared_StatTrigger_Condition
{
    bool m_bTriggered = false;
    bool m_bNetworked = false;
    unsigned int m_uStatistic = 0;
    unsigned int m_uScope = 0;
    int m_iThreshold = 0;
    unsigned int m_uComparison = 3;
    bool m_bDefaultResult = false;

    // The test above; sets or clears the latch.
    bool Test();
    // The create-data form (no version word).
    void Write(Tolva_Chunk_Stream& rxStream) const;
    // False when the bytes are cut short (nothing changes then).
    bool Read(Tolva_Chunk_Stream& rxStream);
};

class Shared_ServerEntity_StatTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 0xC000;
    static constexpr char const* kszClassName = "SHARED_ENTITYCLASS_STATTRIGGER";
    static constexpr unsigned int kuRecordVersion = 1;

    explicit Shared_ServerEntity_StatTrigger(unsigned int uGuid);
    // Leaves the class's table.
    ~Shared_ServerEntity_StatTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The server and client factories; false when the server's class
    // identifier is taken.
    static bool RegisterClass();

    bool HasClientEntities() const override { return m_xCondition.m_bNetworked; }
    // Only a networked trigger sends its create message.
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ShouldTrigger() override { return m_xCondition.Test(); }
    // The base's untrigger, then the latch is cleared.
    void OnUnTrigger() override;
    bool IsTriggered() const override { return m_xCondition.m_bTriggered; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    Shared_StatTrigger_Condition& GetCondition() { return m_xCondition; }
    Shared_StatTrigger_Condition const& GetCondition() const { return m_xCondition; }

    // The live trigger of that guid, or null.
    static Shared_ServerEntity_StatTrigger* FindByGuid(unsigned int uGuid, bool bSkipDestroyed)
    {
        return s_xList.FindEntity(uGuid, bSkipDestroyed);
    }

private:
    static Tolva_EntityHashTable<Shared_ServerEntity_StatTrigger> s_xList;

    Shared_StatTrigger_Condition m_xCondition;
};

// The client half of a networked stat trigger.
class Shared_ClientEntity_StatTrigger : public Tolva_ClientEntity_Trigger
{
public:
    explicit Shared_ClientEntity_StatTrigger(unsigned int uGuid);

    // From a create message 169 (any other makes nothing).
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169: the create data (a console line when it is damaged); the rest as the base.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    // Networked: the base update; then a latched trigger that is no longer
    // active is untriggered.
    void Update() override;
    bool ShouldTrigger() override { return m_xCondition.Test(); }
    void OnUnTrigger() override;

    Shared_StatTrigger_Condition const& GetCondition() const { return m_xCondition; }

private:
    Shared_StatTrigger_Condition m_xCondition;
};
