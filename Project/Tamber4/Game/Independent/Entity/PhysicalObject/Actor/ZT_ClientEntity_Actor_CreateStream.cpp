#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <memory>
#include <new>

// The run's two halves around the physical object's data.
struct ZT_ClientEntity_Actor::PendingCreate
{
    ZT_Actor_CreateStream::Fields xFields;
    Tolva_Animation_Layer_SaveData xLayerData;
    float fTime = 0.0f;
};

namespace ZT_ClientEntity_Actor_CreateStream_Local
{
namespace
{
// The flag bases come with the local player's actor, to a client.
void ApplyFlagStartPositions(ZT_Actor_CreateStream::Fields const& rxFields)
{
    if (!rxFields.uFlagTeams || !Tolva_Network::GetProjectClientMessageHandler())
        return;
    ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    if (!pxMode)
        return;
    // Raw floats off the wire: a base that is not a number would place the
    // flag effects nowhere, so it keeps the one it has.
    for (unsigned int u = 0; u < rxFields.uFlagTeams && u < ZT_Actor_CreateStream::kuMaxFlagTeams; ++u)
    {
        float const (&rafPosition)[3] = rxFields.aafFlagStartPositions[u];
        if (std::isfinite(rafPosition[0]) && std::isfinite(rafPosition[1]) && std::isfinite(rafPosition[2]))
            pxMode->SetFlagStartPosition(u, rafPosition);
    }
}
} // namespace
} // namespace ZT_ClientEntity_Actor_CreateStream_Local

unsigned int ZT_ClientEntity_Actor::GetOptionalSkinElementMask(unsigned int uGuid)
{
    unsigned int const g = uGuid ^ (uGuid << 11);
    return (g >> 8) ^ g ^ kuOptionalSkinElementSalt;
}

void ZT_ClientEntity_Actor::ApplySkinElementLists(unsigned int uBlueprintHash)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    Tolva_Blueprint const* const pxSet = uBlueprintHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSkinElementSetType, uBlueprintHash) : nullptr;
    if (!pxAnimation || !pxSet)
        return;
    Tolva_Collection_Vector<unsigned int> xElements;
    pxSet->EnumerateParamsIntoCollection(Tolva_GetHashID("Element"), 2, xElements);
    for (unsigned int u = 0; u < xElements.GetCount(); ++u)
        pxAnimation->SetSkinElementVisibility(static_cast<int>(xElements[u]), true);
    // The optional list: the guid picks which of its first 32 are shown, so
    // that soldiers of one blueprint differ and each keeps its look.
    Tolva_Collection_Vector<unsigned int> xOptional;
    pxSet->EnumerateParamsIntoCollection(Tolva_GetHashID("OptionalElement"), 2, xOptional);
    unsigned int const uMask = GetOptionalSkinElementMask(GetGuid());
    for (unsigned int u = 0; u < xOptional.GetCount() && u < 32; ++u)
        if (uMask & (1u << u))
            pxAnimation->SetSkinElementVisibility(static_cast<int>(xOptional[u]), true);
}

bool ZT_ClientEntity_Actor::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    auto const pxRun = std::make_unique<ZT_Actor_CreateStream::Run>();
    if (!pxRun->Read(rxStream, GetGuid()))
        return false;
    if (pxRun->IsEmpty())
        return true;
    auto const pxPending = std::make_unique<PendingCreate>();
    pxPending->fTime = fTime;
    pxPending->xFields.uFlagTeams = ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()) ? ZT_Actor_CreateStream::kuMaxFlagTeams : 0u;
    Tolva_BitUnpacker xUnpacker = pxRun->GetUnpacker();
    if (!ZT_Actor_CreateStream::UnpackHead(xUnpacker, pxPending->xFields))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: create stream cut short; refused", GetGuid());
        return false;
    }
    // The local player's actor is known as such before the physical
    // object's part is read: its inventory copy is the master only when
    // the object is the local player's (the role itself is applied with
    // the other fields below).
    if (pxPending->xFields.uPlayerInfoGuid != kuNoGuid && pxPending->xFields.uPlayerInfoGuid == ZT_Game_Core::GetPlayerGuid())
        SetLocalPlayer(true);
    // The physical object reads its part, then UnpackCreateTail the body;
    // OnCreateStreamRead applies the actor's fields once all are read.
    m_pxPendingCreate = pxPending.get();
    bool const bRead = ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime);
    m_pxPendingCreate = nullptr;
    return bRead;
}

