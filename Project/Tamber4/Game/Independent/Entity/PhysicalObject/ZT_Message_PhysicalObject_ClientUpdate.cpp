/*
 * Fills three update records from a server physical object and describes their layout to the
 * replication layer. Each record has a fill method that writes its members and a registration
 * method that names the same members by byte offset, so the two must change together with the
 * struct. Shared helpers cover the common opening words and the common link words; each kind adds
 * its own flags and extra fields. The actor record also takes animation state from the client
 * entity with the same guid.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cmath>

namespace ZT_Message_PhysicalObject_ClientUpdate_Local
{
namespace
{
constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
constexpr Tolva_NetMsg_ThresholdType kxDistance = TOLVA_NETMSG_THRESHOLD_DISTANCE;

bool IsDamageEnabled(Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    return (pxObject->GetStateFlags() & Tolva_ServerEntity_PhysicalObject::kuDestructible) != 0;
}

// A brain is optional, so the null test must come before the gamescene query; an object with no
// brain answers false.
bool IsBrainOnGamescene(Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    return pxObject->GetBrain() && pxObject->GetBrain()->IsOnGamescene();
}

// How a kind quantises its health (the ranged float at offset 32).
struct HealthAccuracy
{
    unsigned int uBits;
    float fMin;
    float fMax;
    float fThreshold;
};
// Nine bits give 512 codes for 0 to 511, so neighbouring codes lie one unit apart, the same size
// as the change threshold.
constexpr HealthAccuracy kxGameHealth = {9, 0.0f, 511.0f, 1.0f};

// The words every kind opens with: its flags (the low uFlagBits bits), the
// orientation, the position and the health. The replication layer squares
// the distances it is given.
bool RegisterHead(Tolva_NetMsg* pxType, unsigned int uFlagBits, float fOrientationThreshold, float fPositionThreshold,
                  HealthAccuracy const& rxHealth)
{
    // The four fields cover bytes 0 to 35 (4 + 16 + 12 + 4), so a kind's own fields start at 36.
    // The chain stops at the first refused field, and a null type answers false before any call.
    return pxType && pxType->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, 0, 32, uFlagBits, 0, kxAny, nullptr) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, 4, 128, 1, kxDistance, fOrientationThreshold) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, 20, 96, 1, kxDistance, fPositionThreshold) &&
           pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, 32, 32, rxHealth.uBits, rxHealth.fMin, rxHealth.fMax, 1,
                                          kxDistance, rxHealth.fThreshold);
}

// The physical-object flags, parent guid and marker and blueprint hash
// from uFirstOffset.
bool RegisterLink(Tolva_NetMsg* pxType, unsigned int uFirstOffset)
{
    // There is no null test here: callers run RegisterHead first in the same && chain. The four
    // words fill 16 bytes, so a start of 36 ends at 52 and a start of 48 ends at 64. Only the low
    // 17 flag bits are registered, so a flag at bit 17 or above would not travel.
    return pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, uFirstOffset, 32, 17, 1, kxAny) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, uFirstOffset + 4, 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, uFirstOffset + 8, 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, uFirstOffset + 12, 32, 1, kxAny, 0.0f);
}

// A template because the three records share member names but no base type. Flags are left to each
// caller, since their bit meanings differ between kinds.
template <class Record>
void FillShared(Record& rxRecord, Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    rxRecord.xOrientation = Tolva_Quat(pxObject->GetOrientation());
    rxRecord.xPosition = pxObject->GetPosition();
    rxRecord.fHealth = pxObject->GetHealth();
    rxRecord.uPhysicalObjectFlags = pxObject->GetPhysicalObjectFlags();
    rxRecord.uParentGuid = pxObject->GetParentGuid();
    rxRecord.uParentMarkerHash = pxObject->GetParentMarkerHash();
    rxRecord.uBlueprintHash = pxObject->GetBlueprintHash();
}
} // namespace
} // namespace ZT_Message_PhysicalObject_ClientUpdate_Local

void ZT_Message_PhysicalObject_ClientUpdate::FillPhysicalObject(Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    using namespace ZT_Message_PhysicalObject_ClientUpdate_Local;
    uFlags = (IsDamageEnabled(pxObject) ? kuFlagDamageEnabled : 0u) | (pxObject->GetBrain() ? kuFlagHasBrain : 0u) |
             (IsBrainOnGamescene(pxObject) ? kuFlagBrainOnGamescene : 0u);
    FillShared(*this, pxObject);
    uSkinID = pxObject->GetSkinID(0);
    uAnimID = pxObject->GetAnimHash();
    // With no animation the flags are forced to 0, so leftover flag values cannot count as a
    // change in a field that is sent on any difference.
    iAnimFlags = uAnimID != 0 ? static_cast<int>(pxObject->GetAnimFlags()) : 0;
}

bool ZT_Message_PhysicalObject_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using namespace ZT_Message_PhysicalObject_ClientUpdate_Local;
    // The engine record's accuracy.
    HealthAccuracy xHealth = {8, 0.0f, 255.0f, 1.0f};
    Tolva_Message_PhysicalObject_ClientUpdate::GetHealthFieldAccuracy(xHealth.uBits, xHealth.fMin, xHealth.fMax, xHealth.fThreshold);
    // The 3 is the number of flag bits declared for this record; a fourth flag needs a larger
    // count here. Four head fields, three of its own and four link fields make the 11 of
    // kuFieldCount.
    return RegisterHead(pxType, 3, 0.01f, 0.01f, xHealth) && pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 36, 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 40, 32, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT32, 44, 32, 1, kxAny, 0.0f) && RegisterLink(pxType, 48);
}

void ZT_Message_ActorPhysicalObject_ClientUpdate::FillPhysicalObject(Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    using namespace ZT_Message_PhysicalObject_ClientUpdate_Local;
    // The gamescene flag is bit 1 here but bit 2 in the general record, so a reader must use the
    // constants of the matching struct.
    uFlags = (IsDamageEnabled(pxObject) ? kuFlagDamageEnabled : 0u) | (IsBrainOnGamescene(pxObject) ? kuFlagBrainOnGamescene : 0u);
    FillShared(*this, pxObject);
    // The sequence the client half's layer handler plays (none without one).
    Tolva_Animation_Layer_SeqSyncData xSync;
    // When no client entity or layer handler is found, xSync keeps its default-constructed values
    // and the three sequence fields are filled from those.
    Tolva_ClientEntity_PhysicalObject const* pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(pxObject->GetGuid(), true);
    if (pxClient && pxClient->GetLayerHandler())
        pxClient->GetLayerHandler()->GetSequenceSyncData(xSync);
    uSequenceID = xSync.m_uSequenceHash;
    // Shifting by one frees 0 to mean no step: state 0xFFFF is sent as 0, state 0 as 1 and state 4
    // as 5.
    uSequenceStepPlusOne = xSync.m_uState == kuNoStep ? 0u : unsigned(xSync.m_uState) + 1u;
    fSequenceTime = xSync.m_fEnd;
}

bool ZT_Message_ActorPhysicalObject_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using namespace ZT_Message_PhysicalObject_ClientUpdate_Local;
    // Ten bits hold up to 1023, so the highest step that fits is 1022. The time's 26 bits over
    // 65535 give steps of about 0.00098, just finer than the 0.001 threshold.
    return RegisterHead(pxType, 2, 0.01f, 0.01f, kxGameHealth) && RegisterLink(pxType, 36) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 52, 32, 1, kxAny, 0.0f) &&
           pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, 56, 32, 10, 1, kxAny) &&
           pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, 60, 32, 26, 0.0f, 65535.0f, 1, kxAny, 0.001f);
}

void ZT_Message_VehiclePhysicalObject_ClientUpdate::FillPhysicalObject(Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    using namespace ZT_Message_PhysicalObject_ClientUpdate_Local;
    uFlags = IsDamageEnabled(pxObject) ? kuFlagDamageEnabled : 0u;
    FillShared(*this, pxObject);
}

bool ZT_Message_VehiclePhysicalObject_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using namespace ZT_Message_PhysicalObject_ClientUpdate_Local;
    // The link words follow the head directly and end the record at byte 52. The orientation and
    // position thresholds are tighter than in the other two kinds, so smaller movements count as
    // changes.
    return RegisterHead(pxType, 1, 0.00001f, 0.001f, kxGameHealth) && RegisterLink(pxType, 36);
}
