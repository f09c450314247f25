/*
 * Keeps keyed variant values, copies them between blackboards and turns them into records and
 * back. Copying, adding and reading all insert through the variable table, which refuses a hash it
 * already holds, so the first variable of a hash wins. Values enter a variable through its
 * setters, which refresh the stored type code. Reading goes from the version through the header to
 * the variables and stops with false at the first part it cannot read. Fetchers pass a hash on to
 * the implementation object they own.
 */
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace Tolva_Blackboard_Local
{
namespace
{
// The third string of the record: written for the authoring tools, skipped on reading.
constexpr char const* kszThirdString = "dummy";
// Bytes every variable holds at least: its hash, a variant's version and code, a name.
constexpr unsigned int kuMinStoredVariableSize = 16;

// A variable as the writer orders them.
struct StoredVariable
{
    // The table key, kept beside the pointer so that sorting needs no further lookup.
    unsigned int uHash;
    Tolva_Blackboard::ValueAndName const* pxVariable;
};
} // namespace
} // namespace Tolva_Blackboard_Local

// ---------------------------------------------------------------------------
// References and fetchers

void Tolva_Blackboard_Var_Ref::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The leading 0 is the version word that ReadFromChunkStream insists on.
    rxStream << 0u << m_uBlackboardHash << m_uVariableHash;
}

bool Tolva_Blackboard_Var_Ref::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    unsigned int uVersion = 0;
    // Filled first and assigned at the end, so a reference cut short after its first hash leaves
    // this one unchanged.
    Tolva_Blackboard_Var_Ref xRead;
    if (!xReader.Read(uVersion) || uVersion != 0 || !xReader.Read(xRead.m_uBlackboardHash) ||
        !xReader.Read(xRead.m_uVariableHash))
        return false;
    *this = xRead;
    return true;
}

Tolva_Blackboard* Tolva_Blackboard_Fetcher::Impl_Global::GetBlackboard(unsigned int uHash) const
{
    // This is the shared template itself, not a copy: a change made through the pointer shows in
    // instances created later.
    return Tolva_Blackboard_System::GetBBTemplate(uHash);
}

Tolva_Blackboard_Fetcher::Impl* Tolva_Blackboard_Fetcher::Impl_Global::Clone() const
{
    // There is no state beyond the kind number, so a fresh object is a full copy.
    return new (std::nothrow) Impl_Global();
}

Tolva_Blackboard_Fetcher::Impl* Tolva_Blackboard_Fetcher::Impl_BehaviourParams::Clone() const
{
    // The clone points to the same parameters, and neither object keeps them alive.
    return new (std::nothrow) Impl_BehaviourParams(m_pxParams);
}

// If the allocation fails the fetcher is simply empty; lookups answer null either way.
Tolva_Blackboard_Fetcher::Tolva_Blackboard_Fetcher(Kovo_BehaviourParams const* pxParams)
    : m_pxImpl(new (std::nothrow) Impl_BehaviourParams(pxParams))
{
}

// Each fetcher deletes its own implementation, so the pointer must not be shared. A failed Clone
// gives an empty copy.
Tolva_Blackboard_Fetcher::Tolva_Blackboard_Fetcher(Tolva_Blackboard_Fetcher const& xOther)
    : m_pxImpl(xOther.m_pxImpl ? xOther.m_pxImpl->Clone() : nullptr)
{
}

Tolva_Blackboard_Fetcher& Tolva_Blackboard_Fetcher::operator=(Tolva_Blackboard_Fetcher const& xOther)
{
    // Without this test, self-assignment would delete the implementation and then clone the
    // deleted object.
    if (this != &xOther)
    {
        delete m_pxImpl;
        // The old implementation is already gone here, so a failed Clone leaves this fetcher
        // empty.
        m_pxImpl = xOther.m_pxImpl ? xOther.m_pxImpl->Clone() : nullptr;
    }
    return *this;
}

Tolva_Blackboard_Fetcher::~Tolva_Blackboard_Fetcher() { delete m_pxImpl; }

Tolva_Blackboard* Tolva_Blackboard_Fetcher::GetBlackboard(unsigned int uHash) const
{
    return m_pxImpl ? m_pxImpl->GetBlackboard(uHash) : nullptr;
}

// ---------------------------------------------------------------------------
// Blackboard

void Tolva_Blackboard::SetIdentity(unsigned int uHashID, char const* szFirstName, char const* szSecondName)
{
    // The hash is taken as given and not checked against the names; CreateBBTemplate derives it
    // from them beforehand.
    m_uHashID = uHashID;
    m_xFirstName.AssignFrom(szFirstName);
    m_xSecondName.AssignFrom(szSecondName);
}

