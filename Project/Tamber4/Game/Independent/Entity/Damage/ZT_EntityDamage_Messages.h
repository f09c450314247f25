#pragma once
// How damage records travel. Every damage message has two forms, and the
// game core's damage-compression switch (ZT_Game_Core::
// ShouldCompressDamageMessages: always in multiplayer, in single player only
// in co-op) picks one; sender and receiver ask the same switch, the
// receiver never reads the identifier to decide.
//   plain   a fixed field layout: each field in declaration order, base
//           fields first, little-endian, no padding (integers, hashes, guids
//           and floats 4 bytes, vectors 12, bools and 8-bit values 1, the
//           environment element 2); the trail is its own 424-byte layout
//           (ZT_BulletTrail_Data). A payload of any other size is refused.
//   packed  the bit layouts below (ZT_Compression forms), the record's own
//           fields first and its base's after them.
//
// Packed layouts:
//   ZT_EntityDamage            damage type (DamageHash), item (HashID), source
//                              (Guid), player owned (Bool), instigator (Guid),
//                              attack id (32 bits), damage (Float)
//   ZT_EntityDamage_Request    request hash (HashID), then ZT_EntityDamage
//   RequestVictim              victim (Guid), position (Vector), direction and
//                              normal (UnitVector, normalised first), impulse
//                              (Float), surface type, effect (HashID), hit and
//                              damage element (Int), attachment (AttachmentID),
//                              silent, sound masked, flag, scoped (Bool), attack
//                              type and shot location (Int), shot distance
//                              (Float), forced (Bool), then the Request's
//   ApplyDirectional           position (Vector), direction, normal (UnitVector,
//                              normalised), effect (HashID), then ZT_EntityDamage
//   ApplyToEntity              victim (Guid), health after, damage dealt
//                              (DamageFloat), impulse (Float), surface type
//                              (HashID), hit and damage element (Int), skin
//                              element flags 1 and 2, attachment, scoring distance
//                              (Float), silent, sound masked, scoped,
//                              incapacitating (Bool), attack type (Int of the
//                              4-bit value), shot location (Int of the 6-bit
//                              value), then ApplyDirectional
//   ApplyExit_ToEntity         exit entity (Guid), exit surface (HashID), then
//                              ApplyDirectional
//   ApplyToEnvironment         material (HashID), element (UInt), effect, camera
//                              shake (HashID), then ApplyDirectional (the effect
//                              again)
//   RequestSpatial (tail)      impulse (DamageFloat), ignored guid (Guid), effect,
//                              request hash (HashID), then ZT_EntityDamage
//   RequestRadial              inner, outer radius (Float), line-of-sight test
//                              (Bool), centre (PositionVector), scoped (Bool),
//                              camera shake (HashID), direct-hit victim (Guid),
//                              direct-hit damage (Float), second ignored guid
//                              (Guid), then the spatial tail
//   RequestCylindrical         the radial fields up to the camera shake, half
//                              height (Float), then the spatial tail
//   ZT_BulletTrail_Data        point count, ricochet index (6 bits each), direction
//                              (Vector), the first point (PositionVector) and each
//                              later one as its difference from the one before
//                              (PositionVector), tracer and ricochet effect
//                              (HashID), muzzle velocity (Float), shooter (Guid)
//
// Unit vectors are normalised before packing and after unpacking: when
// |1 - |v|^2| >= 1e-5 and |v| is not 0, v / |v|; otherwise v as it is.
//
// What a reader refuses (a console line, the record left as it was): a
// payload cut short (packed) or of the wrong size (plain), a value that is
// not finite (a peer's NaN would poison health and bodies), a trail with
// more than 32 points or a ricochet index past its count.
//
// Threads: main thread only (the form switch and the victim cache are
// statics).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

class Tolva_Message;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestCylindrical;

