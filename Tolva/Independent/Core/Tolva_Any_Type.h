#pragma once
// Tolva_Any_Type: the engine's variant. It holds at most one value of one of
// a fixed set of value types, tagged by a type code (Tolva_Any_Types::Type,
// stored in files: never renumber it). Blackboard variables, expression
// values, blueprint parameters handed to scripts and entity properties carry
// their values in it.
//
//   Tolva_Any_Type xValue;
//   xValue = 3.5f;                                  // holds a float
//   if (float const* pf = xValue.GetValuePointer<float>()) use(*pf);
//   xValue = 7;                                     // now an int: the holder is replaced
//
// There is no conversion between value types: a typed read of another type
// answers null (or false) and the caller takes its own default.
//
// Storage: the value lives in a holder on the variant's own pools. Holders of
// at most 16 bytes (every type but vectors, quaternions, parameter references
// and arrays) come from a fixed lock-free pool of 8,192 elements and never
// touch the general heap; the larger ones come from a paged heap of at most
// 32 sub-heaps of 20,480 bytes. Assigning a value of the type the variant
// already holds reuses its holder. When a pool is exhausted the variant is
// left empty and nothing is reported.
//
// Threads: variants may be created, copied and destroyed on any thread; one
// variant object must not be used by two threads at once.
//
// Stored record (little-endian): u32 version (1), i32 type code (0: empty,
// and the record ends), then the payload of that type; codes 1, 15 and 19
// have no payload and read back empty. Arrays store a u32 count and each
// element as a whole record. Reading version 0 or 1 is accepted; code 5 (an
// old hash form) reads as a code 12 hash of kind 0.
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_Reference.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Core/Tolva_LocalisedTextID.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <new>
#include <utility>

class Tolva_Any_Type;
class Tolva_Mempool;
class Tolva_Paged_MemHeap;
class Tolva_RecordReader;

struct Tolva_Any_Types
{
    enum Type : int
    {
        TYPE_NONE = 0,
        TYPE_UNKNOWN = 1, // the game's own enumerations
        TYPE_INT = 2,
        TYPE_FLOAT = 3,
        TYPE_BOOL = 4,
        TYPE_LEGACY_HASH = 5, // only read, as TYPE_HASH_ID
        TYPE_VECTOR3 = 6,
        TYPE_BLUEPRINT_REF = 7,
        TYPE_BLUEPRINT_PARAM_REF = 8,
        TYPE_USHORT = 9,
        TYPE_UCHAR = 10,
        TYPE_GUID = 11,
        TYPE_HASH_ID = 12,
        TYPE_BLACKBOARD_VAR_REF = 13,
        TYPE_GUID_AND_USER_DATA = 14,
        TYPE_UNUSED_15 = 15,
        TYPE_QUAT = 16,
        TYPE_ENUM = 17,
        TYPE_ARRAY = 18,
        TYPE_BLACKBOARD_FETCHER = 19,
        TYPE_VECTOR2 = 20,
        TYPE_LOCALISED_TEXT_ID = 21,
        TYPE_COUNT = 22,
    };
};

// The array value type: a growable array of variants.
typedef Tolva_Collection_Vector<Tolva_Any_Type> Tolva_Any_Type_Array;

// The type code of each value type; types without a specialisation cannot be
// held.
template <class T>
struct Tolva_Any_TypeCode
{
};
#define TOLVA_ANY_TYPE_CODE(T, CODE)                                                                                   \
    template <>                                                                                                        \
    struct Tolva_Any_TypeCode<T>                                                                                       \
    {                                                                                                                  \
        static constexpr Tolva_Any_Types::Type kType = Tolva_Any_Types::CODE;                                          \
    }
