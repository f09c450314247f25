/*
 * Fills a move's start message from its record's extra data and clears the owner's move from the
 * client side when the node ends. UpdateMessageData works on the message the framework's action
 * supplies and leaves it alone unless record, extra data, move hash and description all fit.
 * Deactivate runs the framework's part first, then addresses the world by the brain's owner guid.
 * The runtime record is a version word in front of the framework's own.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayMove.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Move_Registry.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

static_assert(sizeof(ZT_Behaviour_BTA_PlayMove) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_PlayMove::UpdateMessageData()
{
    // A missing message, record or extra data returns true: having nothing to fill is no failure.
    // Only the description's own update can return false.
    Tolva_Msg_Move* const pxMessage = GetMoveDataToFill();
    ZT_BehaviourParams_BTA_PlayMove const* const pxRecord = dynamic_cast<ZT_BehaviourParams_BTA_PlayMove const*>(GetParams());
    if (!pxMessage || !pxRecord || !pxRecord->GetExtraData())
        return true;
    // The game's one move with extra data: its start is 112 bytes, which
    // its description made the record's move data.
    if (pxRecord->m_uMoveHash != ZT_Move_Desc_AIMoveWithTargetPosAndOri::kuKey)
        return true;
    auto const* const pxDescription =
        dynamic_cast<ZT_Move_Desc_AIMoveWithTargetPosAndOri const*>(Kovo_BehaviourParams_BTA_PlayMove::FindDescription(pxRecord->m_uMoveHash));
    if (!pxDescription)
        return true;
    Kovo_MetaValue_BehaviourResolver const xResolver(*this);
    // This static_cast is unchecked and relies on the hash test above.
    return pxDescription->UpdateMessageData(xResolver, static_cast<ZT_Msg_AIMoveStart_WithTargetPosAndOri*>(pxMessage), pxRecord->GetExtraData());
}

void ZT_Behaviour_BTA_PlayMove::Deactivate()
{
    Kovo_Behaviour_BTA_PlayMove::Deactivate();
    ZT_FrameworkForms_Neighbours& rxWorld = ZT_FrameworkForms_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    rxWorld.AbortLayerSequence(uOwner);
    // The hash is compared first so that a different move the owner now plays is not stopped.
    if (rxWorld.IsCurrentMove(uOwner, GetMoveHash()))
        rxWorld.SendStopMove(uOwner, GetMoveHash());
}

bool ZT_Behaviour_BTA_PlayMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // A stream that ends inside the version word returns false before the framework's part is
    // read.
    return Tolva_RecordReader(rxStream).Read(uVersion) && Kovo_Behaviour_BTA_PlayMove::ReadFromChunkStream(rxStream);
}

void ZT_Behaviour_BTA_PlayMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_Behaviour_BTA_PlayMove::WriteToChunkStream(rxStream);
}
