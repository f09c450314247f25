// The bullet camera's side of sharing a sequence: what the firer's camera
// sends, and how a receiving camera rebuilds the same sections from it.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace ZT_BulletCam2_Sync_Local
{
namespace
{
// Shares a bullet-camera sequence between players through one ZT_BulletCam_Synchronisation_Data
// owned by the camera. On the firer's side SendSynchronisation copies the finished sections, path
// and victim poses into it and sends it. On a receiving side
// InitialiseSynchronisedBulletCamFromMessage checks and stores the data, restores the poses and
// marks a start as pending. PostInitialiseSynchronisationBegin then rebuilds the path first and
// the sections on top of it, and relies on that stored data.
constexpr unsigned short kusVictimHit = 0x0024;

Tolva_Blueprint const* PhaseBlueprint(unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, uHash) : nullptr;
}
} // namespace
} // namespace ZT_BulletCam2_Sync_Local

// Takes a snapshot of the camera as it stands, so the sections and path must be complete before
// the call. False when the message could not be packed or made.
bool ZT_BulletCam2::SendSynchronisation()
{
    using namespace ZT_BulletCam2_Sync_Local;
    if (!m_pxSynchronisationData)
        m_pxSynchronisationData = new ZT_BulletCam_Synchronisation_Data();
    ZT_BulletCam_Synchronisation_Data& rxData = *m_pxSynchronisationData;
    // The object is reused between shots, so it is reset first; otherwise the sections and
    // statuses appended below would add to those of an earlier shot.
    rxData = ZT_BulletCam_Synchronisation_Data();
    rxData.uFirerGuid = m_uFirerGuid;
    rxData.uShotTicket = m_uShotTicket;
    rxData.uItemHash = m_uItemHash;
    rxData.uCameraHash = m_uCameraBlueprintHash;
    for (unsigned int u = 0; u < m_uNumSections; ++u)
    {
        ZT_BulletCam2_Guaranteed_Section const& rxSection = *m_apxSections[u];
        ZT_BulletCam_Synchronisation_Data::Section xRecord;
        xRecord.uSectionHash = rxSection.GetBlueprintHash();
        xRecord.uStretchHash = rxSection.GetStretchSection() ? rxSection.GetStretchSection()->GetBlueprintHash() : 0;
        // An index into the path nodes copied below; it stays valid for the receiver because the
        // nodes are sent whole and in the same order.
        xRecord.ucImpactNode = static_cast<unsigned char>(rxSection.GetImpactNodeIndex());
        xRecord.bMirrored = rxSection.IsMirrored();
        // IsGuaranteedHit is what makes the static_cast valid. Parts beyond the record's capacity
        // are left out.
        if (rxSection.IsGuaranteedHit())
            for (ZT_BulletCam2_DamagedBodyPart const& rxPart :
                 static_cast<ZT_BulletCam2_Guaranteed_Hit const&>(rxSection).GetInternalParts())
                if (xRecord.uPartCount < ZT_BulletCam_Synchronisation_Data::kuMaxParts)
                    xRecord.auParts[xRecord.uPartCount++] = rxPart.m_uBodyPartHash;
        rxData.xSections.push_back(xRecord);
    }
    rxData.xNodes.assign(m_axPathNodes, m_axPathNodes + m_uPathNodeCount);
    // The victims' poses at the moment of the shot, up to four.
    for (unsigned int u = 0; u < m_uPathNodeCount && rxData.xStatuses.size() < ZT_BulletCam_Synchronisation_Data::kuMaxStatuses; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axPathNodes[u];
        ZT_ClientEntity_Actor const* const pxActor =
            rxNode.m_usType == kusVictimHit ? ZT_ClientEntity_Actor::FindActor(rxNode.m_uEntityGuid) : nullptr;
        // An actor whose animation handler is of another type gives null here and is skipped
        // without using up a place.
        auto const* const pxHandler = pxActor ? dynamic_cast<ZT_Vertebrate_AnimationHandler const*>(
                                                    pxActor->GetHandler(ZT_ClientActor_HandlerKind::Animation))
                                              : nullptr;
        if (!pxHandler)
            continue;
        rxData.xStatuses.emplace_back();
        rxData.xStatuses.back().StoreStatus(pxHandler, rxNode.m_uEntityGuid);
    }
    return ZT_Message_Synchronise_BulletCam::Send(rxData, m_uFirerGuid);
}

