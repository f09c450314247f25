#pragma once
// Tolva_NetMsg: a replicated record type, the fixed layout of the payload of
// every message of one identifier and entity classification, described field
// by field so that records can be sent field-encoded and rebuilt.
//
//   Tolva_NetMsg* pxType = new Tolva_NetMsg(usID, usClass, 4, sizeof(Record));
//   pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(Record, xPos), 96, 1,
//                         TOLVA_NETMSG_THRESHOLD_DISTANCE, 0.1f);
//   ...
//   pxType->EndRegistration();
//
// Types live in one process-wide table keyed by identifier * 0x10000 +
// classification until UnregisterAll. Registration of one type must not
// interleave with another's (the capacity and base offset are shared).
// A registration that would pass the type's field capacity (at most 60
// fields) or its record size is refused with a console line.
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_NetMsg_Field.h"

class Tolva_BitUnpacker;
class Tolva_NetMsg_MasterInstance;
class Tolva_NetMsg_Recipients;
class Tolva_NetMsg_ReferenceInstance;
class Tolva_NetMsg_SlaveInstance;
template <class T, class TAllocator>
class Tolva_HashTable;
struct Tolva_HashTable_DefaultAllocator;

class Tolva_NetMsg
{
public:
    static constexpr unsigned int kuMaxUsableFields = 60;
    // Codes of an entry body beside the field indices 0-59.
    static constexpr unsigned int kuCodeAgainstReference = 60;
    static constexpr unsigned int kuCodeSameAsReference = 61;
    static constexpr unsigned int kuCodeEndList = 62;
    static constexpr unsigned int kuCodeFull = 63;
    static constexpr unsigned int kuCodeBits = 6;

    Tolva_NetMsg(unsigned short usMsgID, unsigned short usEntityClassification, unsigned char ucMaxFields, unsigned short usRecordSize);
    ~Tolva_NetMsg();
    Tolva_NetMsg(Tolva_NetMsg const&) = delete;
    Tolva_NetMsg& operator=(Tolva_NetMsg const&) = delete;

    // Each answers false (nothing registered) past the capacity or the record.
    bool RegisterField(char const* szName, Tolva_NetMsg_FieldType eType, unsigned int uOffset, unsigned int uBits,
                       unsigned char ucCount, Tolva_NetMsg_ThresholdType eThreshold, float fThreshold);
    bool RegisterIntFieldBits(char const* szName, Tolva_NetMsg_FieldType eType, unsigned int uOffset, unsigned int uMemoryBits,
                              unsigned int uSentBits, unsigned char ucCount, Tolva_NetMsg_ThresholdType eThreshold);
    bool RegisterFloatFieldBits(char const* szName, Tolva_NetMsg_FieldType eType, unsigned int uOffset, unsigned int uMemoryBits,
                                unsigned int uSentBits, float fMin, float fMax, unsigned char ucCount,
                                Tolva_NetMsg_ThresholdType eThreshold, float fThreshold);
    bool RegisterBitfieldFieldBits(char const* szName, Tolva_NetMsg_FieldType eType, unsigned int uOffset, unsigned int uMemoryBits,
                                   unsigned int uTotalBits, unsigned char ucFirstBit, Tolva_NetMsg_ThresholdType eThreshold,
                                   char const* acSubFieldBits);
    bool RegisterUnicodeStringField(char const* szName, Tolva_NetMsg_FieldType eType, unsigned int uOffset, unsigned int uMaxChars,
                                    Tolva_NetMsg_ThresholdType eThreshold);
    void EndRegistration();

    static void SetBaseOffset(unsigned int uOffset) { s_uRegistrationBaseOffset = uOffset; }
    void ChangeFieldThreshold(unsigned int uOffset, unsigned int uUnused, unsigned char ucCount, Tolva_NetMsg_ThresholdType eThreshold);
    Tolva_NetMsg_ThresholdType GetFieldThresholdType(unsigned int uOffset) const;

