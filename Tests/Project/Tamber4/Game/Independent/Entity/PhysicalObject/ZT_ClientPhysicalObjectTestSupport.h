/*
 * Builds byte-exact create payloads for client physical object tests, and answers the object's
 * questions to its surroundings while it reads them. A test fills CreateFields, and
 * PackCreateFields writes those values into a bit packer in one fixed order. PackCreateBits copies
 * the packed bytes out, and WriteCreateStream puts a four-byte count in front of them. The reader
 * has no field markers to go by, so a field added or moved here must move in the reader too.
 * FakeNeighbours installs itself on construction and clears the installed pointer on destruction,
 * so it must outlive the objects that ask it.
 */
#pragma once
// Test support for the game's client physical object: the create data a
// server half sends, written field by field in the wire order with the
// game's packing (a byte count, then the bits), and a recording stand-in
// for the neighbours the object asks (installed for the fake's lifetime).
//
// Threads: test main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"

#include <cstring>
#include <map>
#include <vector>

namespace ZT_ClientPhysicalObjectTestSupport
{
// The defaults describe a plain object: no inventory, no tag and nobody's guid as the tagger. Some
// fields reach the stream only when a flag is set: bMaster and the equipment need bHasInventory,
// and the four tag values need bHasTag.
struct CreateFields
{
    Tolva_Message_PhysicalObject_ClientUpdate xRecord;
    // The record does not carry the object's class, so a test for class 0x005C has to set this
    // itself. Flag bit 0x2 in the record selects the compact form without it.
    bool bCompactPosition = false;   // class 0x005C or flag bit 1
    unsigned int uBlueprintTypeHash = 0;
    bool bDamageEnabled = false;
    bool bOnGamescene = false;
    unsigned int uCFXHash = 0;
    unsigned int uSurfaceTypeHash = 0;
    unsigned int uAllegiance = 0;
    bool bHasBrain = false;
    unsigned int uBulletCamOverride = 0;
    bool bFromSaveBuffer = false;
    bool bHasInventory = false;
    bool bMaster = false;
    // Packed in two bits and written only with an inventory. The packing loop stops at three
    // entries, the size of axEquipment.
    unsigned int uEquipmentCount = 0;
    // Each counted equipment index's create data (the neutral one unless set).
    ZT_Equipment_Records::CreateData axEquipment[3];
    unsigned int auCarriedHashes[5] = {};
    bool abCarriedFlags[2] = {};
    bool bHasTag = false;
    unsigned int uTagger = 999;
    bool bTagged = false;
    bool bAutoTagged = false;
    bool bShootTagged = false;
    bool bFocused = false;
};

// Writes a two-bit range code, then the value with as many whole bits as that range needs and ten
// fraction bits. For example 15.25 gets code 1 and four whole bits, -300.5 gets code 2 and nine,
// and 512 itself already falls into code 3 with sixteen.
inline void PackCompactFloat(Tolva_BitPacker& rxPacker, float fValue)
{
    // The range is chosen by magnitude, so a value and its negative use the same number of bits.
    // The limits 1, 16 and 512 are exclusive because 0, 4 and 9 whole bits hold at most 0, 15 and
    // 511.
    float const fAbs = fValue < 0.0f ? -fValue : fValue;
    unsigned int const uCode = fAbs < 1.0f ? 0 : fAbs < 16.0f ? 1 : fAbs < 512.0f ? 2 : 3;
    static constexpr unsigned int kauWhole[4] = {0, 4, 9, 16};
    rxPacker.Pack(uCode, 2);
    rxPacker.PackFloat(fValue, kauWhole[uCode], 10, true);
}

// The create data's fields into a packer (a kind's own data may follow).
inline void PackCreateFields(Tolva_BitPacker& xPacker, CreateFields const& rxFields)
{
    typedef ZT_Compression C;
    Tolva_Message_PhysicalObject_ClientUpdate const& r = rxFields.xRecord;
    C::PackUIntBits(xPacker, r.uPhysicalFlags, 32);
    C::PackQuat(xPacker, r.xOrientation);
    // The stream does not say which position form follows. The reader decides from the flags it
    // has just read and from the object's class, so this choice has to agree with both.
    if (rxFields.bCompactPosition || (r.uPhysicalFlags & 0x2u))
    {
        PackCompactFloat(xPacker, r.xPosition.x);
        PackCompactFloat(xPacker, r.xPosition.y);
        PackCompactFloat(xPacker, r.xPosition.z);
    }
    else
        C::PackPositionVector(xPacker, r.xPosition);
    C::PackFloat(xPacker, r.fHealth);
    for (unsigned int uSkin : r.auSkinIDs)
        C::PackHashID(xPacker, uSkin);
    C::PackHashID(xPacker, r.uAnimHash);
    C::PackIntBits(xPacker, r.iAnimFlags, 32);
    C::PackFloat(xPacker, r.fAnimTime);
    C::PackFloat(xPacker, r.fAnimEndTime);
    C::PackGuid(xPacker, r.uParentGuid);
    C::PackHashID(xPacker, r.uParentMarkerHash);
    C::PackHashID(xPacker, r.uBlueprintHash);
    C::PackShortBits(xPacker, r.sTextureAnimSpeed, 16);
    C::PackUCharBits(xPacker, r.ucTextureAnimSequence, 8);
    C::PackUCharBits(xPacker, r.ucSkyboxOrder, 8);
    C::PackHashID(xPacker, rxFields.uBlueprintTypeHash);
    C::PackBool(xPacker, rxFields.bDamageEnabled);
    C::PackBool(xPacker, rxFields.bOnGamescene);
    C::PackHashID(xPacker, rxFields.uCFXHash);
    C::PackHashID(xPacker, rxFields.uSurfaceTypeHash);
    C::PackHashID(xPacker, rxFields.uAllegiance);
    C::PackBool(xPacker, rxFields.bHasBrain);
    C::PackHashID(xPacker, rxFields.uBulletCamOverride);
    C::PackBool(xPacker, rxFields.bFromSaveBuffer);
    C::PackBool(xPacker, rxFields.bHasInventory);
    // Without an inventory nothing of this block is written, not even the equipment count. The
    // reader goes straight on to the carried hashes.
    if (rxFields.bHasInventory)
    {
        C::PackBool(xPacker, rxFields.bMaster);
        // An empty inventory's create data (version 8, no entries, empty
        // slots), then each equipment index's.
        xPacker.Pack(8, 8);
        C::PackGuid(xPacker, 7000u);
        xPacker.Pack(0, 3);
        xPacker.Pack(0, 8);
        // Nineteen slot fields of eight bits each, with -1 standing for an empty slot.
        for (unsigned int u = 0; u < 7 + 12; ++u)
            C::PackIntBits(xPacker, -1, 8);
        xPacker.Pack(0, 8);
        C::PackIntBits(xPacker, 2, 3);
        C::PackFloat(xPacker, 1.0f);
        xPacker.Pack(0, 3);
        C::PackUIntBits(xPacker, rxFields.uEquipmentCount, 2);
        // The count goes out before the entries. The second condition keeps the index inside
        // axEquipment.
        for (unsigned int u = 0; u < rxFields.uEquipmentCount && u < 3; ++u)
            ZT_Equipment_Records::WriteCreateData(xPacker, rxFields.axEquipment[u]);
    }
    for (unsigned int uHash : rxFields.auCarriedHashes)
        C::PackHashID(xPacker, uHash);
    C::PackBool(xPacker, rxFields.abCarriedFlags[0]);
    C::PackBool(xPacker, rxFields.abCarriedFlags[1]);
    C::PackBool(xPacker, rxFields.bHasTag);
    // The tagger and its three flags follow only a set bHasTag. An untagged object spends one bit
    // here.
    if (rxFields.bHasTag)
    {
        C::PackGuid(xPacker, rxFields.uTagger);
        C::PackBool(xPacker, rxFields.bTagged);
        C::PackBool(xPacker, rxFields.bAutoTagged);
        C::PackBool(xPacker, rxFields.bShootTagged);
    }
    C::PackBool(xPacker, rxFields.bFocused);
}

// The bits of the create data (no byte count).
inline std::vector<unsigned char> PackCreateBits(CreateFields const& rxFields)
{
    Tolva_BitPacker xPacker(464);
    PackCreateFields(xPacker, rxFields);
    unsigned int uBytes = 0;
    // The bytes are copied into a vector because the packer is a local and ends with this
    // function.
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    return std::vector<unsigned char>(pucData, pucData + uBytes);
}

// The create message's payload: the byte count, then the bits.
inline std::vector<unsigned char> WriteCreateStream(CreateFields const& rxFields)
{
    std::vector<unsigned char> const xBits = PackCreateBits(rxFields);
    std::vector<unsigned char> xOut(4 + xBits.size());
    unsigned int const uBytes = static_cast<unsigned int>(xBits.size());
    // The count is stored in the machine's own byte order and covers the bits only, not its own
    // four bytes.
    std::memcpy(xOut.data(), &uBytes, 4);
    if (!xBits.empty())
        std::memcpy(xOut.data() + 4, xBits.data(), xBits.size());
    return xOut;
}

// Answers every damage message with m_xResult; counts effects and stops.
class FakeNeighbours final : public ZT_ClientPhysicalObject_Neighbours
{
public:
    // The destructor installs null and not whatever was there before, so two fakes must not
    // overlap: the first one destroyed would leave the other uninstalled.
    FakeNeighbours() { ZT_ClientPhysicalObject_Neighbours::Set(this); }
    ~FakeNeighbours() override { ZT_ClientPhysicalObject_Neighbours::Set(nullptr); }
    // A copy would never be installed, yet its destructor would clear the installed pointer, so
    // copying is ruled out.
    FakeNeighbours(FakeNeighbours const&) = delete;
    FakeNeighbours& operator=(FakeNeighbours const&) = delete;

