#pragma once
// Tolva_NetMsg_Field: one field of a replicated record type (Tolva_NetMsg):
// where it lies in the record, how it is encoded on the wire and when a
// change of it is worth sending.
//
// Encodings (most significant bit first, through Tolva_BitPacker):
//   0-5 integers in 8, 16 or 32 bits; 6 the float's bits; 7/8/9/10 three,
//   two, three and four floats of 32 bits; 11 an upright rotation in 16
//   bits; 12 a compressed position; 13 a float quantised over [min, max];
//   14 the low bits of a byte or word; 15 a rotation in 32 bits (smallest
//   three); 16 the sub-fields of a bit field; 17 a wide string (7-bit count,
//   2-bit width code 0/1/2 for 7/8/16-bit characters, the characters);
//   18 a guid in guid form; 19 a container unique id; 20 a presence bit and
//   a compressed position (absent: the zero vector); 21 a presence bit and a
//   32-bit rotation (absent: the identity).
//
// Threads: main thread only.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_NetMsg_Recipients;

enum Tolva_NetMsg_FieldType : unsigned char
{
    TOLVA_NETMSG_FIELD_INT8 = 0,
    TOLVA_NETMSG_FIELD_UINT8 = 1,
    TOLVA_NETMSG_FIELD_INT16 = 2,
    TOLVA_NETMSG_FIELD_UINT16 = 3,
    TOLVA_NETMSG_FIELD_INT32 = 4,
    TOLVA_NETMSG_FIELD_UINT32 = 5,
    TOLVA_NETMSG_FIELD_FLOAT = 6,
    TOLVA_NETMSG_FIELD_VECTOR3 = 7,
    TOLVA_NETMSG_FIELD_VECTOR2 = 8,
    TOLVA_NETMSG_FIELD_EULER3 = 9,
    TOLVA_NETMSG_FIELD_QUAT = 10,
    TOLVA_NETMSG_FIELD_UPRIGHT_QUAT = 11,
    TOLVA_NETMSG_FIELD_COMPRESSED_POSITION = 12,
    TOLVA_NETMSG_FIELD_RANGED_FLOAT = 13,
    TOLVA_NETMSG_FIELD_INT_BITS = 14,
    TOLVA_NETMSG_FIELD_COMPRESSED_QUAT = 15,
    TOLVA_NETMSG_FIELD_BITFIELD = 16,
    TOLVA_NETMSG_FIELD_WIDE_STRING = 17,
    TOLVA_NETMSG_FIELD_GUID = 18,
    TOLVA_NETMSG_FIELD_CONTAINER_ID = 19,
    TOLVA_NETMSG_FIELD_OPTIONAL_POSITION = 20,
    TOLVA_NETMSG_FIELD_OPTIONAL_QUAT = 21,
};

enum Tolva_NetMsg_ThresholdType : unsigned char
{
    TOLVA_NETMSG_THRESHOLD_FULL_ONLY = 0,   // only in full updates
    TOLVA_NETMSG_THRESHOLD_ANY_CHANGE = 1,
    TOLVA_NETMSG_THRESHOLD_DISTANCE = 2,    // a change beyond the threshold
    TOLVA_NETMSG_THRESHOLD_NON_DEFAULT = 3, // integers not 0, floats not the threshold
    TOLVA_NETMSG_THRESHOLD_NEVER = 4,       // not even in full updates
    TOLVA_NETMSG_THRESHOLD_NOT_FOUND = 5,
};

class Tolva_NetMsg_Field
{
public:
    static constexpr unsigned int kuMaxSubFields = 32;

    // The field's encoding of the value at pFieldData, to every recipient.
    void AddDataToMessage(unsigned char const* pFieldData, Tolva_NetMsg_Recipients& rxRecipients) const;
    // The same to one packer.
    void AddDataToMessage(unsigned char const* pFieldData, Tolva_BitPacker& rxPacker) const;
    // Reads the field into the record at its offset. False for a wide string
    // with a width code no writer uses (the record keeps what it read).
    bool ExtractFieldData(unsigned char* pRecord, Tolva_BitUnpacker& rxUnpacker) const;
    // The change rule of the field's type and threshold type; with bStore a
    // change is copied over pOld (both point at the field itself).
    bool HasChanged(unsigned char const* pNew, unsigned char* pOld, bool bStore) const;
    // Copies the field's value from pFrom over pTo (both point at the field
    // itself; a bit field keeps the other bits of its word).
    void CopyValue(unsigned char* pTo, unsigned char const* pFrom) const;
    // Adds the most the field takes on the wire: uBytes whole bytes, uBits bits.
    void GetSendDataSize(unsigned int& uBytes, unsigned int& uBits) const;
    // Bytes the field covers in the record.
    unsigned int GetMemoryBytes() const;

    unsigned char ucType = 0;
    unsigned char ucFirstBit = 0;
    unsigned short usOffset = 0;
    unsigned char ucMemoryBits = 0;
    unsigned char ucBitsSent = 0;
    unsigned char ucThresholdType = TOLVA_NETMSG_THRESHOLD_FULL_ONLY;
    unsigned char ucMemorySize = 0;   // bits; bytes of the buffer for a wide string
    float fThreshold = 0.0f;          // squared for types 7, 8, 12 and 20
    float fMin = 0.0f;
    float fMax = 0.0f;
    signed char acSubFieldBits[kuMaxSubFields] = {};
};
