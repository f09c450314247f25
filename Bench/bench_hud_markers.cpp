// The HUD's world-marker walk over 1,000 ammunition crates (the alpha band,
// the screen clamp, the icon statics and the tinted draw of one group)
// against a hand-written loop over a std::vector doing the same maths.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Used both to build the crates and to count items, so the rates of the four benchmarks are all
// per crate.
constexpr unsigned int kuCrates = 1000;
using Handler = ZT_Actor_HUDHandler;

// Sets up the engine state and the objects that all four benchmarks share. The crates exist twice,
// as entities for the handler and the list walks, and as bare positions for the plain loop.
struct World
{
    World()
    {
        // The engine-wide state comes first: class lists, viewport, camera and game mode are set
        // before the first entity is constructed.
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Viewport::Test_SetSize(1280, 720);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
        pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 11340);
        pxPlayer = std::make_unique<ZT_Player>(11341);
        // The player is tied to the actor by guid and pointer, then made the local player, before
        // the handler is built on the same actor.
        pxPlayer->SetActor(pxActor->GetGuid(), pxActor.get());
        ZT_Game_Core::SetLocalPlayer(pxPlayer.get());
        pxHandler = std::make_unique<Handler>(*pxActor);
        Handler::Test_SetGlobalHUDAlpha(1.0f);
        // The clamp area is the 1280 by 720 viewport less a margin of 40 on each side.
        xBounds.SetVirtualScreenRect(Tolva_Bounding_Rectangle(40, 40, 1240, 680));
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(42), static_cast<GUIMENU_ID>(9), &xBounds);
        // The handler gets these two widgets through the front end's registry, while the plain
        // loop uses the same objects straight from World, so both draw into the same group.
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(281), static_cast<GUIMENU_ID>(9), &xGroup);
        for (unsigned int u = 0; u < kuCrates; ++u)
        {
            // Spread from 2 m to 25 m ahead and to the sides.
            Tolva_Vector_3 const xAt(static_cast<float>(u % 40) - 20.0f, 0.0f, 2.0f + static_cast<float>(u % 23));
            // Crate guids start at 12000, clear of the actor's 11340 and the player's 11341.
            apxCrates.push_back(std::make_unique<ZT_ClientEntity_AmmoCrate>(12000 + u));
            apxCrates.back()->TeleportTo(xAt, Tolva_Matrix_3x3());
            // Stored in creation order, so the plain loop meets the same points in the same order
            // as the crates were made.
            axPositions.push_back(xAt);
        }
    }
    // Members are destroyed in reverse order, so the crates go first, then the handler and the
    // player, and last the actor that both were given. Keep the actor declared ahead of them.
    std::unique_ptr<ZT_ClientEntity_Actor> pxActor;
    std::unique_ptr<ZT_Player> pxPlayer;
    std::unique_ptr<Handler> pxHandler;
    Tolva_GUIMenu_Root xBounds;
    Tolva_GUIMenu_Widget_Group xGroup;
    std::vector<std::unique_ptr<ZT_ClientEntity_AmmoCrate>> apxCrates;
    std::vector<Tolva_Vector_3> axPositions;
};

// Built on the first call and kept until the program ends. Each benchmark calls it ahead of its
// timed loop, so the setup is not measured.
World& TheWorld()
{
    static World s_xWorld;
    return s_xWorld;
}

void BM_MarkerWalk(benchmark::State& rxState)
{
    World& rxWorld = TheWorld();
    for (auto _ : rxState)
    {
        rxWorld.pxHandler->RenderAmmoCrateMarkers();
        benchmark::DoNotOptimize(Handler::s_fIconRotation);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuCrates);
}

