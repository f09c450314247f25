#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstring>
#include <type_traits>

namespace
{
float FloatFromBits(uint64_t bits)
{
    uint32_t const uBits = static_cast<uint32_t>(bits);
    float fValue;
    std::memcpy(&fValue, &uBits, sizeof fValue);
    return fValue;
}

bool IsSignedForm(uint8_t marker)
{
    return marker == Tolva_UBJSON::TYPE_INT8 || marker == Tolva_UBJSON::TYPE_INT16 ||
           marker == Tolva_UBJSON::TYPE_INT32 || marker == Tolva_UBJSON::TYPE_INT64;
}
} // namespace

Tolva_UBJSON_Reader::Tolva_UBJSON_Reader(Tolva_Data_Buffer* buffer, bool takeOwnership)
    : m_pxBuffer(buffer), m_bBufferLeftToOwner(!takeOwnership)
{
}

Tolva_UBJSON_Reader::~Tolva_UBJSON_Reader()
{
    if (!m_bBufferLeftToOwner)
        delete m_pxBuffer;
}

unsigned char const* Tolva_UBJSON_Reader::Cursor() const
{
    return reinterpret_cast<unsigned char const*>(m_pxBuffer->GetReadPointer());
}

unsigned int Tolva_UBJSON_Reader::Remaining() const
{
    return m_pxBuffer ? m_pxBuffer->GetNumBytesUnread() : 0;
}

void Tolva_UBJSON_Reader::Advance(unsigned int bytes)
{
    m_pxBuffer->SetReadPointer(m_pxBuffer->GetReadPointer() + bytes);
}

void Tolva_UBJSON_Reader::Restore(unsigned char const* position)
{
    m_pxBuffer->SetReadPointer(const_cast<char*>(reinterpret_cast<char const*>(position)));
}

bool Tolva_UBJSON_Reader::DecodeHeader()
{
    if (Remaining() < Tolva_UBJSON::kuHeaderSize)
        return false;
    unsigned char const* const pData = Cursor();
    if (Tolva_ByteOrder::LoadLittleEndian(pData, 8) != 0 ||
        Tolva_ByteOrder::LoadLittleEndian(pData + 8, 8) != Tolva_UBJSON::kuMagic)
        return false;
    Advance(Tolva_UBJSON::kuHeaderSize);
    return true;
}

bool Tolva_UBJSON_Reader::Unobfuscate()
{
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly())
        return false;
    unsigned int const uSize = m_pxBuffer->GetNumBytesWritten();
    if (uSize < Tolva_UBJSON::kuHeaderSize)
        return false;
    unsigned char* const pStart = reinterpret_cast<unsigned char*>(m_pxBuffer->GetStart());
    uint64_t uKey = Tolva_ByteOrder::LoadLittleEndian(pStart, 8);
    unsigned int uOffset = 0;
    for (; uOffset + 8 <= uSize; uOffset += 8)
    {
        uint64_t const uScrambled = Tolva_ByteOrder::LoadLittleEndian(pStart + uOffset, 8);
        Tolva_ByteOrder::StoreLittleEndian(pStart + uOffset, uScrambled ^ uKey, 8);
        uKey = uScrambled << 1;
    }
    unsigned int const uRest = uSize - uOffset;
    if (uRest)
        Tolva_ByteOrder::StoreLittleEndian(pStart + uOffset,
                                           Tolva_ByteOrder::LoadLittleEndian(pStart + uOffset, uRest) ^ uKey, uRest);
    return true;
}

uint8_t Tolva_UBJSON_Reader::GetNextItemType() const
{
    return Remaining() ? Cursor()[0] : static_cast<uint8_t>(Tolva_UBJSON::TYPE_NONE);
}

Tolva_UBJSON_Item const* Tolva_UBJSON_Reader::GetNextItem()
{
    return DecodeItem(m_xItem) ? &m_xItem : nullptr;
}