TOLVA_ANY_TYPE_CODE(int, TYPE_INT);
TOLVA_ANY_TYPE_CODE(float, TYPE_FLOAT);
TOLVA_ANY_TYPE_CODE(bool, TYPE_BOOL);
TOLVA_ANY_TYPE_CODE(Tolva_Vector_3, TYPE_VECTOR3);
TOLVA_ANY_TYPE_CODE(Tolva_Blueprint_Reference, TYPE_BLUEPRINT_REF);
TOLVA_ANY_TYPE_CODE(Tolva_Blueprint_Param_Reference, TYPE_BLUEPRINT_PARAM_REF);
TOLVA_ANY_TYPE_CODE(unsigned short, TYPE_USHORT);
TOLVA_ANY_TYPE_CODE(unsigned char, TYPE_UCHAR);
TOLVA_ANY_TYPE_CODE(Tolva_Guid_Wrapper, TYPE_GUID);
TOLVA_ANY_TYPE_CODE(Tolva_Hash_ID_Wrapper, TYPE_HASH_ID);
TOLVA_ANY_TYPE_CODE(Tolva_Blackboard_Var_Ref, TYPE_BLACKBOARD_VAR_REF);
TOLVA_ANY_TYPE_CODE(Tolva_GuidAndUserData, TYPE_GUID_AND_USER_DATA);
TOLVA_ANY_TYPE_CODE(Tolva_Quat, TYPE_QUAT);
TOLVA_ANY_TYPE_CODE(Tolva_Enum_Wrapper, TYPE_ENUM);
TOLVA_ANY_TYPE_CODE(Tolva_Any_Type_Array, TYPE_ARRAY);
TOLVA_ANY_TYPE_CODE(Tolva_Blackboard_Fetcher, TYPE_BLACKBOARD_FETCHER);
TOLVA_ANY_TYPE_CODE(Tolva_Vector_2, TYPE_VECTOR2);
TOLVA_ANY_TYPE_CODE(Tolva_LocalisedTextID, TYPE_LOCALISED_TEXT_ID);
#undef TOLVA_ANY_TYPE_CODE

template <class T>
concept Tolva_Any_ValueType = requires { Tolva_Any_TypeCode<T>::kType; };

namespace Tolva_Any_Type_Detail
{
// Payload comparison (after the type codes matched). Floats compare as
// floats: 0 equals -0 and a NaN equals nothing.
inline bool PayloadEquals(Tolva_Hash_ID_Wrapper const& a, Tolva_Hash_ID_Wrapper const& b)
{
    return a.m_uHash == b.m_uHash; // the kind never takes part
}
inline bool PayloadEquals(Tolva_Guid_Wrapper const& a, Tolva_Guid_Wrapper const& b) { return a.m_uGuid == b.m_uGuid; }
inline bool PayloadEquals(Tolva_GuidAndUserData const& a, Tolva_GuidAndUserData const& b)
{
    return a.m_uGuid == b.m_uGuid && a.m_iUserData == b.m_iUserData;
}
inline bool PayloadEquals(Tolva_Enum_Wrapper const& a, Tolva_Enum_Wrapper const& b)
{
    return a.iValue == b.iValue && a.uEnumType == b.uEnumType;
}
inline bool PayloadEquals(Tolva_Blackboard_Fetcher const& a, Tolva_Blackboard_Fetcher const& b)
{
    return a.GetImpl() == b.GetImpl(); // the very same implementation object
}
bool PayloadEquals(Tolva_Any_Type_Array const& a, Tolva_Any_Type_Array const& b);
template <class T>
bool PayloadEquals(T const& a, T const& b)
{
    return a == b;
}

// Payload copy into an existing payload.
template <class T>
void AssignPayload(T& rxDst, T const& xSrc)
{
    rxDst = xSrc;
}
// Element by element; an element whose holder cannot be made stays empty.
void AssignPayload(Tolva_Any_Type_Array& rxDst, Tolva_Any_Type_Array const& xSrc);
} // namespace Tolva_Any_Type_Detail

