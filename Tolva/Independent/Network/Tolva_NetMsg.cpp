/*
 * Turns records of plain memory into bit streams and back, driven by a list of fields that each
 * message type registers. A field's type value picks a row of kaxFieldTypes, which holds its
 * encoder, decoder and change rule. Types live in one shared table keyed by message and entity
 * classification, and own their fields and instances. Registration runs from the constructor
 * through the Register calls to EndRegistration. Both ends must register the same fields in the
 * same order, since the stream names no types.
 */
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_MasterInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_ReferenceInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_SlaveInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UprightQuatData.h"
#include "Tolva/Independent/Network/Tolva_Container_Compression.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace Tolva_NetMsg_Local
{
namespace
{
// Goes through memcpy because a field can sit at any offset of a record: a cast pointer could be
// misaligned and would break the aliasing rules.
template <class T>
T Load(unsigned char const* p)
{
    T x;
    std::memcpy(&x, p, sizeof(T));
    return x;
}

template <class T>
void Store(unsigned char* p, T x)
{
    std::memcpy(p, &x, sizeof(T));
}

// Any size other than 1 or 2 is read as 4 bytes, so uBytes has to be 1, 2 or 4. The value is
// widened with zeros: a signed byte of -1 loads as 255.
unsigned int LoadInteger(unsigned char const* p, unsigned int uBytes)
{
    return uBytes == 1 ? Load<uint8_t>(p) : uBytes == 2 ? Load<uint16_t>(p) : Load<uint32_t>(p);
}

// Keeps the low bytes of uValue, so signed values survive the trip: 255 is stored as the byte
// 0xFF, which is -1 again.
void StoreInteger(unsigned char* p, unsigned int uBytes, unsigned int uValue)
{
    if (uBytes == 1)
        Store<uint8_t>(p, static_cast<uint8_t>(uValue));
    else if (uBytes == 2)
        Store<uint16_t>(p, static_cast<uint16_t>(uValue));
    else
        Store<uint32_t>(p, uValue);
}

// Shifting a 32-bit value by 32 is undefined in C++, so a full width is answered apart. Mask(5) is
// 31 and Mask(0) is 0.
unsigned int Mask(unsigned int uBits)
{
    return uBits >= 32 ? 0xFFFFFFFFu : (1u << uBits) - 1u;
}

Tolva_Vector_3 LoadVector(unsigned char const* p)
{
    return Tolva_Vector_3(Load<float>(p), Load<float>(p + 4), Load<float>(p + 8));
}

void StoreVector(unsigned char* p, Tolva_Vector_3 const& x)
{
    Store(p, x.x);
    Store(p + 4, x.y);
    Store(p + 8, x.z);
}

Tolva_Quat LoadQuat(unsigned char const* p)
{
    return Tolva_Quat(Load<float>(p), Load<float>(p + 4), Load<float>(p + 8), Load<float>(p + 12));
}

void StoreQuat(unsigned char* p, Tolva_Quat const& x)
{
    Store(p, x.x);
    Store(p + 4, x.y);
    Store(p + 8, x.z);
    Store(p + 12, x.w);
}

bool IsIdentity(Tolva_Quat const& q)
{
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

// Bytes of a type's value in the record (0 for a type that is neither sent nor read).
unsigned int FixedMemoryBytes(unsigned int uType)
{
    // Indexed by type value, so the entries must keep the order of the rows in kaxFieldTypes.
    static constexpr unsigned char kaucBytes[] = { 1, 1, 2, 2, 4, 4, 4, 12, 8, 12, 16, 16, 12, 4, 0, 16, 4, 0, 4, 4, 12, 16 };
    return uType < sizeof(kaucBytes) ? kaucBytes[uType] : 0;
}

// Bits a type with a fixed encoding sends (positions and the optional forms
// are sized from the current position setting).
unsigned int FixedBitsSent(unsigned int uType)
{
    static constexpr unsigned char kaucBits[] = { 8, 8, 16, 16, 32, 32, 32, 96, 64, 96, 128, 16, 0, 0, 0, 32, 0, 0, 32, 34, 0, 33 };
    return uType < sizeof(kaucBits) ? kaucBits[uType] : 0;
}

// Asked anew at each call because the position setting can change; sizes worked out earlier, such
// as m_usSendSize, don't follow it.
unsigned int PositionBits()
{
    return Tolva_NetMsg_CompressedPositions::GetBitsX() + Tolva_NetMsg_CompressedPositions::GetBitsY()
           + Tolva_NetMsg_CompressedPositions::GetBitsZ();
}

// The axes go out as x, y, z, each in its own width. The reader has to use the same order and
// position setting, or everything after the position is misread.
template <class Sink>
void AddPosition(Tolva_Vector_3 const& xPosition, Sink& rxTo)
{
    unsigned int uX = 0, uY = 0, uZ = 0;
    Tolva_NetMsg_CompressedPositions::FromVector(xPosition, uX, uY, uZ);
    rxTo.AddBits(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
    rxTo.AddBits(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
    rxTo.AddBits(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
}

Tolva_Vector_3 TakePosition(Tolva_BitUnpacker& rxFrom)
{
    Tolva_Vector_3 xPosition;
    Tolva_NetMsg_System::UncompressPosition(xPosition, rxFrom);
    return xPosition;
}

// Sub-field widths of a bit field in order, covering at most its total bits.
template <class F>
void ForEachSubField(Tolva_NetMsg_Field const& xField, F&& fnVisit)
{
    // With first bit 4 and widths 3 and 5 the visits are (4, 3) and (7, 5). A width of 0 ends the
    // list early.
    unsigned int uPosition = xField.ucFirstBit;
    unsigned int uCovered = 0;
    for (unsigned int i = 0; i < Tolva_NetMsg_Field::kuMaxSubFields && uCovered < xField.ucBitsSent; ++i)
    {
        unsigned int const uWidth = static_cast<unsigned char>(xField.acSubFieldBits[i]);
        if (!uWidth)
            break;
        fnVisit(uPosition, uWidth);
        uPosition += uWidth;
        uCovered += uWidth;
    }
}

// Relies on registration keeping ucFirstBit below 32 and the field inside its word. First bit 4
// with 8 bits sent gives 0xFF0.
unsigned int BitFieldMask(Tolva_NetMsg_Field const& xField)
{
    return Mask(xField.ucBitsSent) << xField.ucFirstBit;
}

// Characters of a wide string buffer up to its terminator, at most one
// fewer than the buffer holds so that the reader, which keeps room for the
// terminator, stays aligned.
unsigned int WideLength(unsigned char const* p, unsigned int uChars)
{
    unsigned int n = 0;
    // n + 1 is tested first, so the last slot isn't read: a buffer of 4 characters with no
    // terminator gives 3.
    while (n + 1 < uChars && Load<uint32_t>(p + 4 * n))
        ++n;
    return n;
}

// Character widths by the code in the string's header. Code 3 has no entry, and WideString::Read
// refuses it before indexing here.
constexpr unsigned int kauWideWidths[] = { 7, 8, 16 };

// A field's bytes, with the usual sizes copied at their size known when
// compiled (a copy of a size known only when running is a slow string move).
void CopyFieldBytes(unsigned char* pTo, unsigned char const* pFrom, unsigned int uBytes)
{
    switch (uBytes)
    {
    case 1: std::memcpy(pTo, pFrom, 1); break;
    case 2: std::memcpy(pTo, pFrom, 2); break;
    case 4: std::memcpy(pTo, pFrom, 4); break;
    case 8: std::memcpy(pTo, pFrom, 8); break;
    case 12: std::memcpy(pTo, pFrom, 12); break;
    case 16: std::memcpy(pTo, pFrom, 16); break;
    default: std::memcpy(pTo, pFrom, uBytes); break;
    }
}
} // namespace
} // namespace Tolva_NetMsg_Local

// ---------------------------------------------------------------------------
// Fields

unsigned int Tolva_NetMsg_Field::GetMemoryBytes() const
{
    // ucMemoryBits counts bits, while ucMemorySize of a wide string counts bytes; for the other
    // types ucMemorySize holds bits and must not be used as a byte count.
    if (ucType == TOLVA_NETMSG_FIELD_INT_BITS)
        return ucMemoryBits / 8u;
    if (ucType == TOLVA_NETMSG_FIELD_WIDE_STRING)
        return ucMemorySize;
    return Tolva_NetMsg_Local::FixedMemoryBytes(ucType);
}

// Adds to the running totals without resetting them, so EndRegistration can sum all fields. The
// figures are upper bounds: optional forms count as present, and a wide string counts its whole
// buffer though a character takes at most 16 bits.
void Tolva_NetMsg_Field::GetSendDataSize(unsigned int& uBytes, unsigned int& uBits) const
{
    switch (ucType)
    {
    case TOLVA_NETMSG_FIELD_UPRIGHT_QUAT: uBytes += 2; break;
    case TOLVA_NETMSG_FIELD_COMPRESSED_POSITION: uBits += Tolva_NetMsg_Local::PositionBits(); break;
    case TOLVA_NETMSG_FIELD_OPTIONAL_POSITION: uBits += Tolva_NetMsg_Local::PositionBits() + 1; break;
    case TOLVA_NETMSG_FIELD_COMPRESSED_QUAT:
    case TOLVA_NETMSG_FIELD_GUID: uBits += 32; break;
    case TOLVA_NETMSG_FIELD_CONTAINER_ID: uBits += Tolva_Container_Compression::kuMaxBits; break;
    case TOLVA_NETMSG_FIELD_OPTIONAL_QUAT: uBits += 33; break;
    case TOLVA_NETMSG_FIELD_WIDE_STRING:
        uBits += 9;
        uBytes += ucMemorySize;
        break;
    default: uBits += ucBitsSent; break;
    }
}

namespace Tolva_NetMsg_Local
{
namespace
{
// One package's packer as a field's destination.
struct OnePacker
{
    Tolva_BitPacker& rxPacker;
    void AddBits(unsigned int uValue, unsigned int uBits) { rxPacker.Pack(uValue, uBits); }
    void AddGuid(unsigned int uGuid) { Tolva_MessagePacking::PackGuid(rxPacker, uGuid); }
    void AddContainerUniqueID(unsigned int uID) { Tolva_Container_Compression::PackUniqueID(uID, rxPacker); }
};

// ---------------------------------------------------------------------------
// Encodings. Each writes a field's value to a destination with AddBits,
// AddGuid and AddContainerUniqueID, and reads it back into the field's bytes
// (false for data no writer makes).

// Integers and the float's bits (types 0 to 6), in their bits sent.
struct WholeBits
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const& xField, unsigned char const* p, Sink& rxTo)
    {
        rxTo.AddBits(LoadInteger(p, xField.ucBitsSent / 8u), xField.ucBitsSent);
    }
    static bool Read(Tolva_NetMsg_Field const& xField, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        StoreInteger(p, xField.ucBitsSent / 8u, rxFrom.Unpack(xField.ucBitsSent));
        return true;
    }
};

// Vectors, angles and rotations sent whole (types 7 to 10): 32 bits a float.
struct FloatWords
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const& xField, unsigned char const* p, Sink& rxTo)
    {
        // The float's bits travel as an integer, so NaN, infinities and negative zero arrive
        // unchanged. 96 bits sent means three words, 128 means four.
        for (unsigned int i = 0; i < xField.ucBitsSent / 32u; ++i)
            rxTo.AddBits(Load<uint32_t>(p + 4 * i), 32);
    }
    static bool Read(Tolva_NetMsg_Field const& xField, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        for (unsigned int i = 0; i < xField.ucBitsSent / 32u; ++i)
            Store<uint32_t>(p + 4 * i, rxFrom.Unpack(32));
        return true;
    }
};

struct UprightQuat
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        Tolva_NetMsg_UprightQuatData xUpright;
        xUpright.FromQuat(LoadQuat(p));
        // The low bit goes first, then the upper 15. Code 0x8003 is sent as 1 and 0x4001, which
        // Read joins again as 0x4001 << 1 | 1.
        rxTo.AddBits(xUpright.usCode & 1u, 1);
        rxTo.AddBits(xUpright.usCode >> 1, 15);
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        Tolva_NetMsg_UprightQuatData xUpright;
        // Taken in its own statement because C++ doesn't fix the order in which the two operands
        // of | are evaluated; two Unpack calls in one expression could swap the bits.
        unsigned int const uSign = rxFrom.Unpack(1);
        xUpright.usCode = static_cast<unsigned short>(rxFrom.Unpack(15) << 1 | uSign);
        Tolva_Quat xQuat;
        xUpright.ToQuat(xQuat);
        StoreQuat(p, xQuat);
        return true;
    }
};

