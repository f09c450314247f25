#pragma once
// Tolva_Physics_Constraint_System: owns every one-body and two-body
// constraint, by value, in two keyed collections that share one key space.
// Once per fixed step, before the islands are solved, the physics step calls
// Update: broken records are erased, then every two-body and every one-body
// record updates (joins its bodies' island, wakes them, tests breaking).
//
// An owner (an entity or world object) creates, configures, binds and wakes
// a record, and destroys it by key:
//
//   const int iKey = Tolva_Physics_Constraint_System::CreateTwoBody();   // -1: refused
//   Tolva_Physics_Constraint_TwoBody* pxJoint = Tolva_Physics_Constraint_System::FindTwoBody(iKey);
//   pxJoint->SetLimits(0.5f, 0.9f, 0.3f);
//   pxJoint->SetLimitFlags(Tolva_Physics_Constraint::uLIMIT_SWING_1 | ...);
//   pxJoint->Initialise(xWorldAnchor, xWorldFrame, iBodyA, iBodyB);
//   pxJoint->SetAsleep(false);
//   ...
//   Tolva_Physics_Constraint_System::Destroy(iKey);
//
// Records do not move while they are in a collection, so the pointers the
// bodies' constraint lists and the islands keep stay valid until the record
// is erased. A key found once is looked up again on each use: a broken
// record is gone after the next update.
//
// Keys count up from 0 and restart at every Reset; a key is a signed 32-bit
// value, so once 2^31 keys have been handed out in one level creation is
// refused (-1) rather than wrapping to negative keys, -1 among them.
//
// Threads: the thread that runs the physics step, outside its parallel
// phases; owners on the main thread while no step runs.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"

#include <cstdint>

template <class Record>
class Tolva_Physics_Constraint_Collection
{
public:
    static constexpr unsigned uBUCKET_COUNT = 32;

    Tolva_Physics_Constraint_Collection() : m_xTable(uBUCKET_COUNT) {}
    // At exit the body pool may be gone already: the records forget their
    // bodies before they are destroyed.
    ~Tolva_Physics_Constraint_Collection()
    {
        for (auto xIt = m_xTable.Begin(); xIt.IsValid(); xIt.Next())
            xIt.GetValue().ForgetBodies();
        m_xTable.DeallocateBuckets();
    }
    Tolva_Physics_Constraint_Collection(const Tolva_Physics_Constraint_Collection&) = delete;
    Tolva_Physics_Constraint_Collection& operator=(const Tolva_Physics_Constraint_Collection&) = delete;

    // A default record under the key; false when the key is taken or memory
    // is exhausted.
    bool Insert(int iKey) { return m_xTable.InsertReturningBucket(iKey, Record()) < m_xTable.GetBucketCount(); }
    Record* Find(int iKey) { return m_xTable.Find(iKey); }
    bool Erase(int iKey) { return m_xTable.Erase(iKey); }
    void Clear() { m_xTable.Clear(); }
    unsigned GetCount() const { return m_xTable.GetCount(); }

    void EraseDestroyedEntries()
    {
        for (auto xIt = m_xTable.Begin(); xIt.IsValid();)
        {
            if (xIt.GetValue().IsBroken())
                m_xTable.Erase(xIt);
            else
                xIt.Next();
        }
    }

    void UpdateAll()
    {
        for (auto xIt = m_xTable.Begin(); xIt.IsValid(); xIt.Next())
            xIt.GetValue().Update();
    }

    // Adds every record to the total, the unbroken ones to live and of those
    // the awake ones to awake.
    void Count(unsigned& ruTotal, unsigned& ruLive, unsigned& ruAwake) const
    {
        for (auto xIt = m_xTable.Begin(); xIt.IsValid(); xIt.Next())
        {
            const Record& rxRecord = xIt.GetValue();
            ++ruTotal;
            if (rxRecord.IsBroken())
                continue;
            ++ruLive;
            if (!rxRecord.IsAsleep())
                ++ruAwake;
        }
    }

private:
    Tolva_Collection_HashTable<int, Record> m_xTable;
};

class Tolva_Physics_Constraint_System
{
public:
    // Each empties both collections and restarts the keys at 0.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Once per fixed step (the physics step).
    static void Update();
    static void DebugRender() {}

    // Adds one collection's counts to the three counters.
    static void CountOneBody(unsigned& ruTotal, unsigned& ruLive, unsigned& ruAwake);
    static void CountTwoBody(unsigned& ruTotal, unsigned& ruLive, unsigned& ruAwake);

    // A new default (unbound, asleep) record; its key, or -1 when refused.
    static int CreateOneBody();
    static int CreateTwoBody();
    // Null for a key that holds no record of that kind.
    static Tolva_Physics_Constraint_OneBody* FindOneBody(int iKey);
    static Tolva_Physics_Constraint_TwoBody* FindTwoBody(int iKey);
    // Erases the key's record, one-body first; nothing for an unknown key.
    static void Destroy(int iKey);

    static uint32_t GetNextFreeHandle() { return m_uNextFreeHandle; }

    static void Test_Reset() { Reset(); }

private:
    friend struct Tolva_Physics_Constraint_SystemTestAccess;
    template <class Record>
    static int Create(Tolva_Physics_Constraint_Collection<Record>& rxCollection);
    static void Empty();

    static Tolva_Physics_Constraint_Collection<Tolva_Physics_Constraint_OneBody> s_xOneBodyCollection;
    static Tolva_Physics_Constraint_Collection<Tolva_Physics_Constraint_TwoBody> s_xTwoBodyCollection;
    static uint32_t m_uNextFreeHandle;
};
