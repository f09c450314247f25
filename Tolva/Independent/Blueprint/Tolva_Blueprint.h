#pragma once
// Tolva_Blueprint: a named set of typed parameters that configures an entity,
// an item, a level, an AI tuning record or any other system. Parameters are
// found by the name hash of their name. A blueprint may name a parent of its
// own blueprint type; lookups fall through to the parent chain, and a child's
// entry either replaces the parent's value or scales or offsets it.
//
//   Tolva_Blueprint const* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uName);
//   float fSpeed = pxBP->GetParameterAsFloat(Tolva_GetHashID("Speed"), 1.0f);
//
// Lookups:
// - typed getters (GetParameterAsFloat, ...) and GetParameterValueByHashID(h)
//   take the first entry of that hash along the chain as stored, with no
//   override arithmetic; a value of another type gives the caller's default.
// - GetParameterValueByHashID(h, out) resolves overrides: a multiply or add
//   entry combines with what the parent chain resolves to, up to the first
//   plain or replacing entry. An override with nothing beneath it resolves
//   to nothing.
//
// Table: one array of entries split into 8 groups by the low 3 bits of the
// name hash, so a lookup compares the hashes of about an eighth of the
// entries. At most 65,535 entries.
//
// Parent links are made by the blueprint system within one type
// (EstablishLinkage); a link that would close a cycle is refused with a
// console line, so every chain ends and lookups never loop.
//
// Threads: read-only once loaded and linked; any thread may look up.
// GetIdentifierString shares one static buffer (diagnostics, one thread).
#include <new>
#include <utility>

class Tolva_String;
class Tolva_Any_Type;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Blueprint;
template <typename T>
class Tolva_Collection_Vector;

// How a child's entry combines with its parent's value. Any other number
// acts as an override that changes nothing.
enum Tolva_Blueprint_Override_Type : int
{
    TOLVA_BP_OVERRIDE_NONE = 0, // a plain value
    TOLVA_BP_OVERRIDE_MULTIPLY = 1,
    TOLVA_BP_OVERRIDE_ADD = 2,
    TOLVA_BP_OVERRIDE_REPLACE = 3,
};

// The value of one parameter: an int, float, bool, name hash or owned string.
class Tolva_Value
{
public:
    enum VALUE_TYPE : int
    {
        VALUE_TYPE_INT = 0,
        VALUE_TYPE_FLOAT = 1,
        VALUE_TYPE_BOOL = 2,
        VALUE_TYPE_HASH = 3,
        VALUE_TYPE_STRING = 4,
    };

    Tolva_Value() { m_xPayload.pxString = nullptr; } // every payload byte zero
    Tolva_Value(Tolva_Value const& xOther) : Tolva_Value() { SetValue(xOther); }
    Tolva_Value(Tolva_Value&& xOther) noexcept : m_eType(xOther.m_eType), m_xPayload(xOther.m_xPayload)
    {
        xOther.m_eType = VALUE_TYPE_INT;
        xOther.m_xPayload.pxString = nullptr;
    }
    Tolva_Value& operator=(Tolva_Value const& xOther)
    {
        SetValue(xOther);
        return *this;
    }
    Tolva_Value& operator=(Tolva_Value&& xOther) noexcept;
    ~Tolva_Value()
    {
        if (m_eType == VALUE_TYPE_STRING)
            FreeString();
    }

    // Frees an owned string, then sets the type word. The payload is the
    // caller's to fill, except that a string type starts without a string.
    void SetValueType(VALUE_TYPE eType);
    // The text argument is not used; it names the value in authoring tools.
    // Numbers are set in place (only a held string costs a call).
    void SetValue(int iValue, char const* /*szText*/ = nullptr)
    {
        SetNumberType(VALUE_TYPE_INT);
        m_xPayload.iValue = iValue;
    }
    void SetValue(float fValue, char const* /*szText*/ = nullptr)
    {
        SetNumberType(VALUE_TYPE_FLOAT);
        m_xPayload.fValue = fValue;
    }
    void SetValue(bool bValue, char const* /*szText*/ = nullptr)
    {
        SetNumberType(VALUE_TYPE_BOOL);
        m_xPayload.uValue = 0;
        m_xPayload.ucValue = bValue ? 1 : 0;
    }
    void SetValue(unsigned int uHash, char const* /*szText*/ = nullptr)
    {
        SetNumberType(VALUE_TYPE_HASH);
        m_xPayload.uValue = uHash;
    }
    // A heap copy of the text (a value without one when memory is exhausted).
    void SetValue(Tolva_String const& xText);
    // Takes the other's type; strings are copied deeply.
    void SetValue(Tolva_Value const& xOther)
    {
        if (xOther.m_eType == VALUE_TYPE_STRING)
            SetStringValue(xOther);
        else if (this != &xOther)
        {
            SetNumberType(xOther.m_eType);
            m_xPayload = xOther.m_xPayload;
        }
    }
    void SetValue(char const*) = delete; // a text would otherwise become a bool