struct CompressedPosition
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        AddPosition(LoadVector(p), rxTo);
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        StoreVector(p, TakePosition(rxFrom));
        return true;
    }
};

// Spreads the range fMin to fMax over the codes 0 to Mask(bits) and truncates. With 8 bits over 0
// to 10, the value 5 scales to 127.5, goes out as 127 and reads back as about 4.98. Doubles are
// needed because a 32-bit top code doesn't fit a float exactly.
struct RangedFloat
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const& xField, unsigned char const* p, Sink& rxTo)
    {
        float const fValue = Load<float>(p);
        double const dTop = double(Mask(xField.ucBitsSent));
        double dScaled = 0.0;
        if (xField.fMax > xField.fMin)
        {
            // NaN fails both range tests, and fValue == fValue is false for it, so it falls
            // through to fMin. Without that the conversion to an integer below would be undefined.
            double const dClamped = fValue < xField.fMin ? xField.fMin : fValue > xField.fMax ? xField.fMax : fValue == fValue ? fValue : xField.fMin;
            dScaled = (dClamped - xField.fMin) / (double(xField.fMax) - xField.fMin) * dTop;
        }
        unsigned int uCode = static_cast<unsigned int>(dScaled);
        // Code 0 is kept for a value equal to fMin. With 8 bits over 0 to 1, 0.001 scales to 0.255
        // and truncates to 0, so it is sent as 1 and reads back as about 0.0039 instead of 0.
        if (uCode == 0 && fValue != xField.fMin)
            uCode = 1;
        rxTo.AddBits(uCode, xField.ucBitsSent);
    }
    static bool Read(Tolva_NetMsg_Field const& xField, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        unsigned int const uCode = rxFrom.Unpack(xField.ucBitsSent);
        double const dTop = double(Mask(xField.ucBitsSent));
        Store(p, static_cast<float>(xField.fMin + (double(xField.fMax) - xField.fMin) * uCode / dTop));
        return true;
    }
};

