// The player hit neighbours' default reads of a struck entity's own data:
// an actor's incapacitation inputs, an attachment's skin bone, the forced
// damaged part its blueprint names, a shooting-range target's pose and
// whether its struck part scores, and the statistics event of a struck part.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

// Both constants serve as blueprint keys below. The build stops if either one no longer matches
// the hash of its name, where the lookups would otherwise just find nothing.
static_assert(Tolva_GetHashID("ForcedDamagedBodyPart") == ZT_Ballistics_PlayerHit_Neighbours::kuForcedDamagedBodyPart);
static_assert(Tolva_GetHashID("vehicle") == ZT_Ballistics_PlayerHit_Neighbours::kuVehiclePartFamily);

// Reads the actor only, and overwrites just the fields assigned here; whatever else rxOut holds
// stays as the caller left it.
void ZT_Ballistics_PlayerHit_Neighbours::DescribeActorIncapacitation(ZT_ClientEntity_Actor const& rxActor, ZT_Ballistics_HitVictim& rxOut)
{
    constexpr unsigned int kuNone = 999;
    float const fTime = rxActor.GetIncapacitatedTime();
    rxOut.m_fIncapacitationValue = fTime > 0.0f ? fTime : 0.0f; // NaN and negative times too
    rxOut.m_auLinkGuids[0] = rxActor.GetCarriedBodyGuid();
    rxOut.m_auLinkGuids[1] = rxActor.GetCarrierGuid();
    // A parent GUID of 999 stands for no parent, so any other value counts as a link.
    rxOut.m_bLinkObject = rxActor.GetParentGuid() != kuNone;
    rxOut.m_bStateBit2 = (rxActor.GetStateFlags() & (1u << 2)) != 0;
    // An actor without a layer handler reads as inactive with sequence 0. The sequence is also 0
    // when there is a handler but no sequence is in progress.
    Tolva_Animation_Layer_Handler const* const pxLayers = rxActor.GetLayerHandler();
    rxOut.m_bLayerHandlerActive = pxLayers && pxLayers->IsActive();
    rxOut.m_uActiveSequence = pxLayers && rxActor.IsSequenceInProgress() ? pxLayers->GetSequenceHash() : 0u;
}

unsigned int ZT_Ballistics_PlayerHit_Neighbours::AttachmentSkinBone(unsigned int uGuid, int iAttachment)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = pxObject ? pxObject->GetAttachmentManager() : nullptr;
    // The sign is checked before the cast, since -1 would become 4294967295. A missing entity, a
    // missing manager and a negative index all give 0.
    return pxManager && iAttachment >= 0 ? pxManager->GetAttachmentMarkerID(static_cast<unsigned int>(iAttachment)) : 0u;
}

// A name hash continued with text of L characters is the hash times 31^L
// plus the text's own hash (both modulo 2^32), so the state's hash and each
// length in turn give every name the parameter can have.
unsigned int ZT_Ballistics_PlayerHit_Neighbours::FindStateParameter(Tolva_Blueprint const& rxBlueprint, unsigned int uName,
                                                                    unsigned int uState)
{
    // Only the state's hash is known, not its text, so the loop tries one length after another.
    // For a four-letter state the fourth pass holds the hash of the name and dot times 31^4, and
    // adding uState gives the hash of the whole dotted name. Unsigned wrap-around supplies the
    // modulo.
    unsigned int uHead = Tolva_ConcatenateHashID(uName, '.');
    for (unsigned int uLength = 1; uLength <= kuMaxStateNameLength; ++uLength)
    {
        uHead *= 31u;
        unsigned int const uCandidate = uHead + uState;
        // The shortest length that names an existing parameter wins. A state name longer than
        // kuMaxStateNameLength is not found and ends in 0.
        if (rxBlueprint.GetParameterByHashID(uCandidate, true))
            return uCandidate;
    }
    return 0;
}

