// The trap's save record and its client create stream.
//
// Save record, version 10:
//   u32 version; the game physical object's record; u32 owner guid, damage
//   type hash; bool blocks line of sight, proximity trigger, exploded;
//   f32 inner radius, outer radius, damage, age, arming delay; u32 triggering
//   guid, destroyer player-info guid; f32 cylinder height, fuse remaining,
//   launch delay, total fuse, launch speed, impulse, trigger radius, defuse
//   radius; vector wire end position, quaternion wire end orientation, bool
//   has wire; vector position, 3x3 orientation, u32 allegiance; u32 defuse
//   kit type, kit hash; bool body trap, chained; u32 chained partner; bool
//   reserved flag.
// Older versions: below 5 four bytes before the damage type and 24 after
// it are skipped; version 0 has four more after the radii; up to 2 only the
// destroyer's player info is read of the guids, 3 and 4 both, each followed
// by four skipped bytes, and such records end there; version 5 ends after
// the allegiance; 6 adds the kit, 7 the body trap, 8 chained, 9 the partner,
// 10 the reserved flag.
// A record cut short, of a newer version or placing the trap at a position
// or orientation that is not finite changes none of the trap's own fields
// (a console line).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

struct ZT_ServerTrap_Record
{
    // What a record holds; filled from the trap, changed by a read, put back whole.
    struct Fields
    {
        unsigned int uOwner, uDamageType;
        bool bBlocksLOS, bProximity, bExploded;
        float fInner, fOuter, fDamage, fAge, fArming;
        unsigned int uTriggering, uDestroyerPlayerInfo;
        float fCylinder, fFuseRemaining, fLaunchDelay, fTotalFuse, fLaunchSpeed, fImpulse, fTriggerRadius, fDefuseRadius;
        Tolva_Vector_3 xWireEnd;
        Tolva_Quat xWireEndOrientation;
        bool bHasWire;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        unsigned int uAllegiance;
        unsigned int uKitType, uKitHash;
        bool bKitFromSave, bBodyTrap, bChained;
        unsigned int uPartner;
        bool bReserved;
    };

    static Fields Take(ZT_ServerEntity_Trap const& t)
    {
        return Fields{t.m_uOwnerGuid, t.m_uDamageTypeHash, t.m_bBlocksLineOfSight, t.m_bProximityTriggerEnabled, t.m_bExploded,
                      t.m_fInnerDamageRadius, t.m_fOuterDamageRadius, t.m_fDamage, t.m_fAge, t.m_fArmingDelay, t.m_uTriggeringGuid,
                      t.m_uDestroyerPlayerInfoGuid, t.m_fCylinderHeight, t.m_fFuseRemaining, t.m_fLaunchDelay, t.m_fTotalFuse,
                      t.m_fLaunchSpeed, t.m_fImpulse, t.m_fTriggerRadius, t.m_fDefuseRadius, t.m_xWireEndPosition, t.m_xWireEndOrientation,
                      t.m_bHasWire, t.GetPosition(), t.GetOrientation(), t.GetAllegianceID(), t.m_uDefuseKitType, t.m_uDefuseKitHash,
                      t.m_bDefuseKitFromSave, t.m_bBodyTrap, t.m_bChained, t.m_uChainedPartnerGuid, t.m_bReservedFlag};
    }

    static void Put(ZT_ServerEntity_Trap& t, Fields const& f, bool bPlaced)
    {
        t.m_uOwnerGuid = f.uOwner;
        t.m_uDamageTypeHash = f.uDamageType;
        t.m_bBlocksLineOfSight = f.bBlocksLOS;
        t.m_bProximityTriggerEnabled = f.bProximity;
        t.m_bExploded = f.bExploded;
        t.m_fInnerDamageRadius = f.fInner;
        t.m_fOuterDamageRadius = f.fOuter;
        t.m_fDamage = f.fDamage;
        t.m_fAge = f.fAge;
        t.m_fArmingDelay = f.fArming;
        t.m_uTriggeringGuid = f.uTriggering;
        t.m_uDestroyerPlayerInfoGuid = f.uDestroyerPlayerInfo;
        t.m_fCylinderHeight = f.fCylinder;
        t.m_fFuseRemaining = f.fFuseRemaining;
        t.m_fLaunchDelay = f.fLaunchDelay;
        t.m_fTotalFuse = f.fTotalFuse;
        t.m_fLaunchSpeed = f.fLaunchSpeed;
        t.m_fImpulse = f.fImpulse;
        t.m_fTriggerRadius = f.fTriggerRadius;
        t.m_fDefuseRadius = f.fDefuseRadius;
        t.m_xWireEndPosition = f.xWireEnd;
        t.m_xWireEndOrientation = f.xWireEndOrientation;
        t.m_bHasWire = f.bHasWire;
        if (bPlaced)
        {
            t.SetPosition(f.xPosition);
            t.SetOrientation(f.xOrientation);
            t.SetAllegiance(f.uAllegiance);
        }
        t.m_uDefuseKitType = f.uKitType;
        t.m_uDefuseKitHash = f.uKitHash;
        t.m_bDefuseKitFromSave = f.bKitFromSave;
        t.m_bBodyTrap = f.bBodyTrap;
        t.m_bChained = f.bChained;
        t.m_uChainedPartnerGuid = f.uPartner;
        t.m_bReservedFlag = f.bReserved;
    }

