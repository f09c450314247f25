/*
 * Finds or makes the single movement child and files it as tank or truck, so at most one of the
 * two pointers is set. Activate may create the child, while PostLoadInitialise only looks for one
 * that came with the load. The getters pass whichever pointer is set to the installed neighbours
 * object.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleMovement_Neighbours.h"

static_assert(sizeof(ZT_Behaviour_BTA_VehicleMovement) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

void ZT_Behaviour_BTA_VehicleMovement::Keep(Kovo_Behaviour* pxMovement)
{
    // A null child clears both pointers, which the getters take as having no movement.
    bool const bTank = ZT_VehicleMovement_Neighbours::Get().GetVehicleClass(GetBrain()) == kusTankClass;
    m_pxTankMovement = bTank ? pxMovement : nullptr;
    m_pxTruckMovement = bTank ? nullptr : pxMovement;
}

bool ZT_Behaviour_BTA_VehicleMovement::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // Activated again, the node keeps the movement node it made before
    // rather than adding another beside it.
    Kovo_Behaviour* pxMovement = GetChildWithType(this, kuMovementType, false);
    if (!pxMovement)
        pxMovement = CreateChildWithType(kuMovementType, nullptr, true);
    Keep(pxMovement);
    // The node is finished as failed, yet the base's activation answer is still what the caller
    // gets.
    if (!pxMovement)
        Finish(true);
    return bActive;
}

void ZT_Behaviour_BTA_VehicleMovement::PostLoadInitialise()
{
    Kovo_Behaviour_BTA_Base::PostLoadInitialise();
    // Nothing is created here: without a loaded child both pointers stay null until Activate runs.
    Keep(GetChildWithType(this, kuMovementType, false));
}

float ZT_Behaviour_BTA_VehicleMovement::GetDistanceTraveled() const
{
    Kovo_Behaviour const* const pxMovement = GetMovement();
    return pxMovement ? ZT_VehicleMovement_Neighbours::Get().GetDistanceTraveled(*pxMovement) : 0.0f;
}

unsigned int ZT_Behaviour_BTA_VehicleMovement::GetNextSplineGuid() const
{
    Kovo_Behaviour const* const pxMovement = GetMovement();
    return pxMovement ? ZT_VehicleMovement_Neighbours::Get().GetNextSplineGuid(*pxMovement) : kuNoGuid;
}

bool ZT_Behaviour_BTA_VehicleMovement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // Any start but READ_ON ends the read, and the helper's answer becomes the result.
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved vehicle movement", uVersion, kuVersion);
    return true;
}
