/*
 * Implements a variant that owns at most one holder, a null holder meaning empty. Holders come
 * from a static pool or a static paged heap, chosen by size alone, so that freeing finds the right
 * source again. Assignment overwrites a holder of the same type and otherwise swaps holders
 * through Adopt. A record is a version, a type code and a payload; ReadRecord checks the first
 * two, ReadPayloadRecord makes the holder, and ReadArrayRecord calls back into ReadRecord for each
 * element. A failed read leaves the variant empty.
 */
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace Tolva_Any_Type_Local
{
namespace
{
// Holders of up to 16 bytes take one pool element each, so the pool's 8,192 elements cover 131,072
// bytes of holders; larger holders go to the paged heap.
constexpr unsigned int kuFastPathElementSize = 16;
constexpr unsigned int kuFastPathElementCount = 8192;
constexpr unsigned int kuHeapRegionSize = 20480;
constexpr unsigned int kuHeapMaxRegions = 32;

// The kind that dialogue lines carry; version-0 records wrote it as 1.
constexpr unsigned int kuDialogueEventKind = Tolva_GetHashID("DialogueEvent");
// The value is stored into hash ids read from version-0 records and goes out again when they are
// written, so a change to the hash function must stop the build here.
static_assert(kuDialogueEventKind == 0xC14CFFC2u);

// Elements of an array record read before the first allocation: a damaged
// count must not size the array by itself.
constexpr unsigned int kuMaxArrayPreReserve = 1024;

template <class T>
using Holder = Tolva_Any_Type::Any<T>;
} // namespace
} // namespace Tolva_Any_Type_Local

// Holder sizes decide the pool, so they are part of the design.
static_assert(sizeof(Tolva_Any_Type_Local::Holder<int>) == 16);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<bool>) == 16);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Hash_ID_Wrapper>) == 16);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_GuidAndUserData>) == 16);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Blackboard_Fetcher>) == 16);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Vector_2>) == 16);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_LocalisedTextID>) == 16);
// From here on the holders exceed the 16-byte pool element and are served by the paged heap.
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Vector_3>) == 24);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Blueprint_Param_Reference>) == 24);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Quat>) == 24);
static_assert(sizeof(Tolva_Any_Type_Local::Holder<Tolva_Any_Type_Array>) == 32);

Tolva_Mempool Tolva_Any_Type::s_xFastPathMempool(Tolva_Any_Type_Local::kuFastPathElementSize,
                                                 Tolva_Any_Type_Local::kuFastPathElementCount,
                                                 Tolva_Allocator::DefaultAllocator(), false);
Tolva_Paged_MemHeap Tolva_Any_Type::s_xMemHeap(Tolva_Any_Type_Local::kuHeapRegionSize,
                                               Tolva_Any_Type_Local::kuHeapMaxRegions, true);
Tolva_Any_Type const Tolva_Any_Type::s_xEmpty;

// ---------------------------------------------------------------------------
// Holders

void* Tolva_Any_Type::AnyBase::AllocateHolder(unsigned int uSize)
{
    // FreeHolder repeats this test to find the source of a block, so the two must change together.
    if (uSize <= Tolva_Any_Type_Local::kuFastPathElementSize)
        return s_xFastPathMempool.Allocate();
    return s_xMemHeap.Alloc(uSize);
}

void Tolva_Any_Type::AnyBase::FreeHolder(void* pMemory, unsigned int uSize)
{
    if (uSize <= Tolva_Any_Type_Local::kuFastPathElementSize)
        s_xFastPathMempool.Deallocate(pMemory);
    else
        s_xMemHeap.Free(pMemory);
}

void Tolva_Any_Type::AnyBase::Destroy(AnyBase* pxHolder)
{
    if (!pxHolder)
        return;
    // The size has to be asked while the holder is still alive; after the destructor only raw
    // memory is left, and FreeHolder needs the size to choose between pool and heap.
    unsigned int const uSize = pxHolder->GetSize();
    pxHolder->~AnyBase();
    FreeHolder(pxHolder, uSize);
}

