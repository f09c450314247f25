#pragma once
// Tolva_Blueprint_System: the owner of every blueprint. Blueprints are
// grouped by blueprint type (the hash of a type name such as an item, level
// or AI tuning type); within a type each has its own hash. Every system that
// takes tuning asks for a blueprint by type hash and blueprint hash and
// reads parameters from it. Each type also owns a store of value curves read
// with its blueprints. The content comes from "BLUE" chunks of loaded
// archives (Tolva_Chunk_Blueprints).
//
//   Tolva_Blueprint const* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
//   if (pxBP) fSpeed = pxBP->GetParameterAsFloat(Tolva_GetHashID("Speed"), fSpeed);
//
// A lookup is two chained-hash lookups by mask: the 128-bucket type table,
// then the type's table, sized to its blueprint count. Index-based queries
// walk the tables from the start (initialisation and menus only).
//
// Each blueprint belongs to the resource bank current when it was read. A
// type read again with the same bank replaces that bank's blueprints (and,
// when no other bank added to the type, the type whole), so pointers to them
// become invalid. A type read with another bank gains that bank's
// blueprints beside the ones it holds: a key it holds already keeps its
// blueprint (the new one is dropped with a console line), curves join its
// store (the first curve of a hash stays). A destroyed bank takes its
// blueprints; the type goes with the last bank that added to it, its curves
// with it. Parents are linked within one type at the end of each record
// and again after a bank's blueprints go.
//
// Threads: loading and lookups must not overlap (nothing is locked); once
// loaded, any thread may look up. The graph stores carry their own locks.
//
// Record (little-endian): u32 version (0 to 3 are read), i32 type count,
// then each type:
//   v0: u32 type hash, i32 count, type name, count blueprints (each under its own hash)
//   v1: u32 type hash, type name, i32 count, count pairs of u32 key and blueprint
//   v2: as v1, then the type's graph store
//   v3: u32 type hash, the type name only with names, i32 count, count keys
//       each followed by a blueprint unless the key is 0, then the graph store
// Writers write version 3 without names.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// One blueprint type: its blueprints (owned) and its value curves.
class Tolva_BlueprintType
{
public:
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_Blueprint*> BlueprintTable;

    Tolva_BlueprintType() = default;
    ~Tolva_BlueprintType();
    Tolva_BlueprintType(Tolva_BlueprintType const&) = delete;
    Tolva_BlueprintType& operator=(Tolva_BlueprintType const&) = delete;

    BlueprintTable& GetBlueprints() { return m_xBlueprints; }
    BlueprintTable const& GetBlueprints() const { return m_xBlueprints; }
    Tolva_Graph_Store& GetGraphStore() { return m_xGraphStore; }
    Tolva_Graph_Store const& GetGraphStore() const { return m_xGraphStore; }
    // Null when absent (or the table has no buckets yet).
    Tolva_Blueprint* FindBlueprint(unsigned int uHash) const
    {
        Tolva_Blueprint* const* ppxBlueprint = m_xBlueprints.Find(uHash);
        return ppxBlueprint ? *ppxBlueprint : nullptr;
    }
    // The resource banks whose data made or added to the type (slot -1: data
    // read with no current bank). The type goes with the last of them.
    bool HasResourceBank(int iBankIndex) const { return (m_uBankMask & BankBit(iBankIndex)) != 0; }
    void AddResourceBank(int iBankIndex) { m_uBankMask |= BankBit(iBankIndex); }
    void RemoveResourceBank(int iBankIndex) { m_uBankMask &= ~BankBit(iBankIndex); }
    bool HasOtherResourceBank(int iBankIndex) const { return (m_uBankMask & ~BankBit(iBankIndex)) != 0; }
    // Inserts a blueprint brought by that bank (buckets made when there are
    // none); false, changing nothing, when the key is held or memory is out.
    bool AddBlueprint(unsigned int uKey, Tolva_Blueprint* pxBlueprint, int iBankIndex);
    // Destroys the blueprints that bank brought; the number destroyed.
    unsigned int DestroyBlueprintsOfResourceBank(int iBankIndex);

private:
    // Bit 0 stands for slot -1, bit n + 1 for slot n.
    static unsigned long long BankBit(int iBankIndex)
    {
        return (iBankIndex >= -1 && iBankIndex < 63) ? 1ull << (iBankIndex + 1) : 0ull;
    }

    BlueprintTable m_xBlueprints; // no buckets until the reader sizes it
    Tolva_Graph_Store m_xGraphStore;
    unsigned long long m_uBankMask = 0;
};

typedef Tolva_Collection_HashTable<unsigned int, Tolva_BlueprintType*> Tolva_BlueprintTypeTable;

// Walks the types in table order.
class Tolva_Blueprint_Type_ConstIterator
{
public:
    Tolva_Blueprint_Type_ConstIterator() { Restart(); }
    void Restart();
    void Next();
    bool IsValid() const { return m_xIt.IsValid(); }
    unsigned int GetTypeHash() const { return m_xIt.IsValid() ? m_xIt.GetKey() : 0; }
    Tolva_BlueprintType* GetType() const { return m_xIt.IsValid() ? m_xIt.GetValue() : nullptr; }

private:
    Tolva_BlueprintTypeTable::Iterator m_xIt{nullptr, 0, nullptr};
};