    VALUE_TYPE GetValueType() const { return m_eType; }
    int GetInt() const { return m_xPayload.iValue; }
    float GetFloat() const { return m_xPayload.fValue; }
    bool GetBool() const { return m_xPayload.ucValue != 0; }
    unsigned int GetHash() const { return m_xPayload.uValue; }
    // Null unless the value is a string that holds one.
    Tolva_String const* GetString() const { return m_eType == VALUE_TYPE_STRING ? m_xPayload.pxString : nullptr; }

    // Integer to an int variant, float to float, bool to bool, hash to a
    // hash of kind 0; false for a string.
    bool ConvertToAnyType(Tolva_Any_Type& rxOut) const;
    // Combines an override operand with this value (the parent's). Multiply
    // and add keep this value's numeric type (floats into integers round
    // halves away from zero) and leave other types alone; replace takes a
    // numeric operand into a numeric value's type, a bool or string
    // operand whole, and a hash operand over a hash only.
    void ApplyOverride(int iOverrideType, Tolva_Value const& xOperand);

private:
    // A number type over whatever the value held (an owned string freed).
    void SetNumberType(VALUE_TYPE eType)
    {
        if (m_eType == VALUE_TYPE_STRING)
            FreeString();
        m_eType = eType;
    }
    void FreeString();
    // SetValue of a string value: its text copied deeply.
    void SetStringValue(Tolva_Value const& xOther);

    union Payload
    {
        int iValue;
        float fValue;
        unsigned char ucValue;
        unsigned int uValue;
        Tolva_String* pxString;
    };

    VALUE_TYPE m_eType = VALUE_TYPE_INT;
    Payload m_xPayload;
};

// One entry of a blueprint's table.
struct Tolva_Parameter
{
    unsigned int m_uNameHash = 0;
    int m_iOverrideType = TOLVA_BP_OVERRIDE_NONE;
    unsigned int m_uExtraWord = 0; // carried for the authoring tools
    Tolva_Value m_xValue;

    unsigned int GetHashKey() const { return m_uNameHash; }
};

// A table of exactly as many entries as were added, split into N groups by
// the low bits of each entry's key; an entry goes to the end of its group
// (the order records are written in). Lookups go through an open-addressed
// index beside the entries: at least twice as many cells as entries, each
// 0 (empty) or an entry's position + 1, placed by the top bits of the key
// times an odd constant and probed linearly. Only the first entry of a key
// is indexed, so of equal keys the one added first is found, as a scan of
// its group would, and repeated keys make no probe chains.
//
// Filling a whole table (Fill, CopyFrom) takes time linear in its entries;
// Add moves the later groups and renumbers the index, so it is for single
// additions, not for building a table entry by entry.
template <class T, unsigned int N>
class Tolva_Blueprint_SmallHashedList
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "the group count is a power of two");