// Takes one sequence at a time: a message is turned down while a camera is active, a start is
// pending or the system is paused. On success it merely prepares the start and builds no sections.
bool ZT_BulletCam2::InitialiseSynchronisedBulletCamFromMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || Tolva_Timers::IsSystemPaused() || m_bActive || m_bSynchronisedStartPending)
        return false;
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    // The message carries the firer's guid, so the player who fired ignores it and keeps the
    // sequence already running there.
    if (pxPlayer && pxPlayer->GetActorGuid() == pxMessage->uEntityGuid)
        return false;
    // Read into a fresh object, so a refused message leaves the data already held untouched. The
    // old data is freed once the new has been accepted, and the camera then owns the new.
    auto* const pxData = new ZT_BulletCam_Synchronisation_Data();
    if (!ZT_Message_Synchronise_BulletCam::Receive(*pxData, *pxMessage))
    {
        delete pxData;
        return false;
    }
    delete m_pxSynchronisationData;
    m_pxSynchronisationData = pxData;
    m_bSynchronised = true;
    for (ZT_Vertebrate_AnimationStatus const& rxStatus : pxData->xStatuses)
        rxStatus.RecreateStatus();
    m_bSynchronisedStartPending = true;
    m_uSynchronisationFrame = Tolva_Timers::GetFrameNumber();
    return true;
}

// Rebuilds the sequence from the stored records instead of drawing sections. The old sections are
// destroyed even if the path then turns out to be unusable.
bool ZT_BulletCam2::PostInitialiseSynchronisationBegin()
{
    using namespace ZT_BulletCam2_Sync_Local;
    if (!m_pxSynchronisationData)
        return false;
    ZT_BulletCam_Synchronisation_Data const& rxData = *m_pxSynchronisationData;
    DestroySections();
    // The path has to be in place before the loop, since the sections are initialised with an
    // index into its nodes.
    if (rxData.xNodes.empty() || !SetPath(rxData.xNodes.data(), static_cast<unsigned int>(rxData.xNodes.size()), rxData.uFirerGuid))
        return false;
    m_uStartNodeCount = m_uPathNodeCount;
    m_uShotTicket = rxData.uShotTicket;
    m_uItemHash = rxData.uItemHash;
    m_uCameraBlueprintHash = rxData.uCameraHash;
    m_bSynchronised = true;
    for (ZT_BulletCam_Synchronisation_Data::Section const& rxRecord : rxData.xSections)
    {
        Tolva_Blueprint const* const pxPhase = PhaseBlueprint(rxRecord.uSectionHash);
        ZT_BulletCam2_Guaranteed_Section* const pxSection =
            pxPhase ? ZT_BulletCam2_Guaranteed_Section::Create(*pxPhase) : nullptr;
        // A record that cannot be built here is skipped and the rest of the sequence goes on
        // without it.
        if (!pxSection)
            continue;
        // The sender's parts go in ahead of Initialise, so they are already set when it runs.
        if (pxSection->IsGuaranteedHit())
            static_cast<ZT_BulletCam2_Guaranteed_Hit*>(pxSection)->SetSynchronisedDamagedBodyParts(rxRecord.uPartCount,
                                                                                                rxRecord.auParts);
        if (!pxSection->Initialise(this, *pxPhase, rxRecord.ucImpactNode, true))
        {
            delete pxSection;
            continue;
        }
        pxSection->InitialiseCameraSidedness();
        // The toggle flips the state and does not set it, so it is called only when the record and
        // the rebuilt section differ.
        if (rxRecord.bMirrored != pxSection->IsMirrored())
            pxSection->ToggleMirrorSection(false);
        // Must come before AddSection, while the last guaranteed section is still the one before
        // this. A stretch hash of 0 gives null and no stretch; a stretch that fails is deleted and
        // the section is kept without it.
        if (Tolva_Blueprint const* const pxStretchBP = PhaseBlueprint(rxRecord.uStretchHash))
            if (ZT_BulletCam2_Stretch_Section* const pxStretch = ZT_BulletCam2_Stretch_Section::Create(*pxStretchBP))
            {
                if (pxStretch->Initialise(this, *pxStretchBP, GetLastGuaranteedSection(), pxSection, true))
                    pxSection->SetStretchSection(pxStretch);
                else
                    delete pxStretch;
            }
        // Until the camera accepts the section it belongs to this loop, which therefore has to
        // delete it.
        if (!AddSection(pxSection))
            delete pxSection;
    }
    if (Tolva_Blueprint const* const pxMain =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType, m_uCameraBlueprintHash))
        InitialiseFromBlueprint(*pxMain);
    bool bQuiet = false;
    // The flag is overwritten only when a record of the shot is found; otherwise m_bQuietShot
    // keeps its value.
    if (ZT_BulletCam2_Neighbours::Get().FindQuietShot(m_uFirerGuid, bQuiet))
        m_bQuietShot = bQuiet;
    // One rebuilt section is enough to start, even if others were skipped.
    return m_uNumSections > 0;
}