bool ZT_ClientEntity_Actor::UnpackCreateTail(Tolva_BitUnpacker& rxUnpacker)
{
    return !m_pxPendingCreate || ZT_Actor_CreateStream::UnpackBody(rxUnpacker, m_pxPendingCreate->xFields, m_pxPendingCreate->xLayerData);
}

void ZT_ClientEntity_Actor::OnCreateStreamRead(unsigned int uPhysicalFlags)
{
    ZT_ClientEntity_PhysicalObject::OnCreateStreamRead(uPhysicalFlags);
    if (m_pxPendingCreate)
        ApplyCreateFields(*m_pxPendingCreate);
}

void ZT_ClientEntity_Actor::ApplyCreateRole(PendingCreate const& rxCreate)
{
    ZT_Actor_CreateStream::Fields const& f = rxCreate.xFields;
    if (f.uPlayerInfoGuid != kuNoGuid && f.uPlayerInfoGuid == ZT_Game_Core::GetPlayerGuid())
        SetLocalPlayer(true);
    if (f.IsPlayer())
    {
        if (!IsPlayer() || m_uPlayerInfoGuid != f.uPlayerInfoGuid)
            MakePlayer(f.uPlayerInfoGuid);
        EnsureHandler(kHandlerAnimation);
        if (!IsLocalPlayer())
            m_ucControlBits = static_cast<unsigned char>(f.GetControlState() & 3u);
        return;
    }
    if (!IsAIActor())
        MakeAI(f.uPlayerInfoGuid);
    m_ucControlBits = static_cast<unsigned char>(f.GetControlState() & 3u);
    if (GetBlueprintHash())
        EnsureHandler(kHandlerAnimation);
}

