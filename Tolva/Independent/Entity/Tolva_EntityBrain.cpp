/*
 * Passes an owner's switches to its brain by calling DoHandleMessage directly, and searches the
 * brain's behaviour nodes for a tree that is not loaded. The activity message lives on the stack,
 * while the pause message carries a payload and so is created through Tolva_Network and destroyed
 * here after delivery. Nothing is kept between calls.
 */
#include "Tolva/Independent/Entity/Tolva_EntityBrain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace Tolva_EntityBrain_Local
{
namespace
{
constexpr unsigned short kusMsgActivate = 3;
constexpr unsigned short kusMsgDeactivate = 4;
constexpr unsigned short kusMsgPause = 42;
constexpr unsigned int kuPausePayload = 8;
constexpr unsigned int kuPauseSwitch = 4;

// Depth first: a node is tested before its children, and its children before its next sibling. A
// node whose hash is 0 is skipped, so a result of 0 can only mean that nothing was found.
unsigned int FindUnloadedTree(Kovo_Behaviour const* pxNode, unsigned int uDepth)
{
    // Trees nest far less deeply; the bound only guards a damaged link.
    constexpr unsigned int kuMaxDepth = 256;
    for (; pxNode && uDepth < kuMaxDepth; pxNode = pxNode->GetNextSibling())
    {
        unsigned int const uTree = pxNode->GetBTHashID();
        if (uTree && !Kovo_BehaviourTree_System::GetBT(uTree))
            return uTree;
        if (unsigned int const uBelow = FindUnloadedTree(pxNode->GetFirstChild(), uDepth + 1))
            return uBelow;
    }
    return 0;
}
} // namespace
} // namespace Tolva_EntityBrain_Local

bool Tolva_EntityBrain::IsBrainMessage(unsigned short usMsgID)
{
    switch (usMsgID)
    {
    case 58:
    case 66:
    case 99:
    case 100:
    case 101:
    case 103:
    case 105:
    case 122:
    case 206:
    case 207:
        return true;
    default:
        return false;
    }
}

void Tolva_EntityBrain::SetActive(Kovo_Brain& rxBrain, unsigned int uOwnerGuid, bool bActive)
{
    using namespace Tolva_EntityBrain_Local;
    Tolva_Message xMessage;
    xMessage.uTargetGuid = uOwnerGuid;
    xMessage.uEntityGuid = uOwnerGuid;
    xMessage.usMsgID = bActive ? kusMsgActivate : kusMsgDeactivate;
    rxBrain.DoHandleMessage(&xMessage);
}

void Tolva_EntityBrain::SetPaused(Kovo_Brain& rxBrain, unsigned short usOwnerClassID, bool bPaused)
{
    using namespace Tolva_EntityBrain_Local;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPause, kuPausePayload, usOwnerClassID, nullptr);
    if (!pxMessage)
        return;
    // The whole payload is cleared because only byte 4 is written below: a pause goes out as 00 00
    // 00 00 01 00 00 00.
    std::memset(pxMessage->pData, 0, kuPausePayload);
    static_cast<unsigned char*>(pxMessage->pData)[kuPauseSwitch] = bPaused ? 1 : 0;
    rxBrain.DoHandleMessage(pxMessage);
    // The message is still owned here once DoHandleMessage returns, so each one created is
    // destroyed again.
    Tolva_Network::DestroyMessage(pxMessage);
}

unsigned int Tolva_EntityBrain::FindUnloadedTree(Kovo_Brain const& rxBrain)
{
    // Each root on the stack starts its own search at depth 0; the first unloaded tree ends the
    // walk.
    for (Kovo_Behaviour const* pxRoot = rxBrain.GetTopBehaviour(); pxRoot; pxRoot = pxRoot->GetNextOnStack())
        if (unsigned int const uTree = Tolva_EntityBrain_Local::FindUnloadedTree(pxRoot, 0))
            return uTree;
    return 0;
}
