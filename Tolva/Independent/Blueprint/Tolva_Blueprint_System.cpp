/*
 * Keeps blueprint types in one static table by type hash; each type owns its blueprints and a
 * graph store. Stream handlers bring records in: ReadFromRecord takes the version and type count,
 * and ReadType fills one type at a time, then relinks parents through EstablishAllLinkage. Types
 * and blueprints remember which resource banks added them, so destroying a bank removes its share
 * and leaves what other banks loaded. Queries walk the hash tables in table order, so an index
 * holds only until the tables change. A change count, raised when types are made, destroyed or
 * relinked, lets callers notice that.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Graph.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

// Owns the types: the values are deleted by hand before or after their entries go. It is defined
// ahead of g_xBankRelease in this file, so it is constructed first and destroyed last, and the
// table exists for as long as that object is registered.
Tolva_BlueprintTypeTable Tolva_Blueprint_System::s_xBlueprintTypes(Tolva_Blueprint_System::kuTypeBuckets);

namespace Tolva_Blueprint_System_Local
{
namespace
{
// Raised by CreateType for a new type, DestroyType, DestroyAllTypes and EstablishAllLinkage. Code
// that adds or removes blueprints inside a type relies on the relinking that follows to raise it.
unsigned int s_uChangeCount = 0;
// Bytes every blueprint entry of a type record holds at least (its key, or
// the blueprint's version, hashes and count).
constexpr unsigned int kuMinStoredBlueprintSize = 4;
// Buckets for a type that had none when a blueprint joins it.
constexpr unsigned int kuFirstBuckets = 16;

// Ties the types to the resource banks: registered with the resource system
// during static initialisation, as the typed resource sets are, so that a
// bank destroyed at any time takes its types with it.
class BlueprintBankRelease : public Tolva_ResourceSet_Base
{
public:
    // Registration lasts exactly as long as the object, so the resource system holds no reference
    // to a destroyed set.
    BlueprintBankRelease() { Tolva_Resource_System::AddResourceSet(*this); }
    ~BlueprintBankRelease() override { Tolva_Resource_System::RemoveResourceSet(*this); }
    // A copy would not be registered, yet its destructor would still call RemoveResourceSet.
    BlueprintBankRelease(BlueprintBankRelease const&) = delete;
    BlueprintBankRelease& operator=(BlueprintBankRelease const&) = delete;

    void DestroyResourceBank(unsigned int uBankIndex) override
    {
        Tolva_Blueprint_System::DestroyTypesOfResourceBank(static_cast<int>(uBankIndex));
    }
    // The types of no bank stay until the blueprint system shuts down.
    void DestroyAllResourceBanks() override
    {
        // Goes through the bank indices one by one, so a type shared by several banks loses their
        // blueprints in turn and goes whole when its last bank is reached.
        for (unsigned int u = 0; u < Tolva_Resource_System::kuMaxResourceBanks; ++u)
            Tolva_Blueprint_System::DestroyTypesOfResourceBank(static_cast<int>(u));
    }
};

BlueprintBankRelease g_xBankRelease;
} // namespace
} // namespace Tolva_Blueprint_System_Local

// ---------------------------------------------------------------------------
// Types

Tolva_BlueprintType::~Tolva_BlueprintType()
{
    // The type owns its blueprints. The entries hold dangling pointers from here until the buckets
    // are released, so nothing may look a blueprint up in between.
    for (BlueprintTable::Iterator xIt = m_xBlueprints.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    m_xBlueprints.DeallocateBuckets();
}

// Ownership passes to the type only when this returns true. On false the blueprint is not in the
// table and the caller must delete it, as ReadType does.
bool Tolva_BlueprintType::AddBlueprint(unsigned int uKey, Tolva_Blueprint* pxBlueprint, int iBankIndex)
{
    // A type made for a record with no blueprints has no buckets yet, and Insert needs some.
    if (!m_xBlueprints.GetBucketCount() && !m_xBlueprints.AllocateBuckets(Tolva_Blueprint_System_Local::kuFirstBuckets))
        return false;
    if (!m_xBlueprints.Insert(uKey, pxBlueprint))
        return false;
    // The bank index is what DestroyBlueprintsOfResourceBank later matches on. It is set after the
    // insertion, so a refused blueprint is left unchanged.
    pxBlueprint->SetResourceBankIndex(iBankIndex);
    return true;
}

// Returns how many were deleted, so the caller knows whether relinking is needed. Blueprints that
// stay may have had a deleted one as parent, so their links must be rebuilt before use.
unsigned int Tolva_BlueprintType::DestroyBlueprintsOfResourceBank(int iBankIndex)
{
    unsigned int uDestroyed = 0;
    for (BlueprintTable::Iterator xIt = m_xBlueprints.Begin(); xIt.IsValid();)
    {
        Tolva_Blueprint* pxBlueprint = xIt.GetValue();
        if (pxBlueprint->GetResourceBankIndex() != iBankIndex)
        {
            xIt.Next();
            continue;
        }
        // The loop relies on Erase leaving xIt on the following entry, which is why there is no
        // Next here; calling it as well would skip a blueprint. The pointer was fetched beforehand
        // because xIt no longer refers to it afterwards.
        m_xBlueprints.Erase(xIt);
        delete pxBlueprint;
        ++uDestroyed;
    }
    return uDestroyed;
}

void Tolva_Blueprint_Type_ConstIterator::Restart() { m_xIt = Tolva_Blueprint_System::s_xBlueprintTypes.Begin(); }

void Tolva_Blueprint_Type_ConstIterator::Next()
{
    if (m_xIt.IsValid())
        m_xIt.Next();
}

// Restores the rule that the iterator stands on a blueprint or is at its end with current type 0.
// Types without blueprints are stepped over: with type A empty and type B holding two, a restart
// lands on A and this moves on to B's first blueprint.
void Tolva_Blueprint_ConstIterator::SettleOnType()
{
    while (!m_xIt.IsValid())
    {
        // With a filter there is no other type to go on to, so running out of blueprints ends the
        // walk.
        if (m_uTypeFilter || !m_xTypeIt.IsValid())
        {
            m_uCurrentType = 0;
            return;
        }
        m_xTypeIt.Next();
        if (!m_xTypeIt.IsValid())
        {
            m_uCurrentType = 0;
            return;
        }
        m_uCurrentType = m_xTypeIt.GetTypeHash();
        m_xIt = m_xTypeIt.GetType()->GetBlueprints().Begin();
    }
}

void Tolva_Blueprint_ConstIterator::Restart()
{
    // An iterator over no table is invalid, which is the end state. It stays that way when the
    // filtered type is unknown or there are no types.
    m_xIt = Tolva_BlueprintType::BlueprintTable::Iterator(nullptr, 0, nullptr);
    m_uCurrentType = 0;
    if (m_uTypeFilter)
    {
        if (Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(m_uTypeFilter))
        {
            m_uCurrentType = m_uTypeFilter;
            m_xIt = pxType->GetBlueprints().Begin();
        }
        // The filtered type exists but is empty, so the current type goes back to 0 as at any
        // other end.
        if (!m_xIt.IsValid())
            m_uCurrentType = 0;
        return;
    }
    m_xTypeIt.Restart();
    if (!m_xTypeIt.IsValid())
        return;
    m_uCurrentType = m_xTypeIt.GetTypeHash();
    m_xIt = m_xTypeIt.GetType()->GetBlueprints().Begin();
    // The first type may hold no blueprints.
    SettleOnType();
}

void Tolva_Blueprint_ConstIterator::Next()
{
    if (!m_xIt.IsValid())
        return;
    m_xIt.Next();
    SettleOnType();
}

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_Blueprint_System::DestroyAllTypes()
{
    // Counted even when the table is already empty.
    ++Tolva_Blueprint_System_Local::s_uChangeCount;
    for (Tolva_BlueprintTypeTable::Iterator xIt = s_xBlueprintTypes.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    // The entries still point at deleted types, so they must go before anything looks a type up.
    s_xBlueprintTypes.Clear(); // the 128 buckets stay
}

void Tolva_Blueprint_System::Initialise()
{
    // Starts from an empty table whatever was loaded before, so calling this again drops the
    // loaded types.
    DestroyAllTypes();
    RegisterHandlers();
}

void Tolva_Blueprint_System::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Blueprints::kuChunkID,
                                                     &Tolva_Chunk_Blueprints::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Graph::kuID, &Tolva_Chunk_Graph::ReadFromChunkStream);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_ExtraBlueprint::kuID, &Tolva_Chunk_ExtraBlueprint::ReadFromChunkStream);
}

void Tolva_Blueprint_System::Shutdown() { DestroyAllTypes(); }

void Tolva_Blueprint_System::Reset()
{
    Shutdown();
    Initialise();
}

// Returns the existing type untouched if there is one: the current bank is not added to it and the
// change count stays. A new type is tagged with the current resource bank. Null means memory ran
// out, and then nothing is left in the table.
Tolva_BlueprintType* Tolva_Blueprint_System::CreateType(unsigned int uTypeHash)
{
    if (Tolva_BlueprintType* pxExisting = GetType(uTypeHash))
        return pxExisting;
    ++Tolva_Blueprint_System_Local::s_uChangeCount;
    Tolva_BlueprintType* pxType = new (std::nothrow) Tolva_BlueprintType();
    if (pxType && !s_xBlueprintTypes.Insert(uTypeHash, pxType))
    {
        delete pxType;
        pxType = nullptr;
    }
    if (pxType)
        pxType->AddResourceBank(Tolva_Resource_System::GetCurrentResourceBankIndex());
    return pxType;
}

void Tolva_Blueprint_System::DestroyTypesOfResourceBank(int iBankIndex)
{
    // A negative index stands for no bank, and types of no bank are not destroyed here.
    if (iBankIndex < 0)
        return;
    // The types other banks added to lose this bank's blueprints and stay,
    // relinked (a parent may have gone with the bank).
    for (Tolva_BlueprintTypeTable::Iterator xIt = s_xBlueprintTypes.Begin(); xIt.IsValid(); xIt.Next())
    {
        Tolva_BlueprintType* pxType = xIt.GetValue();
        // Only types shared with another bank are handled in this pass. For bank 2, a type held by
        // banks 1 and 2 is trimmed here, while one held by bank 2 alone waits for the second pass.
        if (!pxType->HasResourceBank(iBankIndex) || !pxType->HasOtherResourceBank(iBankIndex))
            continue;
        // Taking the bank off also keeps this type out of the second pass, which destroys whatever
        // still names the bank.
        pxType->RemoveResourceBank(iBankIndex);
        // Relinking only looks the type up and changes its blueprints, so the table being walked
        // keeps its entries.
        if (pxType->DestroyBlueprintsOfResourceBank(iBankIndex))
            EstablishAllLinkage(xIt.GetKey());
    }
    // The types only this bank held go whole. Hashes first: destroying a type changes the table being walked. When
    // the list cannot grow, the types listed so far go and the walk starts
    // again, so none of the bank's types is left behind.
    for (;;)
    {
        // A new list each round. If five types must go and the list can hold three, the first
        // round destroys three and the second finds the other two.
        Tolva_Collection_Vector<unsigned int> xDoomed;
        bool bFull = false;
        for (Tolva_BlueprintTypeTable::Iterator xIt = s_xBlueprintTypes.Begin(); xIt.IsValid(); xIt.Next())
            if (xIt.GetValue()->HasResourceBank(iBankIndex) && !xDoomed.PushBack(xIt.GetKey()))
            {
                bFull = true;
                break;
            }
        for (unsigned int uTypeHash : xDoomed)
            DestroyType(uTypeHash);
        if (!bFull)
            return;
        // Nothing was listed, so nothing was freed, and another round would fail the same way
        // without end.
        if (xDoomed.IsEmpty())
        {
            Tolva_CommandConsole::Printf("Blueprints: out of memory destroying the types of resource bank %d; some stay loaded",
                                         iBankIndex);
            return;
        }
    }
}

bool Tolva_Blueprint_System::DestroyType(unsigned int uTypeHash)
{
    Tolva_BlueprintType* pxType = GetType(uTypeHash);
    if (!pxType)
        return false;
    ++Tolva_Blueprint_System_Local::s_uChangeCount;
    // The entry goes before the type is deleted, so the table does not hold a dangling pointer.
    s_xBlueprintTypes.Erase(uTypeHash);
    delete pxType;
    return true;
}

// ---------------------------------------------------------------------------
// Queries

unsigned int Tolva_Blueprint_System::GetTypeByIndex(unsigned int uIndex)
{
    // Counts entries from the start on each call, so going through all indices this way takes
    // quadratic time. Past the last type the result is 0.
    unsigned int u = 0;
    for (Tolva_BlueprintTypeTable::Iterator xIt = s_xBlueprintTypes.Begin(); xIt.IsValid(); xIt.Next(), ++u)
        if (u == uIndex)
            return xIt.GetKey();
    return 0;
}

unsigned int Tolva_Blueprint_System::GetNumBlueprintsInType(unsigned int uTypeHash)
{
    Tolva_BlueprintType* pxType = GetType(uTypeHash);
    return pxType ? pxType->GetBlueprints().GetCount() : 0;
}

Tolva_Blueprint* Tolva_Blueprint_System::GetBlueprintByIndex(unsigned int uTypeHash, unsigned int uIndex)
{
    // Hash 0 means no type and is answered without a lookup.
    Tolva_BlueprintType* pxType = uTypeHash ? GetType(uTypeHash) : nullptr;
    if (!pxType)
        return nullptr;
    unsigned int u = 0;
    for (Tolva_BlueprintType::BlueprintTable::Iterator xIt = pxType->GetBlueprints().Begin(); xIt.IsValid();
         xIt.Next(), ++u)
        if (u == uIndex)
            return xIt.GetValue();
    return nullptr;
}

namespace Tolva_Blueprint_System_Local
{
namespace
{
// The blueprints of a type that pass a test, counted or the index-th of them.
template <class TEST>
Tolva_Blueprint* FindNth(unsigned int uTypeHash, unsigned int uIndex, unsigned int* puCount, TEST const& rxTest)
{
    // Works in two modes. With puCount set, the whole type is walked, uIndex is ignored and the
    // result is null. Without it, the walk stops at the uIndex-th match: if the entries at
    // positions 1, 4 and 6 pass, index 1 returns the one at position 4. An unknown type counts 0
    // and finds null.
    unsigned int uFound = 0;
    if (Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(uTypeHash))
    {
        for (Tolva_BlueprintType::BlueprintTable::Iterator xIt = pxType->GetBlueprints().Begin(); xIt.IsValid();
             xIt.Next())
        {
            Tolva_Blueprint* pxBlueprint = xIt.GetValue();
            if (!rxTest(*pxBlueprint))
                continue;
            if (!puCount && uFound == uIndex)
                return pxBlueprint;
            ++uFound;
        }
    }
    if (puCount)
        *puCount = uFound;
    return nullptr;
}
} // namespace
} // namespace Tolva_Blueprint_System_Local

unsigned int Tolva_Blueprint_System::GetNumRootBlueprintsInType(unsigned int uTypeHash)
{
    unsigned int uCount = 0;
    Tolva_Blueprint_System_Local::FindNth(uTypeHash, 0, &uCount,
                                          [](Tolva_Blueprint const& x) { return x.GetParentHashID() == 0; });
    return uCount;
}

// Uses the same test and walk as GetNumRootBlueprintsInType, so indices below that count give a
// blueprint as long as the type does not change in between. The two tests must be kept alike.
Tolva_Blueprint* Tolva_Blueprint_System::GetRootBlueprint(unsigned int uTypeHash, unsigned int uIndex)
{
    return Tolva_Blueprint_System_Local::FindNth(uTypeHash, uIndex, nullptr,
                                                 [](Tolva_Blueprint const& x) { return x.GetParentHashID() == 0; });
}

unsigned int Tolva_Blueprint_System::GetNumChildBlueprints(unsigned int uTypeHash, unsigned int uParentHash,
                                                           bool bDirect)
{
    unsigned int uCount = 0;
    Tolva_Blueprint_System_Local::FindNth(uTypeHash, 0, &uCount, [&](Tolva_Blueprint const& x) {
        return x.IsChildOf(uTypeHash, uParentHash, bDirect);
    });
    return uCount;
}

// Pairs with GetNumChildBlueprints in the same way; the index only matches that count when bDirect
// is the same in both calls.
Tolva_Blueprint* Tolva_Blueprint_System::GetChildBlueprint(unsigned int uTypeHash, unsigned int uParentHash,
                                                           bool bDirect, unsigned int uIndex)
{
    return Tolva_Blueprint_System_Local::FindNth(uTypeHash, uIndex, nullptr, [&](Tolva_Blueprint const& x) {
        return x.IsChildOf(uTypeHash, uParentHash, bDirect);
    });
}

// Meant to be compared with a remembered value. A difference says that something may have changed,
// since relinking an unknown type raises it too.
unsigned int Tolva_Blueprint_System::GetChangeCount() { return Tolva_Blueprint_System_Local::s_uChangeCount; }

// Rebuilds the parent links of one type from nothing. Call it after blueprints were added to or
// removed from the type; ReadType does so once at the end, when the blueprints of its record are
// in the table, so their order in the record does not matter.
void Tolva_Blueprint_System::EstablishAllLinkage(unsigned int uTypeHash)
{
    ++Tolva_Blueprint_System_Local::s_uChangeCount;
    Tolva_BlueprintType* pxType = GetType(uTypeHash);
    if (!pxType)
        return;
    // Every link is undone first, so each new one is checked against links
    // of this pass only and a cycle is broken at one place.
    for (Tolva_BlueprintType::BlueprintTable::Iterator xIt = pxType->GetBlueprints().Begin(); xIt.IsValid();
         xIt.Next())
        xIt.GetValue()->EstablishLinkage(0, false);
    // Type hash 0 above only undid the links; the real hash makes them anew.
    for (Tolva_BlueprintType::BlueprintTable::Iterator xIt = pxType->GetBlueprints().Begin(); xIt.IsValid();
         xIt.Next())
        xIt.GetValue()->EstablishLinkage(uTypeHash, false);
}

int Tolva_Blueprint_System::GetGraphDataType(unsigned int uTypeHash, unsigned int uGraphHash)
{
    Tolva_BlueprintType* pxType = GetType(uTypeHash);
    return pxType ? pxType->GetGraphStore().GetGraphDataType(uGraphHash) : Tolva_GraphStoreNode::DATA_TYPE_NONE;
}

// ---------------------------------------------------------------------------
// Records

namespace Tolva_Blueprint_System_Local
{
namespace
{
// The type a record of uCount blueprints read with bank iBank goes into.
// Data of the bank replaces what the bank read before: the whole type when
// no other bank added to it, else the bank's blueprints only, and then the
// new blueprints join the others' (rbJoined). Null when memory is out (a
// type made here is taken out again).
Tolva_BlueprintType* PrepareType(unsigned int uTypeHash, unsigned int uCount, int iBank, bool& rbJoined)
{
    // Three outcomes: a type no other bank holds is destroyed and made afresh, a type shared with
    // another bank is joined, and an unknown type is created.
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(uTypeHash);
    if (pxType && !pxType->HasOtherResourceBank(iBank))
    {
        Tolva_Blueprint_System::DestroyType(uTypeHash);
        Tolva_CommandConsole::Printf("Blueprints: type 0x%08x read again; the new data replaces it", uTypeHash);
        // DestroyType freed the object. Null also sends the code below to CreateType and makes
        // rbJoined false.
        pxType = nullptr;
    }
    rbJoined = pxType != nullptr;
    if (rbJoined)
    {
        // The bank's earlier blueprints must go first, or the same keys read again would be
        // refused as duplicates. The links are left stale here; ReadType rebuilds them on its way
        // out.
        if (pxType->HasResourceBank(iBank) && pxType->DestroyBlueprintsOfResourceBank(iBank))
            Tolva_CommandConsole::Printf("Blueprints: type 0x%08x read again; the new data replaces this bank's blueprints",
                                         uTypeHash);
        pxType->AddResourceBank(iBank);
        // Existing buckets are kept, whatever their number. On failure the type stays, because
        // other banks still hold blueprints or graphs in it.
        if (uCount && !pxType->GetBlueprints().GetBucketCount() && !pxType->GetBlueprints().AllocateBuckets(uCount))
            return nullptr;
        return pxType;
    }
    pxType = Tolva_Blueprint_System::CreateType(uTypeHash);
    if (pxType && uCount && !pxType->GetBlueprints().AllocateBuckets(uCount))
    {
        Tolva_Blueprint_System::DestroyType(uTypeHash);
        return nullptr;
    }
    return pxType;
}
} // namespace
} // namespace Tolva_Blueprint_System_Local

bool Tolva_Blueprint_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bNames)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader, bNames);
}

// Reads the version, the type count and then the types. On false, types read before the failure
// stay loaded.
bool Tolva_Blueprint_System::ReadFromRecord(Tolva_RecordReader& rxReader, bool bNames)
{
    unsigned int uVersion = 0;
    int iTypes = 0;
    if (!rxReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Blueprints: record cut short before its version");
        return false;
    }
    // Refused before anything else is read, since the layout of a newer version is unknown here.
    if (uVersion > kuMaxReadVersion)
    {
        Tolva_CommandConsole::Printf("Blueprints: record version %u is newer than this build reads (%u)", uVersion,
                                     kuMaxReadVersion);
        rxReader.Fail();
        return false;
    }
    if (!rxReader.Read(iTypes))
    {
        Tolva_CommandConsole::Printf("Blueprints: record cut short before its type count");
        return false;
    }
    // A count of zero or less reads no types and succeeds.
    for (int i = 0; i < iTypes; ++i)
        if (!ReadType(rxReader, uVersion, bNames))
            return false;
    return true;
}

bool Tolva_Blueprint_System::ReadType(Tolva_RecordReader& rxReader, unsigned int uVersion, bool bNames)
{
    unsigned int uTypeHash = 0;
    int iCount = 0;
    bool bHeader = rxReader.Read(uTypeHash);
    // The header order depends on the version. Version 0 stores hash, count, name; later ones
    // store hash, name, count, and from version 3 the name is there only when bNames is set.
    // Reading in the wrong order would take name bytes for the count.
    if (uVersion == 0)
        bHeader = bHeader && rxReader.Read(iCount) && rxReader.SkipString();
    else
        bHeader = bHeader && ((uVersion < 3 || bNames) ? rxReader.SkipString() : true) && rxReader.Read(iCount);
    if (!bHeader)
    {
        Tolva_CommandConsole::Printf("Blueprints: type record cut short");
        return false;
    }
    // A negative count is taken as 0.
    unsigned int const uCount = iCount > 0 ? static_cast<unsigned int>(iCount) : 0;
    // Checked before buckets are allocated from the count. At 4 bytes an entry, a count of 1000
    // needs at least 4000 bytes left in the record, so a damaged count fails here and not in a
    // huge allocation.
    if (!rxReader.HasRoomFor(uCount, Tolva_Blueprint_System_Local::kuMinStoredBlueprintSize))
    {
        Tolva_CommandConsole::Printf("Blueprints: type 0x%08x claims %u blueprints, more than its record holds",
                                     uTypeHash, uCount);
        rxReader.Fail();
        return false;
    }

    // Fetched once, so the type and the blueprints of this record are tagged with the same bank.
    int const iBank = Tolva_Resource_System::GetCurrentResourceBankIndex();
    bool bJoined = false;
    // From here the table may have changed, so each exit after a type was obtained relinks it.
    // Blueprints read before a failure stay in the type with valid links.
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System_Local::PrepareType(uTypeHash, uCount, iBank, bJoined);
    if (!pxType)
    {
        Tolva_CommandConsole::Printf("Blueprints: no memory for type 0x%08x; reading stops", uTypeHash);
        rxReader.Fail();
        return false;
    }

    // Names could be left out only from version 3 on; older records hold them whatever bNames
    // says.
    bool const bBlueprintNames = uVersion < 3 ? true : bNames;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uKey = 0;
        // Version 0 stores no keys; its key is taken from the blueprint once that has been read.
        if (uVersion >= 1 && !rxReader.Read(uKey))
        {
            Tolva_CommandConsole::Printf("Blueprints: type 0x%08x cut short at blueprint %u of %u", uTypeHash, u,
                                         uCount);
            EstablishAllLinkage(uTypeHash);
            return false;
        }
        // The count is of slots, so fewer blueprints than uCount may be added. In versions 1 and 2
        // a zero key is still followed by a blueprint, which must be read to keep the reader in
        // step.
        if (uVersion >= 3 && uKey == 0)
            continue; // an empty slot: no record
        Tolva_Blueprint* pxBlueprint = new (std::nothrow) Tolva_Blueprint();
        if (!pxBlueprint)
        {
            Tolva_CommandConsole::Printf("Blueprints: no memory for a blueprint of type 0x%08x; reading stops",
                                         uTypeHash);
            EstablishAllLinkage(uTypeHash);
            rxReader.Fail();
            return false;
        }
        if (!pxBlueprint->ReadFromRecord(rxReader, bBlueprintNames))
        {
            delete pxBlueprint;
            EstablishAllLinkage(uTypeHash);
            return false; // reported by the blueprint
        }
        if (uVersion == 0)
            uKey = pxBlueprint->GetHashID();
        // Only a joined type can hold blueprints of another bank, so the lookup is spared
        // otherwise.
        Tolva_Blueprint const* pxHeld = bJoined ? pxType->FindBlueprint(uKey) : nullptr;
        // The blueprint that was there first wins. The new one has already been read whole, so the
        // reader stands at the next key and reading goes on. A key repeated within this bank's own
        // record falls through to AddBlueprint and stops the reading.
        if (pxHeld && pxHeld->GetResourceBankIndex() != iBank)
        {
            Tolva_CommandConsole::Printf("Blueprints: type 0x%08x holds blueprint key 0x%08x from another bank; the "
                                         "new one is dropped",
                                         uTypeHash, uKey);
            delete pxBlueprint;
            continue;
        }
        if (!pxType->AddBlueprint(uKey, pxBlueprint, iBank))
        {
            Tolva_CommandConsole::Printf("Blueprints: type 0x%08x holds blueprint key 0x%08x twice (or no memory); "
                                         "reading stops",
                                         uTypeHash, uKey);
            delete pxBlueprint;
            EstablishAllLinkage(uTypeHash);
            rxReader.Fail();
            return false;
        }
    }
    // Graph data follows the blueprints from version 2 on.
    if (uVersion >= 2 && !pxType->GetGraphStore().ReadFromRecord(rxReader))
    {
        EstablishAllLinkage(uTypeHash);
        return false; // reported by the store
    }
    EstablishAllLinkage(uTypeHash);
    return true;
}

// Hash 0 writes every type, any other hash only that type; an unknown hash gives a valid record
// with 0 types. The layout matches what ReadType expects from version 3 on with bNames false, so
// the two must change together.
void Tolva_Blueprint_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash)
{
    // The count stands ahead of the types in the stream, so they are counted first, with the same
    // filter as the loop that writes them.
    int iTypes = 0;
    for (Tolva_Blueprint_Type_ConstIterator xIt; xIt.IsValid(); xIt.Next())
        if (!uTypeHash || xIt.GetTypeHash() == uTypeHash)
            ++iTypes;
    rxStream << kuWriteVersion << iTypes;
    for (Tolva_Blueprint_Type_ConstIterator xIt; xIt.IsValid(); xIt.Next())
    {
        if (uTypeHash && xIt.GetTypeHash() != uTypeHash)
            continue;
        Tolva_BlueprintType const* pxType = xIt.GetType();
        Tolva_BlueprintType::BlueprintTable const& xTable = pxType->GetBlueprints();
        rxStream << xIt.GetTypeHash() << static_cast<int>(xTable.GetCount());
        for (Tolva_BlueprintType::BlueprintTable::Iterator xBP = xTable.Begin(); xBP.IsValid(); xBP.Next())
        {
            // A zero key would read as an empty slot: such a blueprint cannot be found anyway.
            rxStream << xBP.GetKey();
            // The slot was already counted. With three blueprints, one under key 0, the stream
            // holds count 3, three keys and two blueprint records, and the reader skips the empty
            // slot.
            if (xBP.GetKey())
                xBP.GetValue()->WriteToChunkStream(rxStream);
        }
        pxType->GetGraphStore().WriteToChunkStream(rxStream);
    }
}

// RegisterHandlers touches no types, so it can run apart from Initialise without dropping what is
// loaded.
TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Blueprint_System::RegisterHandlers);