// The low bits of a byte or word (type 14).
struct LowBits
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const& xField, unsigned char const* p, Sink& rxTo)
    {
        // The size in the record is apart from the bits sent: a 4-byte integer sent in 10 bits is
        // loaded whole.
        rxTo.AddBits(LoadInteger(p, xField.GetMemoryBytes()), xField.ucBitsSent);
    }
    static bool Read(Tolva_NetMsg_Field const& xField, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        StoreInteger(p, xField.GetMemoryBytes(), rxFrom.Unpack(xField.ucBitsSent));
        return true;
    }
};

struct CompressedQuat
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        rxTo.AddBits(Tolva_Comp_Quat_Fast(LoadQuat(p)).GetPacked(), 32);
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        StoreQuat(p, Tolva_Comp_Quat_Fast(rxFrom.Unpack(32)).GetQuat());
        return true;
    }
};

struct BitField
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const& xField, unsigned char const* p, Sink& rxTo)
    {
        unsigned int const uWord = Load<uint32_t>(p);
        ForEachSubField(xField, [&](unsigned int uPosition, unsigned int uWidth) { rxTo.AddBits((uWord >> uPosition) & Mask(uWidth), uWidth); });
    }
    static bool Read(Tolva_NetMsg_Field const& xField, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        unsigned int uWord = Load<uint32_t>(p);
        if (!xField.ucBitsSent)
            uWord &= Mask(xField.ucFirstBit);
        else
        {
            // The sub-fields are gathered here first and merged below, so the word's other bits,
            // which may belong to another field, keep their value.
            unsigned int uBits = 0;
            ForEachSubField(xField, [&](unsigned int uPosition, unsigned int uWidth) { uBits |= rxFrom.Unpack(uWidth) << uPosition; });
            uWord = (uWord & ~BitFieldMask(xField)) | (uBits & BitFieldMask(xField));
        }
        Store<uint32_t>(p, uWord);
        return true;
    }
};

struct WideString
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const& xField, unsigned char const* p, Sink& rxTo)
    {
        unsigned int const uCount = WideLength(p, xField.ucMemorySize / 4u);
        // One width serves the whole string, picked by its largest character: code 0 up to 127, 1
        // up to 255, 2 beyond. A single character of 300 makes each one cost 16 bits.
        unsigned int uCode = 0;
        for (unsigned int i = 0; i < uCount; ++i)
        {
            uint32_t const c = Load<uint32_t>(p + 4 * i);
            if (c >= 256)
                uCode = 2;
            else if (c > 127 && uCode == 0)
                uCode = 1;
        }
        rxTo.AddBits(uCount, 7);
        rxTo.AddBits(uCode, 2);
        for (unsigned int i = 0; i < uCount; ++i)
            rxTo.AddBits(Load<uint32_t>(p + 4 * i), kauWideWidths[uCode]);
    }
    static bool Read(Tolva_NetMsg_Field const& xField, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        unsigned int const uCount = rxFrom.Unpack(7);
        unsigned int const uCode = rxFrom.Unpack(2);
        // The 2-bit code can hold 3, which has no width; the stream can't be followed past it, so
        // the whole read fails.
        if (uCode >= 3)
            return false;
        // One slot is kept for the terminator. Registration refuses strings of 0 characters, so
        // this can't wrap below 0.
        unsigned int const uRoom = xField.ucMemorySize / 4u - 1u;
        unsigned int uKept = 0;
        for (unsigned int i = 0; i < uCount; ++i)
        {
            // Characters beyond the room are still taken from the stream and dropped, so the next
            // field starts at the right bit.
            unsigned int const c = rxFrom.Unpack(kauWideWidths[uCode]);
            if (uKept < uRoom)
                Store<uint32_t>(p + 4 * uKept++, c);
        }
        Store<uint32_t>(p + 4 * uKept, 0);
        return true;
    }
};

struct Guid
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        rxTo.AddGuid(Load<uint32_t>(p));
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        Store<uint32_t>(p, rxFrom.UnpackGuid());
        return true;
    }
};

struct ContainerID
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        rxTo.AddContainerUniqueID(Load<uint32_t>(p));
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        Store<uint32_t>(p, Tolva_Container_Compression::UnpackUniqueID(rxFrom));
        return true;
    }
};

// A presence bit (0 for the zero vector), then a compressed position.
struct OptionalPosition
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        Tolva_Vector_3 const xPosition = LoadVector(p);
        // Compared exactly, so -0.0 counts as zero and comes back as +0.0, while a tiny vector is
        // sent in full. An absent position costs 1 bit.
        bool const bPresent = xPosition.x != 0.0f || xPosition.y != 0.0f || xPosition.z != 0.0f;
        rxTo.AddBits(bPresent ? 1u : 0u, 1);
        if (bPresent)
            AddPosition(xPosition, rxTo);
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        StoreVector(p, rxFrom.Unpack(1) ? TakePosition(rxFrom) : Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        return true;
    }
};

// A presence bit (0 for the identity), then a 32-bit rotation.
struct OptionalQuat
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const* p, Sink& rxTo)
    {
        Tolva_Quat const xQuat = LoadQuat(p);
        bool const bPresent = !IsIdentity(xQuat);
        rxTo.AddBits(bPresent ? 1u : 0u, 1);
        if (bPresent)
            rxTo.AddBits(Tolva_Comp_Quat_Fast(xQuat).GetPacked(), 32);
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char* p, Tolva_BitUnpacker& rxFrom)
    {
        StoreQuat(p, rxFrom.Unpack(1) ? Tolva_Comp_Quat_Fast(rxFrom.Unpack(32)).GetQuat() : Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
        return true;
    }
};

// A type value no field has: neither sent nor read.
struct NoEncoding
{
    template <class Sink>
    static void Write(Tolva_NetMsg_Field const&, unsigned char const*, Sink&)
    {
    }
    static bool Read(Tolva_NetMsg_Field const&, unsigned char*, Tolva_BitUnpacker&) { return true; }
};

// ---------------------------------------------------------------------------
// Change rules: whether pNew differs from pOld enough to be sent, by the
// field's threshold type. Only "any change", "distance" and "non-default"
// can report a change.

