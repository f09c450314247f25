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
// Threads: lookups run from any thread, also while another thread inserts
// (the variable table's lookups take no lock); inserting and resetting take
// the table exclusively; copying or writing a blackboard counts as a reader
// of it. A variable's value itself is not
// locked: writers of one variable must not race.
//
// Record (little-endian; strings are chunk-stream strings), as written
// (version 7): u32 version, u32 blackboard hash, first name, second name, a
// third string ("dummy"), i32 variable count, then per variable, in ascending
// hash order (so a record read back writes the same bytes), its u32 hash,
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
    // A variable: its value, the value's type code and its name. The code
    // lets typed reads skip asking the value's holder; every write of the
    // value goes through the setters here, which keep the code in step.
    class ValueAndName
    {
    public:
        Tolva_Any_Type const& GetValue() const { return m_xValue; }
        Tolva_Any_Types::Type GetType() const { return m_eType; }
        // The value when it holds a T, else null.
        template <Tolva_Any_ValueType T>
        T const* GetValuePointer() const
        {
            Tolva_Any_Type::AnyBase const* pxHolder = m_xValue.GetHolderBase();
            if (m_eType != Tolva_Any_TypeCode<T>::kType || !pxHolder)
                return nullptr;
            return &static_cast<Tolva_Any_Type::Any<T> const*>(pxHolder)->m_xValue;
        }
        template <Tolva_Any_ValueType T>
        void SetValue(T const& xValue)
        {
            m_xValue = xValue;
            m_eType = m_xValue.GetType();
        }
        void SetValue(Tolva_Any_Type const& xValue);
        void SetValue(Tolva_Any_Type&& xValue);

        Tolva_String m_xName;

    private:
        Tolva_Any_Type m_xValue;
        Tolva_Any_Types::Type m_eType = Tolva_Any_Types::TYPE_NONE;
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
        T const* pxValue = pxVariable ? pxVariable->GetValuePointer<T>() : nullptr;
        if (!pxValue)
            return false;
        Tolva_Any_Type_Detail::AssignPayload(rxOut, *pxValue);
        return true;
    }
    // Assigns only to a variable that exists and holds a T.
    template <Tolva_Any_ValueType T>
    bool SetVariable(unsigned int uHash, T const& xValue)
    {
        ValueAndName* pxVariable = GetVariable(uHash);
        if (!pxVariable || pxVariable->GetType() != Tolva_Any_TypeCode<T>::kType)
            return false;
        pxVariable->SetValue(xValue);
        return true;
    }
    // The hash, after inserting a variable of that value (an existing one
    // holding a T is left as it is); 0 when the hash holds another type or
    // no memory is left.
    template <Tolva_Any_ValueType T>
    unsigned int AddVariable(unsigned int uHash, T const& xValue)
    {
        if (ValueAndName const* pxExisting = GetVariable(uHash))
            return pxExisting->GetType() == Tolva_Any_TypeCode<T>::kType ? uHash : 0;
        ValueAndName* pxVariable = m_xVariables.Insert(uHash);
        if (!pxVariable)
            return 0;
        pxVariable->SetValue(xValue);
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