// The type code takes the place of 8 bytes beside the value (24 -> 32 bytes
// per variable on 64-bit builds).
static_assert(sizeof(Tolva_Blackboard::ValueAndName) <= sizeof(Tolva_Any_Type) + sizeof(Tolva_String) + 8,
              "a variable is its value, its type code and its name");

void Tolva_Blackboard::ValueAndName::SetValue(Tolva_Any_Type const& xValue)
{
    m_xValue = xValue;
    // GetValuePointer casts the holder on the strength of this code, so it must change together
    // with the value.
    m_eType = m_xValue.GetType();
}

void Tolva_Blackboard::ValueAndName::SetValue(Tolva_Any_Type&& xValue)
{
    m_xValue = std::move(xValue);
    // Asked of m_xValue because xValue has been moved from by now.
    m_eType = m_xValue.GetType();
}

// Merges instead of replacing: assigning {A=1, B=2} to {B=9, C=3} gives {A=1, B=9, C=3} under the
// source's hash and names.
Tolva_Blackboard& Tolva_Blackboard::operator=(Tolva_Blackboard const& xOther)
{
    // Beyond saving work, this keeps the loop below from inserting into the very table it is
    // counted as reading.
    if (this == &xOther)
        return *this;
    m_uHashID = xOther.m_uHashID;
    m_xFirstName = xOther.m_xFirstName;
    m_xSecondName = xOther.m_xSecondName;
    // The source counts us as a reader for the whole copy.
    for (Tolva_HashTable_ConstIt<ValueAndName> xIt(xOther.m_xVariables.GetTable()); xIt.IsValid(); xIt.Next())
    {
        ValueAndName* pxVariable = m_xVariables.Insert(xIt.GetKey());
        if (!pxVariable)
            continue; // already here (or no memory): ours stays
        pxVariable->SetValue(xIt.GetCurrent()->GetValue());
        pxVariable->m_xName = xIt.GetCurrent()->m_xName;
    }
    return *this;
}

// Stricter than the typed AddVariable: a hash that is present is refused even when the types
// agree.
bool Tolva_Blackboard::AddVariable(unsigned int uHash, Tolva_Any_Type const& xValue, char const* szName)
{
    ValueAndName* pxVariable = m_xVariables.Insert(uHash);
    if (!pxVariable)
        return false;
    pxVariable->SetValue(xValue);
    pxVariable->m_xName.AssignFrom(szName);
    return true;
}

void Tolva_Blackboard::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using Tolva_Blackboard_Local::StoredVariable;
    // Counted as a reader from the count to the last variable.
    Tolva_HashTable_ConstIt<ValueAndName> xIt(m_xVariables.GetTable());
    // ReadFromRecord takes the fields in this same order, so the two must change together, along
    // with the version.
    rxStream << kuWriteVersion << m_uHashID;
    rxStream << m_xFirstName.GetData() << m_xSecondName.GetData() << Tolva_Blackboard_Local::kszThirdString;
    unsigned int const uCount = m_xVariables.GetNumEntries();
    // Signed because the reader takes an int. It has to match the number of variables that follow.
    rxStream << static_cast<int>(uCount);
    // In ascending hash order, not the table's: slot order depends on the
    // order variables arrived in, so a record read back would otherwise
    // write its variables in another order.
    auto Write = [&rxStream](StoredVariable const& xVariable)
    {
        rxStream << xVariable.uHash;
        xVariable.pxVariable->GetValue().WriteToChunkStream(rxStream);
        rxStream << xVariable.pxVariable->m_xName.GetData();
    };
    std::unique_ptr<StoredVariable[]> const pxSorted(new (std::nothrow) StoredVariable[uCount ? uCount : 1]);
    if (pxSorted)
    {
        unsigned int uFound = 0;
        // The bound on uFound keeps the walk inside the array, which was sized from uCount.
        for (; xIt.IsValid() && uFound < uCount; xIt.Next())
            pxSorted[uFound++] = StoredVariable{xIt.GetKey(), xIt.GetCurrent()};
        // Table keys are unique, so no two elements compare equal and the order is fully
        // determined.
        std::sort(pxSorted.get(), pxSorted.get() + uFound,
                  [](StoredVariable const& a, StoredVariable const& b) { return a.uHash < b.uHash; });
        for (unsigned int u = 0; u < uFound; ++u)
            Write(pxSorted[u]);
        return;
    }
    // No memory for the list: the next larger hash, one table walk each.
    unsigned int uLast = 0; // no variable has hash 0
    // Each pass picks the smallest hash above uLast: 30, 10, 20 in the table go out as 10, 20, 30.
    // It costs a full walk per variable but needs no heap and gives the same order as the sorted
    // list.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        StoredVariable xNext{0, nullptr};
        for (Tolva_HashTable_ConstIt<ValueAndName> xWalk(m_xVariables.GetTable()); xWalk.IsValid(); xWalk.Next())
            if (xWalk.GetKey() > uLast && (!xNext.pxVariable || xWalk.GetKey() < xNext.uHash))
                xNext = StoredVariable{xWalk.GetKey(), xWalk.GetCurrent()};
        if (!xNext.pxVariable)
            return;
        Write(xNext);
        uLast = xNext.uHash;
    }
}

