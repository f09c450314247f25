#pragma once
// Tolva_Blackboard: a named set of variables, each a variant value with a
// name, keyed by the hash of the variable's name. Behaviour trees, brains and
// flow graphs keep their working data in blackboards; templates loaded from
// archives (Tolva_Blackboard_System) are copied into instances.
//
//   float fAlert = 0.0f;
//   if (pxBoard->GetVariable(Tolva_GetHashID("Alertness"), fAlert)) ...;
//   pxBoard->SetVariable(Tolva_GetHashID("Alertness"), 0.5f);   // only as the type it holds
//
// A variable never changes type through the typed accessors: reads and
// writes of another type answer false and change nothing.
//
// Threads: lookups run under the variable table's reader count from any
// thread; inserting and resetting take it exclusively; copying or writing a
// blackboard counts as a reader of it. A variable's value itself is not
// locked: writers of one variable must not race.
//
// Record (little-endian; strings are chunk-stream strings), as written
// (version 7): u32 version, u32 blackboard hash, first name, second name, a
// third string ("dummy"), i32 variable count, then per variable its u32 hash,
// its value as a variant record and its name. Versions 5 and 6 are read as
// well (5 has one more word after the hash; both store the user data of
// guid-and-user-data values in an older numbering, converted on reading).
#include "Tolva/Independent/Collections/Tolva_ManagedHashTable.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Blackboard
{
public:
    struct ValueAndName
    {
        Tolva_Any_Type m_xValue;
        Tolva_String m_xName;
    };
    typedef Tolva_ManagedHashTable<ValueAndName> VariableTable;

    static constexpr unsigned int kuWriteVersion = 7;
    static constexpr unsigned int kuOldestReadVersion = 5;
    // The variable table's first capacity and its pool's block size.
    static constexpr unsigned int kuInitialCapacity = 8;
    static constexpr unsigned int kuEntriesPerBlock = 8;

    Tolva_Blackboard() : m_xVariables(kuInitialCapacity, kuEntriesPerBlock) {}
    Tolva_Blackboard(Tolva_Blackboard const& xOther) : Tolva_Blackboard() { *this = xOther; }
    // Copies the hash and names, then every variable of xOther this one
    // does not have yet; variables it has stay as they are.
    Tolva_Blackboard& operator=(Tolva_Blackboard const& xOther);
    ~Tolva_Blackboard() = default;

    unsigned int GetHashID() const { return m_uHashID; }
    Tolva_String const& GetFirstName() const { return m_xFirstName; }
    Tolva_String const& GetSecondName() const { return m_xSecondName; }
    void SetIdentity(unsigned int uHashID, char const* szFirstName, char const* szSecondName);

    ValueAndName* GetVariable(unsigned int uHash) const { return m_xVariables.Find(uHash); }
    bool HasVariable(unsigned int uHash) const { return GetVariable(uHash) != nullptr; }
    // Null when there is no such variable.
    Tolva_String const* GetVariableName(unsigned int uHash) const
    {
        ValueAndName const* pxVariable = GetVariable(uHash);
        return pxVariable ? &pxVariable->m_xName : nullptr;
    }
    unsigned int GetNumVariables() const { return m_xVariables.GetNumEntries(); }
    VariableTable const& GetVariables() const { return m_xVariables; }

    // True, with the value copied out, when the variable holds a T.
    template <Tolva_Any_ValueType T>
    bool GetVariable(unsigned int uHash, T& rxOut) const
    {
        ValueAndName const* pxVariable = GetVariable(uHash);
        return pxVariable && pxVariable->m_xValue.GetValue(rxOut);
    }
    // Assigns only to a variable that exists and holds a T.
    template <Tolva_Any_ValueType T>
    bool SetVariable(unsigned int uHash, T const& xValue)
    {
        ValueAndName* pxVariable = GetVariable(uHash);
        if (!pxVariable || pxVariable->m_xValue.GetType() != Tolva_Any_TypeCode<T>::kType)
            return false;
        pxVariable->m_xValue = xValue;
        return true;
    }
    // The hash, after inserting a variable of that value (an existing one
    // holding a T is left as it is); 0 when the hash holds another type or
    // no memory is left.
    template <Tolva_Any_ValueType T>
    unsigned int AddVariable(unsigned int uHash, T const& xValue)
    {
        if (ValueAndName const* pxExisting = GetVariable(uHash))
            return pxExisting->m_xValue.GetType() == Tolva_Any_TypeCode<T>::kType ? uHash : 0;
        ValueAndName* pxVariable = m_xVariables.Insert(uHash);
        if (!pxVariable)
            return 0;
        pxVariable->m_xValue = xValue;
        return uHash;
    }
    // Inserts a variable of any value with its name; false when the hash is present.
    bool AddVariable(unsigned int uHash, Tolva_Any_Type const& xValue, char const* szName);

    // Reads a record into this blackboard, adding its variables (those it
    // already has stay). False (with a console line) for an unknown version
    // (nothing changes) or a damaged record (the variables read before stay).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

private:
    unsigned int m_uHashID = 0;
    Tolva_String m_xFirstName;
    Tolva_String m_xSecondName;
    VariableTable m_xVariables;
};