// Goes from the entity's blueprint to a parts blueprint and reads the forced part there, under the
// attachment's current state if such a parameter exists, else under the plain name. A missing link
// on the way gives 0.
unsigned int ZT_Ballistics_PlayerHit_Neighbours::ForcedDamagedBodyPart(unsigned int uGuid, int iAttachment)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    Tolva_Blueprint const* const pxBlueprint = pxObject ? pxObject->GetBlueprint() : nullptr;
    if (!pxBlueprint || iAttachment < 0)
        return 0;
    unsigned int const uAttachment = static_cast<unsigned int>(iAttachment);
    // The attachment's number is itself the parameter key, and the value is the hash of a parts
    // blueprint in the vehicle family.
    unsigned int const uPartsHash = pxBlueprint->GetParameterAsHash(uAttachment, 0);
    Tolva_Blueprint const* const pxParts =
        uPartsHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuVehiclePartFamily, uPartsHash) : nullptr;
    if (!pxParts)
        return 0;
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = pxObject->GetAttachmentManager();
    unsigned int const uState = pxManager ? pxManager->GetAttachmentState(uAttachment, 0) : 0u;
    unsigned int const uStated = uState ? FindStateParameter(*pxParts, kuForcedDamagedBodyPart, uState) : 0u;
    return pxParts->GetParameterAsHash(uStated ? uStated : kuForcedDamagedBodyPart, 0);
}

// The result tells whether there is a target still standing, and rbScores whether the struck part
// counts, so true with rbScores false is a normal answer. On false the pose and velocity are not
// written.
bool ZT_Ballistics_PlayerHit_Neighbours::FindRangeTarget(unsigned int uGuid, int iAttachment, Tolva_Vector_3& rxPosition,
                                                         Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity, bool& rbScores)
{
    static constexpr unsigned int kuScore = Tolva_GetHashID("Score");
    rbScores = false;
    // A target already shot down (its server half's health gone) takes no
    // more marks.
    ZT_ServerEntity_Container* const pxServer = ZT_ServerEntity_Container::Find(uGuid);
    Tolva_ServerContainerInstance const* const pxServerRoot = pxServer ? pxServer->GetRoot() : nullptr;
    ZT_ClientEntity_Container* const pxClient = ZT_ClientEntity_Container::Find(uGuid);
    // Both halves are needed: health comes from the server's root part, the pose from the client.
    // The negated comparison refuses a NaN health as well.
    if (!pxServerRoot || !pxClient || !(pxServer->GetHealth(pxServerRoot->GetUniqueID()) > 0.0f))
        return false;
    rxPosition = pxClient->GetCurrentPosition();
    rxOrientation = pxClient->GetCurrentOrientation();
    pxClient->GetCurrentVelocity(rxVelocity);
    // The struck part's container-type blueprint is the one its collection holds.
    Tolva_ClientContainerInstance* const pxPart =
        iAttachment >= 0 ? pxClient->FindFromUniqueID(static_cast<unsigned int>(iAttachment)) : nullptr;
    Tolva_ClientContainerInstance_Collection* const pxCollection = pxPart ? pxPart->GetParentCollection() : nullptr;
    // Without a known part the target still stands and its pose is valid; it just does not score.
    if (!pxCollection)
        return true;
    ZT_Container_ClientFunctor_FindContainerTypeBlueprint xType;
    pxCollection->TraverseWith(xType);
    Tolva_Blueprint const* const pxType =
        xType.m_bFound ? Tolva_Blueprint_System::GetBlueprintByHashID(xType.kuType, xType.m_uHash) : nullptr;
    // A type with no Score parameter reads as 0, which does not score.
    rbScores = pxType && pxType->GetParameterAsInt(kuScore, 0) > 0;
    return true;
}

void ZT_Ballistics_PlayerHit_Neighbours::ReportStatisticsEvent(unsigned int uEvent, unsigned int uItemHash)
{
    constexpr unsigned int kuItemTypeAttribute = 2;
    Shared_StatTracker::HandleEvent(uEvent, 1, Shared_StatTracker_EventAttributeData(kuItemTypeAttribute, uItemHash));
}
