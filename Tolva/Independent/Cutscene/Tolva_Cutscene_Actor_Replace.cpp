// The entity a cutscene actor stands in for: hidden while the cutscene
// plays, shown again at its end.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

namespace Tolva_Cutscene_Actor_Replace_Local
{
namespace
{
// The physical object of the guid, else the puppet of the actor controller
// of that guid.
template <class Object, class Controller>
Object* FindStoodInFor(unsigned int uGuid)
{
    if (Object* const pxObject = Object::s_xList.FindEntity(uGuid, true))
        return pxObject;
    Controller const* const pxController = Controller::s_xList.FindEntity(uGuid, true);
    return pxController ? Object::s_xList.FindEntity(pxController->GetPuppetGuid(), true) : nullptr;
}
} // namespace
} // namespace Tolva_Cutscene_Actor_Replace_Local

void Tolva_Cutscene_Actor::HideEntityToReplace(bool bHide)
{
    using namespace Tolva_Cutscene_Actor_Replace_Local;
    m_bHidePending = false;
    if (m_uEntityToReplaceGuid == kuNoEntityToReplace)
        return;
    if (m_pxCutscene && Tolva_Cutscene_Playback::Get().IsServerSide(*m_pxCutscene))
    {
        if (Tolva_ServerEntity_PhysicalObject* const pxServer =
                FindStoodInFor<Tolva_ServerEntity_PhysicalObject, Tolva_ServerEntity_ActorController>(m_uEntityToReplaceGuid))
            pxServer->HideForCutscene(bHide);
        return;
    }
    if (Tolva_ClientEntity_PhysicalObject* const pxClient =
            FindStoodInFor<Tolva_ClientEntity_PhysicalObject, Tolva_ClientEntity_ActorController>(m_uEntityToReplaceGuid))
        pxClient->HideForCutscene(bHide);
    else if (bHide)
        m_bHidePending = true;
}