// Message identifiers: the plain form's, the packed form one more (the exit
// result the other way round).
struct ZT_EntityDamage_MessageIDs
{
    static constexpr unsigned short kusRequestVictim = 0x80AC;
    static constexpr unsigned short kusApplyToEntity = 0x80AE;
    static constexpr unsigned short kusApplyToEnvironment = 0x80B0;
    static constexpr unsigned short kusRequestRadial = 0x80B2;
    static constexpr unsigned short kusRequestCylindrical = 0x80B4;
    static constexpr unsigned short kusTrail = 0x80B6;
    static constexpr unsigned short kusApplyExitPacked = 0x80C0;
    static constexpr unsigned short kusApplyExitPlain = 0x80C1;
};

// Bytes of each record's plain form, and the room its packed form may take.
template <class TRecord>
struct ZT_EntityDamage_Form;
template <>
struct ZT_EntityDamage_Form<ZT_EntityDamage_RequestVictim>
{
    static constexpr unsigned int kuPlainBytes = 104;
    static constexpr unsigned int kuPackedCapacity = 96;
};
template <>
struct ZT_EntityDamage_Form<ZT_EntityDamage_ApplyToEntity>
{
    static constexpr unsigned int kuPlainBytes = 111;
    static constexpr unsigned int kuPackedCapacity = 128;
};
template <>
struct ZT_EntityDamage_Form<ZT_EntityDamage_ApplyExit_ToEntity>
{
    static constexpr unsigned int kuPlainBytes = 73;
    static constexpr unsigned int kuPackedCapacity = 96;
};
template <>
struct ZT_EntityDamage_Form<ZT_EntityDamage_ApplyToEnvironment>
{
    static constexpr unsigned int kuPlainBytes = 75;
    static constexpr unsigned int kuPackedCapacity = 112;
};
template <>
struct ZT_EntityDamage_Form<ZT_BulletTrail_Data>
{
    static constexpr unsigned int kuPlainBytes = ZT_BulletTrail_Data::kuPlainBytes;
    static constexpr unsigned int kuPackedCapacity = ZT_BulletTrail_Data::kuPlainBytes;
};

class ZT_EntityDamage_Messages
{
public:
    static constexpr float kfNormaliseTolerance = 0.00001f;

