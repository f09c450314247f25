// The game's behaviour-framework hooks. An object of its own (no unity
// batch), so that code using game classes alone keeps the neutral hooks.
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_PickItem.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/ChooseNode/ZT_ChooseNode_ScoreItems.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"

#include <new>

// The game's AI system, made by the framework as it initialises.
Kovo_System* Kovo_System::Project_CreateKovoSystem() { return new (std::nothrow) Kovo_Project_System(); }

// The game's parameter records, asked before the framework's own.
Kovo_BehaviourParams* Kovo_BehaviourParams::Project_Create(unsigned int uRecordType, unsigned int uBehaviourType)
{
    return ZT_BehaviourTypes::CreateParams(uRecordType, uBehaviourType);
}

// The game's choose-node score items; the framework's pick items serve.
Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem::Project_Create(unsigned int uType) { return ZT_ChooseNode_CreateScoreItem(uType); }

Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem::Project_Create(unsigned int) { return nullptr; }

// The game's gamescene template factory (its templates carry the stow switch).
Kovo_Gamescene_AnimTemplate_System* Kovo_Gamescene_AnimTemplate_System::Project_CreateAnimTemplateSystem()
{
    return new (std::nothrow) ZT_Gamescene_AnimTemplate_System();
}
