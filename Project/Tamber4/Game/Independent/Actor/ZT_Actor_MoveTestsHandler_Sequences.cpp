// The move-tests handler's sequences on the actor's own layers: a move
// record becomes its sequence data record and goes out in the
// sequence-start message; a traversal continuation is applied to the
// running traversal here and sent to the other machines as context-sequence
// data (0x8124); the Mount sequence starts with its move-start record as
// the message's raw data.
//
// Threads: main thread (the handler's main update and the move starts).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <memory>
#include <new>

namespace ZT_Actor_MoveTestsHandler_Sequences_Local
{
namespace
{
typedef ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord MoveRecord;

constexpr unsigned int kuNoGuid = 999;
constexpr unsigned short kusMsgContextSequenceData = 0x8124;
constexpr unsigned int kuStreamBytes = 256;

template <typename T>
T* WithPlace(T* pxData, MoveRecord const& rxRecord)
{
    if (pxData)
    {
        pxData->m_xPosition = rxRecord.xPosition;
        pxData->m_xDirection = rxRecord.xDirection;
    }
    return pxData;
}

void FillTraversal(ZT_AnimLayer_SequenceData_ObstacleTraversal& rxData, MoveRecord const& rxRecord)
{
    rxData.m_uTraversalState = static_cast<uint8_t>(rxRecord.eTraversalState);
    rxData.m_uAttractorID = rxRecord.uAttractorId;
}
}  // namespace
}  // namespace ZT_Actor_MoveTestsHandler_Sequences_Local

Tolva_AnimLayer_SequenceData_Base* ZT_Actor_MoveTestsHandler_Neighbours::MakeSequenceData(MoveRecord const& rxRecord)
{
    using namespace ZT_Actor_MoveTestsHandler_Sequences_Local;
    switch (rxRecord.uClass)
    {
    case ZT_SEQUENCEDATA_OBSTACLETRAVERSAL:
    {
        auto* const pxData = WithPlace(new (std::nothrow) ZT_AnimLayer_SequenceData_ObstacleTraversal(), rxRecord);
        if (pxData)
        {
            FillTraversal(*pxData, rxRecord);
            pxData->m_uMovementSpeed = static_cast<uint8_t>(rxRecord.uMovementSpeed);
        }
        return pxData;
    }
    case ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_LADDER:
    {
        auto* const pxData = WithPlace(new (std::nothrow) ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder(), rxRecord);
        if (pxData)
        {
            FillTraversal(*pxData, rxRecord);
            pxData->m_auLadderWords[0] = static_cast<unsigned int>(rxRecord.iRungCount);
            pxData->m_auLadderWords[1] = static_cast<unsigned int>(rxRecord.iStartingRung);
            pxData->m_iLadderType = rxRecord.eLadderType;
        }
        return pxData;
    }
    case ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_MELEE:
    {
        auto* const pxData = WithPlace(new (std::nothrow) ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee(rxRecord.iMeleeType), rxRecord);
        if (pxData)
        {
            FillTraversal(*pxData, rxRecord);
            pxData->m_uMovementSpeed = static_cast<uint8_t>(rxRecord.uMovementSpeed);
            pxData->SetMeleeParams(rxRecord.iMeleeVariant, rxRecord.iMeleeType, rxRecord.bMeleeFlag);
            pxData->m_uPartnerGuid = rxRecord.uPartnerGuid;
        }
        return pxData;
    }
    case ZT_SEQUENCEDATA_EMERGE:
    {
        auto* const pxData = WithPlace(new (std::nothrow) ZT_AnimLayer_SequenceData_Emerge(), rxRecord);
        if (pxData)
            pxData->m_iAimingState = rxRecord.iAimingState;
        return pxData;
    }
    case ZT_SEQUENCEDATA_OBJECTINTERACT:
    {
        auto* const pxData = WithPlace(new (std::nothrow) ZT_AnimLayer_SequenceData_ObjectInteract(), rxRecord);
        if (pxData)
        {
            pxData->m_iInteractionKind = static_cast<int>(rxRecord.uInteractState);
            pxData->m_uContextMoveBlueprint = rxRecord.uInteractionBlueprint;
        }
        return pxData;
    }
    case ZT_SEQUENCEDATA_CONTEXTSEQUENCE:
    {
        auto* const pxData = WithPlace(new (std::nothrow) ZT_AnimLayer_SequenceData_ContextSequence(), rxRecord);
        if (pxData)
            pxData->m_uContextMoveBlueprint = rxRecord.uParameterHash;
        return pxData;
    }
    default:
        return nullptr;
    }
}