bool IntegerChanged(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    unsigned int const uBytes = xField.GetMemoryBytes();
    unsigned int const uNew = LoadInteger(pNew, uBytes);
    return xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_ANY_CHANGE    ? uNew != LoadInteger(pOld, uBytes)
           : xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_NON_DEFAULT ? uNew != 0
                                                                          : false;
}

bool FloatChanged(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    float const fNew = Load<float>(pNew);
    float const fOld = Load<float>(pOld);
    switch (xField.ucThresholdType)
    {
    case TOLVA_NETMSG_THRESHOLD_ANY_CHANGE: return fNew != fOld;
    // Landing exactly on a limit is reported however small the step, so a value that creeps to its
    // end isn't left just short of it. With threshold 0.5 and fMax 10, going from 9.8 to 10 is
    // sent although the step is only 0.2.
    case TOLVA_NETMSG_THRESHOLD_DISTANCE:
        return fNew != fOld && (std::fabs(fNew - fOld) > xField.fThreshold || fNew == xField.fMin || fNew == xField.fMax);
    // fThreshold serves as the default value here, not as a distance.
    case TOLVA_NETMSG_THRESHOLD_NON_DEFAULT: return fNew != xField.fThreshold;
    default: return false;
    }
}

bool Vector3Changed(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    Tolva_Vector_3 const a = LoadVector(pNew), b = LoadVector(pOld);
    if (xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_ANY_CHANGE)
        return a.x != b.x || a.y != b.y || a.z != b.z;
    if (xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_DISTANCE)
    {
        // fThreshold holds a squared distance, since RegisterField squares it for vectors, which
        // saves a square root. A threshold of 5 is stored as 25; the step (3, 4, 0) gives 25 and
        // counts, as the test includes equality.
        float const dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz >= xField.fThreshold;
    }
    return false;
}

// (Whatever the threshold type: the sending rules still skip "full only" and "never".)
bool Vector2Changed(Tolva_NetMsg_Field const&, unsigned char const* pNew, unsigned char const* pOld)
{
    return Load<float>(pNew) != Load<float>(pOld) || Load<float>(pNew + 4) != Load<float>(pOld + 4);
}

bool EulerChanged(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    bool bChanged = false;
    for (unsigned int i = 0; i < 3; ++i)
    {
        float const fNew = Load<float>(pNew + 4 * i), fOld = Load<float>(pOld + 4 * i);
        if (xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_ANY_CHANGE)
            bChanged = bChanged || fNew != fOld;
        else if (xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_DISTANCE)
            bChanged = bChanged || std::fabs(fNew - fOld) > xField.fThreshold;
    }
    return bChanged;
}

bool QuatChanged(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    Tolva_Quat const a = LoadQuat(pNew), b = LoadQuat(pOld);
    if (xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_ANY_CHANGE)
        return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
    if (xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_DISTANCE)
    {
        // fabs makes q and -q equal, since both are the same rotation. fLength is the squared
        // length, so for a unit quaternion the test is |dot| < 1 - threshold, and a larger
        // threshold asks for a larger turn.
        float const fDot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        float const fLength = a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w;
        return std::fabs(fDot) < fLength - xField.fThreshold;
    }
    return false;
}

bool BitFieldChanged(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    return xField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_ANY_CHANGE
           && ((Load<uint32_t>(pNew) ^ Load<uint32_t>(pOld)) & BitFieldMask(xField)) != 0;
}

bool WideStringChanged(Tolva_NetMsg_Field const& xField, unsigned char const* pNew, unsigned char const* pOld)
{
    if (xField.ucThresholdType != TOLVA_NETMSG_THRESHOLD_ANY_CHANGE)
        return false;
    for (unsigned int i = 0; i < xField.GetMemoryBytes() / 4u; ++i)
    {
        uint32_t const cNew = Load<uint32_t>(pNew + 4 * i);
        if (cNew != Load<uint32_t>(pOld + 4 * i))
            return true;
        // Both strings end here, as the characters are equal; whatever lies behind the terminator
        // is ignored.
        if (!cNew)
            return false;
    }
    return false;
}

bool NeverChanged(Tolva_NetMsg_Field const&, unsigned char const*, unsigned char const*)
{
    return false;
}

// ---------------------------------------------------------------------------
// The per-type table: each field type's encoding (to one packer or to every
// recipient, and back) and its change rule.
struct FieldTypeOps
{
    void (*pfnWriteToPacker)(Tolva_NetMsg_Field const&, unsigned char const*, OnePacker&);
    void (*pfnWriteToRecipients)(Tolva_NetMsg_Field const&, unsigned char const*, Tolva_NetMsg_Recipients&);
    bool (*pfnRead)(Tolva_NetMsg_Field const&, unsigned char*, Tolva_BitUnpacker&);
    bool (*pfnChanged)(Tolva_NetMsg_Field const&, unsigned char const*, unsigned char const*);
};

template <class Encoding>
constexpr FieldTypeOps Ops(bool (*pfnChanged)(Tolva_NetMsg_Field const&, unsigned char const*, unsigned char const*))
{
    return { &Encoding::template Write<OnePacker>, &Encoding::template Write<Tolva_NetMsg_Recipients>, &Encoding::Read, pfnChanged };
}

// Indexed by ucType, so a new field type needs its row at the place of its value, and entries in
// kaucBytes and kaucBits too.
constexpr FieldTypeOps kaxFieldTypes[] = {
    Ops<WholeBits>(IntegerChanged),                // TOLVA_NETMSG_FIELD_INT8
    Ops<WholeBits>(IntegerChanged),                // TOLVA_NETMSG_FIELD_UINT8
    Ops<WholeBits>(IntegerChanged),                // TOLVA_NETMSG_FIELD_INT16
    Ops<WholeBits>(IntegerChanged),                // TOLVA_NETMSG_FIELD_UINT16
    Ops<WholeBits>(IntegerChanged),                // TOLVA_NETMSG_FIELD_INT32
    Ops<WholeBits>(IntegerChanged),                // TOLVA_NETMSG_FIELD_UINT32
    Ops<WholeBits>(FloatChanged),                  // TOLVA_NETMSG_FIELD_FLOAT
    Ops<FloatWords>(Vector3Changed),               // TOLVA_NETMSG_FIELD_VECTOR3
    Ops<FloatWords>(Vector2Changed),               // TOLVA_NETMSG_FIELD_VECTOR2
    Ops<FloatWords>(EulerChanged),                 // TOLVA_NETMSG_FIELD_EULER3
    Ops<FloatWords>(QuatChanged),                  // TOLVA_NETMSG_FIELD_QUAT
    Ops<UprightQuat>(QuatChanged),                 // TOLVA_NETMSG_FIELD_UPRIGHT_QUAT
    Ops<CompressedPosition>(Vector3Changed),       // TOLVA_NETMSG_FIELD_COMPRESSED_POSITION
    Ops<RangedFloat>(FloatChanged),                // TOLVA_NETMSG_FIELD_RANGED_FLOAT
    Ops<LowBits>(IntegerChanged),                  // TOLVA_NETMSG_FIELD_INT_BITS
    Ops<CompressedQuat>(QuatChanged),              // TOLVA_NETMSG_FIELD_COMPRESSED_QUAT
    Ops<BitField>(BitFieldChanged),                // TOLVA_NETMSG_FIELD_BITFIELD
    Ops<WideString>(WideStringChanged),            // TOLVA_NETMSG_FIELD_WIDE_STRING
    Ops<Guid>(IntegerChanged),                     // TOLVA_NETMSG_FIELD_GUID
    Ops<ContainerID>(IntegerChanged),              // TOLVA_NETMSG_FIELD_CONTAINER_ID
    Ops<OptionalPosition>(Vector3Changed),         // TOLVA_NETMSG_FIELD_OPTIONAL_POSITION
    Ops<OptionalQuat>(QuatChanged),                // TOLVA_NETMSG_FIELD_OPTIONAL_QUAT
};
// Checks the count only; a pair of swapped rows would still compile.
static_assert(sizeof(kaxFieldTypes) / sizeof(kaxFieldTypes[0]) == TOLVA_NETMSG_FIELD_OPTIONAL_QUAT + 1u, "one row per field type");

