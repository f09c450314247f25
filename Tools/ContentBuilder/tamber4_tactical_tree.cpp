#include "Tools/ContentBuilder/tamber4_tactical_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <memory>

namespace Tamber4_TacticalSamples
{
namespace
{
// The game's object kind of the tactical nodes (its type-8 item reads the
// framework's record, so the framework's item writes it).
constexpr unsigned int kuTacticalNodeKind = 1001;

Kovo_BehaviourParams* MakeChoice()
{
    auto* pxChoose = new Kovo_BehaviourParams_BTA_ChooseNode();
    Kovo_ChooseNode_Settings& rxSettings = pxChoose->m_xSettings;
    if (auto* pxKind = static_cast<Kovo_ChooseNode_ScoreItem_ObjectType*>(
            Kovo_ChooseNode_ScoreItem::Create(Kovo_ChooseNode_ScoreItem::TYPE_OBJECT_TYPE)))
    {
        pxKind->m_uObjectType = kuTacticalNodeKind;
        rxSettings.SetObjectTypeItem(pxKind);
    }
    auto* pxClass = new Kovo_ChooseNode_ScoreItem_NodeType();
    pxClass->m_uClassID = kusTacticalNodeClass;
    rxSettings.AddScoreItem(pxClass);
    // Nothing reads the choice yet: the level has no global blackboard to
    // take it, so the action fails and its decorator answers success.
    auto* pxSucceed = new Kovo_BehaviourParams_BTD_AlwaysSucceed();
    pxSucceed->LinkChild(pxChoose);
    return pxSucceed;
}

// For ever: idle for the period, then choose a tactical node (the idle
// first: a step that fails as it activates would end the loop).
Kovo_BehaviourTree* MakeChooserTree()
{
    auto* pxIdle = new Kovo_BehaviourParams_BTD_Timer();
    pxIdle->m_xDuration = Kovo_MetaValue::MakeLiteral(kfChoicePeriod);
    pxIdle->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(pxIdle);
    pxSteps->LinkChild(MakeChoice());
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(pxSteps);
    auto* pxTree = new Kovo_BehaviourTree(Tolva_GetHashID(kszChooserTree));
    pxTree->AdoptNodes(pxLoop);
    return pxTree;
}

} // namespace

void WriteChooserTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(kuTrees);
    std::unique_ptr<Kovo_BehaviourTree> const pxTree(MakeChooserTree());
    pxTree->WriteToChunkStream(out);
    out.WriteChunk_End();
}

void AddChooserTree()
{
    Kovo_BehaviourTree* const pxTree = MakeChooserTree();
    if (!Kovo_BehaviourTree_System::AddBT(pxTree))
        delete pxTree;
}
} // namespace Tamber4_TacticalSamples
