// The front end's scene as the menus find it: the loadout page's preview
// character and the projector lights, one console line.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Parameters.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// Gathers its figures by reading the entity lists and prints them, changing nothing in the scene.
// The actor is looked up by one fixed guid on the server and client sides separately, so a half
// that is missing shows as "no".
void ZT_FrontEnd_Neighbours::ReportScene()
{
    unsigned int const uGuid = ZT_FrontEnd_Loadout::kuFrontEndActorGuid;
    unsigned int uLights = 0, uClientLights = 0;
    // Walks the server's lights and looks for a client light under the same guid. The client count
    // therefore can't exceed the server count, and a client light without a server half is not
    // counted.
    Tolva_ServerEntity_DynamicLight::s_xList.ForEach([&](Tolva_ServerEntity_DynamicLight* pxLight) {
        // This return leaves the lambda for one light, and the walk goes on with the next.
        if (pxLight->GetParameters().m_uLightType != Tolva_DynamicLight_Parameters::LIGHT_TYPE_PROJECTOR)
            return;
        ++uLights;
        if (Tolva_ClientEntity_DynamicLight::s_xList.FindEntity(pxLight->GetGuid(), true))
            ++uClientLights;
    });
    Tolva_CommandConsole::Printf("Front end: scene preview character %u (server %s, client %s), %u projector lights (%u client halves)", uGuid,
                                 ZT_ServerEntity_Actor::FindActor(uGuid) ? "yes" : "no", ZT_ClientEntity_Actor::FindActor(uGuid) ? "yes" : "no",
                                 uLights, uClientLights);
}