constexpr FieldTypeOps kxNoFieldType = Ops<NoEncoding>(NeverChanged);

// A type value past the table gets the row that does nothing, so callers needn't check the type or
// test for null.
FieldTypeOps const& OpsOf(Tolva_NetMsg_Field const& xField)
{
    return xField.ucType < sizeof(kaxFieldTypes) / sizeof(kaxFieldTypes[0]) ? kaxFieldTypes[xField.ucType] : kxNoFieldType;
}
} // namespace
} // namespace Tolva_NetMsg_Local

void Tolva_NetMsg_Field::AddDataToMessage(unsigned char const* p, Tolva_NetMsg_Recipients& rxTo) const
{
    Tolva_NetMsg_Local::OpsOf(*this).pfnWriteToRecipients(*this, p, rxTo);
}

// The packer is wrapped only for the call. p points at the field itself, whereas ExtractFieldData
// takes the start of the record and adds usOffset.
void Tolva_NetMsg_Field::AddDataToMessage(unsigned char const* p, Tolva_BitPacker& rxPacker) const
{
    Tolva_NetMsg_Local::OnePacker xTo{ rxPacker };
    Tolva_NetMsg_Local::OpsOf(*this).pfnWriteToPacker(*this, p, xTo);
}

bool Tolva_NetMsg_Field::ExtractFieldData(unsigned char* pRecord, Tolva_BitUnpacker& rxFrom) const
{
    return Tolva_NetMsg_Local::OpsOf(*this).pfnRead(*this, pRecord + usOffset, rxFrom);
}

bool Tolva_NetMsg_Field::HasChanged(unsigned char const* pNew, unsigned char* pOld, bool bStore) const
{
    bool const bChanged = Tolva_NetMsg_Local::OpsOf(*this).pfnChanged(*this, pNew, pOld);
    if (bChanged && bStore)
        CopyValue(pOld, pNew);
    return bChanged;
}

void Tolva_NetMsg_Field::CopyValue(unsigned char* pTo, unsigned char const* pFrom) const
{
    using namespace Tolva_NetMsg_Local;
    // memcpy must not be given overlapping ranges, and a copy onto itself changes nothing.
    if (pTo == pFrom)
        return;
    if (ucType == TOLVA_NETMSG_FIELD_BITFIELD)
    {
        // Only the field's own bits move, because other fields can live in the same word. With
        // mask 0xF0, 0x12 copied over 0xAB gives 0x1B.
        unsigned int const uMask = BitFieldMask(*this);
        Store<uint32_t>(pTo, (Load<uint32_t>(pTo) & ~uMask) | (Load<uint32_t>(pFrom) & uMask));
        return;
    }
    CopyFieldBytes(pTo, pFrom, GetMemoryBytes());
}

// ---------------------------------------------------------------------------
// Types

Tolva_NetMsg::Table& Tolva_NetMsg::GetTable()
{
    // Built on first use, so a type constructed while other static objects are still being set up
    // finds a working table.
    static Table s_xNetMsgList(8, true);
    return s_xNetMsgList;
}

// The field array has a fixed size and doesn't grow, so pointers from TakeField stay good. One
// element is allocated even for 0 fields, though TakeField then hands out none.
Tolva_NetMsg::Tolva_NetMsg(unsigned short usMsgID, unsigned short usEntityClassification, unsigned char ucMaxFields,
                           unsigned short usRecordSize)
    : m_usMsgID(usMsgID), m_usEntityClassification(usEntityClassification),
      m_pxFields(new Tolva_NetMsg_Field[ucMaxFields ? ucMaxFields : 1]), m_ucMaxFields(ucMaxFields), m_usRecordSize(usRecordSize)
{
    s_ucMaxFields = ucMaxFields;
    // Insert refuses a key that is already present, and m_bInTable remembers the outcome: without
    // it, destroying a refused duplicate would erase the first type's entry.
    m_bInTable = GetTable().Insert(MakeKey(usMsgID, usEntityClassification), this);
    if (!m_bInTable)
        Tolva_CommandConsole::Printf("Network: replicated type %u/%u is registered twice; the first stays in use",
                                     unsigned(usMsgID), unsigned(usEntityClassification));
}

namespace Tolva_NetMsg_Local
{
namespace
{
template <class T>
using InstanceTable = Tolva_HashTable<T, Tolva_HashTable_DefaultAllocator>;

// The table holds plain pointers, so the instances have to be deleted one by one before it. A null
// table is left alone, and the caller's pointer is null afterwards.
template <class T>
void DestroyTable(InstanceTable<T>*& rpxTable)
{
    if (!rpxTable)
        return;
    for (Tolva_HashTable_It<T, Tolva_HashTable_DefaultAllocator> xIt(*rpxTable); xIt.IsValid();)
    {
        // The pointer is taken before the entry goes. The loop has no Next, so it relies on
        // DeleteCurrent to move the iterator on.
        T* pxInstance = xIt.GetCurrent();
        xIt.DeleteCurrent();
        delete pxInstance;
    }
    delete rpxTable;
    rpxTable = nullptr;
}

template <class T>
T* FindInstance(InstanceTable<T> const* pxTable, unsigned int uGuid)
{
    return pxTable ? pxTable->Find(uGuid) : nullptr;
}

// The table is made for the first instance, so a type without any holds only a null pointer. On
// false the table doesn't own the instance, which stays with the caller.
template <class T>
bool AddInstance(InstanceTable<T>*& rpxTable, T* pxInstance)
{
    if (!pxInstance)
        return false;
    if (!rpxTable)
        rpxTable = new (std::nothrow) InstanceTable<T>(8, true);
    return rpxTable && rpxTable->Insert(pxInstance->GetGuid(), pxInstance);
}

template <class T>
void RemoveInstance(InstanceTable<T>* pxTable, unsigned int uGuid)
{
    // Erase hands back the instance it removed, and this is where it is destroyed, so pointers to
    // it held elsewhere are dead afterwards. The table's no-entity key is turned away first.
    if (pxTable && uGuid != Tolva_HashTable<T>::kNoEntityKey)
        delete pxTable->Erase(uGuid);
}
} // namespace
} // namespace Tolva_NetMsg_Local