public:
    static constexpr unsigned int kuMaxEntries = 0xFFFF;

    Tolva_Blueprint_SmallHashedList() = default;
    Tolva_Blueprint_SmallHashedList(Tolva_Blueprint_SmallHashedList const&) = delete;
    Tolva_Blueprint_SmallHashedList& operator=(Tolva_Blueprint_SmallHashedList const&) = delete;
    ~Tolva_Blueprint_SmallHashedList() { Release(); }

    // Empties the table and makes room for exactly uCapacity entries; false
    // (table empty) when that many cannot be held.
    bool Allocate(unsigned int uCapacity);
    void Release();
    void Swap(Tolva_Blueprint_SmallHashedList& xOther)
    {
        std::swap(m_auOffsets, xOther.m_auOffsets);
        std::swap(m_uCount, xOther.m_uCount);
        std::swap(m_uCapacity, xOther.m_uCapacity);
        std::swap(m_pxEntries, xOther.m_pxEntries);
        std::swap(m_puIndex, xOther.m_puIndex);
        std::swap(m_uIndexShift, xOther.m_uIndexShift);
    }
    // Moves the entry to the end of its group; null when the table is full.
    T* Add(T&& xEntry);
    // Empties the table and takes uCount entries (moved out of pxEntries) in
    // the order given: the table Allocate(uCount) and an Add of each would
    // make. False (table empty) when that many cannot be held.
    bool Fill(T* pxEntries, unsigned int uCount);
    // Empties the table and copies xOther's entries, with room for
    // uExtraRoom more; false (table empty) when they cannot be held.
    bool CopyFrom(Tolva_Blueprint_SmallHashedList const& xOther, unsigned int uExtraRoom = 0);

    T const* Find(unsigned int uKey) const
    {
        if (!m_puIndex)
            return nullptr;
        unsigned int const uMask = (1u << (32 - m_uIndexShift)) - 1;
        for (unsigned int uCell = IndexCell(uKey);; uCell = (uCell + 1) & uMask)
        {
            unsigned int const uEntry = m_puIndex[uCell];
            if (!uEntry)
                return nullptr;
            if (m_pxEntries[uEntry - 1].GetHashKey() == uKey)
                return &m_pxEntries[uEntry - 1];
        }
    }

    unsigned int GetCount() const { return m_uCount; }
    T const& operator[](unsigned int uIndex) const { return m_pxEntries[uIndex]; }

private:
    unsigned int IndexCell(unsigned int uKey) const { return (uKey * 0x9E3779B1u) >> m_uIndexShift; }
    // Indexes the entry at uPosition unless an entry of its key already is.
    void IndexEntry(unsigned int uPosition);

    unsigned short m_auOffsets[N + 1] = {};
    unsigned short m_uCount = 0;
    unsigned short m_uCapacity = 0;
    T* m_pxEntries = nullptr;
    // 1 << (32 - m_uIndexShift) cells; null while there is no room for entries.
    unsigned short* m_puIndex = nullptr;
    unsigned int m_uIndexShift = 32;
};

// Walks the plain entries of every blueprint along a chain (see EnumerateParameters).
class Tolva_BPP_Enumerator
{
public:
    virtual ~Tolva_BPP_Enumerator() = default;
    virtual void BeginEnumeration() {}
    virtual void Enumerate(Tolva_Blueprint const& xOwner, Tolva_Parameter const& xEntry) = 0;
    virtual void EndEnumeration() {}
};

// Numbered parameters by name: Speed00, Speed01, ... (see EnumerateParameters).
class Tolva_Blueprint_ParameterEnumerator
{
public:
    virtual ~Tolva_Blueprint_ParameterEnumerator() = default;
    virtual void BeginEnumeration() {}
    // uCount: parameters handed over so far. False stops the walk.
    virtual bool Enumerate(unsigned int uCount, char const* szName, Tolva_Value const& xValue) = 0;
    // True when the walk ended at a missing number, false when Enumerate stopped it.
    virtual void EndEnumeration(bool bReachedEnd) {}
    // Formats a name from the base name, the digit count and the number.
    virtual char const* GetParameterFormat() const { return "%s%0*d"; }
};

// Numbered parameters by hash: the base hash continued with the digits.
class Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    virtual ~Tolva_Blueprint_ParameterEnumerator_ByHash() = default;
    virtual void BeginEnumeration() {}
    virtual bool Enumerate(unsigned int uCount, unsigned int uNameHash, Tolva_Value const& xValue) = 0;
    virtual void EndEnumeration(bool bReachedEnd) {}
};

class Tolva_Blueprint_DummyParameterEnumerator final : public Tolva_Blueprint_ParameterEnumerator
{
public:
    bool Enumerate(unsigned int, char const*, Tolva_Value const&) override { return true; }
};

class Tolva_Blueprint_DummyParameterEnumerator_ByHash final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    bool Enumerate(unsigned int, unsigned int, Tolva_Value const&) override { return true; }
};

