// The HUD console's default answers about the objective marker selected on
// the full-screen map: its short text and its distance from the local
// player's actor (to the physical object it is attached to when that
// exists, else to the marker itself).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

namespace ZT_HUD_MapSelectionAnswers_Local
{
namespace
{
ZT_ClientEntity_ObjectiveMarker const* SelectedMarker()
{
    return ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(ZT_Actor_MainMap::GetSelectedObjectiveMarkerGuid(), true);
}
}  // namespace
}  // namespace ZT_HUD_MapSelectionAnswers_Local

wchar_t const* ZT_HUD_ConsoleNeighbours::GetSelectedMarkerShortText()
{
    ZT_ClientEntity_ObjectiveMarker const* const pxMarker = ZT_HUD_MapSelectionAnswers_Local::SelectedMarker();
    if (!pxMarker)
        return nullptr;
    ZT_ObjectiveMarker_Presentation const& rxText = pxMarker->GetPresentation();
    if (!Tolva_HashedLocalisedText::IsValidString(rxText.auShortText[0], rxText.auShortText[1]))
        return nullptr;
    return Tolva_HashedLocalisedText::GetString(rxText.auShortText[0], rxText.auShortText[1]);
}

bool ZT_HUD_ConsoleNeighbours::GetSelectedMarkerDistance(float& rfMetres)
{
    ZT_ClientEntity_ObjectiveMarker const* const pxMarker = ZT_HUD_MapSelectionAnswers_Local::SelectedMarker();
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor();
    if (!pxMarker || !pxPlayer)
        return false;
    Tolva_Vector_3 xTarget = pxMarker->GetCurrentPosition();
    if (pxMarker->GetAttachToGuid() != TOLVA_GUID_NONE)
        if (Tolva_ClientEntity_PhysicalObject const* const pxObject =
                Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(pxMarker->GetAttachToGuid(), true))
            xTarget = pxObject->GetCurrentPosition();
    rfMetres = (xTarget - pxPlayer->GetCurrentPosition()).Magnitude();
    return true;
}