Tolva_NetMsg::~Tolva_NetMsg()
{
    using namespace Tolva_NetMsg_Local;
    if (m_bInTable)
        GetTable().Erase(MakeKey(m_usMsgID, m_usEntityClassification));
    DestroyTable(m_pxMasters);
    DestroyTable(m_pxSlaves);
    DestroyTable(m_pxReferences);
    delete[] m_pxFields;
}

Tolva_NetMsg_MasterInstance* Tolva_NetMsg::FindMasterInstance(unsigned int uGuid) const
{
    return Tolva_NetMsg_Local::FindInstance(m_pxMasters, uGuid);
}

bool Tolva_NetMsg::AddToMasterInstanceList(Tolva_NetMsg_MasterInstance* pxInstance)
{
    return Tolva_NetMsg_Local::AddInstance(m_pxMasters, pxInstance);
}

void Tolva_NetMsg::RemoveFromMasterInstanceList(unsigned int uGuid)
{
    Tolva_NetMsg_Local::RemoveInstance(m_pxMasters, uGuid);
}

Tolva_NetMsg_SlaveInstance* Tolva_NetMsg::FindSlaveInstance(unsigned int uGuid) const
{
    return Tolva_NetMsg_Local::FindInstance(m_pxSlaves, uGuid);
}

bool Tolva_NetMsg::AddToSlaveInstanceList(Tolva_NetMsg_SlaveInstance* pxInstance)
{
    return Tolva_NetMsg_Local::AddInstance(m_pxSlaves, pxInstance);
}

void Tolva_NetMsg::RemoveFromSlaveInstanceList(unsigned int uGuid)
{
    Tolva_NetMsg_Local::RemoveInstance(m_pxSlaves, uGuid);
}

Tolva_NetMsg_ReferenceInstance* Tolva_NetMsg::FindReferenceInstance(unsigned int uGuid) const
{
    return Tolva_NetMsg_Local::FindInstance(m_pxReferences, uGuid);
}

bool Tolva_NetMsg::AddToReferenceInstanceList(Tolva_NetMsg_ReferenceInstance* pxInstance)
{
    return Tolva_NetMsg_Local::AddInstance(m_pxReferences, pxInstance);
}

void Tolva_NetMsg::RemoveFromReferenceInstanceList(unsigned int uGuid)
{
    Tolva_NetMsg_Local::RemoveInstance(m_pxReferences, uGuid);
}

// An entity can have instances under several types, so the whole table is walked. Reference
// instances stay. The removals change each type's own tables, not the one being walked.
void Tolva_NetMsg::DestroyEntityInstances(unsigned int uGuid)
{
    for (Tolva_HashTable_It<Tolva_NetMsg, Tolva_HashTable_DefaultAllocator> xIt(GetTable()); xIt.IsValid(); xIt.Next())
    {
        xIt.GetCurrent()->RemoveFromMasterInstanceList(uGuid);
        xIt.GetCurrent()->RemoveFromSlaveInstanceList(uGuid);
    }
}

Tolva_NetMsg_Field* Tolva_NetMsg::TakeField(unsigned int uOffset, unsigned int uBytes)
{
    // Capped a second time because a field's index is sent as a 6-bit code, as UnpackToInstance
    // shows, and the special codes need values of their own in that range.
    unsigned int const uCapacity = m_ucMaxFields < kuMaxUsableFields ? m_ucMaxFields : kuMaxUsableFields;
    if (m_ucNumFields >= uCapacity)
    {
        Tolva_CommandConsole::Printf("Network: replicated type %u/%u takes at most %u fields; field refused", unsigned(m_usMsgID),
                                     unsigned(m_usEntityClassification), uCapacity);
        return nullptr;
    }
    // Tested in two steps: once uOffset is within the record the subtraction can't wrap. In a
    // 64-byte record, 8 bytes at offset 60 find only 4 left and are refused.
    if (uOffset > m_usRecordSize || uBytes > m_usRecordSize - uOffset)
    {
        Tolva_CommandConsole::Printf("Network: replicated type %u/%u: a field at %u of %u bytes passes the %u-byte record; refused",
                                     unsigned(m_usMsgID), unsigned(m_usEntityClassification), uOffset, uBytes, unsigned(m_usRecordSize));
        return nullptr;
    }
    // The slot is claimed and reset before the caller fills in the rest, so the order of the
    // Register calls sets each field's index.
    Tolva_NetMsg_Field* pxField = &m_pxFields[m_ucNumFields++];
    *pxField = Tolva_NetMsg_Field();
    pxField->usOffset = static_cast<unsigned short>(uOffset);
    return pxField;
}

bool Tolva_NetMsg::RegisterField(char const*, Tolva_NetMsg_FieldType eType, unsigned int uOffset, unsigned int uBits,
                                 unsigned char ucCount, Tolva_NetMsg_ThresholdType eThreshold, float fThreshold)
{
    using namespace Tolva_NetMsg_Local;
    bool const bSized = eType == TOLVA_NETMSG_FIELD_RANGED_FLOAT || eType == TOLVA_NETMSG_FIELD_INT_BITS;
    if (eType == TOLVA_NETMSG_FIELD_BITFIELD || eType == TOLVA_NETMSG_FIELD_WIDE_STRING || (bSized && (uBits < 1 || uBits > 32)))
    {
        Tolva_CommandConsole::Printf("Network: replicated field type %u cannot be registered with %u bits", unsigned(eType), uBits);
        return false;
    }
    // Up to 8 bits are taken to live in one byte, more in a 4-byte word; for 5 bits of a 4-byte
    // integer, call RegisterIntFieldBits directly.
    if (eType == TOLVA_NETMSG_FIELD_INT_BITS)
        return RegisterIntFieldBits(nullptr, eType, uOffset, uBits <= 8 ? 8u : 32u, uBits, ucCount, eThreshold);
    bool const bSquared = eType == TOLVA_NETMSG_FIELD_VECTOR3 || eType == TOLVA_NETMSG_FIELD_VECTOR2
                          || eType == TOLVA_NETMSG_FIELD_COMPRESSED_POSITION || eType == TOLVA_NETMSG_FIELD_OPTIONAL_POSITION;
    for (unsigned int i = 0; i < ucCount; ++i)
    {
        // For types of fixed size uBits sets the distance between array elements: 96 bits at
        // offset 16 gives 16, 28 and 40. If a later element is refused, the earlier ones stay
        // registered.
        unsigned int const uAt = s_uRegistrationBaseOffset + uOffset + i * (uBits / 8u);
        Tolva_NetMsg_Field* pxField = TakeField(uAt, bSized ? 4u : FixedMemoryBytes(eType));
        if (!pxField)
            return false;
        pxField->ucType = eType;
        pxField->ucMemoryBits = static_cast<unsigned char>(bSized ? 32u : FixedMemoryBytes(eType) * 8u);
        pxField->ucMemorySize = pxField->ucMemoryBits;
        pxField->ucBitsSent = static_cast<unsigned char>(bSized ? uBits : FixedBitsSent(eType));
        pxField->ucThresholdType = eThreshold;
        pxField->fThreshold = bSquared ? fThreshold * fThreshold : fThreshold;
    }
    return true;
}