void ZT_ClientEntity_Actor::ApplyCreateFields(PendingCreate const& rxCreate)
{
    ZT_Actor_CreateStream::Fields const& f = rxCreate.xFields;
    // Before the role: the animation handler it makes reads them.
    m_auCreateStreamSkinHashes[0] = f.auSkinHashes[0];
    m_auCreateStreamSkinHashes[1] = f.auSkinHashes[1];
    m_uCreateStreamTemplateFlags = f.uTemplateFlags & 7u;
    ApplyCreateRole(rxCreate);
    SetAimDirection(f.xAimDirection, rxCreate.fTime);
    // A saved game's AI aims where its half aimed when saved (where its
    // server half was read aiming when the record holds no half's own), not
    // in the message's compressed direction: its brain turns the aim on from
    // there a step a frame.
    if (HasState(kusStateFromSaveBuffer) && IsAIActor())
        if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
            SetAimDirection(pxServer->GetSavedClientFacing().bHeld ? pxServer->GetSavedClientFacing().xAimDirection : pxServer->GetAimDirection(0),
                            rxCreate.fTime);
    m_xCameraDirection = f.xCameraDirection;
    m_xMovementDirection = f.xMovementDirection;
    // A saved game's local player aims and looks as its own half did when
    // it was saved (its camera gives it the look, which no message carries).
    if (HasState(kusStateFromSaveBuffer) && IsLocalPlayer())
        if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
            if (ZT_ServerEntity_Actor::SavedClientFacing const& rxSaved = pxServer->GetSavedClientFacing(); rxSaved.bHeld)
            {
                SetAimDirection(rxSaved.xAimDirection, rxCreate.fTime);
                m_xCameraDirection = rxSaved.xCameraDirection;
            }
    // And its body rig goes on from where the saved one's smoothing stood
    // (a rig made anew aims and looks straight ahead).
    if (HasState(kusStateFromSaveBuffer))
        TakeSavedBodyRigFromServerHalf();
    // A saved game's AI half, whose server half moves its body, stands
    // where that half was read and faces as it faced itself when saved, not
    // at the message's compressed place and turn, which it would show until
    // its server half's updates reach it.
    if (HasState(kusStateFromSaveBuffer) && IsAIActor())
        if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
            if (pxServer->GetSavedClientFacing().bHeld && pxServer->GetPhysicsObject())
                ZT_ClientEntity_PhysicalObject::TeleportTo(pxServer->GetPosition(), pxServer->GetSavedClientFacing().xOrientation);
    // And where the record holds the saved half's shown pose, it shows that
    // in the load's frame and its server half's poses from the saved one's
    // samples on, as far behind them as the saved one.
    if (HasState(kusStateFromSaveBuffer) && IsAIActor())
        TakeSavedShownPoseFromServerHalf();
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetIgnore(false);
    // A local AI actor's half has no speed of its own until its first
    // update either: it starts at its server half's (a loaded checkpoint's
    // walker walks on from the first frame).
    if ((!IsLocalActor() || IsAIActor()) && f.uMovementSpeed != m_uMovementSpeed)
    {
        m_uPreviousMovementSpeed = m_uMovementSpeed;
        m_uMovementSpeed = f.uMovementSpeed;
        SetRoleFlag(kuRoleSpeedChanged, true);
    }
    if (!IsLocalActor())
    {
        m_uStance = f.uStance;
        m_uTraversalState = f.iObstacleTraversalState > 0 ? static_cast<unsigned int>(f.iObstacleTraversalState) : 0u;
    }
    else if (f.uStance <= 3)
    {
        // A create is read once, by a half that has no stance of its own
        // yet (the level's start, or a loaded checkpoint rebuilding the
        // local player's half): it starts in its server half's stance, or
        // its first commands would stand a crouched player up.
        m_uPreviousStance = m_uStance;
        m_uStance = f.uStance;
        // A saved game's half starts in its own saved stance, which may
        // stand apart from its server half's while its request waits.
        ZT_ServerEntity_Actor const* const pxServer =
            HasState(kusStateFromSaveBuffer) ? ZT_ServerEntity_Actor::FindActor(GetGuid()) : nullptr;
        if (pxServer && pxServer->GetSavedClientStance().bHeld)
        {
            m_uStance = pxServer->GetSavedClientStance().uStance;
            m_uPreviousStance = pxServer->GetSavedClientStance().uPreviousStance;
            RequestLocalStance(pxServer->GetSavedClientStance().uRequestedStance);
            m_fStanceTimer = pxServer->GetSavedClientStance().fTimer;
        }
    }
    InitialiseVocalsFromBlueprint(GetBlueprintTypeHash(), GetBlueprintHash());
    InitFromBlueprint();
    ApplySkinElementLists(f.uSkinElementBlueprintHash);
    SetRoleFlag(kuRoleDeadBody, f.bDeadBody);
    m_xHandOver.uTurretGuid = f.uTurretGuid;
    SetVehicle(f.iVehicleType < 0 ? kuNoVehicle : static_cast<unsigned int>(f.iVehicleType),
               f.iPassengerSeat < 0 ? kuNoVehicle : static_cast<unsigned int>(f.iPassengerSeat));
    m_uCarriedBodyGuid = f.uCarriedBodyGuid;
    m_xPropertyMembers.uDesignerFlags = f.uDesignerFlags & 0x1Fu;
    for (unsigned int i = 0; i < 4; ++i)
        m_xPropertyMembers.abMirroredCDEF[i] = f.abMirroredCDEF[i];
    m_xPropertyMembers.bMirroredH = f.bMirroredH;
    m_xPropertyMembers.fAIFloatA = f.fAIFloatA;
    m_xPropertyMembers.iKeptIntD = f.iKeptIntD;
    m_uCarrierGuid = f.uCarrierGuid;
    m_uStateFlags = f.uCarriedBodyGuid != kuNoGuid ? m_uStateFlags | kuStateCarryingBody : m_uStateFlags & ~kuStateCarryingBody;
    m_uInteractionFlags = f.uCarrierGuid != kuNoGuid ? m_uInteractionFlags | kuInteractBeingCarried : m_uInteractionFlags & ~kuInteractBeingCarried;
    if (!m_pxLayerSaveData)
        m_pxLayerSaveData = new (std::nothrow) Tolva_Animation_Layer_SaveData;
    if (m_pxLayerSaveData)
        *m_pxLayerSaveData = rxCreate.xLayerData;
    if (f.bCarryingFlag)
        ZT_ClientActor_Neighbours::Get().AttachFlag(*this);
    if (IsLocalPlayer())
        ZT_ClientEntity_Actor_CreateStream_Local::ApplyFlagStartPositions(f);
}