bool Tolva_Any_Type_Detail::PayloadEquals(Tolva_Any_Type_Array const& a, Tolva_Any_Type_Array const& b)
{
    if (&a == &b)
        return true;
    // With equal counts the loop below can index both arrays by the same u.
    if (a.GetCount() != b.GetCount())
        return false;
    for (unsigned int u = 0; u < a.GetCount(); ++u)
        if (a[u] != b[u])
            return false;
    return true;
}

void Tolva_Any_Type_Detail::AssignPayload(Tolva_Any_Type_Array& rxDst, Tolva_Any_Type_Array const& xSrc)
{
    if (&rxDst == &xSrc)
        return;
    // Built aside first: xSrc may be held (at any depth) by an element of
    // rxDst, which clearing rxDst would destroy.
    Tolva_Any_Type_Array xCopy;
    // When Reserve answers false nothing is copied, and rxDst ends up empty rather than holding
    // some of the elements.
    if (xCopy.Reserve(xSrc.GetCount()))
    {
        for (Tolva_Any_Type const& xElement : xSrc)
            xCopy.PushBack(xElement);
    }
    // The old elements die here, perhaps xSrc with them, so xSrc must not be read after this line.
    // The array is then rebuilt in the same place from the finished copy.
    rxDst.~Tolva_Any_Type_Array();
    ::new (&rxDst) Tolva_Any_Type_Array(std::move(xCopy));
}

// ---------------------------------------------------------------------------
// Variant

void Tolva_Any_Type::Adopt(AnyBase* pxHolder)
{
    // The new holder must not be the one already held: it would be destroyed and then kept. Either
    // side may be null, as Destroy ignores null and a null holder makes the variant empty.
    AnyBase::Destroy(m_pxHolder);
    m_pxHolder = pxHolder;
}

void Tolva_Any_Type::Clear() { Adopt(nullptr); }

Tolva_Any_Type& Tolva_Any_Type::operator=(Tolva_Any_Type const& xOther)
{
    // A holder has a single owner, so equal pointers mean self-assignment or two empty variants.
    if (m_pxHolder == xOther.m_pxHolder)
        return *this;
    // With matching types the payload is overwritten inside the holder already owned, which spares
    // a free and an allocation.
    if (m_pxHolder && xOther.m_pxHolder && m_pxHolder->GetType() == xOther.m_pxHolder->GetType())
    {
        m_pxHolder->Assign(xOther);
        return *this;
    }
    // Cloned before the old holder goes: xOther may be one of its elements.
    Adopt(xOther.m_pxHolder ? xOther.m_pxHolder->Clone() : nullptr);
    return *this;
}

Tolva_Any_Type& Tolva_Any_Type::operator=(Tolva_Any_Type&& xOther) noexcept
{
    if (this != &xOther)
    {
        // The holder is taken out of xOther before the old one is destroyed, because xOther may be
        // an element of the array held here. Moving element 0 of an array variant into that
        // variant itself would otherwise destroy the taken holder along with the array.
        AnyBase* pxTaken = xOther.m_pxHolder;
        xOther.m_pxHolder = nullptr;
        Adopt(pxTaken);
    }
    return *this;
}

bool Tolva_Any_Type::operator==(Tolva_Any_Type const& xOther) const
{
    // Two empty variants are equal, and an empty one differs from any that holds a value; past
    // this test both holders can be dereferenced.
    if (!m_pxHolder || !xOther.m_pxHolder)
        return !m_pxHolder && !xOther.m_pxHolder;
    return m_pxHolder->Equals(*xOther.m_pxHolder);
}