bool Tolva_NetMsg::RegisterIntFieldBits(char const*, Tolva_NetMsg_FieldType, unsigned int uOffset, unsigned int uMemoryBits,
                                        unsigned int uSentBits, unsigned char ucCount, Tolva_NetMsg_ThresholdType eThreshold)
{
    if ((uMemoryBits != 8 && uMemoryBits != 32) || uSentBits < 1 || uSentBits > uMemoryBits)
    {
        Tolva_CommandConsole::Printf("Network: replicated integer of %u bits cannot be sent in %u bits", uMemoryBits, uSentBits);
        return false;
    }
    for (unsigned int i = 0; i < ucCount; ++i)
    {
        Tolva_NetMsg_Field* pxField = TakeField(s_uRegistrationBaseOffset + uOffset + i * (uMemoryBits / 8u), uMemoryBits / 8u);
        if (!pxField)
            return false;
        pxField->ucType = TOLVA_NETMSG_FIELD_INT_BITS;
        pxField->ucMemoryBits = pxField->ucMemorySize = static_cast<unsigned char>(uMemoryBits);
        pxField->ucBitsSent = static_cast<unsigned char>(uSentBits);
        pxField->ucThresholdType = eThreshold;
    }
    return true;
}

bool Tolva_NetMsg::RegisterFloatFieldBits(char const*, Tolva_NetMsg_FieldType, unsigned int uOffset, unsigned int uMemoryBits,
                                          unsigned int uSentBits, float fMin, float fMax, unsigned char ucCount,
                                          Tolva_NetMsg_ThresholdType eThreshold, float fThreshold)
{
    // Written this way round, the range test also refuses NaN limits, since a comparison with NaN
    // is false, and it keeps the span that RangedFloat divides by above 0.
    if (uSentBits < 1 || uSentBits > 32 || !(fMax > fMin))
    {
        Tolva_CommandConsole::Printf("Network: ranged float of %u bits over [%g, %g] refused", uSentBits, double(fMin), double(fMax));
        return false;
    }
    unsigned int const uStride = uMemoryBits >= 32 ? uMemoryBits / 8u : 4u;
    for (unsigned int i = 0; i < ucCount; ++i)
    {
        Tolva_NetMsg_Field* pxField = TakeField(s_uRegistrationBaseOffset + uOffset + i * uStride, 4);
        if (!pxField)
            return false;
        pxField->ucType = TOLVA_NETMSG_FIELD_RANGED_FLOAT;
        pxField->ucMemoryBits = pxField->ucMemorySize = 32;
        pxField->ucBitsSent = static_cast<unsigned char>(uSentBits);
        pxField->ucThresholdType = eThreshold;
        pxField->fThreshold = fThreshold;
        pxField->fMin = fMin;
        pxField->fMax = fMax;
    }
    return true;
}

bool Tolva_NetMsg::RegisterBitfieldFieldBits(char const*, Tolva_NetMsg_FieldType, unsigned int uOffset, unsigned int,
                                             unsigned int uTotalBits, unsigned char ucFirstBit, Tolva_NetMsg_ThresholdType eThreshold,
                                             char const* acSubFieldBits)
{
    // The first test must come first: with ucFirstBit above 32 the subtraction would wrap to a
    // huge value. From bit 28 at most 4 bits fit.
    if (ucFirstBit >= 32 || uTotalBits > 32u - ucFirstBit)
    {
        Tolva_CommandConsole::Printf("Network: bit field of %u bits from bit %u passes its word; refused", uTotalBits, unsigned(ucFirstBit));
        return false;
    }
    Tolva_NetMsg_Field* pxField = TakeField(s_uRegistrationBaseOffset + uOffset, 4);
    if (!pxField)
        return false;
    pxField->ucType = TOLVA_NETMSG_FIELD_BITFIELD;
    pxField->ucFirstBit = ucFirstBit;
    pxField->ucMemoryBits = pxField->ucMemorySize = 32;
    pxField->ucBitsSent = static_cast<unsigned char>(uTotalBits);
    pxField->ucThresholdType = eThreshold;
    // Widths from the list until the total is covered; a width that would
    // pass the total is cut to what remains.
    unsigned int uCovered = 0;
    for (unsigned int i = 0; i < Tolva_NetMsg_Field::kuMaxSubFields && uCovered < uTotalBits; ++i)
    {
        // Without a list the sub-fields are one bit each. A listed width of 0 or below ends the
        // list.
        int const iListed = acSubFieldBits ? static_cast<signed char>(acSubFieldBits[i]) : 1;
        // A total of 10 with listed widths 4, 4, 4 is stored as 4, 4, 2.
        unsigned int const uWidth = iListed <= 0 ? 0u : static_cast<unsigned int>(iListed) > uTotalBits - uCovered ? uTotalBits - uCovered
                                                                                                                  : unsigned(iListed);
        if (!uWidth)
            break;
        pxField->acSubFieldBits[i] = static_cast<signed char>(uWidth);
        uCovered += uWidth;
    }
    // A list that ends early covers less than uTotalBits, so the bits sent are set to what the
    // widths cover; BitFieldMask would otherwise take in bits that aren't sent.
    pxField->ucBitsSent = static_cast<unsigned char>(uCovered);
    return true;
}

bool Tolva_NetMsg::RegisterUnicodeStringField(char const*, Tolva_NetMsg_FieldType, unsigned int uOffset, unsigned int uMaxChars,
                                              Tolva_NetMsg_ThresholdType eThreshold)
{
    // The buffer size is kept in one byte: 63 * 4 is 252, while 64 * 4 would wrap to 0. The count
    // includes the terminator, so at most 62 characters are sent, which fits the 7-bit count.
    if (uMaxChars < 1 || uMaxChars > 63)
    {
        Tolva_CommandConsole::Printf("Network: wide string field of %u characters refused (1 to 63)", uMaxChars);
        return false;
    }
    Tolva_NetMsg_Field* pxField = TakeField(s_uRegistrationBaseOffset + uOffset, uMaxChars * 4u);
    if (!pxField)
        return false;
    pxField->ucType = TOLVA_NETMSG_FIELD_WIDE_STRING;
    pxField->ucMemoryBits = 32;
    pxField->ucMemorySize = static_cast<unsigned char>(uMaxChars * 4u);
    pxField->ucThresholdType = eThreshold;
    return true;
}

