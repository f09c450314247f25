// The survival outro is a cutscene of the level, started through its
// server controller and waited for until it has played.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

// Returns 0 when the level has no such cutscene, 1 while it is still to be waited for and 2 once
// it has played.
unsigned int ZT_Multiplayer_Neighbours::GetOutroCutsceneState() const
{
    Tolva_Cutscene const* const pxOutro = Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(kszOutroCutscene));
    if (!pxOutro)
        return 0;
    // A cutscene that has not started yet also gives 1, so a caller polling right after
    // StartOutroCutscene does not take it for finished.
    return !pxOutro->HasStarted() || pxOutro->IsPlaying() ? 1 : 2;
}

void ZT_Multiplayer_Neighbours::StartOutroCutscene()
{
    static constexpr unsigned int kuHash = Tolva_GetHashID(kszOutroCutscene);
    unsigned int uGuid = TOLVA_GUID_NONE;
    // Among the idle controllers of this cutscene the lowest guid wins, so the choice does not
    // depend on list order: with guids 40 and 12, 12 is started.
    Tolva_ServerEntity_CutsceneController::GetList().ForEach([&uGuid](Tolva_ServerEntity_CutsceneController const* pxController) {
        if (!pxController->IsPlaying() && Tolva_GetHashID(pxController->GetCutsceneName().c_str()) == kuHash &&
            (uGuid == TOLVA_GUID_NONE || pxController->GetGuid() < uGuid))
            uGuid = pxController->GetGuid();
    });
    if (uGuid == TOLVA_GUID_NONE)
        return;
    // The controller is started by an activate message to its guid, not by a direct call; if no
    // message can be created, nothing is started.
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Entity::kusMsgActivate, 0, 0, nullptr))
    {
        pxMessage->uTargetGuid = uGuid;
        Tolva_Network::Send(pxMessage, true, true);
    }
}
