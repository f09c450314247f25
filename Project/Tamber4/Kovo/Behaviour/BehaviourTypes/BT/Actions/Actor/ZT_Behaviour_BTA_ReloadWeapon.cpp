/*
 * Reloads the soldier's current firearm in steps: Activate notes the aim and lowers the weapon,
 * ThreadedUpdate asks for the reload and waits until the weapon is idle again, and Deactivate puts
 * the aim back. The threaded side only raises m_bBarkDue, and Update plays the bark from it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReloadWeapon.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

static_assert(sizeof(ZT_Behaviour_BTA_ReloadWeapon) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_ReloadWeapon::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    m_iReloadState = RELOAD_TO_REQUEST;
    m_bBarkDue = false;
    // The aim must be read before SetAimingState below lowers the weapon. Requested states 1 to 3
    // count as aiming, and Deactivate brings each of them back as 2.
    unsigned int const uAiming = rxHands.RequestedAimingState(uOwner);
    m_bRestoreAim = m_bRestoreAimCopy = uAiming >= 1 && uAiming <= 3;
    rxHands.SetAimingState(uOwner, 0);
    m_bReloadDone = rxHands.HasMasterEquipment(uOwner) && (!rxHands.HasCurrentItem(uOwner) || rxHands.IsCurrentFull(uOwner));
    if (m_bReloadDone)
        Finish(false);
    return bActive;
}

void ZT_Behaviour_BTA_ReloadWeapon::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    ZT_WeaponHands::Get().SetAimingState(GetBrain().GetOwnerGuid(), m_bRestoreAim ? 2 : 0);
}

void ZT_Behaviour_BTA_ReloadWeapon::RequestReload()
{
    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // Returning here leaves RELOAD_TO_REQUEST in place, which is what makes the next threaded
    // update try again.
    if (!rxHands.IsCurrentFirearm(uOwner) || !rxHands.IsCurrentIdle(uOwner))
        return;
    m_iReloadState = RELOAD_RUNNING;
    rxHands.RequestWeaponReload(uOwner);
}

void ZT_Behaviour_BTA_ReloadWeapon::ThreadedUpdate(float)
{
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // Tested ahead of the switch whatever the state, so an item lost even after RELOAD_DONE was
    // set leads to the default case and a failed finish.
    if (rxHands.HasMasterEquipment(uOwner) && !rxHands.HasCurrentItem(uOwner))
        m_iReloadState = RELOAD_NO_ITEM;
    switch (m_iReloadState)
    {
    case RELOAD_TO_REQUEST:
        RequestReload();
        break;
    case RELOAD_RUNNING:
        if (rxHands.IsCurrentFirearm(uOwner) && rxHands.IsCurrentIdle(uOwner))
        {
            // A weapon idle again after the request is taken as reloaded. Finish follows one
            // threaded update later, through RELOAD_DONE, but CanTerminate already answers true.
            m_iReloadState = RELOAD_DONE;
            m_bReloadDone = true;
        }
        else
            m_bBarkDue = true;
        break;
    case RELOAD_DONE:
        Finish(false);
        break;
    default:
        m_bReloadDone = true;
        Finish(true);
        break;
    }
}

void ZT_Behaviour_BTA_ReloadWeapon::Update(float)
{
    if (!m_bBarkDue)
        return;
    m_bBarkDue = false;
    ZT_WeaponHands::Get().PlayBark(GetBrain().GetOwnerGuid(), kuReloadBark);
}

bool ZT_Behaviour_BTA_ReloadWeapon::CanTerminate() const
{
    return m_bReloadDone || ZT_WeaponHands::Get().IsReactingToGrenade(GetBrain().GetOwnerGuid());
}

bool ZT_Behaviour_BTA_ReloadWeapon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved reload", uVersion, kuVersion);
    bool bRestoreAim = m_bRestoreAim;
    bool bRestoreAimCopy = m_bRestoreAimCopy;
    Tolva_RecordReader xIn(rxStream);
    // A flag the record lacks keeps its current value: version 3 brings only the first, version 2
    // neither. The members change only once the reads have succeeded.
    if ((uVersion >= 3 && !xIn.ReadBool(bRestoreAim)) || (uVersion >= 4 && !xIn.ReadBool(bRestoreAimCopy)))
        return false;
    m_bRestoreAim = bRestoreAim;
    m_bRestoreAimCopy = bRestoreAimCopy;
    m_iReloadState = RELOAD_TO_REQUEST;
    return true;
}

void ZT_Behaviour_BTA_ReloadWeapon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    rxStream << m_bRestoreAim << m_bRestoreAimCopy;
}