bool Tolva_UBJSON_Reader::DecodeFixed(uint8_t marker, unsigned int size, uint64_t& bits)
{
    if (Remaining() < 1 + size || Cursor()[0] != marker)
        return false;
    bits = Tolva_ByteOrder::LoadLittleEndian(Cursor() + 1, size);
    Advance(1 + size);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeItem(bool& value)
{
    uint8_t const uMarker = GetNextItemType();
    if (uMarker != Tolva_UBJSON::TYPE_TRUE && uMarker != Tolva_UBJSON::TYPE_FALSE)
        return false;
    value = uMarker == Tolva_UBJSON::TYPE_TRUE;
    Advance(1);
    return true;
}

namespace
{
// The value type of a typed integer decoder: its marker and stored width.
template <class T>
struct TypedForm;
template <> struct TypedForm<char> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_INT8; };
template <> struct TypedForm<unsigned char> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_UINT8; };
template <> struct TypedForm<short> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_INT16; };
template <> struct TypedForm<unsigned short> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_UINT16; };
template <> struct TypedForm<int> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_INT32; };
template <> struct TypedForm<unsigned int> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_UINT32; };
template <> struct TypedForm<long long> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_INT64; };
template <> struct TypedForm<unsigned long long> { static constexpr uint8_t kuMarker = Tolva_UBJSON::TYPE_UINT64; };

// The stored little-endian bits as T (two's complement for the signed forms).
template <class T>
T FromBits(uint64_t bits)
{
    using Unsigned = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<Unsigned>(bits));
}
} // namespace