class Tolva_Blueprint
{
public:
    static constexpr unsigned int kuWriteVersion = 12;
    // The entry table's group count.
    static constexpr unsigned int kuGroups = 8;
    // Most parameters a record before version 5 may claim: such records store
    // no bytes per parameter (each is an integer 0 named 0), so nothing else
    // bounds the table a few bytes of them would make.
    static constexpr unsigned int kuMaxUnstoredParameters = 256;

    Tolva_Blueprint() = default;
    Tolva_Blueprint(Tolva_Blueprint const& xOther) { CopyFrom(xOther); }
    Tolva_Blueprint& operator=(Tolva_Blueprint const& xOther)
    {
        if (this != &xOther)
            CopyFrom(xOther);
        return *this;
    }
    ~Tolva_Blueprint() = default;

    unsigned int GetHashID() const { return m_uHashID; }
    unsigned int GetParentHashID() const { return m_uParentHashID; }
    // The resource bank slot current when the blueprint system took it in
    // (-1: none); it goes when that bank is destroyed. Not stored.
    int GetResourceBankIndex() const { return m_iResourceBankIndex; }
    void SetResourceBankIndex(int iBankIndex) { m_iResourceBankIndex = iBankIndex; }
    Tolva_Blueprint const* GetParent() const { return m_pxParent; }

    // -----------------------------------------------------------------
    // Lookups
    // This blueprint's entry of that hash; with bInherited the chain's first.
    Tolva_Parameter const* GetParameterByHashID(unsigned int uNameHash, bool bInherited) const;
    // Without bInherited the entry at that position of this table; with it
    // the index-th plain entry along the chain.
    Tolva_Parameter const* GetParameterByIndex(int iIndex, bool bInherited) const;
    int GetNumParameters(bool bInherited) const;
    // The first stored value of that hash along the chain; null when none.
    Tolva_Value const* GetParameterValueByHashID(unsigned int uNameHash) const
    {
        Tolva_Parameter const* pxEntry = FindInChain(uNameHash, nullptr);
        return pxEntry ? &pxEntry->m_xValue : nullptr;
    }
    Tolva_Value const* GetParameterValueByHashIDForExport(unsigned int uTypeHash, unsigned int uNameHash) const
    {
        return GetParameterValueByHashID(uNameHash);
    }
    Tolva_Value const* GetParameterValueByIndex(int iIndex) const;
    // The resolved value (overrides applied); false, out untouched, when
    // there is none.
    bool GetParameterValueByHashID(unsigned int uNameHash, Tolva_Value& rxOut) const;
    bool GetParameterValueByIndex(int iIndex, Tolva_Value& rxOut) const;

    // Typed getters: the first stored value along the chain when it has that
    // type, else the default. Inline: tuning is read on hot paths.
    float GetParameterAsFloat(unsigned int uNameHash, float fDefault) const
    {
        Tolva_Value const* pxValue = GetParameterValueByHashID(uNameHash);
        return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxValue->GetFloat() : fDefault;
    }
    int GetParameterAsInt(unsigned int uNameHash, int iDefault) const
    {
        Tolva_Value const* pxValue = GetParameterValueByHashID(uNameHash);
        return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxValue->GetInt() : iDefault;
    }
    unsigned int GetParameterAsUInt(unsigned int uNameHash, unsigned int uDefault) const
    {
        Tolva_Value const* pxValue = GetParameterValueByHashID(uNameHash);
        return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT
                   ? static_cast<unsigned int>(pxValue->GetInt())
                   : uDefault;
    }
    bool GetParameterAsBool(unsigned int uNameHash, bool bDefault) const
    {
        Tolva_Value const* pxValue = GetParameterValueByHashID(uNameHash);
        return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_BOOL ? pxValue->GetBool() : bDefault;
    }
    unsigned int GetParameterAsHash(unsigned int uNameHash, unsigned int uDefault) const
    {
        Tolva_Value const* pxValue = GetParameterValueByHashID(uNameHash);
        return pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_HASH ? pxValue->GetHash() : uDefault;
    }
    char const* GetParameterAsConstString(unsigned int uNameHash, char const* szDefault) const;

    // Whether a parent (with bDirect, the direct parent) has that hash.
    // Every step needs a parent hash and a linked parent. uTypeHash is not used.
    bool IsChildOf(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect) const;

