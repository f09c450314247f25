// Whether a cutscene holds the camera, as the game's systems ask it: the
// renderer's count of the cutscenes controlling the camera is not 0. The
// input handler then makes the cutscene map current, the client actor's
// damage steps refuse ordinary hits, the HUD closes, the melee kill camera
// ends, squads keep their
// barks and the AI soldiers whose cutscene state is clear step aside
// (deactivate themselves) until it finishes; and while a cutscene camera is
// also the active camera, the AI's line-of-sight rays at players are not
// cast and the players' actors, with the bodies they carry, are neither
// drawn nor cast shadows.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace ZT_Cutscene_CameraHoldAnswers_Local
{
namespace
{
bool IsCameraHeld() { return Tolva_Render::GetNumCutscenesControllingCamera() != 0; }
bool HasCutsceneCamera() { return IsCameraHeld() && Tolva_Cutscene_System::GetActiveCamera() != nullptr; }
} // namespace
} // namespace ZT_Cutscene_CameraHoldAnswers_Local

using ZT_Cutscene_CameraHoldAnswers_Local::HasCutsceneCamera;
using ZT_Cutscene_CameraHoldAnswers_Local::IsCameraHeld;

bool ZT_Actor_InputHandler_Neighbours::IsCutsceneControllingCamera() { return IsCameraHeld(); }
bool ZT_ClientActor_DamageNeighbours::IsCutsceneControllingCamera() { return IsCameraHeld(); }
bool ZT_Actor_HUDHandler_Neighbours::IsCutsceneControllingCamera() { return IsCameraHeld(); }
bool ZT_Melee_Kill_Camera_Neighbours::IsCutsceneControllingCamera() { return IsCameraHeld(); }
bool ZT_SquadBark_Neighbours::IsCutsceneControllingCamera() const { return IsCameraHeld(); }
bool ZT_ServerActor_FrameNeighbours::IsCutsceneControllingCamera() { return IsCameraHeld(); }
bool Kovo_Project_Neighbours::IsCutsceneCameraControlling() { return HasCutsceneCamera(); }

bool ZT_ClientActor_PresentationNeighbours::IsHiddenByCutscene(ZT_ClientEntity_Actor const& rxActor)
{
    if (!HasCutsceneCamera())
        return false;
    if (rxActor.IsPlayer())
        return true;
    if (rxActor.GetCarryState() != ZT_ClientEntity_Actor::kuCarryCarrying)
        return false;
    ZT_ClientEntity_Actor const* const pxCarrier = ZT_ClientEntity_Actor::FindActor(rxActor.GetCarrierGuid());
    return pxCarrier && pxCarrier != &rxActor && pxCarrier->IsPlayer();
}
