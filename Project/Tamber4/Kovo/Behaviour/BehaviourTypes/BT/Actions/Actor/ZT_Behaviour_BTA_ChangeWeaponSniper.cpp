/*
 * Swaps the soldier to the slot chosen by a weapon option, trying first in Activate and then in
 * each Update until the hands accept. The option comes from HandleParams or from a saved record,
 * and SlotOfOption turns it into a slot at the moment of the swap.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeaponSniper.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

static_assert(sizeof(ZT_Behaviour_BTA_ChangeWeaponSniper) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

unsigned int ZT_Behaviour_BTA_ChangeWeaponSniper::SlotOfOption(int iWeaponOption)
{
    // The index is the option, so option 1 gives slot 2 and option 2 gives slot 1. The range test
    // comes before the lookup, so -1 or 4 never indexes the table.
    constexpr unsigned int kauSlots[] = {0, 2, 1, 4};
    return iWeaponOption >= 0 && iWeaponOption < 4 ? kauSlots[iWeaponOption] : ZT_WeaponHands::kuNoSlot;
}

void ZT_Behaviour_BTA_ChangeWeaponSniper::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTA_Base::HandleParams(pxParams);
    // The type test makes the cast valid. Null or foreign params leave the earlier option in
    // force.
    if (pxParams && pxParams->IsBaseOrDerivativeOf(kuRecordTypeID))
        m_iWeaponOption = static_cast<ZT_BehaviourParams_BTA_ChangeWeaponSniper const*>(pxParams)->m_iWeaponOption;
}

bool ZT_Behaviour_BTA_ChangeWeaponSniper::DoChangeWeapon() const
{
    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (!rxHands.IsCurrentIdle(uOwner))
        return false;
    rxHands.SwapOnHandToSlot(uOwner, SlotOfOption(m_iWeaponOption));
    return true;
}

bool ZT_Behaviour_BTA_ChangeWeaponSniper::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // An idle weapon lets the node finish within its activation, without waiting for an Update.
    if (DoChangeWeapon())
        SetFinished(true);
    return bActive;
}

void ZT_Behaviour_BTA_ChangeWeaponSniper::Update(float)
{
    // The finished test comes first, so a completed change is not requested again.
    if (!IsFinished() && DoChangeWeapon())
        SetFinished(true);
}

bool ZT_Behaviour_BTA_ChangeWeaponSniper::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved sniper weapon change", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    // Any loaded number will do, because SlotOfOption maps those outside 0 to 3 to no slot.
    return xIn.Read(m_iWeaponOption);
}

void ZT_Behaviour_BTA_ChangeWeaponSniper::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    rxStream << m_iWeaponOption;
}