    // The fields after the game object's record; false when cut short.
    static bool Read(Tolva_RecordReader& rxIn, unsigned int v, Fields& f, bool& rbPlaced)
    {
        rbPlaced = false;
        if (!rxIn.Read(f.uOwner) || (v < 5 && !rxIn.Skip(4)) || !rxIn.Read(f.uDamageType) || (v < 5 && !rxIn.Skip(24)))
            return false;
        if (!rxIn.ReadBool(f.bBlocksLOS) || !rxIn.ReadBool(f.bProximity) || !rxIn.ReadBool(f.bExploded) || !rxIn.Read(f.fInner) ||
            !rxIn.Read(f.fOuter) || (v == 0 && !rxIn.Skip(4)) || !rxIn.Read(f.fDamage) || !rxIn.Read(f.fAge) || !rxIn.Read(f.fArming))
            return false;
        if (v <= 2)
            return rxIn.Read(f.uDestroyerPlayerInfo) && rxIn.Skip(4);
        if (!rxIn.Read(f.uTriggering) || !rxIn.Read(f.uDestroyerPlayerInfo))
            return false;
        if (v <= 4)
            return rxIn.Skip(4);
        if (!rxIn.Read(f.fCylinder) || !rxIn.Read(f.fFuseRemaining) || !rxIn.Read(f.fLaunchDelay) || !rxIn.Read(f.fTotalFuse) ||
            !rxIn.Read(f.fLaunchSpeed) || !rxIn.Read(f.fImpulse) || !rxIn.Read(f.fTriggerRadius) || !rxIn.Read(f.fDefuseRadius) ||
            !rxIn.Read(f.xWireEnd) || !rxIn.Read(f.xWireEndOrientation) || !rxIn.ReadBool(f.bHasWire) || !rxIn.Read(f.xPosition) ||
            !rxIn.Read(f.xOrientation) || !rxIn.Read(f.uAllegiance))
            return false;
        // A placing that is not finite would be stored where nothing reads it back.
        if (!Tolva_IsFinite(f.xPosition) || !Tolva_IsFinite(f.xOrientation) || !Tolva_IsFinite(f.xWireEnd) ||
            !Tolva_IsFinite(f.xWireEndOrientation))
            return false;
        rbPlaced = true;
        if (v == 5)
            return true;
        unsigned int uKitHash = 0;
        if (!rxIn.Read(f.uKitType) || !rxIn.Read(uKitHash))
            return false;
        if (uKitHash != 0)
        {
            f.uKitHash = uKitHash;
            f.bKitFromSave = true;
        }
        return (v < 7 || rxIn.ReadBool(f.bBodyTrap)) && (v < 8 || rxIn.ReadBool(f.bChained)) && (v < 9 || rxIn.Read(f.uPartner)) &&
               (v < 10 || rxIn.ReadBool(f.bReserved));
    }
};

void ZT_ServerEntity_Trap::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_ServerTrap_Record::Fields const f = ZT_ServerTrap_Record::Take(*this);
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    rxStream << f.uOwner << f.uDamageType << f.bBlocksLOS << f.bProximity << f.bExploded;
    rxStream << f.fInner << f.fOuter << f.fDamage << f.fAge << f.fArming << f.uTriggering << f.uDestroyerPlayerInfo;
    rxStream << f.fCylinder << f.fFuseRemaining << f.fLaunchDelay << f.fTotalFuse << f.fLaunchSpeed << f.fImpulse << f.fTriggerRadius
             << f.fDefuseRadius;
    rxStream << f.xWireEnd << f.xWireEndOrientation << f.bHasWire << f.xPosition << f.xOrientation << f.uAllegiance;
    rxStream << f.uKitType << f.uKitHash << f.bBodyTrap << f.bChained << f.uPartner << f.bReserved;
}

bool ZT_ServerEntity_Trap::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Trap %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Trap %u: record version %u is newer than %u, not read\n", GetGuid(), uVersion, kuRecordVersion);
        return false;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    ZT_ServerTrap_Record::Fields xFields = ZT_ServerTrap_Record::Take(*this);
    bool bPlaced = false;
    if (!ZT_ServerTrap_Record::Read(xIn, uVersion, xFields, bPlaced))
    {
        Tolva_CommandConsole::Printf("Trap %u: version %u record cut short or not finite; trap unchanged\n", GetGuid(), uVersion);
        return false;
    }
    ZT_ServerTrap_Record::Put(*this, xFields, bPlaced);
    return true;
}

void ZT_ServerEntity_Trap::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    rxStream << m_uOwnerGuid << m_fPlacementTime << m_xWireEndPosition << m_xWireEndOrientation << m_bHasWire << m_bBodyTrap << m_bChained;
}
