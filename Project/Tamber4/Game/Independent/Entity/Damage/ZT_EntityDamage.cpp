/*
 * Hands victim requests to the intake, works out resistance factors from blueprints, and keeps a
 * result record's attack flags packed in one 16-bit word. The resistance lookups all end in the
 * same place: an entity's element or a body part is first turned into a resistance blueprint hash,
 * and the hash overload then finds the factor for the damage type. The flag accessors share
 * m_usAttackFlags, so each setter clears and rewrites its own bits and leaves the others alone.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_EntityDamage_Local
{
namespace
{
// The low bits of a field, sign-extended.
int SignExtend(unsigned int uValue, unsigned int uBits)
{
    // Flipping the sign bit and then subtracting its weight maps the upper half of the range to
    // negatives. With 6 bits, 63 ^ 32 = 31 and 31 - 32 = -1, while 10 ^ 32 = 42 and 42 - 32 = 10.
    // uBits must be 1 to 31, or the shifts are undefined.
    unsigned int const uSign = 1u << (uBits - 1);
    // Callers only shift their field down, so neighbouring bits above it are still present and
    // have to be masked off here.
    unsigned int const uField = uValue & ((1u << uBits) - 1);
    return static_cast<int>(uField ^ uSign) - static_cast<int>(uSign);
}
} // namespace
} // namespace ZT_EntityDamage_Local

bool ZT_EntityDamage_RequestVictim::Apply() const
{
    // Only the server has a server message handler.
    if (!Tolva_Network::GetProjectServerMessageHandler())
        return false;
    // Checked ahead of the intake, so a NaN or infinity cannot get into the victim's damage
    // arithmetic through this path.
    if (!ZT_EntityDamage_Messages::IsSound(*this))
    {
        ZT_EntityDamage_Messages::ReportRefused(ZT_EntityDamage_MessageIDs::kusRequestVictim, "a value out of range");
        return false;
    }
    return ZT_EntityDamage_Intake::DeliverToVictim(*this, false, true);
}

float ZT_EntityDamage_RequestVictim::GetDamageResistanceFromBP(unsigned int uResistanceHash, unsigned int uDamageTypeHash)
{
    // Both blueprints are fetched before either is tested because the damage type decides the
    // answer when the resistance is missing: a known type then gives 1, and an unknown one gives
    // 0.
    Tolva_Blueprint const* const pxDamageType =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, uDamageTypeHash);
    Tolva_Blueprint const* const pxResistance =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuResistanceBlueprintType, uResistanceHash);
    if (!pxResistance)
        return pxDamageType ? 1.0f : 0.0f;
    if (!pxDamageType)
        return 0.0f;
    // The blueprint system refuses parent links that close a cycle, so the walk ends.
    for (Tolva_Blueprint const* pxType = pxDamageType; pxType; pxType = pxType->GetParent())
    {
        // The nearest type with a float wins and factors are not combined: if the type has no
        // entry and its parent has 0.5, the result is 0.5 whatever the grandparent says. An entry
        // of another value type counts as absent and the walk goes on.
        Tolva_Value const* const pxValue = pxResistance->GetParameterValueByHashID(pxType->GetHashID());
        if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
            return pxValue->GetFloat();
    }
    return 1.0f;
}

float ZT_EntityDamage_RequestVictim::GetDamageResistanceFromBP(ZT_BODY_PART eBodyPart, unsigned int uDamageTypeHash)
{
    int const iBodyPart = static_cast<int>(eBodyPart);
    // Guards the array index below: -1 and 18 both return the neutral factor.
    if (iBodyPart < 0 || iBodyPart >= static_cast<int>(kuBodyParts))
        return 1.0f;
    return GetDamageResistanceFromBP(s_auResistances[iBodyPart], uDamageTypeHash);
}

// Written by hand because bits 14 and 15 of the flags must survive assignment, so a field added to
// the class must be added here too. The defaulted copy constructor differs: it takes the whole
// flag word.
ZT_EntityDamage_ApplyToEntity& ZT_EntityDamage_ApplyToEntity::operator=(ZT_EntityDamage_ApplyToEntity const& rxOther)
{
    unsigned short const usKept = m_usAttackFlags;
    ZT_EntityDamage_ApplyDirectional::operator=(rxOther);
    m_uVictimGuid = rxOther.m_uVictimGuid;
    m_fHealthAfter = rxOther.m_fHealthAfter;
    m_fDamageDealt = rxOther.m_fDamageDealt;
    m_uSurfaceTypeHash = rxOther.m_uSurfaceTypeHash;
    m_fImpulse = rxOther.m_fImpulse;
    m_iHitElement = rxOther.m_iHitElement;
    m_iDamageElement = rxOther.m_iDamageElement;
    m_uSkinElementFlags1 = rxOther.m_uSkinElementFlags1;
    m_uSkinElementFlags2 = rxOther.m_uSkinElementFlags2;
    m_iAttachment = rxOther.m_iAttachment;
    m_fScoringDistance = rxOther.m_fScoringDistance;
    m_usAttackFlags = usKept;
    // Merges after the kept word is back in place: 0xC012 here and 0x3F04 in the other record give
    // 0xFF04.
    TakeCarriedFlags(rxOther.m_usAttackFlags);
    return *this;
}

float ZT_EntityDamage_RequestVictim::GetDamageResistanceForEntity(unsigned int uGuid, unsigned int uDamageTypeHash, int iElement)
{
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxClient)
    {
        // A container's resistance is its hit part's collection's.
        ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
        // With neither a physical object nor a container, hash 0 is looked up. An element of -1
        // reaches the callee as 0xFFFFFFFF.
        return GetDamageResistanceFromBP(pxContainer ? pxContainer->GetDamageResistanceID(static_cast<unsigned int>(iElement)) : 0u,
                                         uDamageTypeHash);
    }
    float fResistance = GetDamageResistanceFromBP(pxClient->GetDamageResistanceID(static_cast<unsigned int>(iElement)), uDamageTypeHash);
    ZT_EntityDamage_IntakeActor xActor;
    // FindActor must run first, since it fills the xActor that the next test reads. The modifier
    // scales the blueprint factor, so 0.5 with a modifier of 0.8 gives 0.4.
    if (ZT_EntityDamage_IntakeNeighbours::Get().FindActor(uGuid, false, xActor) && xActor.bPlayer &&
        GetDamageTypeSwitch(uDamageTypeHash, kuParamIsExplosive))
        fResistance *= xActor.fExplosiveResistanceModifier;
    return fResistance;
}

bool ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(unsigned int uDamageTypeHash, unsigned int uParameterHash)
{
    Tolva_Blueprint const* const pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, uDamageTypeHash);
    return pxType && pxType->GetParameterAsBool(uParameterHash, false);
}

int ZT_EntityDamage_ApplyToEntity::GetAttackType() const { return ZT_EntityDamage_Local::SignExtend(m_usAttackFlags >> 4, 4); }

void ZT_EntityDamage_ApplyToEntity::SetAttackType(int iAttackType)
{
    // Going through unsigned makes the mask well defined for negatives: -1 is stored as 0xF0 and
    // reads back as -1. Values outside -8 to 7 wrap, so 8 would read back as -8.
    m_usAttackFlags = static_cast<unsigned short>((m_usAttackFlags & ~0x00F0u) |
                                                  ((static_cast<unsigned int>(iAttackType) & 0xFu) << 4));
}

int ZT_EntityDamage_ApplyToEntity::GetShotLocation() const { return ZT_EntityDamage_Local::SignExtend(m_usAttackFlags >> 8, 6); }

void ZT_EntityDamage_ApplyToEntity::SetShotLocation(int iShotLocation)
{
    // The head, 10, is stored as 0x0A00; none, -1, is stored as 0x3F00, the same bits a new record
    // starts with.
    m_usAttackFlags = static_cast<unsigned short>((m_usAttackFlags & ~0x3F00u) |
                                                  ((static_cast<unsigned int>(iShotLocation) & 0x3Fu) << 8));
}

void ZT_EntityDamage_ApplyToEntity::RecordReconData(Tolva_Recon_Report& rxReport) const
{
    int const iAttackType = GetAttackType();
    int const iShotLocation = GetShotLocation();
    // Values outside the tables (a peer's 4- and 6-bit fields reach 7 and 31)
    // are reported as unknown, never looked up.
    Tolva_Recon_Identifier const* const pxAttackType =
        (iAttackType >= 0 && iAttackType < ZT_ATTACK_TYPE_COUNT) ? ZT_Recon_Value::apxAttackTypeIdentifiers[iAttackType]
                                                                 : nullptr;
    // A location of -1 also ends up as a null identifier, so a hit with no location and one
    // outside the table are reported alike.
    Tolva_Recon_Identifier const* const pxShotLocation =
        (iShotLocation >= 0 && iShotLocation < ZT_SHOT_LOCATION_COUNT)
            ? ZT_Recon_Value::apxShotLocationIdentifiers[iShotLocation]
            : nullptr;
    rxReport.AddStaticString(ZT_Recon_Param::xATTACK_TYPE, pxAttackType);
    rxReport.AddStaticString(ZT_Recon_Param::xDAMAGE_TYPE, m_uDamageTypeHash);
    rxReport.AddFloat(ZT_Recon_Param::xDAMAGE, m_fDamage);
    rxReport.AddFloat(ZT_Recon_Param::xDISTANCE, m_fScoringDistance);
    rxReport.AddBool(ZT_Recon_Param::xSCOPED, GetFlag(kusFlagScoped));
    rxReport.AddBool(ZT_Recon_Param::xSILENT, GetFlag(kusFlagSilent));
    rxReport.AddBool(ZT_Recon_Param::xSOUND_MASKED, GetFlag(kusFlagSoundMasked));
    rxReport.AddStaticString(ZT_Recon_Param::xDAMAGING_WEAPON_NAME, m_uItemHash);
    rxReport.AddStaticString(ZT_Recon_Param::xSHOT_LOCATION, pxShotLocation);
}