// Replaces the value with the default of the given type. A code without a case changes nothing, so
// a variant holding 5 still holds 5 afterwards.
void Tolva_Any_Type::InitialiseToType(Tolva_Any_Types::Type eType)
{
    typedef Tolva_Any_Types T;
    switch (eType)
    {
    case T::TYPE_INT:
        *this = 0;
        break;
    case T::TYPE_FLOAT:
        *this = 0.0f;
        break;
    case T::TYPE_BOOL:
        *this = false;
        break;
    case T::TYPE_VECTOR3:
        *this = Tolva_Vector_3();
        break;
    case T::TYPE_BLUEPRINT_REF:
        *this = xTOLVA_BP_REF_UNSET;
        break;
    case T::TYPE_BLUEPRINT_PARAM_REF:
        *this = xTOLVA_BP_PARAM_REF_UNSET;
        break;
    // The type assigned decides the type held: a plain 0 here would make the variant an int, hence
    // the cast, as for TYPE_UCHAR below.
    case T::TYPE_USHORT:
        *this = static_cast<unsigned short>(0);
        break;
    case T::TYPE_UCHAR:
        *this = static_cast<unsigned char>(0);
        break;
    case T::TYPE_GUID:
        *this = xTOLVA_GUID_WRAPPER_UNSET;
        break;
    case T::TYPE_HASH_ID:
    {
        // The kind of name carries over from a hash already held.
        Tolva_Hash_ID_Wrapper xValue;
        // The pointer is null when another type is held, and the kind then keeps its default. It
        // must be read before the assignment below overwrites the old value.
        if (Tolva_Hash_ID_Wrapper const* pxOld = GetValuePointer<Tolva_Hash_ID_Wrapper>())
            xValue.m_uKind = pxOld->m_uKind;
        *this = xValue;
        break;
    }
    case T::TYPE_BLACKBOARD_VAR_REF:
        *this = xTOLVA_BBD_VAR_REF_UNSET;
        break;
    case T::TYPE_GUID_AND_USER_DATA:
    {
        // The user data carries over.
        Tolva_GuidAndUserData xValue;
        if (Tolva_GuidAndUserData const* pxOld = GetValuePointer<Tolva_GuidAndUserData>())
            xValue.m_iUserData = pxOld->m_iUserData;
        *this = xValue;
        break;
    }
    case T::TYPE_QUAT:
        *this = Tolva_Quat();
        break;
    case T::TYPE_ENUM:
    {
        // The enumeration's type carries over.
        Tolva_Enum_Wrapper xValue;
        if (Tolva_Enum_Wrapper const* pxOld = GetValuePointer<Tolva_Enum_Wrapper>())
            xValue.uEnumType = pxOld->uEnumType;
        *this = xValue;
        break;
    }
    case T::TYPE_ARRAY:
        *this = Tolva_Any_Type_Array();
        break;
    case T::TYPE_VECTOR2:
        *this = Tolva_Vector_2();
        break;
    case T::TYPE_LOCALISED_TEXT_ID:
        *this = Tolva_LocalisedTextID();
        break;
    default:
        // None, the game's own types, the old hash form, the unused code,
        // fetchers and unknown codes have no default to give.
        break;
    }
}

// Only the paged heap is trimmed; the pool for small holders is left as it is.
void Tolva_Any_Type::Reset() { s_xMemHeap.Trim(); }

void Tolva_Any_Type::Shutdown() { s_xMemHeap.Trim(); }

// ---------------------------------------------------------------------------
// Records