// The same maths over a plain vector: the band alpha, the clamp, the icon
// statics and the tinted draw.
void BM_PlainLoop(benchmark::State& rxState)
{
    World& rxWorld = TheWorld();
    // Read once outside the loop, as nothing here moves or resizes the bounds between iterations.
    Tolva_Bounding_Rectangle const xBounds = rxWorld.xBounds.GetScaledWorldBounds();
    Tolva_GUIMenu_Widget_Group& rxGroup = rxWorld.xGroup;
    float const fNear = 5.0f, fFar = 20.0f;
    for (auto _ : rxState)
    {
        Tolva_Vector_3 const& rxFrom = rxWorld.pxActor->GetCurrentPosition();
        for (Tolva_Vector_3 const& rxAt : rxWorld.axPositions)
        {
            float const fX = rxAt.x - rxFrom.x, fY = rxAt.y - rxFrom.y, fZ = rxAt.z - rxFrom.z;
            float const fD = std::sqrt(fX * fX + fY * fY + fZ * fZ);
            float fAlpha = 0.0f;
            if (fNear <= fD && fD <= fFar)
            {
                // The alpha is a triangle over the band: 1 in the middle at 12.5, 0 at 5 and at
                // 20. A distance of 8.75 gives fT = 3.75 / 7.5 = 0.5 and so an alpha of 0.5.
                float const fHalf = (fFar - fNear) * 0.5f;
                float const fT = std::fabs(fNear + fHalf - fD) / fHalf;
                fAlpha = fT < 1.0f ? 1.0f - fT : 0.0f;
            }
            // Crates outside the band, or exactly on its ends, stop here and cost only the
            // distance. The clamp and the draw run just for visible markers.
            if (!(fAlpha > 0.0f))
                continue;
            ZT_Maths::ScreenClamp const xClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxAt, xBounds, rxGroup);
            // These statics are shared by all markers and overwritten for each one, so they must
            // be set before the group's Update and Render below. After the loop they hold the last
            // drawn marker's values.
            Handler::s_fIconDistanceFromEdge = xClamp.fEdgeFactor;
            Handler::s_fIconDistanceFromCentreElliptical = xClamp.fOutOfScreen;
            // Turns the angle into a fraction of a full turn: pi becomes 0.5 and 2 pi becomes 1.
            // Negative angles end up at 0 after the clamp on the next line.
            float const fRotation = xClamp.fAngle / ZT_Maths::kfPi * 0.5f;
            Handler::s_fIconRotation = fRotation < 0.0f ? 0.0f : (fRotation > 1.0f ? 1.0f : fRotation);
            // One group is reused for every marker, so tint and position have to be set again
            // before each draw, or it would show the previous marker's.
            rxGroup.SetColour(1.0f, 1.0f, 1.0f, fAlpha);
            rxGroup.Reposition(Tolva_Vector_2(xClamp.fScreenX, xClamp.fScreenY));
            rxGroup.Update(Tolva_Timers::GetFrameTime());
            rxGroup.Render(0);
        }
        benchmark::DoNotOptimize(Handler::s_fIconRotation);
    }
    // Counts every crate, including those the alpha test skipped, to match the other benchmarks.
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuCrates);
}
// The floor of any walk over the entity list: each crate's activity and
// position read through the list's iterator, nothing drawn.
void BM_ListWalkOnly(benchmark::State& rxState)
{
    // Called for its side effect: the crates in the list are created by the World constructor, and
    // this benchmark may be the first or only one to run.
    TheWorld();
    for (auto _ : rxState)
    {
        float fSum = 0.0f;
        // The walk ends when GetCurrent returns null. It is called again for the activity test and
        // the position, so those calls are part of the measured floor.
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_AmmoCrate> xIt(ZT_ClientEntity_AmmoCrate::GetList(), true); xIt.GetCurrent();
             xIt.Next())
            if (xIt.GetCurrent()->IsEntityActive())
                fSum += xIt.GetCurrent()->GetCurrentPosition().z;
        // Publishing the sum keeps the compiler from dropping the position reads.
        benchmark::DoNotOptimize(fSum);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuCrates);
}
// The floor of the markers' walk: the same reads through the crates' packed
// creation-order list, nothing drawn.
void BM_PackedWalkOnly(benchmark::State& rxState)
{
    TheWorld();
    for (auto _ : rxState)
    {
        float fSum = 0.0f;
        // This walk tests IsDestroyed on each pointer before anything else, a check that the
        // iterator walk above does not make itself.
        for (ZT_ClientEntity_AmmoCrate const* const pxCrate : ZT_ClientEntity_AmmoCrate::GetCreationOrder())
            if (!pxCrate->IsDestroyed() && pxCrate->IsEntityActive())
                fSum += pxCrate->GetCurrentPosition().z;
        benchmark::DoNotOptimize(fSum);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuCrates);
}
} // namespace

BENCHMARK(BM_MarkerWalk);
BENCHMARK(BM_ListWalkOnly);
BENCHMARK(BM_PackedWalkOnly);
BENCHMARK(BM_PlainLoop);
BENCHMARK_MAIN();