    // The packed layouts (see the top of this file). Each Unpack answers
    // false when the data ran out (or, for a trail, its counts are out of
    // range: nothing past them is read); what it read so far is in the record.
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_Request const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_Request& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_RequestVictim const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_RequestVictim& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_ApplyDirectional const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyDirectional& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_ApplyToEntity const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyToEntity& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_ApplyExit_ToEntity const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyExit_ToEntity& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_ApplyToEnvironment const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyToEnvironment& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_BulletTrail_Data const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_BulletTrail_Data& rxRecord);
    // The area requests (ZT_EntityDamage_AreaMessages.h): the radial one
    // carries no statistics flag, the cylindrical one no direct hit and no
    // second ignored guid; a record read keeps its own values there.
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_RequestRadial const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_RequestRadial& rxRecord);
    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_RequestCylindrical const& rxRecord);
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_RequestCylindrical& rxRecord);

    // The plain forms: WritePlain fills ZT_EntityDamage_Form<T>::kuPlainBytes
    // bytes (and answers how many it wrote); ReadPlain answers false (record
    // untouched) for any other size.
    static unsigned int WritePlain(unsigned char* pBytes, ZT_EntityDamage_RequestVictim const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_EntityDamage_RequestVictim& rxRecord);
    static unsigned int WritePlain(unsigned char* pBytes, ZT_EntityDamage_ApplyToEntity const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_EntityDamage_ApplyToEntity& rxRecord);
    static unsigned int WritePlain(unsigned char* pBytes, ZT_EntityDamage_ApplyExit_ToEntity const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_EntityDamage_ApplyExit_ToEntity& rxRecord);
    static unsigned int WritePlain(unsigned char* pBytes, ZT_EntityDamage_ApplyToEnvironment const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_EntityDamage_ApplyToEnvironment& rxRecord);
    static unsigned int WritePlain(unsigned char* pBytes, ZT_BulletTrail_Data const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_BulletTrail_Data& rxRecord);
    static unsigned int WritePlain(unsigned char* pBytes, ZT_EntityDamage_RequestRadial const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_EntityDamage_RequestRadial& rxRecord);
    static unsigned int WritePlain(unsigned char* pBytes, ZT_EntityDamage_RequestCylindrical const& rxRecord);
    static bool ReadPlain(void const* pBytes, unsigned int uBytes, ZT_EntityDamage_RequestCylindrical& rxRecord);

    // Every float finite; a trail's counts within its points.
    static bool IsSound(ZT_EntityDamage_RequestVictim const& rxRecord);
    static bool IsSound(ZT_EntityDamage_ApplyToEntity const& rxRecord);
    static bool IsSound(ZT_EntityDamage_ApplyExit_ToEntity const& rxRecord);
    static bool IsSound(ZT_EntityDamage_ApplyToEnvironment const& rxRecord);
    static bool IsSound(ZT_BulletTrail_Data const& rxRecord);
    // An area request: finite, radii, impulse and half height not negative.
    static bool IsSound(ZT_EntityDamage_RequestRadial const& rxRecord);
    static bool IsSound(ZT_EntityDamage_RequestCylindrical const& rxRecord);

    static Tolva_Vector_3 Normalised(Tolva_Vector_3 const& xVector);

    // The form the damage-compression switch picks now.
    static bool UsePackedForm();
    // The console line of a refused message or record.
    static void ReportRefused(unsigned short usMessageID, char const* szWhy);
    // An engine message with the identifier and a copy of the data, its
    // first header word the addressee and its second the other guid; null
    // when the network has none to give.
    static Tolva_Message* CreateEngineMessage(unsigned short usMessageID, void const* pData, unsigned int uBytes,
                                              unsigned int uFirstWord, unsigned int uSecondWord);
};

// One damage message over its record: built over nothing to send a record,
// or over a received payload to read one.
//
//   ZT_Message_EntityDamage_ApplyToEnvironment xMessage;  // to send
//   xMessage.SetDamage(xResult);
//   ... GetMessageID(), GetData(), GetDataSize()
//   ZT_EntityDamage_ApplyToEnvironment xRead;
//   if (ZT_Message_EntityDamage_ApplyToEnvironment::Receive(xRead, pData, uBytes)) ...
template <class TRecord, unsigned short usPlainID, unsigned short usPackedID>
class ZT_EntityDamage_Message
{
public:
    using Form = ZT_EntityDamage_Form<TRecord>;
    static constexpr unsigned short kusPlainID = usPlainID;
    static constexpr unsigned short kusPackedID = usPackedID;
    static constexpr unsigned int kuBufferBytes =
        Form::kuPlainBytes > Form::kuPackedCapacity ? Form::kuPlainBytes : Form::kuPackedCapacity;

    explicit ZT_EntityDamage_Message(void const* pPayload = nullptr, unsigned int uPayloadBytes = 0)
        // A message over a received payload never packs: its packer gets no room
        // (and so zeroes nothing).
        : m_xPacker(m_aucData, pPayload ? 0u : Form::kuPackedCapacity), m_xUnpacker(pPayload, uPayloadBytes), m_pPayload(pPayload),
          m_uPayloadBytes(uPayloadBytes), m_bPacked(ZT_EntityDamage_Messages::UsePackedForm())
    {
    }
    ZT_EntityDamage_Message(ZT_EntityDamage_Message const&) = delete;
    ZT_EntityDamage_Message& operator=(ZT_EntityDamage_Message const&) = delete;