void Tolva_Any_Type::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    typedef Tolva_Any_Types T;
    Tolva_Any_Types::Type const eType = GetType();
    // Every value carries its own version and code, array elements included. The int 5 goes out as
    // three words: version, code, 5. The payload after them must keep the field order that
    // ReadPayloadRecord expects.
    rxStream << kuRecordVersion << static_cast<int>(eType);
    switch (eType)
    {
    case T::TYPE_INT:
        rxStream << *GetValuePointer<int>();
        break;
    case T::TYPE_FLOAT:
        rxStream << *GetValuePointer<float>();
        break;
    case T::TYPE_BOOL:
        // One byte, 1 or 0, to match the single byte that the reader takes for a bool.
        rxStream << static_cast<unsigned char>(*GetValuePointer<bool>() ? 1 : 0);
        break;
    case T::TYPE_VECTOR3:
        rxStream << *GetValuePointer<Tolva_Vector_3>();
        break;
    case T::TYPE_BLUEPRINT_REF:
        rxStream << *GetValuePointer<Tolva_Blueprint_Reference>();
        break;
    case T::TYPE_BLUEPRINT_PARAM_REF:
        rxStream << *GetValuePointer<Tolva_Blueprint_Param_Reference>();
        break;
    case T::TYPE_USHORT:
        rxStream << *GetValuePointer<unsigned short>();
        break;
    case T::TYPE_UCHAR:
        rxStream << *GetValuePointer<unsigned char>();
        break;
    case T::TYPE_GUID:
        rxStream << GetValuePointer<Tolva_Guid_Wrapper>()->m_uGuid;
        break;
    case T::TYPE_HASH_ID:
    {
        Tolva_Hash_ID_Wrapper const& xValue = *GetValuePointer<Tolva_Hash_ID_Wrapper>();
        rxStream << xValue.m_uHash << xValue.m_uKind;
        break;
    }
    case T::TYPE_BLACKBOARD_VAR_REF:
        rxStream << *GetValuePointer<Tolva_Blackboard_Var_Ref>();
        break;
    case T::TYPE_GUID_AND_USER_DATA:
    {
        Tolva_GuidAndUserData const& xValue = *GetValuePointer<Tolva_GuidAndUserData>();
        rxStream << xValue.m_uGuid << xValue.m_iUserData;
        break;
    }
    case T::TYPE_QUAT:
        rxStream << *GetValuePointer<Tolva_Quat>();
        break;
    case T::TYPE_ENUM:
        rxStream << *GetValuePointer<Tolva_Enum_Wrapper>();
        break;
    case T::TYPE_ARRAY:
    {
        Tolva_Any_Type_Array const& xArray = *GetValuePointer<Tolva_Any_Type_Array>();
        // The elements follow as full records, so their types may differ and arrays may nest. An
        // empty array is just the count 0.
        rxStream << xArray.GetCount();
        for (Tolva_Any_Type const& xElement : xArray)
            xElement.WriteToChunkStream(rxStream);
        break;
    }
    case T::TYPE_VECTOR2:
        rxStream << *GetValuePointer<Tolva_Vector_2>();
        break;
    case T::TYPE_LOCALISED_TEXT_ID:
        rxStream << *GetValuePointer<Tolva_LocalisedTextID>();
        break;
    default:
        // Empty, the game's own types and fetchers: the code alone.
        break;
    }
}

namespace Tolva_Any_Type_Local
{
namespace
{
// Reads one payload of T and makes its holder (none when no memory is left:
// the bytes are consumed all the same, so the stream stays in step).
template <class T>
bool ReadHolder(Tolva_RecordReader& rxReader, Tolva_Any_Type::AnyBase*& rpxHolder)
{
    T xValue{};
    // On a short read the holder pointer is left untouched, so the caller has nothing to free.
    if (!rxReader.Read(xValue))
        return false;
    rpxHolder = Holder<T>::Create(xValue);
    return true;
}
} // namespace
} // namespace Tolva_Any_Type_Local

bool Tolva_Any_Type::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    // Depth 0 is the outermost value; each enclosing array adds one.
    return ReadRecord(xReader, 0);
}

bool Tolva_Any_Type::ReadFromRecord(Tolva_RecordReader& rxReader) { return ReadRecord(rxReader, 0); }

bool Tolva_Any_Type::ReadRecord(Tolva_RecordReader& rxReader, unsigned int uDepth)
{
    unsigned int uVersion = 0;
    bool const bGotVersion = rxReader.Read(uVersion);
    // Cleared whether or not the version was read, so that every failure below leaves an empty
    // variant instead of the old value.
    Clear();
    if (!bGotVersion)
    {
        Tolva_CommandConsole::Printf("Variant value: record cut short before its version");
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Variant value: record version %u is newer than this build reads (%u)", uVersion,
                                     kuRecordVersion);
        // The layout of a newer record is unknown, so its end cannot be found; the reader is
        // failed rather than left in the middle of the record.
        rxReader.Fail();
        return false;
    }
    int iType = 0;
    if (!rxReader.Read(iType))
    {
        Tolva_CommandConsole::Printf("Variant value: record cut short before its type code");
        return false;
    }

    AnyBase* pxHolder = nullptr;
    // The three answers keep each failure to one message. A payload cut short is reported here,
    // where the type code is at hand; an array whose element failed answers eFAILED, since the
    // element's own ReadRecord has already reported it.
    switch (ReadPayloadRecord(rxReader, iType, uVersion, uDepth, pxHolder))
    {
    case ArrayRead::eREAD:
        break;
    case ArrayRead::eCUT_SHORT:
        Tolva_CommandConsole::Printf("Variant value: record of type code %d cut short", iType);
        return false;
    case ArrayRead::eFAILED:
        return false;   // reported where it failed
    }
    // The holder can still be null here, for a code without payload or when no holder could be
    // allocated. The variant is then empty, yet the read counts as a success because the record
    // was consumed.
    Adopt(pxHolder);
    return true;
}

