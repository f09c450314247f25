// Neutral hooks of the behaviour framework: without the game no queued brain
// message is sent; the destroy hook frees the framework's own plain payloads
// (template and sequence data, 61 and 162, and the send-messages
// decorator's word, 130) and knows no other kind.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_PickItem.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

#include <new>

TOLVA_NEUTRAL_HOOK bool Kovo_Brain_StorageSystem::Project_SendQueuedMessage(Kovo_Brain_QueuedMessage&) { return false; }

TOLVA_NEUTRAL_HOOK bool Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(Kovo_Brain_QueuedMessage& rxMessage)
{
    if (rxMessage.m_uMessageID != 61u && rxMessage.m_uMessageID != 130u && rxMessage.m_uMessageID != 162u)
        return false;
    ::operator delete(rxMessage.m_pData);
    rxMessage.m_pData = nullptr;
    return true;
}

TOLVA_NEUTRAL_HOOK Kovo_System* Kovo_System::Project_CreateKovoSystem() { return nullptr; }

TOLVA_NEUTRAL_HOOK Kovo_BehaviourTree_System* Kovo_BehaviourTree_System::Project_CreateBehaviourTreeSystem() { return nullptr; }

TOLVA_NEUTRAL_HOOK Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem::Project_Create(unsigned int) { return nullptr; }

TOLVA_NEUTRAL_HOOK Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem::Project_Create(unsigned int) { return nullptr; }

TOLVA_NEUTRAL_HOOK Kovo_Gamescene_AnimTemplate_System* Kovo_Gamescene_AnimTemplate_System::Project_CreateAnimTemplateSystem()
{
    return nullptr;
}