    // Links the parent: the blueprint of type uTypeHash named by the parent
    // hash, or null when the hash is 0, names nothing, or names this
    // blueprint or one of its descendants (a cycle, reported on the
    // console). With bReportMissing a parent hash that names nothing is
    // reported too.
    void EstablishLinkage(unsigned int uTypeHash, bool bReportMissing);

    // "0x%08x" of the blueprint hash in a shared static buffer.
    char const* GetIdentifierString() const;

    // -----------------------------------------------------------------
    // Enumeration
    // Numbered parameters: base name with uDigits digits from 0 (or from 1
    // when 0 is missing) up to the first missing number, resolved. Returns
    // how many were handed to the enumerator.
    unsigned int EnumerateParameters(char const* szBaseName, unsigned int uDigits,
                                     Tolva_Blueprint_ParameterEnumerator& rxEnumerator) const;
    unsigned int EnumerateParameters(unsigned int uBaseHash, unsigned int uDigits,
                                     Tolva_Blueprint_ParameterEnumerator_ByHash& rxEnumerator) const;
    unsigned int CountEnumeratedParameters(char const* szBaseName, unsigned int uDigits) const;
    unsigned int CountEnumeratedParameters(unsigned int uBaseHash, unsigned int uDigits) const;
    // Every entry of this blueprint in storage order, then of each parent.
    void EnumerateParameters(Tolva_BPP_Enumerator& rxEnumerator) const;
    // The numbered parameters of EnumerateParameters(uBaseHash, uDigits)
    // that hold an int or a hash, appended to rxValues as u32 values in
    // order. Answers how many were appended (0: rxValues untouched); stops
    // when the vector cannot grow.
    unsigned int EnumerateParamsIntoCollection(unsigned int uBaseHash, unsigned int uDigits,
                                               Tolva_Collection_Vector<unsigned int>& rxValues) const;

    // -----------------------------------------------------------------
    // Records
    // Reads one blueprint record (the layout depends on its version; with
    // bNames the record carries names and descriptions, which are skipped).
    // False (with a console line) when it is cut short or holds more
    // entries than a table can (before version 5: more than
    // kuMaxUnstoredParameters); the table is then empty.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bNames);
    bool ReadFromRecord(Tolva_RecordReader& rxReader, bool bNames);
    // Writes the current layout (version 12) without names.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // -----------------------------------------------------------------
    // Authoring (tools and tests build blueprints in code).
    void SetHashIDs(unsigned int uHashID, unsigned int uParentHashID)
    {
        m_uHashID = uHashID;
        m_uParentHashID = uParentHashID;
    }
    // Appends an entry (the table grows by one); false when it is full or
    // memory is exhausted.
    bool AddParameter(unsigned int uNameHash, Tolva_Value const& xValue, int iOverrideType = TOLVA_BP_OVERRIDE_NONE,
                      unsigned int uExtraWord = 0);

private:
    void CopyFrom(Tolva_Blueprint const& xOther);
    // The first blueprint along the chain from this one whose table holds
    // the hash, and that entry.
    Tolva_Parameter const* FindInChain(unsigned int uNameHash, Tolva_Blueprint const** ppxOwner) const
    {
        for (Tolva_Blueprint const* pxBlueprint = this; pxBlueprint; pxBlueprint = pxBlueprint->m_pxParent)
        {
            if (Tolva_Parameter const* pxEntry = pxBlueprint->m_xParameters.Find(uNameHash))
            {
                if (ppxOwner)
                    *ppxOwner = pxBlueprint;
                return pxEntry;
            }
        }
        return nullptr;
    }

    unsigned int m_uHashID = 0;
    unsigned int m_uParentHashID = 0;
    int m_iResourceBankIndex = -1;
    Tolva_Blueprint const* m_pxParent = nullptr;
    Tolva_Blueprint_SmallHashedList<Tolva_Parameter, kuGroups> m_xParameters;
};

// -------------------------------------------------------------------------

