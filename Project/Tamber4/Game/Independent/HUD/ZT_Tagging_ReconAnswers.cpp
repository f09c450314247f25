// The tagging system's default analytics: the local player's object and
// environment tags, each reported under category 1 with the tagging actor's
// own data and what the tagged object or place was.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

namespace ZT_Tagging_ReconAnswers_Local
{
namespace
{
constexpr unsigned int kuTagReconCategory = 1;
// The tagger's record leaves out the fields of this bit.
constexpr unsigned int kuTagReconExclusion = 0x10000u;

// The tagged object's health and destructible bit: the destructible bit is
// its server half's (false when that half is not in this process).
void FillObjectFields(Tolva_Recon_Report& rxReport, Tolva_ClientEntity_PhysicalObject const& rxObject)
{
    // Health comes from the client half, while the destructible bit below needs the server half,
    // looked up under the same guid.
    rxReport.AddFloat(ZT_Recon_Param::xTAG_HEALTH, rxObject.GetHealth());
    Tolva_ServerEntity_PhysicalObject const* const pxServer =
        Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(rxObject.GetGuid(), true);
    bool const bDestructible = pxServer && (pxServer->GetStateFlags() & Tolva_ServerEntity_PhysicalObject::kuDestructible) != 0;
    rxReport.AddBool(ZT_Recon_Param::xTAG_DESTRUCTIBLE, bDestructible);
}

void FillTargetFields(Tolva_Recon_Report& rxReport, unsigned int uTarget)
{
    // A target that no longer has a client entity adds nothing, so the report goes out with the
    // tagger's data alone.
    Tolva_Entity_Client const* const pxEntity = Tolva_Entity_Client::s_xList.FindEntity(uTarget, true);
    if (!pxEntity)
        return;
    char const* szClass = nullptr;
    // The class description is added before the kind is known, so a target matching no branch
    // below still reports its type, or the unknown value when its class has no description.
    if (Tolva_EntityClass_Registry::GetEntityClassificationDescription(pxEntity->GetClassID(), &szClass))
        rxReport.AddStaticString(ZT_Recon_Param::xTARGET_TYPE, Tolva_Recon_Identifier(szClass));
    else
        rxReport.AddStaticString(ZT_Recon_Param::xTARGET_TYPE, Tolva_Recon_Value::xUNKNOWN);
    // The first match ends the chain, which runs from the particular kinds to the general physical
    // object. Asked first, the general lookup would take any vehicle or actor in its list and
    // report only health and the destructible bit. A vehicle therefore adds its own record and
    // never reaches FillObjectFields.
    if (ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uTarget))
        pxVehicle->RecordReconData(rxReport, true);
    else if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uTarget))
        pxActor->RecordReconData(rxReport, true, kuTagReconExclusion);
    else if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uTarget))
        rxReport.AddBlueprintName(ZT_Recon_Param::xTAG_TYPE, pxContainer->GetBlueprint());
    else if (Tolva_ClientEntity_PhysicalObject const* const pxObject = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uTarget, true))
        FillObjectFields(rxReport, *pxObject);
}
} // namespace
} // namespace ZT_Tagging_ReconAnswers_Local

void ZT_Tagging_Neighbours::FillTagReport(Tolva_Recon_Report& rxReport, ZT_ClientEntity_Actor const& rxTagger, unsigned int uTarget,
                                          bool bEnvironment, Tolva_Vector_3 const& xPosition)
{
    // The tagger's data goes in for both sorts of tag. The second argument is false here and true
    // where FillTargetFields records a vehicle or an actor, which keeps the two roles apart when
    // one actor tags another.
    rxTagger.RecordReconData(rxReport, false, ZT_Tagging_ReconAnswers_Local::kuTagReconExclusion);
    // Only one of the last two arguments is used: an environment tag ignores uTarget, and an
    // object tag ignores xPosition.
    if (bEnvironment)
        rxReport.AddVector(ZT_Recon_Param::xTAG_POS, xPosition);
    else
        ZT_Tagging_ReconAnswers_Local::FillTargetFields(rxReport, uTarget);
}

void ZT_Tagging_Neighbours::ReportTag(unsigned int uTarget, bool bEnvironment, Tolva_Vector_3 const& xPosition)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // The player's own actor pointer is tried first. When it is null, the actor is looked up by
    // the guid the player holds, so a tag is still reported if only that lookup succeeds.
    ZT_ClientEntity_Actor const* pxTagger = pxPlayer ? pxPlayer->GetActor() : nullptr;
    if (!pxTagger && pxPlayer)
        pxTagger = ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid());
    // FillTagReport takes the tagger by reference, so without an actor the report is dropped
    // before any event is raised.
    if (!pxTagger)
        return;
    // The same flag picks the event here and the fields in FillTagReport, so the two must be given
    // the same value for an event to carry its matching fields.
    Tolva_Recon_Identifier const& rxEvent = bEnvironment ? ZT_Recon_Event::xTAG_ENVIRONMENT : ZT_Recon_Event::xTAG_OBJECT;
    // The lambda captures by reference, including the local pxTagger and the caller's position, so
    // it may run only while this call is in progress. Keeping it for later would leave it reading
    // dead locals.
    Tolva_Recon::Report(rxEvent, ZT_Tagging_ReconAnswers_Local::kuTagReconCategory, [&](Tolva_Recon_Report& rxReport) {
        FillTagReport(rxReport, *pxTagger, uTarget, bEnvironment, xPosition);
    });
}
