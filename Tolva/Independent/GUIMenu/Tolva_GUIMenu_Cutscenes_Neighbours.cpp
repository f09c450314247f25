/*
 * Default answers to the menu cutscenes' questions, passed on to the server controller list, the
 * message network and the cutscene classes. Callers go through the installed object, so a
 * replacement can override the virtual methods. A start takes two steps: look up a guid by name,
 * then send that guid the activation message.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

Tolva_GUIMenu_Cutscenes_Neighbours Tolva_GUIMenu_Cutscenes_Neighbours::s_xDefaults;
Tolva_GUIMenu_Cutscenes_Neighbours* Tolva_GUIMenu_Cutscenes_Neighbours::s_pxInstalled =
    &Tolva_GUIMenu_Cutscenes_Neighbours::s_xDefaults;

void Tolva_GUIMenu_Cutscenes_Neighbours::Install(Tolva_GUIMenu_Cutscenes_Neighbours* pxNeighbours)
{
    // Only the pointer is kept, so the installed object must outlive its use. Null selects the
    // defaults, which keeps Get() from dereferencing null.
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

Tolva_Euler_3& Tolva_GUIMenu_Cutscenes_Neighbours::PlayerControlEuler() { return Tolva_Cutscene_Actor::PlayerControlEuler(); }

unsigned int Tolva_GUIMenu_Cutscenes_Neighbours::FindCutsceneController(char const* szName)
{
    unsigned int uGuid = TOLVA_GUID_NONE;
    if (!szName)
        return uGuid;
    Tolva_ServerEntity_CutsceneController::GetList().ForEach([szName, &uGuid](Tolva_ServerEntity_CutsceneController const* pxController) {
        // The guid test makes the first match win; later controllers of the same name are passed
        // over.
        if (uGuid == TOLVA_GUID_NONE && Tolva_StringUtil::Compare(pxController->GetCutsceneName().c_str(), szName, true) == 0)
            uGuid = pxController->GetGuid();
    });
    return uGuid;
}

void Tolva_GUIMenu_Cutscenes_Neighbours::ActivateController(unsigned int uGuid)
{
    // A failed lookup can be handed straight on: it sends nothing.
    if (uGuid == TOLVA_GUID_NONE)
        return;
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Entity::kusMsgActivate, 0, 0, nullptr))
    {
        pxMessage->uTargetGuid = uGuid;
        Tolva_Network::Send(pxMessage, true, true);
    }
}

void Tolva_GUIMenu_Cutscenes_Neighbours::SkipToEndOfCutscene(Tolva_Cutscene& rxCutscene) { rxCutscene.SkipToEndOfCutscene(); }