    // The type of the pair, else the identifier's type of classification 0.
    static Tolva_NetMsg* FindNetMsgObject(unsigned short usMsgID, unsigned short usEntityClassification);
    static void UnregisterAll();
    static unsigned int GetNumTypes();

    // Every field in order, without field codes.
    void PackWholeMessage(void const* pRecord, Tolva_NetMsg_Recipients& rxRecipients) const;
    // False when the bits ran out before the last field or a field was damaged.
    bool UnpackWholeMessage(void* pRecord, Tolva_BitUnpacker& rxUnpacker) const;
    // Reads an entry body (6-bit codes with field data, then the trailing
    // bit) into the record. Answers the number of codes read, or 0 when the
    // body is damaged (a field index the type does not have, a bad field) or
    // passes the bits given; the record may then hold part of the body.
    unsigned int UnpackToInstance(unsigned char* pRecord, bool& rbTrailing, Tolva_BitUnpacker& rxUnpacker) const;

    // Instances of the type by entity guid; each table owns its instances.
    // Adding answers false (the caller keeps the instance) for guid 999 or
    // a guid already held; removing destroys the instance.
    Tolva_NetMsg_MasterInstance* FindMasterInstance(unsigned int uGuid) const;
    bool AddToMasterInstanceList(Tolva_NetMsg_MasterInstance* pxInstance);
    void RemoveFromMasterInstanceList(unsigned int uGuid);
    Tolva_NetMsg_SlaveInstance* FindSlaveInstance(unsigned int uGuid) const;
    bool AddToSlaveInstanceList(Tolva_NetMsg_SlaveInstance* pxInstance);
    void RemoveFromSlaveInstanceList(unsigned int uGuid);
    Tolva_NetMsg_ReferenceInstance* FindReferenceInstance(unsigned int uGuid) const;
    bool AddToReferenceInstanceList(Tolva_NetMsg_ReferenceInstance* pxInstance);
    void RemoveFromReferenceInstanceList(unsigned int uGuid);
    // The master and slave instances of the guid in every type (references stay).
    static void DestroyEntityInstances(unsigned int uGuid);

    unsigned short GetMsgID() const { return m_usMsgID; }
    unsigned short GetEntityClassification() const { return m_usEntityClassification; }
    unsigned short GetRecordSize() const { return m_usRecordSize; }
    unsigned short GetSendSize() const { return m_usSendSize; }
    unsigned int GetNumFields() const { return m_ucNumFields; }
    Tolva_NetMsg_Field const& GetField(unsigned int uIndex) const { return m_pxFields[uIndex]; }

private:
    using Table = Tolva_HashTable<Tolva_NetMsg, Tolva_HashTable_DefaultAllocator>;
    static Table& GetTable();
    static unsigned int MakeKey(unsigned short usMsgID, unsigned short usClass) { return unsigned(usMsgID) * 0x10000u + usClass; }
    // The next free field, or null (with a console line) when the field
    // would pass the capacity or the record.
    Tolva_NetMsg_Field* TakeField(unsigned int uOffset, unsigned int uBytes);

    unsigned short m_usMsgID;
    unsigned short m_usEntityClassification;
    Tolva_NetMsg_Field* m_pxFields;
    unsigned char m_ucMaxFields;
    unsigned char m_ucNumFields = 0;
    unsigned short m_usRecordSize;
    unsigned short m_usSendSize = 0;
    bool m_bInTable = false;
    Tolva_HashTable<Tolva_NetMsg_MasterInstance, Tolva_HashTable_DefaultAllocator>* m_pxMasters = nullptr;
    Tolva_HashTable<Tolva_NetMsg_SlaveInstance, Tolva_HashTable_DefaultAllocator>* m_pxSlaves = nullptr;
    Tolva_HashTable<Tolva_NetMsg_ReferenceInstance, Tolva_HashTable_DefaultAllocator>* m_pxReferences = nullptr;

    static inline unsigned char s_ucMaxFields = 0;
    static inline unsigned int s_uRegistrationBaseOffset = 0;
};