Tolva_Any_Type::ArrayRead Tolva_Any_Type::ReadPayloadRecord(Tolva_RecordReader& rxReader, int iType, unsigned int uVersion,
                                                            unsigned int uDepth, AnyBase*& rpxHolder)
{
    using namespace Tolva_Any_Type_Local;
    typedef Tolva_Any_Types T;
    bool bRead = true;
    switch (iType)
    {
    case T::TYPE_NONE:
    case T::TYPE_UNKNOWN:
    case T::TYPE_UNUSED_15:
    case T::TYPE_BLACKBOARD_FETCHER:
        // No payload: the variant stays empty.
        return ArrayRead::eREAD;
    case T::TYPE_INT:
        bRead = ReadHolder<int>(rxReader, rpxHolder);
        break;
    case T::TYPE_FLOAT:
        bRead = ReadHolder<float>(rxReader, rpxHolder);
        break;
    case T::TYPE_BOOL:
    {
        // Read as a byte and compared, so that any non-zero byte, such as 2, gives true; a bool
        // object holding such a byte would be undefined behaviour.
        unsigned char ucValue = 0;
        bRead = rxReader.Read(ucValue);
        if (bRead)
            rpxHolder = Holder<bool>::Create(ucValue != 0);
        break;
    }
    // This older form stores the hash without a kind. It becomes an ordinary hash id with the
    // default kind, and is written in the TYPE_HASH_ID form from then on.
    case T::TYPE_LEGACY_HASH:
    {
        Tolva_Hash_ID_Wrapper xValue;
        bRead = rxReader.Read(xValue.m_uHash);
        if (bRead)
            rpxHolder = Holder<Tolva_Hash_ID_Wrapper>::Create(xValue);
        break;
    }
    case T::TYPE_VECTOR3:
        bRead = ReadHolder<Tolva_Vector_3>(rxReader, rpxHolder);
        break;
    case T::TYPE_BLUEPRINT_REF:
        bRead = ReadHolder<Tolva_Blueprint_Reference>(rxReader, rpxHolder);
        break;
    case T::TYPE_BLUEPRINT_PARAM_REF:
        bRead = ReadHolder<Tolva_Blueprint_Param_Reference>(rxReader, rpxHolder);
        break;
    case T::TYPE_USHORT:
        bRead = ReadHolder<unsigned short>(rxReader, rpxHolder);
        break;
    case T::TYPE_UCHAR:
        bRead = ReadHolder<unsigned char>(rxReader, rpxHolder);
        break;
    case T::TYPE_GUID:
        bRead = ReadHolder<Tolva_Guid_Wrapper>(rxReader, rpxHolder);
        break;
    case T::TYPE_HASH_ID:
    {
        Tolva_Hash_ID_Wrapper xValue;
        bRead = rxReader.Read(xValue.m_uHash) && rxReader.Read(xValue.m_uKind);
        if (bRead)
        {
            // Kind 1 from a version-0 record becomes 0xC14CFFC2, while kind 1 from a later version
            // stays 1. The version tested is that of this very record, so elements of an array are
            // converted one by one.
            if (uVersion == 0 && xValue.m_uKind == 1)
                xValue.m_uKind = kuDialogueEventKind;
            rpxHolder = Holder<Tolva_Hash_ID_Wrapper>::Create(xValue);
        }
        break;
    }
    case T::TYPE_BLACKBOARD_VAR_REF:
        bRead = ReadHolder<Tolva_Blackboard_Var_Ref>(rxReader, rpxHolder);
        break;
    case T::TYPE_GUID_AND_USER_DATA:
        bRead = ReadHolder<Tolva_GuidAndUserData>(rxReader, rpxHolder);
        break;
    case T::TYPE_QUAT:
        bRead = ReadHolder<Tolva_Quat>(rxReader, rpxHolder);
        break;
    case T::TYPE_ENUM:
        bRead = ReadHolder<Tolva_Enum_Wrapper>(rxReader, rpxHolder);
        break;
    case T::TYPE_ARRAY:
        // Returned directly because an array has three outcomes, and bRead can only tell read from
        // cut short.
        return ReadArrayRecord(rxReader, uDepth, rpxHolder);
    case T::TYPE_VECTOR2:
        bRead = ReadHolder<Tolva_Vector_2>(rxReader, rpxHolder);
        break;
    case T::TYPE_LOCALISED_TEXT_ID:
        bRead = ReadHolder<Tolva_LocalisedTextID>(rxReader, rpxHolder);
        break;
    // The length of an unknown payload cannot be known, so it cannot be skipped to reach the next
    // record.
    default:
        Tolva_CommandConsole::Printf("Variant value: unknown type code %d", iType);
        rxReader.Fail();
        return ArrayRead::eFAILED;
    }
    return bRead ? ArrayRead::eREAD : ArrayRead::eCUT_SHORT;
}