void Tolva_NetMsg::EndRegistration()
{
    unsigned int uBytes = 0, uBits = 0;
    for (unsigned int i = 0; i < m_ucNumFields; ++i)
        m_pxFields[i].GetSendDataSize(uBytes, uBits);
    // The bits of all fields are summed and rounded up once: 2 bytes and 13 bits give 4 bytes. The
    // result holds for the position setting of this moment, and is capped below so that it can't
    // wrap in 16 bits.
    unsigned int const uTotal = uBytes + (uBits + 7u) / 8u;
    m_usSendSize = static_cast<unsigned short>(uTotal > 0xFFFFu ? 0xFFFFu : uTotal);
    // The registration state is static and shared by all types, so one type's registration must
    // end before the next begins.
    s_ucMaxFields = 0;
    s_uRegistrationBaseOffset = 0;
}

void Tolva_NetMsg::ChangeFieldThreshold(unsigned int uOffset, unsigned int, unsigned char ucCount, Tolva_NetMsg_ThresholdType eThreshold)
{
    // During registration offsets are relative to the base; after EndRegistration the base is 0
    // and they count from the start of the record.
    unsigned int const uAt = s_uRegistrationBaseOffset + uOffset;
    for (unsigned int i = 0; i < m_ucNumFields; ++i)
        if (m_pxFields[i].usOffset == uAt)
        {
            // Array elements were registered one after another, so the count runs over field
            // indices, not offsets. Only the threshold type changes; fThreshold keeps its value.
            for (unsigned int j = i; j < m_ucNumFields && j < i + ucCount; ++j)
                m_pxFields[j].ucThresholdType = eThreshold;
            return;
        }
}

// The offset counts from the start of the record, without the registration base. Of several bit
// fields in one word, only the first registered answers.
Tolva_NetMsg_ThresholdType Tolva_NetMsg::GetFieldThresholdType(unsigned int uOffset) const
{
    for (unsigned int i = 0; i < m_ucNumFields; ++i)
        if (m_pxFields[i].usOffset == uOffset)
            return static_cast<Tolva_NetMsg_ThresholdType>(m_pxFields[i].ucThresholdType);
    return TOLVA_NETMSG_THRESHOLD_NOT_FOUND;
}

Tolva_NetMsg* Tolva_NetMsg::FindNetMsgObject(unsigned short usMsgID, unsigned short usEntityClassification)
{
    Table const& xTable = GetTable();
    // An entry for the exact classification wins; classification 0 serves entities without one of
    // their own. Null when neither is registered.
    if (Tolva_NetMsg* pxType = xTable.Find(MakeKey(usMsgID, usEntityClassification)))
        return pxType;
    return xTable.Find(MakeKey(usMsgID, 0));
}

// Starts a new iterator each round, because deleting a type erases it from the table through its
// destructor, which is also what ends the loop. Types in the table must be made with new.
void Tolva_NetMsg::UnregisterAll()
{
    for (;;)
    {
        Tolva_NetMsg* pxType = nullptr;
        {
            Tolva_HashTable_It<Tolva_NetMsg, Tolva_HashTable_DefaultAllocator> xIt(GetTable());
            if (xIt.IsValid())
                pxType = xIt.GetCurrent();
        }
        if (!pxType)
            return;
        delete pxType;
    }
}

unsigned int Tolva_NetMsg::GetNumTypes()
{
    unsigned int uCount = 0;
    for (Tolva_HashTable_It<Tolva_NetMsg, Tolva_HashTable_DefaultAllocator> xIt(GetTable()); xIt.IsValid(); xIt.Next())
        ++uCount;
    return uCount;
}

// Writes each field in index order with no codes between them, even those with the threshold
// never. UnpackWholeMessage has to walk the same list with the same position setting.
void Tolva_NetMsg::PackWholeMessage(void const* pRecord, Tolva_NetMsg_Recipients& rxRecipients) const
{
    unsigned char const* pucRecord = static_cast<unsigned char const*>(pRecord);
    for (unsigned int i = 0; i < m_ucNumFields; ++i)
        m_pxFields[i].AddDataToMessage(pucRecord + m_pxFields[i].usOffset, rxRecipients);
}

bool Tolva_NetMsg::UnpackWholeMessage(void* pRecord, Tolva_BitUnpacker& rxUnpacker) const
{
    // A read past the end leaves the position where it was and nothing to read.
    unsigned int const uEnd = rxUnpacker.GetBitPosition() + rxUnpacker.GetBitsRemaining();
    // Fields go straight into the record, so after false it can hold a mix of new and old values.
    for (unsigned int i = 0; i < m_ucNumFields; ++i)
        if (!m_pxFields[i].ExtractFieldData(static_cast<unsigned char*>(pRecord), rxUnpacker))
            return false;
    // The sum stays the same through good reads and falls when a read overruns: at bit 40 with 10
    // left it is 50, and a failed 32-bit read makes it 40 + 0.
    return rxUnpacker.GetBitPosition() + rxUnpacker.GetBitsRemaining() == uEnd;
}

// Reads a body of 6-bit codes, each a field's index followed by its value or one of the special
// codes, then one trailing bit for the caller. Returns the number of codes, the ending one
// included, or 0 for a damaged body, whose record may be partly written.
unsigned int Tolva_NetMsg::UnpackToInstance(unsigned char* pRecord, bool& rbTrailing, Tolva_BitUnpacker& rxUnpacker) const
{
    // A read past the end leaves the position where it was and nothing to read.
    unsigned int const uEnd = rxUnpacker.GetBitPosition() + rxUnpacker.GetBitsRemaining();
    unsigned int uCodes = 0;
    bool bDamaged = false;
    // Stops with one bit left, since that is the trailing bit and not the start of a code.
    while (!bDamaged && rxUnpacker.GetBitsRemaining() > 1)
    {
        unsigned int const uCode = rxUnpacker.Unpack(6);
        ++uCodes;
        if (uCode == kuCodeEndList || uCode == kuCodeSameAsReference)
            break;
        // This code carries no value of its own; the codes after it are read as usual. It still
        // counts in the result.
        if (uCode == kuCodeAgainstReference)
            continue;
        if (uCode == kuCodeFull)
        {
            // Fields with the threshold never are left out of a full body, so the sender must skip
            // the same ones; their values in the record stay as they are.
            for (unsigned int i = 0; i < m_ucNumFields && !bDamaged; ++i)
                if (m_pxFields[i].ucThresholdType != TOLVA_NETMSG_THRESHOLD_NEVER)
                    bDamaged = !m_pxFields[i].ExtractFieldData(pRecord, rxUnpacker);
            break;
        }
        // An index beyond the registered fields has no known size, so nothing after it could be
        // read; the body is given up.
        if (uCode >= m_ucNumFields)
            bDamaged = true;
        else
            bDamaged = !m_pxFields[uCode].ExtractFieldData(pRecord, rxUnpacker);
    }
    // The trailing bit must be there: a body cut before it passes the package.
    bool const bHasTrailing = rxUnpacker.GetBitsRemaining() >= 1;
    rbTrailing = rxUnpacker.Unpack(1) != 0;
    if (bDamaged || !bHasTrailing || rxUnpacker.GetBitPosition() + rxUnpacker.GetBitsRemaining() != uEnd)
        return 0;
    return uCodes;
}