template <class T, unsigned int N>
bool Tolva_Blueprint_SmallHashedList<T, N>::Allocate(unsigned int uCapacity)
{
    Release();
    if (uCapacity > kuMaxEntries)
        return false;
    if (!uCapacity)
        return true;
    unsigned int uBits = 2;
    while ((1u << uBits) < 2 * uCapacity)
        ++uBits;
    m_pxEntries = new (std::nothrow) T[uCapacity];
    m_puIndex = new (std::nothrow) unsigned short[1u << uBits]();
    if (!m_pxEntries || !m_puIndex)
    {
        Release();
        return false;
    }
    m_uIndexShift = 32 - uBits;
    m_uCapacity = static_cast<unsigned short>(uCapacity);
    return true;
}

template <class T, unsigned int N>
void Tolva_Blueprint_SmallHashedList<T, N>::Release()
{
    delete[] m_pxEntries;
    m_pxEntries = nullptr;
    delete[] m_puIndex;
    m_puIndex = nullptr;
    m_uIndexShift = 32;
    m_uCount = 0;
    m_uCapacity = 0;
    for (unsigned short& ruOffset : m_auOffsets)
        ruOffset = 0;
}

template <class T, unsigned int N>
void Tolva_Blueprint_SmallHashedList<T, N>::IndexEntry(unsigned int uPosition)
{
    unsigned int const uMask = (1u << (32 - m_uIndexShift)) - 1;
    unsigned int const uKey = m_pxEntries[uPosition].GetHashKey();
    unsigned int uCell = IndexCell(uKey);
    for (; m_puIndex[uCell]; uCell = (uCell + 1) & uMask)
        if (m_pxEntries[m_puIndex[uCell] - 1].GetHashKey() == uKey)
            return; // an earlier entry of the key answers for it
    m_puIndex[uCell] = static_cast<unsigned short>(uPosition + 1);
}

template <class T, unsigned int N>
T* Tolva_Blueprint_SmallHashedList<T, N>::Add(T&& xEntry)
{
    if (m_uCount >= m_uCapacity)
        return nullptr;
    unsigned int const uGroup = xEntry.GetHashKey() & (N - 1);
    unsigned int const uSlot = m_auOffsets[uGroup + 1];
    // The later groups move back by one, and the index follows them.
    if (uSlot < m_uCount)
    {
        for (unsigned int u = m_uCount; u > uSlot; --u)
            m_pxEntries[u] = std::move(m_pxEntries[u - 1]);
        unsigned int const uCells = 1u << (32 - m_uIndexShift);
        for (unsigned int u = 0; u < uCells; ++u)
            if (m_puIndex[u] > uSlot)
                ++m_puIndex[u];
    }
    m_pxEntries[uSlot] = std::move(xEntry);
    for (unsigned int g = uGroup + 1; g <= N; ++g)
        ++m_auOffsets[g];
    ++m_uCount;
    IndexEntry(uSlot);
    return &m_pxEntries[uSlot];
}

template <class T, unsigned int N>
bool Tolva_Blueprint_SmallHashedList<T, N>::Fill(T* pxEntries, unsigned int uCount)
{
    if (!Allocate(uCount))
        return false;
    // Counted per group, then each entry goes straight to its place: the
    // order within a group is the order given.
    unsigned int auNext[N] = {};
    for (unsigned int u = 0; u < uCount; ++u)
        ++auNext[pxEntries[u].GetHashKey() & (N - 1)];
    for (unsigned int g = 0; g < N; ++g)
    {
        m_auOffsets[g + 1] = static_cast<unsigned short>(m_auOffsets[g] + auNext[g]);
        auNext[g] = m_auOffsets[g];
    }
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxEntries[auNext[pxEntries[u].GetHashKey() & (N - 1)]++] = std::move(pxEntries[u]);
    m_uCount = static_cast<unsigned short>(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        IndexEntry(u);
    return true;
}

template <class T, unsigned int N>
bool Tolva_Blueprint_SmallHashedList<T, N>::CopyFrom(Tolva_Blueprint_SmallHashedList const& xOther,
                                                     unsigned int uExtraRoom)
{
    if (this == &xOther || !Allocate(xOther.m_uCount + uExtraRoom))
        return false;
    for (unsigned int u = 0; u < xOther.m_uCount; ++u)
        m_pxEntries[u] = xOther.m_pxEntries[u];
    for (unsigned int g = 0; g <= N; ++g)
        m_auOffsets[g] = xOther.m_auOffsets[g];
    m_uCount = xOther.m_uCount;
    for (unsigned int u = 0; u < m_uCount; ++u)
        IndexEntry(u);
    return true;
}