class Tolva_Any_Type
{
public:
    // The abstract holder of one value.
    class AnyBase
    {
    public:
        virtual ~AnyBase() = default;
        virtual Tolva_Any_Types::Type GetType() const = 0;
        // The holder's size in bytes; above 16 it lives on the variant heap,
        // otherwise in the fast-path pool.
        virtual unsigned int GetSize() const = 0;
        // A new holder with a copy of the payload; null when no memory is left.
        virtual AnyBase* Clone() const = 0;
        // Same type code and equal payloads.
        virtual bool Equals(AnyBase const& xOther) const = 0;
        // Copies the payload of a variant that holds the same type code.
        virtual void Assign(Tolva_Any_Type const& xOther) = 0;

        // Runs the holder's destructor and gives its memory back (null is ignored).
        static void Destroy(AnyBase* pxHolder);
        // Memory for a holder of that many bytes, from the pool that size
        // belongs to; null when exhausted.
        static void* AllocateHolder(unsigned int uSize);
        static void FreeHolder(void* pMemory, unsigned int uSize);
    };

    // The holder of a value of type T: the table pointer, then the payload.
    template <class T>
    class Any final : public AnyBase
    {
    public:
        static constexpr Tolva_Any_Types::Type kType = Tolva_Any_TypeCode<T>::kType;

        // A new holder filled with a copy of xValue; null when no memory is left.
        static Any* Create(T const& xValue)
        {
            void* pMemory = AllocateHolder(sizeof(Any));
            if (!pMemory)
                return nullptr;
            Any* pxHolder = ::new (pMemory) Any();
            Tolva_Any_Type_Detail::AssignPayload(pxHolder->m_xValue, xValue);
            return pxHolder;
        }

        Tolva_Any_Types::Type GetType() const override { return kType; }
        unsigned int GetSize() const override { return sizeof(Any); }
        AnyBase* Clone() const override { return Create(m_xValue); }
        bool Equals(AnyBase const& xOther) const override
        {
            return xOther.GetType() == kType &&
                   Tolva_Any_Type_Detail::PayloadEquals(m_xValue, static_cast<Any const&>(xOther).m_xValue);
        }
        void Assign(Tolva_Any_Type const& xOther) override;

        T m_xValue{};
    };

    Tolva_Any_Type() = default;
    Tolva_Any_Type(Tolva_Any_Type const& xOther) : m_pxHolder(xOther.m_pxHolder ? xOther.m_pxHolder->Clone() : nullptr)
    {
    }
    Tolva_Any_Type(Tolva_Any_Type&& xOther) noexcept : m_pxHolder(xOther.m_pxHolder) { xOther.m_pxHolder = nullptr; }
    template <Tolva_Any_ValueType T>
    explicit Tolva_Any_Type(T const& xValue) : m_pxHolder(Any<T>::Create(xValue))
    {
    }
    ~Tolva_Any_Type() { AnyBase::Destroy(m_pxHolder); }

    Tolva_Any_Type& operator=(Tolva_Any_Type const& xOther);
    Tolva_Any_Type& operator=(Tolva_Any_Type&& xOther) noexcept;

    // Holds xValue: in place when the variant already holds T's type code,
    // otherwise in a new holder (the variant is empty when none can be made).
    template <Tolva_Any_ValueType T>
    Tolva_Any_Type& operator=(T const& xValue)
    {
        if (Any<T>* pxHolder = GetHolder<T>())
        {
            Tolva_Any_Type_Detail::AssignPayload(pxHolder->m_xValue, xValue);
            return *this;
        }
        // Made before the old holder goes: xValue may live inside it.
        AnyBase* pxNew = Any<T>::Create(xValue);
        AnyBase::Destroy(m_pxHolder);
        m_pxHolder = pxNew;
        return *this;
    }

    // Type code 0 for an empty variant.
    Tolva_Any_Types::Type GetType() const { return m_pxHolder ? m_pxHolder->GetType() : Tolva_Any_Types::TYPE_NONE; }
    bool IsEmpty() const { return m_pxHolder == nullptr; }
    AnyBase const* GetHolderBase() const { return m_pxHolder; }