    void SetDamage(TRecord const& rxRecord)
    {
        if (m_bPacked)
        {
            if (m_xPacker.GetBitPosition())
                m_xPacker.Reset();
            ZT_EntityDamage_Messages::Pack(m_xPacker, rxRecord);
        }
        else
            ZT_EntityDamage_Messages::WritePlain(m_aucData, rxRecord);
    }
    // Reads the payload into the record; false (a console line, the record
    // as it was) for a payload that is cut short, of the wrong size or not sound.
    bool GetDamage(TRecord& rxRecord)
    {
        TRecord xRead(rxRecord);
        bool const bRead = m_bPacked ? ZT_EntityDamage_Messages::Unpack(m_xUnpacker, xRead)
                                     : ZT_EntityDamage_Messages::ReadPlain(m_pPayload, m_uPayloadBytes, xRead);
        if (!bRead)
        {
            ZT_EntityDamage_Messages::ReportRefused(GetMessageID(), m_bPacked ? "cut short or out of range" : "wrong size");
            return false;
        }
        if (!ZT_EntityDamage_Messages::IsSound(xRead))
        {
            ZT_EntityDamage_Messages::ReportRefused(GetMessageID(), "a value out of range");
            return false;
        }
        rxRecord = xRead;
        return true;
    }

    unsigned short GetMessageID() const { return m_bPacked ? usPackedID : usPlainID; }
    unsigned int GetDataSize() const { return m_bPacked ? m_xPacker.GetBytesUsed() : Form::kuPlainBytes; }
    void const* GetData() const { return m_aucData; }
    // The packed form outgrew its room (never for a sound record).
    bool HasOverflowed() const { return m_bPacked && m_xPacker.HasOverflowed(); }
    bool IsPacked() const { return m_bPacked; }

    static bool Receive(TRecord& rxRecord, void const* pPayload, unsigned int uPayloadBytes)
    {
        ZT_EntityDamage_Message xMessage(pPayload, uPayloadBytes);
        return xMessage.GetDamage(rxRecord);
    }

protected:
    // This message as an engine message (see ZT_EntityDamage_Messages::
    // CreateEngineMessage); null when it overflowed or none can be made.
    Tolva_Message* CreateEngineMessage(unsigned int uFirstWord, unsigned int uSecondWord) const
    {
        if (HasOverflowed())
        {
            ZT_EntityDamage_Messages::ReportRefused(GetMessageID(), "too long to send");
            return nullptr;
        }
        return ZT_EntityDamage_Messages::CreateEngineMessage(GetMessageID(), m_aucData, GetDataSize(), uFirstWord,
                                                             uSecondWord);
    }

private:
    unsigned char m_aucData[kuBufferBytes];
    Tolva_BitPacker m_xPacker;
    Tolva_BitUnpacker m_xUnpacker;
    void const* m_pPayload;
    unsigned int m_uPayloadBytes;
    bool m_bPacked;
};

// The victim request's message. Send with a false send-now flag keeps the
// request in a small cache (10 entries; the eleventh while full is dropped)
// until a flush sends it.
class ZT_Message_EntityDamage_RequestVictim
    : public ZT_EntityDamage_Message<ZT_EntityDamage_RequestVictim, ZT_EntityDamage_MessageIDs::kusRequestVictim,
                                     ZT_EntityDamage_MessageIDs::kusRequestVictim + 1>
{
public:
    static constexpr unsigned int kuCacheSize = 10;

    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;

    // uFirstGuid is the source, uSecondGuid the server entity to receive the
    // message (its addressee: the message's first header word; the first
    // guid goes in the second word). bMessageFlag sends it guaranteed. The
    // message goes through ZT_MessageBuffer under the request's attack id
    // (held back for a delay, a player-owned attack or the bullet camera).
    // False when the request was refused (not sound), cached or dropped, or
    // no message could be made.
    static bool Send(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uFirstGuid, unsigned int uSecondGuid,
                     float fDelay, bool bSendNow, unsigned int uBufferTag, bool bMessageFlag);
    // Sends the unsent cached requests to that victim at once (not through
    // the buffer) and marks them sent; stops when no message can be made.
    static void FlushCachedVictimMessage(unsigned int uVictimGuid);
    // The same for every unsent entry, then empties the cache (a failure to
    // make a message returns at once, keeping it).
    static void FlushAllCachedVictimMessages();

    static unsigned int GetCacheIndex() { return s_uCacheIndex; }
    static void Test_Reset();

    static void Pack(Tolva_BitPacker& rxPacker, ZT_EntityDamage_RequestVictim const& rxRequest)
    {
        ZT_EntityDamage_Messages::Pack(rxPacker, rxRequest);
    }
    static bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_RequestVictim& rxRequest)
    {
        return ZT_EntityDamage_Messages::Unpack(rxUnpacker, rxRequest);
    }