bool Tolva_Blackboard::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader);
}

// The header replaces the identity only once it is read whole. Variables are then added one at a
// time, so a failure at variable 3 leaves the new identity and variables 0 to 2 in place.
bool Tolva_Blackboard::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Blackboard: record cut short before its version");
        return false;
    }
    if (uVersion < kuOldestReadVersion || uVersion > kuWriteVersion)
    {
        Tolva_CommandConsole::Printf("Blackboard: record version %u is not read (%u to %u)", uVersion,
                                     kuOldestReadVersion, kuWriteVersion);
        // The version word itself was read without error, so the reader has to be told that the
        // record is unusable.
        rxReader.Fail();
        return false;
    }
    unsigned int uHashID = 0;
    unsigned int uDropped = 0;
    Tolva_String xFirstName;
    Tolva_String xSecondName;
    int iCount = 0;
    // The order of the tests is the record's layout, and the first failure ends the reading. Only
    // version 5 consumes the extra word; for 6 and 7 that test reads nothing.
    if (!rxReader.Read(uHashID) || (uVersion == 5 && !rxReader.Read(uDropped)) || !rxReader.ReadString(xFirstName) ||
        !rxReader.ReadString(xSecondName) || !rxReader.SkipString() || !rxReader.Read(iCount))
    {
        Tolva_CommandConsole::Printf("Blackboard: record cut short before its variables");
        return false;
    }
    m_uHashID = uHashID;
    m_xFirstName = std::move(xFirstName);
    m_xSecondName = std::move(xSecondName);

    // A negative count is taken as 0, so such a record reads as a blackboard without variables.
    unsigned int const uCount = iCount > 0 ? static_cast<unsigned int>(iCount) : 0;
    // Checked before the loop so that a damaged count is rejected up front: 1000 variables need at
    // least 16000 bytes.
    if (!rxReader.HasRoomFor(uCount, Tolva_Blackboard_Local::kuMinStoredVariableSize))
    {
        Tolva_CommandConsole::Printf("Blackboard 0x%08x: %u variables cannot fit the record (damaged data)", m_uHashID,
                                     uCount);
        rxReader.Fail();
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        Tolva_Any_Type xValue;
        Tolva_String xName;
        // All three parts are read before anything is inserted, so a variable cut short adds
        // nothing, and one whose hash is present is still consumed whole.
        if (!rxReader.Read(uHash) || !xValue.ReadFromRecord(rxReader) || !rxReader.ReadString(xName))
        {
            Tolva_CommandConsole::Printf("Blackboard 0x%08x: record cut short or damaged at variable %u of %u",
                                         m_uHashID, u, uCount);
            return false;
        }
        // Old records number the user data of guid-and-user-data values
        // differently: its low half is converted, its high half kept.
        if (uVersion <= 6)
        {
            // Null for values of other types, which pass through unconverted.
            if (Tolva_GuidAndUserData* pxValue = xValue.GetValuePointer<Tolva_GuidAndUserData>())
            {
                unsigned short uConverted = 0;
                Kovo_BehaviourTree_System::ConvertOldGnUDData(pxValue->m_iUserData, uConverted);
                // Only the low 16 bits change: 0x00120034 with a converted 0x0056 becomes
                // 0x00120056. Masking as unsigned keeps the sign bit out of it.
                unsigned int const uUserData =
                    (static_cast<unsigned int>(pxValue->m_iUserData) & 0xFFFF0000u) | uConverted;
                pxValue->m_iUserData = static_cast<int>(uUserData);
            }
        }
        // A hash this blackboard already holds keeps its variable.
        ValueAndName* pxVariable = m_xVariables.Insert(uHash);
        // Not an error: if a record holds one hash twice, the first variable is kept and reading
        // goes on.
        if (!pxVariable)
            continue;
        // Any conversion has to happen before this move, since a stored variable hands out its
        // value only as const.
        pxVariable->SetValue(std::move(xValue));
        pxVariable->m_xName = std::move(xName);
    }
    return true;
}