// Every traversal the state machine waits on plays as the actor's traversal
// sequence on its own layers: entries, ladder entries, leaps, drops and falls,
// and the melee that continues a traversal. While that sequence plays or
// waits, the entry sequence, the fall sequence and the melee run; once it
// does neither (or never came), the landing and the traversal's sequence
// have ended. An entry completes while the sequence is the layers' current,
// playing one and its manager has no pending pose to chain to.
ZT_Actor_MoveTestsHandler_Neighbours::TraversalSequenceFacts ZT_Actor_MoveTestsHandler_Neighbours::GetTraversalSequenceFacts(
    ZT_ClientEntity_Actor const& rxActor)
{
    unsigned int const uTraversal =
        rxActor.IsAIActor() ? ZT_Actor_MoveTestsHandler::kuAITraversalLayer : ZT_Actor_MoveTestsHandler::kuPlayerTraversalLayer;
    bool const bRunning = rxActor.IsSequenceActive(uTraversal);
    Tolva_Animation_Layer_Handler const* const pxLayers = rxActor.GetLayerHandler();
    bool const bPlaying = rxActor.IsSequenceInProgress(uTraversal) && pxLayers && pxLayers->IsSequenceStatePlaying();
    ZT_Animation_Layer_SequenceManager const* const pxManager = rxActor.GetSequenceManager();
    TraversalSequenceFacts xFacts;
    xFacts.bEntryComplete = bPlaying && !(pxManager && pxManager->HasPendingInterpolationTarget());
    xFacts.bLadderEntryRunning = bRunning;
    xFacts.bLandingEnded = !bRunning;
    xFacts.bFallSequenceActive = bRunning;
    xFacts.bSequenceEnded = !bRunning;
    xFacts.bMeleeRunning = bRunning;
    return xFacts;
}

bool ZT_Actor_MoveTestsHandler_Neighbours::IsSequenceRunning(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequenceHash)
{
    return rxActor.IsSequenceActive(uSequenceHash);
}

void ZT_Actor_MoveTestsHandler_Neighbours::StartSequence(ZT_ClientEntity_Actor& rxActor, unsigned int uSequenceHash, MoveRecord const& rxRecord)
{
    using namespace ZT_Actor_MoveTestsHandler_Sequences_Local;
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxData(MakeSequenceData(rxRecord));
    if (!pxData || uSequenceHash == 0)
        return;
    // The layer system's local flag is the record's interrupt: an
    // interrupting start is taken by the actor's own layers at once.
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(rxActor.GetGuid(), uSequenceHash, rxRecord.bQueued, pxData.get(),
                                                                 rxRecord.bInterrupt, kuNoGuid);
}

// The message's flag bit is its guaranteed bit, and a continuation always
// goes reliably, so the caller's flag changes nothing on the wire.
void ZT_Actor_MoveTestsHandler_Neighbours::CancelSequence(ZT_ClientEntity_Actor& rxActor)
{
    if (Tolva_Animation_Layer_Handler* const pxLayers = rxActor.GetLayerHandler())
        pxLayers->RequestCancelSequence();
}

void ZT_Actor_MoveTestsHandler_Neighbours::RequestContinuation(ZT_ClientEntity_Actor& rxActor, MoveRecord const& rxRecord, bool /*bFlag*/)
{
    using namespace ZT_Actor_MoveTestsHandler_Sequences_Local;
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxData(MakeSequenceData(rxRecord));
    if (!dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal const*>(pxData.get()))
        return;
    rxActor.ProcessObstacleTraversalContinuationMessage(*pxData);
    Tolva_Chunk_Memory_Stream xStream(kuStreamBytes);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(*pxData, xStream);
    unsigned int const uBytes = xStream.GetPosition();
    if (!xStream.GetBuffer() || uBytes == 0 || uBytes > Tolva_NetTransport_System::kuMaxPayloadBytes)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgContextSequenceData, uBytes, 0, xStream.GetBuffer());
    if (!pxMessage)
        return;
    pxMessage->bGuaranteed = true;
    pxMessage->uEntityGuid = rxActor.GetGuid();
    pxMessage->uTargetGuid = rxActor.GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_Actor_MoveTestsHandler_Neighbours::StartMoveStartSequence(ZT_ClientEntity_Actor& rxActor, unsigned int uSequenceHash,
                                                                  ZT_Msg_MoveStart const& rxStart, bool bQueued)
{
    using namespace ZT_Actor_MoveTestsHandler_Sequences_Local;
    uint8_t aucBytes[ZT_Msg_MoveStart::kuBytes];
    rxStart.Write(aucBytes);
    Tolva_Animation_Layer_System::SendStartSequenceMessage(rxActor.GetGuid(), uSequenceHash, bQueued, ZT_Msg_MoveStart::kuBytes, aucBytes,
                                                          false, kuNoGuid, 0);
}