Tolva_Any_Type::ArrayRead Tolva_Any_Type::ReadArrayRecord(Tolva_RecordReader& rxReader, unsigned int uDepth,
                                                          AnyBase*& rpxHolder)
{
    using namespace Tolva_Any_Type_Local;
    // Arrays pass at depths 0 to kuMaxArrayNesting - 1. The bound limits the recursion through
    // ReadRecord: a nested array costs only a version, a code and a count, 12 bytes, so a small
    // record could otherwise nest deep enough to exhaust the stack.
    if (uDepth >= kuMaxArrayNesting)
    {
        Tolva_CommandConsole::Printf("Variant value: arrays nested deeper than %u (damaged data)", kuMaxArrayNesting);
        rxReader.Fail();
        return ArrayRead::eFAILED;
    }
    // The count comes from the data and drives both the reserve and the loop, so it is checked
    // against the record first: a count of 1,000 needs room for at least 8,000 bytes.
    unsigned int uCount = 0;
    if (!rxReader.Read(uCount))
        return ArrayRead::eCUT_SHORT;
    // Every element record is at least a version and a code.
    if (!rxReader.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Variant value: array of %u elements cannot fit its record (damaged data)", uCount);
        rxReader.Fail();
        return ArrayRead::eFAILED;
    }
    Tolva_Any_Type_Array xArray;
    // Only a head start, not a limit: for a count of 5,000 this asks for 1,024 elements, and
    // PushBack has to grow the array for the rest.
    xArray.Reserve(uCount < kuMaxArrayPreReserve ? uCount : kuMaxArrayPreReserve);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Any_Type xElement;
        // The elements read so far are destroyed with xArray and no holder is made, so a partly
        // read array is never handed out.
        if (!xElement.ReadRecord(rxReader, uDepth + 1))
            return ArrayRead::eFAILED;   // reported where it failed
        xArray.PushBack(std::move(xElement));
    }
    // The elements move into the holder rather than being cloned again.
    if (void* pMemory = AnyBase::AllocateHolder(sizeof(Holder<Tolva_Any_Type_Array>)))
    {
        Holder<Tolva_Any_Type_Array>* pxArrayHolder = ::new (pMemory) Holder<Tolva_Any_Type_Array>();
        // The holder's default-made array is replaced in place. Between this line and the next
        // m_xValue is not a live object, so nothing that uses it or leaves the function may come
        // between them.
        pxArrayHolder->m_xValue.~Tolva_Any_Type_Array();
        ::new (&pxArrayHolder->m_xValue) Tolva_Any_Type_Array(std::move(xArray));
        rpxHolder = pxArrayHolder;
    }
    // Also reached when no holder could be allocated: all the elements have been consumed, so the
    // stream stays in step, and the null holder leaves the variant empty, as in ReadHolder.
    return ArrayRead::eREAD;
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Any_Type& rxValue)
{
    // The answer is dropped to keep the operator's usual form. A failed read leaves rxValue empty,
    // just as a record of an empty variant does, so a caller that must tell them apart needs
    // ReadFromChunkStream.
    rxValue.ReadFromChunkStream(rxStream);
    return rxStream;
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Any_Type const& xValue)
{
    xValue.WriteToChunkStream(rxStream);
    return rxStream;
}
