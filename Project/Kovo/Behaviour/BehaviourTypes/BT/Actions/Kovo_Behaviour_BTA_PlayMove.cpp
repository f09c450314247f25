/*
 * Turns a node of the behaviour tree into one move on the owner and reports when that move is
 * gone. HandleParams or a save record supplies the move hash and data, and both must be in place
 * before Activate, which has StartMove send them off. From then on nothing is held but the hash
 * and data: ThreadedUpdate polls the owner for the move's end, while HandleMessage and Pause cover
 * the ways it can be cut short. An ownership flag decides whether the data is freed here or left
 * to the params record.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_PlayMove.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_PlayMove.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace Kovo_Behaviour_BTA_PlayMove_Local
{
namespace
{
Tolva_ClientEntity_PhysicalObject* FindClientOwner(Kovo_Brain const& rxBrain)
{
    return Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(rxBrain.GetOwnerGuid(), true);
}

bool HasCurrentMove(Tolva_ClientEntity_PhysicalObject const& rxOwner)
{
    Tolva_Movement_System const* pxMoves = rxOwner.GetMovementSystem();
    return pxMoves && pxMoves->GetCurrentMove();
}

// A start kept by the owner's layers for after their running sequence: the
// move has not begun yet.
bool IsSequencePending(Tolva_ClientEntity_PhysicalObject const& rxOwner)
{
    Tolva_Animation_Layer_Handler const* pxHandler = rxOwner.GetLayerHandler();
    return pxHandler && pxHandler->GetFullBodyData().GetPendingSequence().IsPending() &&
           !(pxHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE);
}
} // namespace
} // namespace Kovo_Behaviour_BTA_PlayMove_Local

Kovo_Behaviour_BTA_PlayMove::Kovo_Behaviour_BTA_PlayMove(Kovo_Brain& rxBrain, unsigned int uTypeID)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain)
{
    SetUpdateOnFinish(true);
}

// Only data read from a save is freed; shared data still belongs to the params record and may be
// in use by other nodes.
Kovo_Behaviour_BTA_PlayMove::~Kovo_Behaviour_BTA_PlayMove()
{
    if (m_bOwnsMoveData)
        Kovo_BehaviourParams_BTA_PlayMove::FreeMoveData(m_pxMoveData);
}

void Kovo_Behaviour_BTA_PlayMove::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTA_Base::HandleParams(pxParams);
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_PlayMove>();
    // A move the node's own record brought (a read node's) is the one it
    // plays: its params give it only their move when it has none.
    if (!pxRecord || m_bOwnsMoveData)
        return;
    // The const is cast away because StartMove writes into this data and a derived
    // UpdateMessageData may fill it; while it is shared, such writes land in the params record.
    m_uMoveHash = pxRecord->m_uMoveHash;
    // Shared with the record, which keeps it for the tree's life.
    m_pxMoveData = const_cast<Tolva_Msg_Move*>(pxRecord->GetMoveData());
    m_bOwnsMoveData = false;
}

// The return value says whether there are params to ask; rbCan is written only then, so a caller
// must set its own default first.
bool Kovo_Behaviour_BTA_PlayMove::GetCanBeInterrupted(bool& rbCan) const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_PlayMove>();
    if (!pxRecord)
        return false;
    rbCan = pxRecord->m_bCanBeInterrupted;
    return true;
}

// Without params the action may be terminated. With params that forbid interruption, the call
// returns true and bCan becomes false, so the result is false.
bool Kovo_Behaviour_BTA_PlayMove::CanTerminate() const
{
    bool bCan = true;
    return !GetCanBeInterrupted(bCan) || bCan;
}

bool Kovo_Behaviour_BTA_PlayMove::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    if (!GetParamsAs<Kovo_BehaviourParams_BTA_PlayMove>())
        return false;
    // A start that fails also marks the action finished, whereas missing params above only refuse
    // the activation.
    if (StartMove())
        return true;
    SetFinished(true);
    return false;
}

bool Kovo_Behaviour_BTA_PlayMove::StartMove()
{
    Kovo_Move_Registry const* pxRegistry = Kovo_System::GetMoveRegistry();
    Kovo_Move_DescNode const* pxDescription = pxRegistry ? pxRegistry->GetMoveDescNodeByHash(m_uMoveHash) : nullptr;
    if (!pxDescription || !m_pxMoveData)
        return false;
    // The size comes from the registered description, not from the data, so whatever
    // UpdateMessageData fills must match that description's layout.
    unsigned int const uSize = pxDescription->GetSizeOfMoveMessage();
    if (!UpdateMessageData())
    {
        Finish(true);
        return false;
    }
    // Cleared after UpdateMessageData, so a derived fill cannot leave the flag set on either of
    // the two sending paths below.
    m_pxMoveData->SetIgnoredByOwner(false);
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // An owner with layered animation plays the move as the layers' sequence
    // of that name, so that the layers blend into and out of it.
    Tolva_ClientEntity_PhysicalObject const* pxOwner = Kovo_Behaviour_BTA_PlayMove_Local::FindClientOwner(GetBrain());
    if (pxOwner && pxOwner->GetLayerHandler())
    {
        Tolva_Animation_Layer_System::SendStartSequenceMessage(uOwner, m_uMoveHash, true, uSize, reinterpret_cast<uint8_t const*>(m_pxMoveData), false,
                                                               Tolva_Animation_Layer_System::kuNoGuid, 0);
        return true;
    }
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgStart, uSize, 0, m_pxMoveData);
    if (!pxMessage)
        return false;
    pxMessage->uTargetGuid = uOwner;
    pxMessage->uEntityGuid = uOwner;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

// The end is recognised by absence: no current move counts as success. The pending test is needed
// beside it, since a start still kept by the layers has no current move either and would look like
// one that had ended.
void Kovo_Behaviour_BTA_PlayMove::ThreadedUpdate(float)
{
    using namespace Kovo_Behaviour_BTA_PlayMove_Local;
    Tolva_ClientEntity_PhysicalObject const* pxOwner = FindClientOwner(GetBrain());
    if (!GetParamsAs<Kovo_BehaviourParams_BTA_PlayMove>() || !pxOwner)
    {
        Finish(true);
        return;
    }
    if (!IsSequencePending(*pxOwner) && !HasCurrentMove(*pxOwner))
        SetFinished(true);
}

// The message's ID alone decides; the move hash in its payload is not compared.
bool Kovo_Behaviour_BTA_PlayMove::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == Tolva_Msg_Move::kusMsgAbort)
        Finish(true);
    return false; // the message stays for the other nodes
}

void Kovo_Behaviour_BTA_PlayMove::SendAbort()
{
    Tolva_Msg_Move const xHeader{m_uMoveHash, 0, 0};
    // Created without a payload, then the header is written straight into the message's own
    // buffer, so the local header need not outlive the call.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgAbort, Tolva_Msg_Move::kuHeaderBytes, 0, nullptr);
    if (!pxMessage)
        return;
    xHeader.Write(pxMessage->pData);
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    pxMessage->uTargetGuid = uOwner;
    pxMessage->uEntityGuid = uOwner;
    Tolva_Network::Send(pxMessage, true, true);
}

void Kovo_Behaviour_BTA_PlayMove::Pause()
{
    using namespace Kovo_Behaviour_BTA_PlayMove_Local;
    Kovo_Behaviour_BTA_Base::Pause();
    Tolva_ClientEntity_PhysicalObject const* pxOwner = FindClientOwner(GetBrain());
    if (!pxOwner)
    {
        Finish(true);
        return;
    }
    // A kept start is dropped before the current move is looked at. If no move is running after
    // that, the pause finishes the action at once and without failure.
    if (IsSequencePending(*pxOwner))
    {
        pxOwner->GetLayerHandler()->ClearPendingSequence();
        pxOwner->GetLayerHandler()->AbortSequence();
    }
    // A running move is ended; its abort message (200) then fails the node.
    if (HasCurrentMove(*pxOwner))
        SendAbort();
    else
        SetFinished(true);
}

bool Kovo_Behaviour_BTA_PlayMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ReadVersionAndBase(rxStream, uVersion))
        return false;
    // A record newer than this code knows is accepted but not read past its base, leaving the hash
    // and data as they were.
    if (uVersion > kuRecordVersion)
        return true;
    if (uVersion <= 2)
        SetUpdateOnFinish(true);
    if (uVersion == 0)
        return true;
    unsigned int uHash = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uHash))
            return false;
    }
    Tolva_Msg_Move* pxData = nullptr;
    // The fourth argument tells the reader whether a size precedes the data, which holds from
    // version 2 on. The old data is freed only after this read, and the new pointer is taken over
    // even when the read reports failure, so the destructor can still free it.
    bool const bOk = Kovo_BehaviourParams_BTA_PlayMove::ReadMoveData(rxStream, uHash, true, uVersion >= 2, pxData);
    if (m_bOwnsMoveData)
        Kovo_BehaviourParams_BTA_PlayMove::FreeMoveData(m_pxMoveData);
    m_uMoveHash = uHash;
    m_pxMoveData = pxData;
    // A record without data leaves the node owning nothing, so a later HandleParams may still give
    // it the params' move.
    m_bOwnsMoveData = pxData != nullptr;
    return bOk;
}

// Shared data is written just like owned data. A node restored from this record therefore holds
// its own copy, which HandleParams then leaves alone.
void Kovo_Behaviour_BTA_PlayMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_uMoveHash;
    Kovo_BehaviourParams_BTA_PlayMove::WriteMoveData(rxStream, m_uMoveHash, m_pxMoveData);
}