    // The message is ignored, so a test sets m_xResult before it sends any damage.
    bool ReadDamageResult(Tolva_Message const*, DamageResult& rxResult) override
    {
        rxResult = m_xResult;
        return true;
    }
    void RegisterEntityEffect(ZT_ClientEntity_PhysicalObject&, DamageResult const&) override { ++m_uEffects; }
    void StopInventoryEffects(ZT_ClientEntity_PhysicalObject&) override { ++m_uStoppedEffects; }
    bool IsBulletCamActive() override { return m_bBulletCam; }
    // Notes the flag and then runs the base version, so the object still goes through the ordinary
    // inventory creation.
    void CreateInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bFlag) override
    {
        m_abInventoryFlags.push_back(bFlag);
        ZT_ClientPhysicalObject_Neighbours::CreateInventory(rxObject, bFlag);
    }
    // A guid missing from m_xTeams answers false and leaves riTeam untouched.
    bool GetPlayerTeam(unsigned int uGuid, int& riTeam) override
    {
        auto const it = m_xTeams.find(uGuid);
        if (it == m_xTeams.end())
            return false;
        riTeam = it->second;
        return true;
    }

    DamageResult m_xResult;
    unsigned int m_uEffects = 0;
    unsigned int m_uStoppedEffects = 0;
    bool m_bBulletCam = false;
    std::map<unsigned int, int> m_xTeams;
    std::vector<bool> m_abInventoryFlags;
};
} // namespace ZT_ClientPhysicalObjectTestSupport