// Walks the blueprints of one type (or, with type hash 0, of every type one
// after the other) in table order: bucket order, and within a bucket the most
// recently inserted first.
class Tolva_Blueprint_ConstIterator
{
public:
    explicit Tolva_Blueprint_ConstIterator(unsigned int uTypeFilter = 0) : m_uTypeFilter(uTypeFilter) { Restart(); }
    void Restart();
    void Next();
    // Null when the walk is over.
    Tolva_Blueprint const* GetBlueprint() const { return m_xIt.IsValid() ? m_xIt.GetValue() : nullptr; }
    unsigned int GetKey() const { return m_xIt.IsValid() ? m_xIt.GetKey() : 0; }
    unsigned int GetTypeHash() const { return m_uCurrentType; }

private:
    // Moves on through the types until one has a blueprint (filter 0 only).
    void SettleOnType();

    unsigned int m_uTypeFilter;
    unsigned int m_uCurrentType = 0;
    Tolva_Blueprint_Type_ConstIterator m_xTypeIt;
    Tolva_BlueprintType::BlueprintTable::Iterator m_xIt{nullptr, 0, nullptr};
};

class Tolva_Blueprint_System
{
public:
    static constexpr unsigned int kuTypeBuckets = 128;
    static constexpr unsigned int kuMaxReadVersion = 3;
    static constexpr unsigned int kuWriteVersion = 3;

    // Both destroy every type; Initialise also registers the "BLUE" chunk
    // handler. Reset is Shutdown then Initialise.
    static void Initialise();
    // The blueprint, graph and extra-blueprint chunk handlers (Initialise registers them).
    static void RegisterHandlers();
    static void Reset();
    static void Shutdown();

    // Reads a set of types with their blueprints; bNames: the data carries
    // names (skipped). False (with a console line) when the record is cut
    // short or damaged, a version is unknown, or a blueprint key repeats;
    // the types and blueprints read before stay, linked.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bNames);
    static bool ReadFromRecord(Tolva_RecordReader& rxReader, bool bNames);
    // Writes every type (version 3, no names). uTypeHash 0: all types.
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash = 0);

    // Null when either hash is 0 or the type or blueprint is absent.
    static Tolva_Blueprint* GetBlueprintByHashID(unsigned int uTypeHash, unsigned int uBlueprintHash)
    {
        if (!uTypeHash || !uBlueprintHash)
            return nullptr;
        Tolva_BlueprintType* pxType = GetType(uTypeHash);
        return pxType ? pxType->FindBlueprint(uBlueprintHash) : nullptr;
    }
    static Tolva_BlueprintType* GetType(unsigned int uTypeHash)
    {
        Tolva_BlueprintType** ppxType = s_xBlueprintTypes.Find(uTypeHash);
        return ppxType ? *ppxType : nullptr;
    }
    static bool TypeExists(unsigned int uTypeHash) { return GetType(uTypeHash) != nullptr; }
    static unsigned int GetNumTypes() { return s_xBlueprintTypes.GetCount(); }
    // The type hash at that position of the table's order; 0 past the end.
    static unsigned int GetTypeByIndex(unsigned int uIndex);
    static unsigned int GetNumBlueprintsInType(unsigned int uTypeHash);
    static Tolva_Blueprint* GetBlueprintByIndex(unsigned int uTypeHash, unsigned int uIndex);
    static unsigned int GetNumRootBlueprintsInType(unsigned int uTypeHash);
    static Tolva_Blueprint* GetRootBlueprint(unsigned int uTypeHash, unsigned int uIndex);
    static unsigned int GetNumChildBlueprints(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect);
    static Tolva_Blueprint* GetChildBlueprint(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect,
                                              unsigned int uIndex);
    // Links every blueprint of the type to its parent within the type.
    static void EstablishAllLinkage(unsigned int uTypeHash);
    // Moves on whenever a type is made, linked (after every read) or
    // destroyed, so a reader that keeps what it read of a blueprint knows
    // when to read it again (a blueprint's address may come back for
    // another one).
    static unsigned int GetChangeCount();

    // The data type of a curve of the type's store; 0 when absent.
    static int GetGraphDataType(unsigned int uTypeHash, unsigned int uGraphHash);
    template <class T>
    static Tolva_Graph<T>* GetGraph(unsigned int uTypeHash, unsigned int uGraphHash)
    {
        Tolva_BlueprintType* pxType = GetType(uTypeHash);
        return pxType ? pxType->GetGraphStore().GetGraph<T>(uGraphHash) : nullptr;
    }
    // The curve's value at fX; the zero element when the type or curve is absent.
    template <class T>
    static T GetCorrespondingValueFromGraph(unsigned int uTypeHash, unsigned int uGraphHash, float fX)
    {
        Tolva_Graph<T> const* pxGraph = GetGraph<T>(uTypeHash, uGraphHash);
        return pxGraph ? pxGraph->GetValueAtTime(fX) : Tolva_Graph<T>::GetZeroElement();
    }

    // Adds an empty type (authoring and tests); the existing one when present.
    static Tolva_BlueprintType* CreateType(unsigned int uTypeHash);
    // Removes and destroys a type with its blueprints; false when absent.
    static bool DestroyType(unsigned int uTypeHash);
    // Destroys the blueprints read while that resource bank slot was current,
    // and the types no other bank added to: a type read with a level goes
    // with the level's bank, so that the next load of the level starts from
    // no type instead of replacing a leftover one, while the blueprints
    // other banks brought to it stay findable. The resource system calls
    // this when it destroys a bank.
    static void DestroyTypesOfResourceBank(int iBankIndex);

    static Tolva_BlueprintTypeTable s_xBlueprintTypes;

private:
    static void DestroyAllTypes();
    static bool ReadType(Tolva_RecordReader& rxReader, unsigned int uVersion, bool bNames);
};