private:
    struct CacheEntry
    {
        ZT_EntityDamage_RequestVictim xRequest;
        unsigned int uFirstGuid = ZT_EntityDamage::kuNoGuid;
        unsigned int uSecondGuid = ZT_EntityDamage::kuNoGuid;
        bool bSent = false;
    };
    // False when no message could be made.
    static bool SendCachedEntry(CacheEntry& rxEntry);

    static CacheEntry s_axRequestVictimCache[kuCacheSize];
    static unsigned int s_uCacheIndex;
};

// The outcome of damage on one entity, sent at once to the destination
// (an entity guid, or 0 server, 2 client entities, 8 every client's handler).
class ZT_Message_EntityDamage_ApplyToEntity
    : public ZT_EntityDamage_Message<ZT_EntityDamage_ApplyToEntity, ZT_EntityDamage_MessageIDs::kusApplyToEntity,
                                     ZT_EntityDamage_MessageIDs::kusApplyToEntity + 1>
{
public:
    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;
    // bFlagged sends it guaranteed. False when refused or no message could be made.
    static bool Send(ZT_EntityDamage_ApplyToEntity const& rxResult, unsigned int uSenderGuid, unsigned int uDestination,
                     bool bFlagged);
};

// Where a bullet left an entity; through ZT_MessageBuffer under the attack id.
class ZT_Message_EntityDamage_ApplyExit_ToEntity
    : public ZT_EntityDamage_Message<ZT_EntityDamage_ApplyExit_ToEntity, ZT_EntityDamage_MessageIDs::kusApplyExitPlain,
                                     ZT_EntityDamage_MessageIDs::kusApplyExitPacked>
{
public:
    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;
    static bool Send(ZT_EntityDamage_ApplyExit_ToEntity const& rxResult, unsigned int uSenderGuid,
                     unsigned int uDestination, float fDelay, unsigned int uBufferTag);
};

// Damage on the world; through ZT_MessageBuffer under the attack id, held
// back when the attack is player owned.
class ZT_Message_EntityDamage_ApplyToEnvironment
    : public ZT_EntityDamage_Message<ZT_EntityDamage_ApplyToEnvironment,
                                     ZT_EntityDamage_MessageIDs::kusApplyToEnvironment,
                                     ZT_EntityDamage_MessageIDs::kusApplyToEnvironment + 1>
{
public:
    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;
    static bool Send(ZT_EntityDamage_ApplyToEnvironment const& rxResult, unsigned int uSenderGuid,
                     unsigned int uDestination, float fDelay, unsigned int uBufferTag);
};

// A fired bullet's path, to the server (destination 0) through ZT_MessageBuffer.
class ZT_EntityDamage_Message_Trail
    : public ZT_EntityDamage_Message<ZT_BulletTrail_Data, ZT_EntityDamage_MessageIDs::kusTrail,
                                     ZT_EntityDamage_MessageIDs::kusTrail + 1>
{
public:
    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;
    static bool Send(ZT_BulletTrail_Data const& rxTrail, unsigned int uSenderGuid, float fDelay);
};