    // The held value when it is of T's type code, else null.
    template <Tolva_Any_ValueType T>
    T const* GetValuePointer() const
    {
        Any<T> const* pxHolder = const_cast<Tolva_Any_Type*>(this)->GetHolder<T>();
        return pxHolder ? &pxHolder->m_xValue : nullptr;
    }
    template <Tolva_Any_ValueType T>
    T* GetValuePointer()
    {
        Any<T>* pxHolder = GetHolder<T>();
        return pxHolder ? &pxHolder->m_xValue : nullptr;
    }
    // Copies the value out when it is of T's type code.
    template <Tolva_Any_ValueType T>
    bool GetValue(T& rxOut) const
    {
        T const* pxValue = GetValuePointer<T>();
        if (!pxValue)
            return false;
        Tolva_Any_Type_Detail::AssignPayload(rxOut, *pxValue);
        return true;
    }

    // Both empty, or both hold equal values of one type code.
    bool operator==(Tolva_Any_Type const& xOther) const;
    bool operator!=(Tolva_Any_Type const& xOther) const { return !(*this == xOther); }

    // Gives the variant the default value of a type (see the .cpp for the
    // words that carry over from a value of that type already held). Codes
    // 0, 1, 5, 15, 19 and codes outside the table leave it unchanged.
    void InitialiseToType(Tolva_Any_Types::Type eType);
    // The default of the type it holds; an empty variant stays empty.
    void ResetValue() { InitialiseToType(GetType()); }
    // Destroys the value; the variant is empty.
    void Clear();

    // Record I/O. Reading empties the variant first; false (with a console
    // line) when the record is cut short, newer than this build reads, or of
    // an unknown type code. The variant is then empty.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // The same inside another record's reader.
    bool ReadFromRecord(Tolva_RecordReader& rxReader);

    // Life cycle: Reset and Shutdown give the variant heap's empty sub-heaps back.
    static void Initialise() {}
    static void Reset();
    static void Shutdown();

    static Tolva_Mempool s_xFastPathMempool;
    static Tolva_Paged_MemHeap s_xMemHeap;
    // A permanently empty variant, returned by reference where there is no value.
    static Tolva_Any_Type const s_xEmpty;

    static constexpr unsigned int kuRecordVersion = 1;
    // Deeper arrays of arrays are refused on reading (no data nests that far;
    // the limit keeps damaged data from recursing the stack away).
    static constexpr unsigned int kuMaxArrayNesting = 16;

private:
    template <class T>
    Any<T>* GetHolder()
    {
        return m_pxHolder && m_pxHolder->GetType() == Any<T>::kType ? static_cast<Any<T>*>(m_pxHolder) : nullptr;
    }
    bool ReadRecord(Tolva_RecordReader& rxReader, unsigned int uDepth);
    // The array case of ReadRecord: its elements, read one by one (each a
    // record of its own, uDepth + 1 deep), moved into a new holder.
    enum class ArrayRead { eREAD, eCUT_SHORT, eFAILED };
    static ArrayRead ReadArrayRecord(Tolva_RecordReader& rxReader, unsigned int uDepth, AnyBase*& rpxHolder);
    // The payload of a record of type code iType (version uVersion) in a new
    // holder (none for the types without one), answered as ReadArrayRecord
    // answers; an unknown type code fails, reported.
    static ArrayRead ReadPayloadRecord(Tolva_RecordReader& rxReader, int iType, unsigned int uVersion, unsigned int uDepth,
                                       AnyBase*& rpxHolder);
    // Takes a freshly made holder (null leaves the variant empty).
    void Adopt(AnyBase* pxHolder);

    AnyBase* m_pxHolder = nullptr;
};

template <class T>
void Tolva_Any_Type::Any<T>::Assign(Tolva_Any_Type const& xOther)
{
    if (T const* pxValue = xOther.GetValuePointer<T>())
        Tolva_Any_Type_Detail::AssignPayload(m_xValue, *pxValue);
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Any_Type& rxValue);
Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Any_Type const& xValue);