template <class T>
bool Tolva_UBJSON_Reader::DecodeInteger_Typed(T& value)
{
    uint64_t uBits;
    if (!DecodeFixed(TypedForm<T>::kuMarker, sizeof(T), uBits))
        return false;
    value = FromBits<T>(uBits);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeItem(char& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(unsigned char& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(short& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(unsigned short& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(int& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(unsigned int& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(long long& value) { return DecodeInteger_Typed(value); }
bool Tolva_UBJSON_Reader::DecodeItem(unsigned long long& value) { return DecodeInteger_Typed(value); }

bool Tolva_UBJSON_Reader::DecodeItem(float& value)
{
    uint64_t uBits;
    if (!DecodeFixed(Tolva_UBJSON::TYPE_FLOAT, 4, uBits))
        return false;
    value = FloatFromBits(uBits);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeItem(double& value)
{
    uint64_t uBits;
    if (!DecodeFixed(Tolva_UBJSON::TYPE_DOUBLE, 8, uBits))
        return false;
    std::memcpy(&value, &uBits, sizeof value);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeItem(Tolva_Vector_2& value)
{
    if (Remaining() < 9 || Cursor()[0] != Tolva_UBJSON::TYPE_VECTOR2)
        return false;
    value.x = FloatFromBits(Tolva_ByteOrder::LoadLittleEndian(Cursor() + 1, 4));
    value.y = FloatFromBits(Tolva_ByteOrder::LoadLittleEndian(Cursor() + 5, 4));
    Advance(9);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeItem(Tolva_Vector_3& value)
{
    if (Remaining() < 13 || Cursor()[0] != Tolva_UBJSON::TYPE_VECTOR3)
        return false;
    value.x = FloatFromBits(Tolva_ByteOrder::LoadLittleEndian(Cursor() + 1, 4));
    value.y = FloatFromBits(Tolva_ByteOrder::LoadLittleEndian(Cursor() + 5, 4));
    value.z = FloatFromBits(Tolva_ByteOrder::LoadLittleEndian(Cursor() + 9, 4));
    Advance(13);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeHash(unsigned int& hash)
{
    uint64_t uBits;
    if (!DecodeFixed(Tolva_UBJSON::TYPE_HASH, 4, uBits))
        return false;
    hash = static_cast<unsigned int>(uBits);
    return true;
}

bool Tolva_UBJSON_Reader::PeekInteger(uint8_t& marker, int64_t& value, unsigned int& bytes) const
{
    marker = GetNextItemType();
    unsigned int uSize;
    switch (marker)
    {
    case Tolva_UBJSON::TYPE_UINT8:
    case Tolva_UBJSON::TYPE_INT8: uSize = 1; break;
    case Tolva_UBJSON::TYPE_UINT16:
    case Tolva_UBJSON::TYPE_INT16: uSize = 2; break;
    case Tolva_UBJSON::TYPE_UINT32:
    case Tolva_UBJSON::TYPE_INT32: uSize = 4; break;
    case Tolva_UBJSON::TYPE_UINT64:
    case Tolva_UBJSON::TYPE_INT64: uSize = 8; break;
    default: return false;
    }
    if (Remaining() < 1 + uSize)
        return false;
    uint64_t const uBits = Tolva_ByteOrder::LoadLittleEndian(Cursor() + 1, uSize);
    if (IsSignedForm(marker) && uSize < 8 && (uBits >> (8 * uSize - 1)) != 0)
        value = static_cast<int64_t>(uBits | (~0ULL << (8 * uSize)));   // sign-extend
    else
        value = static_cast<int64_t>(uBits);
    bytes = 1 + uSize;
    return true;
}

bool Tolva_UBJSON_Reader::DecodeInteger(int& value)
{
    uint8_t uMarker;
    int64_t iValue;
    unsigned int uBytes;
    if (!PeekInteger(uMarker, iValue, uBytes))
        return false;
    switch (uMarker)
    {
    case Tolva_UBJSON::TYPE_UINT8:
    case Tolva_UBJSON::TYPE_UINT16:
    case Tolva_UBJSON::TYPE_INT8:
    case Tolva_UBJSON::TYPE_INT16:
    case Tolva_UBJSON::TYPE_INT32: break;
    default: return false;
    }
    value = static_cast<int>(iValue);
    Advance(uBytes);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeInteger(unsigned int& value)
{
    uint8_t uMarker;
    int64_t iValue;
    unsigned int uBytes;
    if (!PeekInteger(uMarker, iValue, uBytes))
        return false;
    switch (uMarker)
    {
    case Tolva_UBJSON::TYPE_UINT8:
    case Tolva_UBJSON::TYPE_UINT16:
    case Tolva_UBJSON::TYPE_UINT32: break;
    case Tolva_UBJSON::TYPE_INT8:
    case Tolva_UBJSON::TYPE_INT16:
    case Tolva_UBJSON::TYPE_INT32:
        if (iValue < 0)
            return false;
        break;
    default: return false;
    }
    value = static_cast<unsigned int>(iValue);
    Advance(uBytes);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeLong(long long& value)
{
    uint8_t uMarker;
    int64_t iValue;
    unsigned int uBytes;
    if (!PeekInteger(uMarker, iValue, uBytes) || uMarker == Tolva_UBJSON::TYPE_UINT64)
        return false;
    value = iValue;
    Advance(uBytes);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeLong(unsigned long long& value)
{
    uint8_t uMarker;
    int64_t iValue;
    unsigned int uBytes;
    if (!PeekInteger(uMarker, iValue, uBytes))
        return false;
    if (IsSignedForm(uMarker) && iValue < 0)
        return false;
    value = static_cast<unsigned long long>(iValue);
    Advance(uBytes);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeString(char* destination)
{
    if (GetNextItemType() != Tolva_UBJSON::TYPE_STRING)
        return false;
    unsigned char const* const pStart = Cursor();
    Advance(1);
    unsigned int uLength;
    if (!DecodeInteger(uLength) || uLength > Tolva_UBJSON::kuMaxDecodedString || uLength > Remaining())
    {
        Restore(pStart);
        return false;
    }
    std::memcpy(destination, Cursor(), uLength);
    destination[uLength] = 0;
    Advance(uLength);
    return true;
}

bool Tolva_UBJSON_Reader::DecodeItem(char* destination)
{
    return destination && DecodeString(destination);
}

bool Tolva_UBJSON_Reader::DecodeItem(Tolva_UBJSON_Item& item)
{
    return m_pxBuffer && DecodeAny(item, 0);
}

bool Tolva_UBJSON_Reader::DecodeAny(Tolva_UBJSON_Item& item, unsigned int depth)
{
    uint8_t const uMarker = GetNextItemType();
    switch (uMarker)
    {
    case Tolva_UBJSON::TYPE_UINT8:
    case Tolva_UBJSON::TYPE_INT8:
    case Tolva_UBJSON::TYPE_UINT16:
    case Tolva_UBJSON::TYPE_INT16:
    case Tolva_UBJSON::TYPE_UINT32:
    case Tolva_UBJSON::TYPE_INT32:
    case Tolva_UBJSON::TYPE_UINT64:
    case Tolva_UBJSON::TYPE_INT64:
    case Tolva_UBJSON::TYPE_FLOAT:
    case Tolva_UBJSON::TYPE_DOUBLE:
    case Tolva_UBJSON::TYPE_HASH:
    {
        unsigned int const uSize =
            uMarker == Tolva_UBJSON::TYPE_FLOAT || uMarker == Tolva_UBJSON::TYPE_HASH ? 4
            : uMarker == Tolva_UBJSON::TYPE_DOUBLE                                   ? 8
                                                                                      : 0;
        if (uSize == 0)
        {
            int64_t iValue;
            unsigned int uBytes;
            uint8_t uPeeked;
            if (!PeekInteger(uPeeked, iValue, uBytes))
                return false;
            item.SetScalar(uMarker, Tolva_ByteOrder::LoadLittleEndian(Cursor() + 1, uBytes - 1));
            Advance(uBytes);
            return true;
        }
        uint64_t uBits;
        if (!DecodeFixed(uMarker, uSize, uBits))
            return false;
        item.SetScalar(uMarker == Tolva_UBJSON::TYPE_HASH ? static_cast<uint8_t>(Tolva_UBJSON::TYPE_UINT32) : uMarker,
                       uBits);
        return true;
    }
    case Tolva_UBJSON::TYPE_MARKER:
    case Tolva_UBJSON::TYPE_FALSE:
    case Tolva_UBJSON::TYPE_OBJECT_END:
    case Tolva_UBJSON::TYPE_ARRAY_END:
    case Tolva_UBJSON::TYPE_TRUE:
    case Tolva_UBJSON::TYPE_EMPTY:
        item.SetType(uMarker);
        Advance(1);
        return true;
    case Tolva_UBJSON::TYPE_ARRAY:
        return DecodeArray(item, depth);
    case Tolva_UBJSON::TYPE_OBJECT:
    case Tolva_UBJSON::TYPE_HASHED_OBJECT:
        return DecodeObject(item, depth);
    case Tolva_UBJSON::TYPE_STRING:
    {
        char aText[Tolva_UBJSON_Item::kuStringCapacity];
        if (!DecodeString(aText))
            return false;
        return item.SetValue(aText);
    }
    default:
        return false;
    }
}

// Items until the end marker, which stays unread at the top level (the
// caller reads it as an item); nested arrays and objects consume their own
// end marker so that the enclosing one goes on after them. An item that does not
// decode ends the array and fails it.
bool Tolva_UBJSON_Reader::DecodeArray(Tolva_UBJSON_Item& item, unsigned int depth)
{
    if (depth >= Tolva_UBJSON::kuMaxDepth)
        return false;
    unsigned char const* const pStart = Cursor();
    if (!item.SetType(Tolva_UBJSON::TYPE_ARRAY))
        return false;
    Advance(1);
    Tolva_UBJSON_Item xElement;
    while (GetNextItemType() != Tolva_UBJSON::TYPE_ARRAY_END)
    {
        if (!DecodeAny(xElement, depth + 1) || !item.AppendToArray(xElement))
        {
            item.SetType(Tolva_UBJSON::TYPE_EMPTY);
            Restore(pStart);
            return false;
        }
    }
    if (depth > 0)
        Advance(1);   // a nested array ends at its own end marker
    return true;
}

// The first key's marker decides the kind: hash keys make a hashed object
// read pair by pair up to the end marker (left unread); string keys make an
// object that stays empty and holds only when the end marker follows.
bool Tolva_UBJSON_Reader::DecodeObject(Tolva_UBJSON_Item& item, unsigned int depth)
{
    if (depth >= Tolva_UBJSON::kuMaxDepth)
        return false;
    unsigned char const* const pStart = Cursor();
    Advance(1);
    bool bResult;
    if (GetNextItemType() == Tolva_UBJSON::TYPE_STRING)
    {
        bResult = item.SetType(Tolva_UBJSON::TYPE_OBJECT) && GetNextItemType() == Tolva_UBJSON::TYPE_OBJECT_END;
    }
    else
    {
        bResult = item.SetType(Tolva_UBJSON::TYPE_HASHED_OBJECT);
        Tolva_UBJSON_Item xValue;
        unsigned int uKey;
        while (bResult && DecodeHash(uKey))
            bResult = DecodeAny(xValue, depth + 1) && item.InsertMember(uKey, xValue);
        bResult = bResult && GetNextItemType() == Tolva_UBJSON::TYPE_OBJECT_END;
    }
    if (!bResult)
    {
        item.SetType(Tolva_UBJSON::TYPE_EMPTY);
        Restore(pStart);
    }
    else if (depth > 0)
        Advance(1);   // a nested object ends at its own end marker
    return bResult;
}
