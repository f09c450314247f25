// tamber4 itself on the sample level: the world hash it prints every 30
// frames (and the brain lines after each) is the same on one worker thread as
// on the default count (two characters wander first, drawing on the
// workers), the crates are entities that draw their model,
// every draw the level records finds its pipeline in the sample renderer
// data, the characters walk their patrols without standing in a wall or on a
// closed link, two of them play the gamescene once and show their
// templates' clips, their hashed poses are the poses their clips give them
// (a walking character's differs from one hash to the next), the level's
// bird flock flies round its centre, its two soldiers load with their client
// halves, stand where they were placed and are in the level's autosave, and
// the run ends as every run does.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_searchlight_samples.h"
#include "Tools/ContentBuilder/tamber4_nest_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_support_call_samples.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_scenery_samples.h"
#include "Tools/ContentBuilder/tamber4_stance_samples.h"
#include "Tools/ContentBuilder/tamber4_vault_samples.h"
#include "Tools/ContentBuilder/tamber4_conversation_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_spawn_samples.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_combat_samples.h"
#include "Tools/ContentBuilder/tamber4_defend_samples.h"
#include "Tools/ContentBuilder/tamber4_escort_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_flock_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_level_end_samples.h"
#include "Tools/ContentBuilder/tamber4_snuffbox_samples.h"
#include "Tools/ContentBuilder/tamber4_sniping_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_movie_controller_samples.h"
#include "Tools/ContentBuilder/tamber4_sample_level_figures.h"
#include "Tools/ContentBuilder/tamber4_pfx_samples.h"
#include "Tools/ContentBuilder/tamber4_trail_samples.h"
#include "Tools/ContentBuilder/tamber4_trap_samples.h"
#include "Tools/ContentBuilder/tamber4_mission_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_stats_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_team_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_gunner_samples.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"
#include "Tools/ContentBuilder/tamber4_wind_samples.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Tolva_Program_SampleLevel_Test_Local
{
constexpr unsigned int kuFrames = 300;
// The sample logo movie's bytes, and the start-up's frames with it (one
// without a logo): the frame that opens it and waits for its file, the
// frame it starts, the frame of its one refresh (1/30 s), then the
// frames its end is seen and the front end is taken.
constexpr unsigned int kuLogoBytes = 248;
constexpr unsigned int kuStartUpFrames = 5;

struct ProgramRun
{
    std::vector<std::string> axHashLines;   // hash lines and the brain, actor and flock lines after each
    std::vector<std::string> axWorldLines;
    std::vector<std::string> axAILines;     // the AI system's per-second lines
    std::vector<std::string> axWildlifeLines; // the wildlife jobs' per-second lines
    std::vector<std::string> axActorLines;  // the actors' per-second lines
    std::vector<std::string> axNavigationLines; // the game navigation's per-second lines
    std::vector<std::string> axReactionLines;   // the AI reactions' per-second lines
    std::vector<std::string> axSquadLines;      // the squads' per-second lines
    std::vector<std::string> axSearchLines;     // the searches' per-second lines
    std::vector<std::string> axGoalLines;       // the axis team's goals' per-second lines
    // Lines of draws the renderer or the device dropped for want of a pipeline.
    std::vector<std::string> axNoPipelineLines;
    // Lines of objects the level could not place (a tree, clip or kit missing).
    std::vector<std::string> axNotPlacedLines;
    // The gamescene's lines, and the number of hash lines printed before each.
    std::vector<std::string> axGamesceneLines;
    std::vector<size_t> auGamesceneAfterHashes;
    // The movie controllers' lines, and the frame-hash lines printed before each.
    std::vector<std::string> axMovieLines;
    std::vector<size_t> auMovieAfterFrameLines;
    // The clips the templates show on the client halves, and the hash lines
    // printed before each.
    std::vector<std::string> axClipLines;
    std::vector<size_t> auClipAfterHashes;
    // The item type and loadout stores' start-up lines.
    std::vector<std::string> axStoreLines;
    // The answers to the console's "is a cutscene holding the camera" questions.
    std::vector<std::string> axCutsceneAnswers;
    // The console's answers to "are the scope aid's hit indicators shown".
    std::vector<std::string> axScopeAidAnswers;
    // The surface resistance table's start-up line and the per-second shot lines.
    std::vector<std::string> axSurfaceLines;
    std::vector<std::string> axMarkupLines;
    std::vector<std::string> axSpectatorLines;  // the camera's spectator targets each second
    std::vector<std::string> axCameraLines;     // the camera's type and place each second
    std::vector<std::string> axShotLines;
    std::vector<std::string> axSoundLines;
    std::vector<std::string> axMusicLines;
    std::vector<std::string> axProjectileLines;
    std::vector<std::string> axArtilleryLines;  // the artillery strikes' per-second lines
    std::vector<std::string> axEquipmentLines;
    // The local player's lines, and any player-commands message the server
    // actor refused.
    std::vector<std::string> axPlayerLines;
    std::vector<std::string> axRefusedCommandLines;
    // What the console's Sample.Equip lines did.
    std::vector<std::string> axEquipAidLines;
    // The tags' per-second lines.
    std::vector<std::string> axTaggingLines;
    // The on-screen controls' per-second lines.
    std::vector<std::string> axTouchLines;
    // The spawn managers' answers to reinforcement calls.
    std::vector<std::string> axSpawnManagerLines;
    std::vector<std::string> axSupportCallLines;
    // The ladders' per-second lines.
    std::vector<std::string> axLadderLines;
    std::vector<std::string> axHookLines;
    std::vector<std::string> axFlinchLines;
    // The scenery actors' per-second fake-fire lines.
    std::vector<std::string> axSceneryLines;
    // The marksmen's per-second lines.
    std::vector<std::string> axSnipingLines;
    // The AI dialogue's per-second lines.
    std::vector<std::string> axDialogueLines;
    // The level wind's per-second lines.
    std::vector<std::string> axWindLines;
    // The interaction and look-at triggers' per-second lines.
    std::vector<std::string> axTriggerLines;
    // The condition trigger, camera volume and marker counts, and how many
    // hash lines came before each.
    std::vector<std::string> axScriptingLines;
    std::vector<size_t> auScriptingAfterHashes;
    // The traps' per-second lines.
    std::vector<std::string> axTrapLines;
    std::vector<std::string> axParticleEffectLines;
    std::vector<std::string> axCollisionEffectLines;
    std::vector<std::string> axDecalLines;
    // The game volume triggers' per-second lines.
    std::vector<std::string> axVolumeTriggerLines;
    // The bullet camera's per-second lines.
    std::vector<std::string> axBulletCamLines;
    std::vector<std::string> axBulletCamSectionLines;
    // The animals' per-second lines.
    std::vector<std::string> axAnimalLines;
    // The snuff boxes' per-second lines (capture-box play only).
    std::vector<std::string> axSnuffBoxLines;
    std::vector<std::string> axVehicleLines;
    // The multiplayer zones' per-second lines.
    std::vector<std::string> axZoneLines;
    std::vector<std::string> axPickupLines;
    // The menu lines (pages hidden by their display conditions, on change).
    std::vector<std::string> axMenuLines;
    // The start-up's logo-movie and end lines.
    std::vector<std::string> axStartUpLines;
    std::string szLast;
    int iStatus = -1;
};

// Runs the program for uFrames with the extra arguments and keeps what it
// printed. Each run has a home folder of its own (pszHome), so runs may go
// side by side.
std::string HomePath(char const* pszHome) { return std::string(TOLVA_TAMBER4_CONTENT) + "/../" + pszHome; }
char const* const kszDefaultHome = "program-test-home";
char const* const kszOneHome = "program-test-home-one";

ProgramRun RunProgram(char const* pszHome, std::string const& szExtra, unsigned int uFrames = kuFrames,
                      std::string const& szContent = TOLVA_TAMBER4_CONTENT)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + szContent +
                                  "' --home '" + HomePath(pszHome) + "' --frames " +
                                  std::to_string(uFrames) + " --hash-every 30 " + szExtra +
                                  " -- 'level=Samples\\sample_level.tlx' 2>&1";
    ProgramRun xRun;
    Tolva_Program_Tamber4Lines::LastLines xLast;
    FILE* pxPipe = popen(szCommand.c_str(), "r");
    if (!pxPipe)
        return xRun;
    std::string szLine;
    bool bCutsceneQuestion = false;
    while (Tolva_Program_Tamber4Lines::ReadLine(pxPipe, szLine))
    {
        if (szLine.rfind("Tagging: ", 0) == 0)
            xRun.axTaggingLines.push_back(szLine);
        if (szLine.rfind("Touch: ", 0) == 0)
            xRun.axTouchLines.push_back(szLine);
        if (szLine.rfind("World: frame ", 0) == 0 || szLine.rfind("World: brain ", 0) == 0 ||
            szLine.rfind("World: actor ", 0) == 0 || szLine.rfind("World: flock ", 0) == 0 || szLine.rfind("World: squad ", 0) == 0 ||
            szLine.rfind("World: knowledge ", 0) == 0 || szLine.rfind("World: tag ", 0) == 0)
            xRun.axHashLines.push_back(szLine);
        else if (szLine.rfind("World: ", 0) == 0)
            xRun.axWorldLines.push_back(szLine);
        if (szLine.find("no pipeline for") != std::string::npos ||
            szLine.find("without a render pipeline state") != std::string::npos)
            xRun.axNoPipelineLines.push_back(szLine);
        if (szLine.find("the object is not placed") != std::string::npos)
            xRun.axNotPlacedLines.push_back(szLine);
        if (szLine.rfind("AI: ", 0) == 0 && szLine.find(" jobs run, ") != std::string::npos)
            xRun.axAILines.push_back(szLine);
        if (szLine.rfind("Actors: ", 0) == 0)
            xRun.axActorLines.push_back(szLine);
        if (szLine.rfind("Navigation: ", 0) == 0)
            xRun.axNavigationLines.push_back(szLine);
        if (szLine.rfind("Reactions: ", 0) == 0)
            xRun.axReactionLines.push_back(szLine);
        if (szLine.rfind("Squads: ", 0) == 0)
            xRun.axSquadLines.push_back(szLine);
        if (szLine.rfind("Searches: ", 0) == 0)
            xRun.axSearchLines.push_back(szLine);
        if (szLine.rfind("Spawn managers: ", 0) == 0)
            xRun.axSpawnManagerLines.push_back(szLine);
        if (szLine.rfind("Support calls: ", 0) == 0)
            xRun.axSupportCallLines.push_back(szLine);
        if (szLine.rfind("Ladders: ", 0) == 0)
            xRun.axLadderLines.push_back(szLine);
        if (szLine.rfind("Hooks: ", 0) == 0)
            xRun.axHookLines.push_back(szLine);
        if (szLine.rfind("Flinches: ", 0) == 0)
            xRun.axFlinchLines.push_back(szLine);
        if (szLine.rfind("Goals: ", 0) == 0)
            xRun.axGoalLines.push_back(szLine);
        if (szLine.rfind("Scenery: ", 0) == 0)
            xRun.axSceneryLines.push_back(szLine);
        if (szLine.rfind("Sniping: ", 0) == 0)
            xRun.axSnipingLines.push_back(szLine);
        if (szLine.rfind("Dialogue: ", 0) == 0)
            xRun.axDialogueLines.push_back(szLine);
        if (szLine.rfind("Wildlife: ", 0) == 0)
            xRun.axWildlifeLines.push_back(szLine);
        if (szLine.rfind("Wind: ", 0) == 0)
            xRun.axWindLines.push_back(szLine);
        if (szLine.rfind("Artillery: ", 0) == 0)
            xRun.axArtilleryLines.push_back(szLine);
        if (szLine.rfind("Triggers: ", 0) == 0)
            xRun.axTriggerLines.push_back(szLine);
        if (szLine.rfind("Scripting: ", 0) == 0)
        {
            xRun.axScriptingLines.push_back(szLine);
            xRun.auScriptingAfterHashes.push_back(xRun.axHashLines.size());
        }
        if (szLine.rfind("Volume triggers: ", 0) == 0)
            xRun.axVolumeTriggerLines.push_back(szLine);
        if (szLine.rfind("Bullet-camera score: ", 0) == 0)
            xRun.axBulletCamLines.push_back(szLine);
        if (szLine.rfind("Bullet-camera sections: ", 0) == 0)
            xRun.axBulletCamSectionLines.push_back(szLine);
        if (bCutsceneQuestion)
            xRun.axCutsceneAnswers.push_back(szLine);
        bCutsceneQuestion = szLine == "> Cutscene.IsPlayingCameraControlled";
        if (szLine.rfind("ZT.HUD.ShowScopeHitIndicators: ", 0) == 0)
            xRun.axScopeAidAnswers.push_back(szLine);
        if (szLine.rfind("Animals: ", 0) == 0)
            xRun.axAnimalLines.push_back(szLine);
        if (szLine.rfind("Snuff box: ", 0) == 0)
            xRun.axSnuffBoxLines.push_back(szLine);
        if (szLine.rfind("Vehicles: ", 0) == 0)
            xRun.axVehicleLines.push_back(szLine);
        if (szLine.rfind("Zones: ", 0) == 0)
            xRun.axZoneLines.push_back(szLine);
        if (szLine.rfind("Pickups: ", 0) == 0)
            xRun.axPickupLines.push_back(szLine);
        if (szLine.rfind("Menus: ", 0) == 0)
            xRun.axMenuLines.push_back(szLine);
        if (szLine.rfind("Core: the logo movie ", 0) == 0 || szLine.rfind("Core: start-up done ", 0) == 0)
            xRun.axStartUpLines.push_back(szLine);
        if (szLine.rfind("Item type store: ", 0) == 0 || szLine.rfind("Loadout store: ", 0) == 0)
            xRun.axStoreLines.push_back(szLine);
        if (szLine.rfind("Surface resistance: ", 0) == 0)
            xRun.axSurfaceLines.push_back(szLine);
        if (szLine.rfind("AI markup: ", 0) == 0)
            xRun.axMarkupLines.push_back(szLine);
        if (szLine.rfind("Camera: ", 0) == 0 && szLine.find(" spectator targets:") != std::string::npos)
            xRun.axSpectatorLines.push_back(szLine);
        if (szLine.rfind("Camera: type ", 0) == 0)
            xRun.axCameraLines.push_back(szLine);
        if (szLine.rfind("Shots: ", 0) == 0)
            xRun.axShotLines.push_back(szLine);
        if (szLine.rfind("Sound: ", 0) == 0)
            xRun.axSoundLines.push_back(szLine);
        if (szLine.rfind("Music: ", 0) == 0)
            xRun.axMusicLines.push_back(szLine);
        if (szLine.rfind("Projectiles: ", 0) == 0)
            xRun.axProjectileLines.push_back(szLine);
        if (szLine.rfind("Traps: ", 0) == 0)
            xRun.axTrapLines.push_back(szLine);
        if (szLine.rfind("Particle effects: ", 0) == 0)
            xRun.axParticleEffectLines.push_back(szLine);
        if (szLine.rfind("Collision effects: ", 0) == 0)
            xRun.axCollisionEffectLines.push_back(szLine);
        if (szLine.rfind("Decals: ", 0) == 0)
            xRun.axDecalLines.push_back(szLine);
        if (szLine.rfind("Equipment: ", 0) == 0)
            xRun.axEquipmentLines.push_back(szLine);
        if (szLine.rfind("Player: actor ", 0) == 0)
            xRun.axPlayerLines.push_back(szLine);
        if (szLine.find(": player commands from ") != std::string::npos)
            xRun.axRefusedCommandLines.push_back(szLine);
        if (szLine.rfind("Sample.Equip: character ", 0) == 0)
            xRun.axEquipAidLines.push_back(szLine);
        if (szLine.rfind("Gamescene clip: ", 0) == 0)
        {
            xRun.axClipLines.push_back(szLine);
            xRun.auClipAfterHashes.push_back(xRun.axHashLines.size());
        }
        else if (szLine.rfind("Gamescene ", 0) == 0)
        {
            xRun.axGamesceneLines.push_back(szLine);
            xRun.auGamesceneAfterHashes.push_back(xRun.axHashLines.size());
        }
        if (szLine.rfind("Movie controller ", 0) == 0)
        {
            xRun.axMovieLines.push_back(szLine);
            xRun.auMovieAfterFrameLines.push_back(size_t(std::count_if(
                xRun.axHashLines.begin(), xRun.axHashLines.end(), [](std::string const& rx) { return rx.rfind("World: frame ", 0) == 0; })));
        }
        if (!szLine.empty())
            xRun.szLast = szLine;
        xLast.Add(szLine);
    }
    xRun.iStatus = pclose(pxPipe);
    Tolva_Program_Tamber4Lines::ReportFailedRun(xRun.iStatus, xLast.Lines());
    return xRun;
}

// The host's console lines drive the soldiers' hands (each draws its rifle
// once switched on: the first at post-load, the second two seconds in):
// the first puts it away before the first hash, the second once it is on,
// draws it again and fires one shot at the first.
constexpr char kszHands[] = "--dev-console --console '14:Sample.Equip 5501 stow' --console '74:Sample.Equip 5502 stow' "
                            "--console '104:Sample.Equip 5502 draw' --console '114:Sample.Equip 5502 fire 5501'";

class Tolva_Program_SampleLevel : public testing::Test
{
protected:
    // Both runs are shared by the tests: each takes seconds.
    static void SetUpTestSuite()
    {
        // Fresh homes, so the level's autosave goes to the first autosave slot.
        for (char const* pszHome : {kszDefaultHome, kszOneHome})
            std::filesystem::remove_all(HomePath(pszHome));
        // Both at once: each is a process of its own, waited for to the end.
        // One seed for the shared generator: otherwise each run seeds it from
        // the second it started in. Under this one the guards stay calm for
        // the whole run (other seeds can let a patrol spot the player's
        // actor, which this suite's pinned calm does not cover).
        std::string const szSeeded = std::string("--random-seed 3 ") + kszHands;
        std::thread xOne([&szSeeded] { s_xOne = RunProgram(kszOneHome, "--workers 1 " + szSeeded); });
        s_xDefault = RunProgram(kszDefaultHome, szSeeded);
        xOne.join();
    }
    static inline ProgramRun s_xDefault;
    static inline ProgramRun s_xOne;
};

// The local player's client half sends its commands under its own guid,
// and its server half takes them as its player's.
TEST_F(Tolva_Program_SampleLevel, TheLocalPlayersCommandsAreSentAndTaken)
{
    ASSERT_FALSE(s_xDefault.axPlayerLines.empty());
    unsigned int uSent = 0;
    EXPECT_EQ(std::sscanf(s_xDefault.axPlayerLines.back().c_str(), "Player: actor 10000001 %*[^,], %*[^,], %u commands sent", &uSent), 1)
        << s_xDefault.axPlayerLines.back();
    EXPECT_GT(uSent, 0u);
    EXPECT_EQ(s_xDefault.axRefusedCommandLines, std::vector<std::string>{});
}

// The player line carries the local player's heart rate (resting near 60
// on the sample walk) and light value (the sample level has no light data:
// full light).
TEST_F(Tolva_Program_SampleLevel, ThePlayerLineShowsTheHeartRateAndTheLight)
{
    ASSERT_FALSE(s_xDefault.axPlayerLines.empty());
    for (std::string const& rxLine : s_xDefault.axPlayerLines)
    {
        float fRate = 0.0f, fLight = -1.0f;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Player: actor 10000001 %*[^,], %*[^,], %*u commands sent, heart rate %f, light %f", &fRate, &fLight),
                  2)
            << rxLine;
        EXPECT_GE(fRate, 55.0f) << rxLine;
        EXPECT_LE(fRate, 180.0f) << rxLine;
        EXPECT_EQ(1.0f, fLight) << rxLine;
    }
}

// The player line ends with the moves the move tests started so far: a
// running count (without the touch script nobody presses the context
// control, so the ledge at the player's feet starts nothing).
TEST_F(Tolva_Program_SampleLevel, ThePlayerLineCountsTheMovesStarted)
{
    ASSERT_FALSE(s_xDefault.axPlayerLines.empty());
    unsigned int uLast = 0;
    for (std::string const& rxLine : s_xDefault.axPlayerLines)
    {
        unsigned int uMoves = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Player: actor 10000001 %*[^,], %*[^,], %*u commands sent, heart rate %*f, light %*f, %u moves started",
                              &uMoves),
                  1)
            << rxLine;
        EXPECT_GE(uMoves, uLast) << rxLine;
        uLast = uMoves;
    }
    EXPECT_EQ(uLast, 0u);
}

// The soldiers' brains queue their start and stop transitions from their
// workers; the AI line counts those the flush sent on, each one a message
// the second's line counts as sent.
TEST_F(Tolva_Program_SampleLevel, TheSoldiersStartAndStopTransitionsPassTheFlush)
{
    ASSERT_FALSE(s_xDefault.axAILines.empty());
    unsigned int uTransitions = 0;
    for (std::string const& rxLine : s_xDefault.axAILines)
    {
        size_t const uSentAt = rxLine.find(" peeks, ");
        size_t const uAt = rxLine.find(" awareness indicators, ");
        ASSERT_NE(uSentAt, std::string::npos) << rxLine;
        ASSERT_NE(uAt, std::string::npos) << rxLine;
        unsigned int uSent = 0, uLine = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str() + uSentAt, " peeks, %u messages sent", &uSent), 1) << rxLine;
        ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " awareness indicators, %u movement transitions", &uLine), 1) << rxLine;
        EXPECT_LE(uLine, uSent) << rxLine;
        uTransitions += uLine;
    }
    EXPECT_GE(uTransitions, 1u);
}

// The player line ends with the vocals asked for and the mixer presets
// queued: none for a player that stands still at full health without an
// optic (it listens only when crouched or prone).
TEST_F(Tolva_Program_SampleLevel, ThePlayerLineCountsVocalsAndPresets)
{
    ASSERT_FALSE(s_xDefault.axPlayerLines.empty());
    unsigned int uVocals = 0;
    unsigned int uPresets = 0;
    std::string const& rxLast = s_xDefault.axPlayerLines.back();
    ASSERT_EQ(std::sscanf(rxLast.c_str(), "Player: actor 10000001 %*[^,], %*[^,], %*u commands sent, heart rate %*f, light %*f, %*u moves started, %u vocals, %u presets",
                          &uVocals, &uPresets),
              2)
        << rxLast;
    EXPECT_EQ(uVocals, 0u);
    EXPECT_EQ(uPresets, 0u);
}

// The start-up plays the sample logo movie from memory; its frames follow
// the player's stepped clock, never the threads loading it, so both runs
// (one of them on one worker) end the start-up at the same frame.
TEST_F(Tolva_Program_SampleLevel, TheLogoPlaysAndTheStartUpLastsTheSameFramesOnEveryRun)
{
    std::vector<std::string> const axExpected = {
        "Core: the logo movie \"FMV\\vantor.mp4\" plays (" + std::to_string(kuLogoBytes) + " bytes)",
        "Core: start-up done after " + std::to_string(kuStartUpFrames) + " frames"};
    EXPECT_EQ(s_xDefault.axStartUpLines, axExpected);
    EXPECT_EQ(s_xOne.axStartUpLines, axExpected);
}

TEST_F(Tolva_Program_SampleLevel, TheWorldHashIsTheSameOnOneWorkerAsOnTheDefaultCount)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        EXPECT_EQ(pxRun->iStatus, 0);
        EXPECT_EQ(pxRun->szLast, "tamber4: ran " + std::to_string(kuFrames) + " frames");
        // The level plays from a frame after the start-up's: at least three
        // hashes and three seconds of game time at the fixed 30 frames a second.
        ASSERT_GE(pxRun->axHashLines.size(), 3u);
        EXPECT_EQ(pxRun->axHashLines[0].rfind("World: frame 30 hash ", 0), 0u) << pxRun->axHashLines[0];
        // By the last hash the statistics' trigger has awarded the level's XP,
        // which is worth a rank.
        std::string const xExperience = " xp " + std::to_string(Tamber4_StatsSamples::kiAwardedXP) + " rank " +
                                        std::to_string(Tamber4_StatsSamples::kiRankAfterRun);
        auto const itLastHash = std::find_if(pxRun->axHashLines.rbegin(), pxRun->axHashLines.rend(), [](std::string const& x) {
            return x.rfind("World: frame ", 0) == 0;
        });
        ASSERT_NE(itLastHash, pxRun->axHashLines.rend());
        EXPECT_NE(itLastHash->find(xExperience), std::string::npos) << *itLastHash;
        // The level's game object took its trigger's set-health message a
        // second in: half its maximum, through the damage intake.
        char acObject[64];
        std::snprintf(acObject, sizeof acObject, " object %u health %.1f", Tamber4_ObjectSamples::kuObjectGuid,
                      static_cast<double>(Tamber4_ObjectSamples::kfHealthFactor * Tamber4_ObjectSamples::kfMaxHealth));
        EXPECT_NE(itLastHash->find(acObject), std::string::npos) << *itLastHash;
        ASSERT_GE(pxRun->axWorldLines.size(), 3u);
        // The pyramid's crates, the drops and the characters:
        // the standing pyramid falls asleep within the first second, the
        // drops are still falling and the characters walking; the crates and
        // characters are entities beside the marker, the volume, the two
        // lights, the two gamescene nodes, the timeline that hands out
        // the characters' kit, the cover points, the game object with the
        // trigger that sets its health and the statistics' triggers (the
        // figures count them), and each crate and character draws its model. Every character's
        // brain ticks
        // each frame of the second.
        unsigned int uAwake = 0, uAsleep = 0;
        ASSERT_EQ(std::sscanf(pxRun->axWorldLines[0].c_str(), "World: %u bodies awake, %u asleep", &uAwake, &uAsleep), 2)
            << pxRun->axWorldLines[0];
        namespace F = Tamber4_SampleLevelFigures;
        EXPECT_EQ(uAwake + uAsleep, F::kuBodies) << pxRun->axWorldLines[0];
        EXPECT_GE(uAwake, 12u) << pxRun->axWorldLines[0];
        EXPECT_NE(pxRun->axWorldLines[0].find(", " + std::to_string(F::kuEntities) + " entities, "), std::string::npos)
            << pxRun->axWorldLines[0];
        unsigned int uDraws = 0;
        EXPECT_EQ(std::sscanf(pxRun->axWorldLines[0].c_str() + pxRun->axWorldLines[0].find(" entities, ") + 11, "%u draw calls", &uDraws), 1);
        EXPECT_GT(uDraws, F::kuAnimationInstances) << pxRun->axWorldLines[0];
        EXPECT_NE(pxRun->axWorldLines[0].find(", " + std::to_string(F::kuBrainsAtStart * F::kuFramesPerWorldLine) + " brains ticked, "),
                  std::string::npos)
            << pxRun->axWorldLines[0];
        EXPECT_NE(pxRun->axWorldLines[0].find(", " + std::to_string(F::kuAnimationInstancesAtStart) + " animation instances, "),
                  std::string::npos)
            << pxRun->axWorldLines[0];
        // The AI system's second: its six every-frame jobs (the five of the
        // level and hearing) and each soldier's look-processing job (made
        // with its brain's look handler) ran on every frame, and the
        // soldiers' line-of-sight jobs on the player's actor (made on the
        // first frame) on every frame after it, time-sliced: one window of
        // 20 a frame, the windows in turn from the first.
        // The talking soldiers are of the player's side: they keep no sight
        // of it (no line-of-sight job, neither alert nor passive). The two
        // search lights keep one each, and so does the driven truck's
        // vehicle brain.
        ASSERT_EQ(pxRun->axAILines.size(), pxRun->axWorldLines.size());
        unsigned int const uObservers = F::kuSoldiersOnAtStart - Tamber4_ConversationSamples::kuSoldiers;
        unsigned int const uSighted = uObservers + F::kuSearchLights + Tamber4_VehicleSamples::kuDrivenVehicles;
        unsigned int uSightJobs = 0;
        unsigned int const uWindows = (uSighted + 19) / 20;
        for (unsigned int uFrame = 0; uFrame + 1 < F::kuFramesPerWorldLine; ++uFrame)
            uSightJobs += std::min(20u, uSighted - (uFrame % uWindows) * 20);
        unsigned int const uJobs = (6 + F::kuSoldiersOnAtStart) * F::kuFramesPerWorldLine + uSightJobs;
        EXPECT_EQ(pxRun->axAILines[0].rfind("AI: " + std::to_string(uJobs) + " jobs run, ", 0), 0u) << uJobs << " jobs: " << pxRun->axAILines[0];
        // The player's actor is the one vision target.
        EXPECT_NE(pxRun->axAILines[0].find(", " + std::to_string(F::kuPlayerActors) + " vision targets, "), std::string::npos)
            << pxRun->axAILines[0];
        // Each soldier's brain aims and steers its actor in each of its
        // threaded updates, but the truck's crew: their behaviours pause
        // while they ride.
        unsigned int const uAiming = F::kuSoldiersOnAtStart - Tamber4_VehicleSamples::kuSoldiers;
        EXPECT_NE(pxRun->axAILines[0].find(", " + std::to_string(uAiming * F::kuFramesPerWorldLine) + " aims, "),
                  std::string::npos)
            << pxRun->axAILines[0];
        // The soldier behind the start and the defender see the player's
        // actor within their automatic range: each acquires it and rouses
        // (alerted while its propagating timer runs). The designer's damage
        // kills the first before that first propagation ends; the soldiers
        // ahead stand with their backs to the player (passive). The radio
        // operator, roused by his sight of the player, is suspicious.
        std::string const xAlert = std::to_string(F::kuSoldiersAlertAtStart);
        unsigned int const uAlertOrSuspicious = F::kuSoldiersAlertAtStart + F::kuSnipersSuspiciousAtStart;
        std::string const xPassive = std::to_string(uObservers - uAlertOrSuspicious);
        EXPECT_NE(pxRun->axAILines[0].find(", " + std::to_string(uAlertOrSuspicious) + " alert, " + xPassive + " passive, "),
                  std::string::npos)
            << pxRun->axAILines[0];
        EXPECT_NE(pxRun->axAILines[0].find(", " + xAlert + " vision timers, "), std::string::npos) << pxRun->axAILines[0];
        EXPECT_NE(pxRun->axAILines[0].find(" heard, LKP state 0"), std::string::npos) << pxRun->axAILines[0];
        // The sample HUD page runs the awareness update each frame: the two
        // rousing soldiers each have an indicator over them, and so has the
        // escort's follower, whose vision times its acquiring of the
        // player's actor (found through the player's info) as it sets off.
        std::string const xIndicators = std::to_string(F::kuSoldiersAlertAtStart + 1);
        EXPECT_NE(pxRun->axAILines[0].find(", " + xIndicators + " awareness indicators"), std::string::npos) << pxRun->axAILines[0];
        // The defender knows of the player's actor from then on and holds
        // its cover alert to the end (vision's propagation may rouse others),
        // each of its soldiers under an indicator.
        ASSERT_GE(pxRun->axAILines.size(), 3u);
        for (size_t u = 2; u < pxRun->axAILines.size(); ++u)
        {
            unsigned int uAlert = 0;
            unsigned int uIndicators = 0;
            size_t const uAt = pxRun->axAILines[u].find(" proxy records, ");
            ASSERT_NE(uAt, std::string::npos) << pxRun->axAILines[u];
            ASSERT_EQ(std::sscanf(pxRun->axAILines[u].c_str() + uAt, " proxy records, %u alert, ", &uAlert), 1) << pxRun->axAILines[u];
            EXPECT_GE(uAlert, Tamber4_DefendSamples::kuSoldiers) << pxRun->axAILines[u];
            size_t const uLKP = pxRun->axAILines[u].find(", LKP state ");
            ASSERT_NE(uLKP, std::string::npos) << pxRun->axAILines[u];
            ASSERT_EQ(std::sscanf(pxRun->axAILines[u].c_str() + uLKP, ", LKP state %*u, %u awareness indicators", &uIndicators), 1)
                << pxRun->axAILines[u];
            EXPECT_GE(uIndicators, Tamber4_DefendSamples::kuSoldiers) << pxRun->axAILines[u];
        }
        // The level's game navigation record: line of fire over the 7 x 4
        // grid and five attractor links (the grid's vault, the ladder's two
        // directions and the vaulter's hook's two), all through the run; the soldier the
        // designer kills weighs the waypoints by its body and holds a body
        // lock beside the living actors' own.
        ASSERT_EQ(pxRun->axNavigationLines.size(), pxRun->axWorldLines.size());
        for (std::string const& rxLine : pxRun->axNavigationLines)
            EXPECT_NE(rxLine.find(" locks, 28 line-of-fire waypoints, 5 attractor links"), std::string::npos) << rxLine;
        EXPECT_EQ(pxRun->axNavigationLines.back().find("Navigation: 0 weighted"), std::string::npos) << pxRun->axNavigationLines.back();
        // The chooser's tree idles a second, then chooses a tactical node:
        // about one choice a second, never more than two.
        auto const Choices = [](std::string const& rxLine) {
            unsigned int uCount = ~0u;
            size_t const uAt = rxLine.find(" cover moves, ");
            if (uAt == std::string::npos || std::sscanf(rxLine.c_str() + uAt, " cover moves, %u node choices", &uCount) != 1)
                return ~0u;
            return uCount;
        };
        unsigned int uChoices = 0;
        for (std::string const& rxLine : pxRun->axNavigationLines)
        {
            EXPECT_LE(Choices(rxLine), 2u) << rxLine;
            uChoices += std::min(Choices(rxLine), 2u);
        }
        EXPECT_GE(2 * uChoices, pxRun->axNavigationLines.size() - 1) << pxRun->axNavigationLines.back();
        // The cover user's manager starts a phase tree a second (two in the
        // first: enter, then the second phase), short of the seconds its
        // trees are paused; the follower sets off after its VIP.
        unsigned int uPhases = 0, uFollows = 0;
        for (std::string const& rxLine : pxRun->axNavigationLines)
        {
            unsigned int uPhasesNow = ~0u, uFollowsNow = ~0u;
            size_t const uAt = rxLine.find(" node choices, ");
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " node choices, %u cover phases, %u VIP follows", &uPhasesNow, &uFollowsNow), 2)
                << rxLine;
            EXPECT_LE(uPhasesNow, 3u) << rxLine;
            uPhases += uPhasesNow;
            uFollows += uFollowsNow;
        }
        EXPECT_GE(2 * uPhases, pxRun->axNavigationLines.size()) << pxRun->axNavigationLines.back();
        EXPECT_GE(uFollows, 1u) << pxRun->axNavigationLines.front();
        // The defender, once it knows of the player's actor, moves to its
        // cover once and holds it to the end.
        unsigned int uCoverMoves = 0;
        for (std::string const& rxLine : pxRun->axNavigationLines)
        {
            unsigned int uPaths = 0, uMoves = 0;
            size_t const uAt = rxLine.find(" attractor links, ");
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " attractor links, %u paths, %u cover moves", &uPaths, &uMoves), 2) << rxLine;
            uCoverMoves += uMoves;
        }
        EXPECT_EQ(uCoverMoves, Tamber4_DefendSamples::kuSoldiers) << pxRun->axNavigationLines.back();
        // The level's five reactions (the alert, going down, the rescue, a
        // conversation and the sniper's investigation) are registered
        // through the run; the soldiers that rouse on seeing the player's
        // actor, the escort's follower and the radio operator react in the
        // first second.
        ASSERT_EQ(pxRun->axReactionLines.size(), pxRun->axWorldLines.size());
        for (std::string const& rxLine : pxRun->axReactionLines)
            EXPECT_EQ(rxLine.rfind("Reactions: 5 registered, ", 0), 0u) << rxLine;
        EXPECT_NE(pxRun->axReactionLines[0].find(", " + std::to_string(F::kuReactionsAtStart) + " started"), std::string::npos)
            << pxRun->axReactionLines[0];
        // The level's local player is this machine's network player (the
        // first guid the server's network gives), brought into the game by
        // the server's client initialisation: its join confirmed (0x8097),
        // its answer that it is connected (0x00AF) and the start of its
        // match (0x80B8), each once, through this machine's handlers.
        for (std::string const& rxLine : pxRun->axWorldLines)
            EXPECT_TRUE(rxLine.size() > 19 && rxLine.compare(rxLine.size() - 19, 19, ", local player 1000") == 0) << rxLine;
        for (std::string const& rxLine : pxRun->axHashLines)
            if (rxLine.rfind("World: frame ", 0) == 0)
                EXPECT_NE(rxLine.find(" connected 1 confirmed 1 started 1 "), std::string::npos) << rxLine;
        EXPECT_TRUE(pxRun->axNoPipelineLines.empty())
            << pxRun->axNoPipelineLines.size() << " draws without a pipeline, the first: " << pxRun->axNoPipelineLines[0];
        // Every character's tree and kit loaded, so each is placed.
        EXPECT_TRUE(pxRun->axNotPlacedLines.empty()) << pxRun->axNotPlacedLines[0];
    }
    EXPECT_EQ(s_xDefault.axHashLines, s_xOne.axHashLines);
    EXPECT_EQ(s_xDefault.axAILines, s_xOne.axAILines) << "vision and the brains alike on one worker and on many";
}

// The item types and loadouts of the start-up archive build the stores once,
// on the common-initialisation thread, before the level (whose own item
// chunk joins the blueprints they came from while the level is loaded).
TEST_F(Tolva_Program_SampleLevel, TheItemStoresBuildFromTheStartUpArchive)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axStoreLines.size(), 2u);
        EXPECT_EQ(pxRun->axStoreLines[0].rfind("Item type store: " + std::to_string(Tamber4_ItemSamples::kuItemTypes) + " types, checksum 0x", 0), 0u)
            << pxRun->axStoreLines[0];
        EXPECT_EQ(pxRun->axStoreLines[1], "Loadout store: " + std::to_string(Tamber4_ItemSamples::kuLoadouts) + " loadouts");
    }
    EXPECT_EQ(s_xDefault.axStoreLines, s_xOne.axStoreLines);
}

// The bullets' surface types (wood, metal and body under base) are read
// once from the start-up archive; each second reports the shots modelled,
// the same on one worker as on many: the one shot the second soldier fires
// at the first leaves its muzzle and strikes the first soldier (two path
// nodes, one hit), every other second fires nothing.
// After the load the level's location nodes (the gamescene nodes and the
// game's gamescene markup, the patrol spline between the gamescene's nodes,
// both kinds of cover point (the defender's among the game's), the sniper points, the anchor point, the spawn
// points (the vehicle's among them), the room, its portal, the sound masker and the tactical nodes)
// are in the trees, and the sniper point's field of view, trimmed
// by the left wall, is one sweep; the marksman's point, its two sectors
// trimmed by the pyramid, is one more.
TEST_F(Tolva_Program_SampleLevel, TheLocationNodesAreCountedOnceLoaded)
{
    namespace G = Tamber4_GameMarkupSamples;
    unsigned int const uCovers = Tamber4_MarkupSamples::kuCoverPoints + G::kuCoverPoints + Tamber4_DefendSamples::kuCoverPoints +
                                 Tamber4_ScenerySamples::kuCoverPoints;
    std::string const szExpected = "AI markup: " + std::to_string(Tamber4_GamesceneSamples::kuNodes + uCovers + 1 +
                                                                  Tamber4_GamesceneMarkupSamples::kuEntities +
                                                                  2 * Tamber4_SearchLightSamples::kuNodes +
                                                                  Tamber4_PatrolSamples::kuNodes +
                                                                  Tamber4_AIOrganisationSamples::kuAnchorPoints +
                                                                  Tamber4_SpawningSamples::kuSpawnPoints +
                                                                  Tamber4_VehicleSpawnSamples::kuSpawnPoints +
                                                                  Tamber4_LocationSamples::kuNodes +
                                                                  Tamber4_TacticalSamples::kuNodes +
                                                                  Tamber4_SquadPatrolSamples::kuNodes +
                                                                  Tamber4_ConversationSamples::kuNodes +
                                                                  Tamber4_ConversationSamples::kuSplines +
                                                                  Tamber4_SnipingSamples::kuSniperPoints +
                                                                  2 * Tamber4_VehicleSamples::kuDriveNodes) +
                                   " nodes, " +
                                   std::to_string(uCovers) + " cover points, " + std::to_string(1 + Tamber4_SnipingSamples::kuSniperPoints) +
                                   " sniper points with " + std::to_string(1 + Tamber4_SnipingSamples::kuSniperPoints) + " sweeps";
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axMarkupLines.size(), 1u);
        EXPECT_EQ(pxRun->axMarkupLines[0], szExpected);
    }
}

// The level's view point makes its client half at the load: from the first
// report on it is among the spectator camera's targets.
TEST_F(Tolva_Program_SampleLevel, TheViewPointIsASpectatorTargetOnceLoaded)
{
    std::string const szGuid = " " + std::to_string(Tamber4_LocationSamples::kuViewPointGuid);
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_FALSE(pxRun->axSpectatorLines.empty());
        for (std::string const& rxLine : pxRun->axSpectatorLines)
            EXPECT_NE((rxLine + " ").find(szGuid + " "), std::string::npos) << rxLine;
    }
}

// The teams' goals come with their squads (the Axis team's and the allied
// team's one, the talking soldiers'); the search goal's squad turns to
// investigating at 1 s and, its tree found, keeps its goal.
TEST_F(Tolva_Program_SampleLevel, TheSquadsHoldTheTeamsGoalsUntilTheyEmpty)
{
    std::string const szHeld = ", " + std::to_string(Tamber4_AIOrganisationSamples::kuGoals + 1) + " with a goal";
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_GE(pxRun->axSquadLines.size(), 2u);
        for (unsigned int u = 0; u < 2; ++u)
            EXPECT_NE(pxRun->axSquadLines[u].find(szHeld), std::string::npos) << pxRun->axSquadLines[u];
    }
}

// The axis team brain runs its goal assignment from the start: the level's
// goals stay with the squads that came with them, and once a soldier of a
// squad without a goal knows the player's actor its squad takes the brain's
// attack goal: the vaulter, whom vision's propagation rouses by his third
// second, a second before the ladder's climber knows him.
TEST_F(Tolva_Program_SampleLevel, TheTeamBrainHandsItsAttackGoalToTheFirstSquadThatKnowsThePlayer)
{
    namespace O = Tamber4_AIOrganisationSamples;
    std::string szFirst = "Goals: " + std::to_string(O::kuGoals + 4) + " axis goals, " + std::to_string(O::kuGoals) + " held";
    for (unsigned int u = 0; u < O::kuGoals; ++u)
        szFirst += (u ? ", " : ": ") + std::to_string(O::kaiGoalIds[u]) + " by " + std::to_string(O::kauGoalSquads[u]);
    std::string const szAttack = std::to_string(ZT_Brain_Team::kuFirstRuntimeGoalID + 1) + " by " +
                                 std::to_string(Tamber4_VaultSamples::kuSquadGuid);
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axGoalLines.size(), pxRun->axSquadLines.size());
        EXPECT_EQ(pxRun->axGoalLines.front(), szFirst);
        bool bAttacking = false;
        for (std::string const& rxLine : pxRun->axGoalLines)
            bAttacking = bAttacking || rxLine.find(szAttack) != std::string::npos;
        EXPECT_TRUE(bAttacking) << pxRun->axGoalLines.back();
    }
}

// Every second reports the searches started and the patrol nodes used; the
// search goal's squad starts its squad search twice in the run: as its goal
// turns to investigating, and again once the defender's sighting has put the
// player's last known position in combat; each of the patrolling squad's
// soldiers uses the patrol node it stands on once its goal's patrol state
// begins, then walks to a free one and uses that in a later second (the
// squad has as many nodes again as soldiers), and that squad starts a
// search of its own once it is alerted too. The two talking soldiers each
// take the lane node they stand on in the first second and walk their
// lanes within that one gamescene from then on.
TEST_F(Tolva_Program_SampleLevel, EverySecondReportsItsSearchesAndPatrolNodes)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axSearchLines.size(), pxRun->axSquadLines.size());
        unsigned int uSquadSearches = 0, uPatrolNodes = 0, uPatrolSeconds = 0, uEarlyNodes = 0;
        for (std::string const& rxLine : pxRun->axSearchLines)
        {
            unsigned int uSquad = 0, uAggressive = 0, uSuspicious = 0, uNodes = 0;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Searches: %u squad, %u aggressive, %u suspicious started, %u patrol nodes used", &uSquad,
                                  &uAggressive, &uSuspicious, &uNodes),
                      4)
                << rxLine;
            uSquadSearches += uSquad;
            size_t const uSecond = static_cast<size_t>(&rxLine - pxRun->axSearchLines.data()) + 1;
            if (static_cast<float>(uSecond) < Tamber4_TeamSamples::kfPatrolStateTime)
                uEarlyNodes += uNodes;
            uPatrolNodes += uNodes;
            uPatrolSeconds += uNodes ? 1u : 0u;
        }
        EXPECT_EQ(uSquadSearches, 3u);
        EXPECT_EQ(uPatrolNodes, Tamber4_SquadPatrolSamples::kuNodes + Tamber4_ConversationSamples::kuSoldiers);
        EXPECT_GE(uPatrolSeconds, 2u) << "the patrollers walk on to further nodes";
        // The patrolling squad's not before the team's timeline names the
        // patrol state: only the talking soldiers' first nodes come earlier.
        EXPECT_EQ(uEarlyNodes, Tamber4_ConversationSamples::kuSoldiers);
    }
}

TEST_F(Tolva_Program_SampleLevel, TheSurfaceTypesLoadAndEverySecondReportsItsShots)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axSurfaceLines.size(), 1u);
        EXPECT_EQ(pxRun->axSurfaceLines[0], "Surface resistance: 3 surface types");
        EXPECT_EQ(pxRun->axShotLines.size(), pxRun->axWorldLines.size());
        // Every second also reports the live voices and the top mixer preset;
        // the yard generator's emitter keeps its event instance and voice,
        // and the door's endless emitter on its spline (in range of the
        // listener once the player has walked ahead) adds its own instance.
        // The truck's engine slot keeps one automation instance of the
        // "engine" preset, driven by its engine load every frame: its
        // endless loop starts once the replay delay has passed and plays on.
        EXPECT_EQ(pxRun->axSoundLines.size(), pxRun->axWorldLines.size());
        // The guard's "GUARD_HALT", played by a static message half a second
        // in, holds a dialogue handle and shows its subtitle; once the
        // patroller uses the first gamescene node, the conversation cast
        // from it has him speak its first line (a second handle and
        // subtitle). The headless run renders no audio, so neither line
        // ends and the conversation's second line waits.
        unsigned int uMostInstances = 0, uSecondsLooping = 0, uMostSubtitles = 0, uMostDialogue = 0;
        for (std::string const& rxLine : pxRun->axSoundLines)
        {
            int iVoices = -1;
            unsigned int uPreset = 0, uInstances = 0, uEventVoices = 0, uAutomations = 0, uLoops = 0, uDialogue = 0, uSubtitles = 0;
            EXPECT_EQ(std::sscanf(rxLine.c_str(),
                                  "Sound: %d live voices, top mixer preset 0x%X, %u event instances, %u event voices, "
                                  "%u automation instances, %u automation loops, %u dialogue handles, %u subtitles",
                                  &iVoices, &uPreset, &uInstances, &uEventVoices, &uAutomations, &uLoops, &uDialogue, &uSubtitles),
                      8)
                << rxLine;
            uMostDialogue = std::max(uMostDialogue, uDialogue);
            uMostSubtitles = std::max(uMostSubtitles, uSubtitles);
            EXPECT_GE(iVoices, 0) << rxLine;
            EXPECT_GT(uInstances, 0u) << rxLine;
            EXPECT_GT(uEventVoices, 0u) << rxLine;
            EXPECT_EQ(uAutomations, 1u) << rxLine;
            EXPECT_LE(uLoops, 1u) << rxLine;
            uSecondsLooping += uLoops;
            uMostInstances = std::max(uMostInstances, uInstances);
        }
        EXPECT_GE(uMostInstances, 3u);
        EXPECT_GE(uSecondsLooping + 1, static_cast<unsigned int>(pxRun->axSoundLines.size()));
        EXPECT_EQ(uMostDialogue, 2u);
        EXPECT_EQ(uMostSubtitles, 2u);
        // The player's start volume fires the level's music trigger on the
        // first frames: its track plays from then on. The headless run does
        // not render audio, so the streamed layer stays in its first bar.
        EXPECT_EQ(pxRun->axMusicLines.size(), pxRun->axWorldLines.size());
        for (std::string const& rxLine : pxRun->axMusicLines)
            EXPECT_EQ(rxLine, "Music: track patrol, bar 1");
        unsigned int uFiring = 0;
        for (std::string const& rxLine : pxRun->axShotLines)
        {
            if (rxLine == "Shots: 1 modelled, 2 path nodes, 1 hits, 0 kills, 0 throws, 0 placements")
                ++uFiring;
            else
                EXPECT_EQ(rxLine, "Shots: 0 modelled, 0 path nodes, 0 hits, 0 kills, 0 throws, 0 placements");
        }
        EXPECT_EQ(uFiring, 1u);
        // The shot's item instances reach the firing soldier's client copy
        // in the second that fires; none arrive before it.
        ASSERT_EQ(pxRun->axEquipmentLines.size(), pxRun->axShotLines.size());
        bool bFiredYet = false;
        for (size_t u = 0; u < pxRun->axShotLines.size(); ++u)
        {
            bFiredYet = bFiredYet || pxRun->axShotLines[u].rfind("Shots: 1 modelled, ", 0) == 0;
            unsigned int uCopies = 0, uInStep = 0, uReceived = 0;
            ASSERT_EQ(std::sscanf(pxRun->axEquipmentLines[u].c_str(),
                                  "Equipment: %u client copies, %u hold their master's item, %u item instances received", &uCopies,
                                  &uInStep, &uReceived),
                      3)
                << pxRun->axEquipmentLines[u];
            EXPECT_EQ(uReceived > 0, bFiredYet) << pxRun->axEquipmentLines[u];
            EXPECT_LE(uInStep, uCopies);
        }
        // Every soldier's copy and the player's own follow their masters.
        std::string const xCopies = std::to_string(Tamber4_SampleLevelFigures::kuSoldiers + Tamber4_SampleLevelFigures::kuPlayerActors);
        EXPECT_EQ(pxRun->axEquipmentLines.back().rfind("Equipment: " + xCopies + " client copies, " + xCopies + " hold their master's item, ", 0),
                  0u)
            << pxRun->axEquipmentLines.back();
    }
    EXPECT_EQ(s_xDefault.axShotLines, s_xOne.axShotLines);
    // Nothing throws here, so no second has a projectile.
    EXPECT_EQ(s_xDefault.axProjectileLines, std::vector<std::string>(s_xDefault.axWorldLines.size(), "Projectiles: 0 live, 0 triggered, 0 blasts"));
}

// Both soldiers after every hash line, in guid order: standing where they
// were placed (the defender walks to its cover, the follower up to its
// VIP, the patrollers between their nodes) at their blueprint's health, each with its client half, which
// takes more client updates from one hash to the next. The first soldier
// dies to the designer's damage two seconds in: from then on its health is
// 0 and, off the update list, it takes no more client updates.
TEST_F(Tolva_Program_SampleLevel, TheSoldiersLoadWithTheirClientsAndStandInPlace)
{
    namespace S = Tamber4_SoldierSamples;
    namespace C = Tamber4_CombatSamples;
    namespace E = Tamber4_EscortSamples;
    namespace P = Tamber4_SquadPatrolSamples;
    namespace T = Tamber4_TacticalSamples;
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        size_t uHashes = 0, uEnemiesSeen = 0, uPatrollersSeen = 0, uEscortSeen = 0, uDefendersSeen = 0, uSentriesSeen = 0;
        float fFollowerFromVIP = -1.0f, fDefenderFromCover = -1.0f, fVIPToGoal = -1.0f;
        float afVIPAt[2] = {E::kafVIP[0], E::kafVIP[2]};
        std::array<std::array<float, 2>, P::kuSoldiers> axPatrollerLast{};
        std::vector<unsigned int> auSeen;
        unsigned int auUpdates[S::kuSoldiers] = {};
        std::vector<float> afDamagedHealth;
        bool bMeleedMade = false;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            uHashes += rxLine.rfind("World: frame ", 0) == 0 ? 1u : 0u;
            unsigned int uGuid = 0;
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f, fHealth = 0.0f;
            if (std::sscanf(rxLine.c_str(), "World: actor %u at (%f, %f, %f) health %f", &uGuid, &fX, &fY, &fZ, &fHealth) != 5)
                continue;
            // The local player's actor, standing with its client half.
            if (uGuid == Tolva_Program_Tamber4Lines::kuSamplePlayerActorGuid)
            {
                EXPECT_NE(rxLine.find(" stance Standing "), std::string::npos) << rxLine;
                EXPECT_NE(rxLine.find(", client made"), std::string::npos) << rxLine;
                continue;
            }
            // The enemy squad's soldiers stand where they were placed, the
            // patrolling squad's walk between their patrol nodes inside their
            // goal volume; all unhurt, with their client halves.
            bool const bEnemy = uGuid >= C::kuFirstSoldierGuid && uGuid < C::kuFirstSoldierGuid + C::kuSoldiers;
            bool const bPatrol = uGuid >= P::kuFirstSoldierGuid && uGuid < P::kuFirstSoldierGuid + P::kuSoldiers;
            if (bEnemy || bPatrol)
            {
                EXPECT_NE(rxLine.find(" stance Standing enemy type 0, client made"), std::string::npos) << rxLine;
                if (bEnemy)
                {
                    EXPECT_NEAR(fX, C::kafSoldierX[uGuid - C::kuFirstSoldierGuid], 0.01f) << rxLine;
                    EXPECT_NEAR(fZ, C::kafSoldierZ[uGuid - C::kuFirstSoldierGuid], 0.01f) << rxLine;
                }
                else
                {
                    EXPECT_TRUE(fX >= P::kfSoldierX - P::kfVolumeMargin && fX <= P::kfSoldierX + P::kfNodeColumnGap + P::kfVolumeMargin) << rxLine;
                    EXPECT_TRUE(fZ >= P::kafSoldierZ[0] - P::kfVolumeMargin && fZ <= P::kafSoldierZ[P::kuSoldiers - 1] + P::kfVolumeMargin)
                        << rxLine;
                    // The last hash finds each away from where it was placed.
                    axPatrollerLast[uGuid - P::kuFirstSoldierGuid] = {fX, fZ};
                }
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                ++(bEnemy ? uEnemiesSeen : uPatrollersSeen);
                continue;
            }
            // The defender walks from where it was placed to its cover,
            // unhurt, and takes it (standing or in the cover's crouch).
            if (uGuid == Tamber4_DefendSamples::kuSoldierGuid)
            {
                namespace D = Tamber4_DefendSamples;
                EXPECT_NE(rxLine.find(" enemy type 0, client made"), std::string::npos) << rxLine;
                float const fFromStart = std::hypot(fX - D::kafSoldierAt[0], fZ - D::kafSoldierAt[2]);
                fDefenderFromCover = std::hypot(fX - D::kafCoverAt[0], fZ - D::kafCoverAt[2]);
                EXPECT_LE(fFromStart + fDefenderFromCover, std::hypot(D::kafSoldierAt[0] - D::kafCoverAt[0], D::kafSoldierAt[2] - D::kafCoverAt[2]) + 1.0f)
                    << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                ++uDefendersSeen;
                continue;
            }
            // The turret gunner stands where it was placed (its mount
            // sequence plays nothing yet), unhurt, with its client half.
            if (uGuid == Tamber4_TurretGunnerSamples::kuGunnerGuid)
            {
                namespace G = Tamber4_TurretGunnerSamples;
                EXPECT_NE(rxLine.find(" stance Standing enemy type 0, client made"), std::string::npos) << rxLine;
                EXPECT_LE(std::hypot(fX - G::kafGunnerAt[0], fZ - G::kafGunnerAt[2]), 0.3f) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                continue;
            }
            // The crouching sentry stays where it was placed, unhurt; its
            // tree's set-stance action has crouched it by the first hash.
            if (uGuid == Tamber4_StanceSamples::kuSoldierGuid)
            {
                namespace St = Tamber4_StanceSamples;
                EXPECT_NE(rxLine.find(" stance Crouching enemy type 0, client made"), std::string::npos) << rxLine;
                EXPECT_NEAR(std::hypot(fX - St::kafSoldierAt[0], fZ - St::kafSoldierAt[2]), 0.0f, 0.05f) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                ++uSentriesSeen;
                continue;
            }
            // The radio operator, a sniper by his blueprint, stands in his
            // tower's area, unhurt.
            if (uGuid == Tamber4_SupportCallSamples::kuSoldierGuid)
            {
                namespace R = Tamber4_SupportCallSamples;
                EXPECT_NE(rxLine.find(" stance Standing enemy type 1, client made"), std::string::npos) << rxLine;
                EXPECT_NEAR(std::hypot(fX - R::kafSoldierAt[0], fZ - R::kafSoldierAt[2]), 0.0f, 0.05f) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                continue;
            }
            // The ladder's climber keeps to his ladder and its platform,
            // unhurt: TheClimberTakesTheSampleLadderAndWalksOnAfterIt.
            if (uGuid == Tamber4_LadderSamples::kuSoldierGuid)
            {
                namespace L = Tamber4_LadderSamples;
                EXPECT_TRUE(fX >= L::kafPlatform[0] && fX <= L::kafPlatform[1] && fZ >= L::kafFoot[2] - 1.0f && fZ <= L::kafPlatform[3])
                    << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                continue;
            }
            // The vaulter walks from where he was placed over the vault
            // towards the waypoint beyond it and stays there, hurt only by
            // the designer's small damage:
            // TheVaulterTakesTheSampleVaultOnceAndWaitsBeyondIt,
            // TheDesignersSmallHurtMakesTheWalkingVaulterFlinch.
            if (uGuid == Tamber4_VaultSamples::kuSoldierGuid)
            {
                namespace V = Tamber4_VaultSamples;
                EXPECT_NEAR(fX, V::kafSoldierAt[0], 0.05f) << rxLine;
                EXPECT_TRUE(fZ >= V::kafSoldierAt[2] - 0.05f && fZ <= V::kafBeyond[2] + 0.25f) << rxLine;
                EXPECT_TRUE(fHealth == S::kfSoldierHealth || fHealth == S::kfSoldierHealth - S::kfFlinchDamage) << rxLine;
                continue;
            }
            // The search light's operator stays on its mount point, unhurt.
            if (uGuid == Tamber4_SearchLightSamples::kuOperatorGuid)
            {
                namespace L = Tamber4_SearchLightSamples;
                EXPECT_NEAR(std::hypot(fX - L::kafLightAt[0], fZ - L::kafLightAt[1]), 0.0f, 0.5f) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                continue;
            }
            // The scenery squad's soldiers: TheSceneryDefenderHoldsItsCoverAndFires.
            if (uGuid >= Tamber4_ScenerySamples::kuDefenderGuid && uGuid <= Tamber4_ScenerySamples::kuSniperGuid)
                continue;
            // The marksman: TheMarksmanScansItsSweepAndTurnsAlert.
            if (uGuid == Tamber4_SnipingSamples::kuSniperGuid)
                continue;
            // The truck's troops ride it (or have got out beside it), its
            // driver drives the driven truck, unhurt.
            if (uGuid >= Tamber4_VehicleSamples::kuDriverGuid && uGuid < Tamber4_VehicleSamples::kuDriverGuid + Tamber4_VehicleSamples::kuSoldiers)
            {
                EXPECT_NE(rxLine.find(" enemy type 0, client made"), std::string::npos) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                continue;
            }
            // The talking soldiers walk their lanes, unhurt, standing.
            if (uGuid >= Tamber4_ConversationSamples::kuFirstSoldierGuid &&
                uGuid < Tamber4_ConversationSamples::kuFirstSoldierGuid + Tamber4_ConversationSamples::kuSoldiers)
            {
                EXPECT_NE(rxLine.find(" stance Standing enemy type 0, client made"), std::string::npos) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                continue;
            }
            // The cover user stands where it was placed; the VIP walks from
            // its place along the tactical nodes to its goal node (never
            // further from it than it started); the follower (listed after
            // it) keeps after the VIP, never nearer than its pause
            // distance, and ends within its follow distance.
            if (uGuid >= E::kuCoverGuid && uGuid < E::kuCoverGuid + E::kuSoldiers)
            {
                EXPECT_NE(rxLine.find(" stance Standing enemy type 0, client made"), std::string::npos) << rxLine;
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
                float const fFromVIP = std::hypot(fX - afVIPAt[0], fZ - afVIPAt[1]);
                if (uGuid == E::kuVIPGuid)
                {
                    float const fToGoal = std::hypot(fX - T::kafNodeX[E::kuVIPGoalNode], fZ - T::kfNodeZ);
                    EXPECT_LE(fToGoal, std::hypot(E::kafVIP[0] - T::kafNodeX[E::kuVIPGoalNode], E::kafVIP[2] - T::kfNodeZ) + 0.05f) << rxLine;
                    fVIPToGoal = fToGoal;
                    afVIPAt[0] = fX;
                    afVIPAt[1] = fZ;
                }
                else if (uGuid == E::kuFollowerGuid)
                {
                    EXPECT_TRUE(fFromVIP >= 2.5f && fFromVIP <= E::kfFollowerStart + 0.1f) << rxLine;
                    fFollowerFromVIP = fFromVIP;
                }
                else
                    EXPECT_NEAR(std::hypot(fX - 5.5f, fZ - 11.6f), 0.0f, 0.05f) << rxLine;
                ++uEscortSeen;
                continue;
            }
            ASSERT_GE(uGuid, S::kuFirstSoldierGuid) << rxLine;
            ASSERT_LT(uGuid, S::kuFirstSoldierGuid + S::kuSoldiers) << rxLine;
            auSeen.push_back(uGuid);
            // The melee's soldier has no client half until the designer's
            // block switches it on, two seconds in; once made it stays.
            if (uGuid == S::kuMeleedSoldierGuid && rxLine.find(", client made") == std::string::npos)
            {
                EXPECT_FALSE(bMeleedMade) << rxLine;
                EXPECT_NE(rxLine.find(" stance Standing enemy type 0, NO CLIENT"), std::string::npos) << rxLine;
                continue;
            }
            bMeleedMade = bMeleedMade || uGuid == S::kuMeleedSoldierGuid;
            // Standing, as placed, a grunt by its blueprint, with its client half.
            EXPECT_NE(rxLine.find(" stance Standing enemy type 0, client made"), std::string::npos) << rxLine;
            // A dropped crate that rolls off the pyramid comes to rest against
            // the third soldier and pushes it to (0.58, -1.18) (first nudging
            // it 2 cm; where the
            // pile's chaos leaves it with the skybox objects and the crates'
            // collision effects, their decals drawn from the level's set, in
            // the level); the others stand where they were placed.
            float const fPlacedX = S::kafSoldierX[uGuid - S::kuFirstSoldierGuid], fPlacedZ = S::kafSoldierZ[uGuid - S::kuFirstSoldierGuid];
            bool const bPushed = uGuid == S::kuFirstSoldierGuid + 2 && std::hypot(fX - fPlacedX, fZ - fPlacedZ) > 0.05f;
            EXPECT_NEAR(fX, bPushed ? 0.58f : fPlacedX, 0.025f) << rxLine;
            EXPECT_NEAR(fZ, bPushed ? -1.18f : fPlacedZ, 0.025f) << rxLine;
            bool const bDead = fHealth == 0.0f;
            if (uGuid == S::kuDamagedSoldierGuid)
                afDamagedHealth.push_back(fHealth);
            if (bDead)
                EXPECT_EQ(uGuid, S::kuDamagedSoldierGuid) << rxLine;
            else
                EXPECT_EQ(fHealth, S::kfSoldierHealth) << rxLine;
            // The server's client updates keep reaching a living soldier's client half.
            size_t const uAt = rxLine.find("client made, ");
            unsigned int uUpdates = 0;
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, "client made, %u updates", &uUpdates), 1) << rxLine;
            if (bDead)
                EXPECT_GE(uUpdates, auUpdates[uGuid - S::kuFirstSoldierGuid]) << rxLine;
            else
                EXPECT_GT(uUpdates, auUpdates[uGuid - S::kuFirstSoldierGuid]) << rxLine;
            auUpdates[uGuid - S::kuFirstSoldierGuid] = uUpdates;
        }
        EXPECT_TRUE(bMeleedMade);
        // Alive at the first hash, dead at the last, and once dead it stays so.
        ASSERT_FALSE(afDamagedHealth.empty());
        EXPECT_EQ(afDamagedHealth.front(), S::kfSoldierHealth);
        EXPECT_EQ(afDamagedHealth.back(), 0.0f);
        for (size_t u = 1; u < afDamagedHealth.size(); ++u)
            EXPECT_TRUE(afDamagedHealth[u - 1] > 0.0f || afDamagedHealth[u] == 0.0f) << u;
        ASSERT_GT(uHashes, 0u);
        // Both soldiers, in guid order, after every hash line.
        ASSERT_EQ(auSeen.size(), uHashes * S::kuSoldiers);
        EXPECT_EQ(uEnemiesSeen, uHashes * C::kuSoldiers);
        EXPECT_EQ(uEscortSeen, uHashes * E::kuSoldiers);
        // The squad's first follower closes on the VIP and ends waiting near
        // it (its walk ends between 4.8 and 6.5 m off as the soldiers'
        // sight jobs share their time slices: it turns alert on the way);
        // the VIP ends within its walk's arrival range of the last node.
        EXPECT_TRUE(fFollowerFromVIP >= 3.0f && fFollowerFromVIP <= 7.0f) << fFollowerFromVIP;
        EXPECT_TRUE(fVIPToGoal >= 0.0f && fVIPToGoal <= 1.5f) << fVIPToGoal;
        EXPECT_EQ(uDefendersSeen, uHashes * Tamber4_DefendSamples::kuSoldiers);
        EXPECT_EQ(uSentriesSeen, uHashes * Tamber4_StanceSamples::kuSoldiers);
        // It ends within its walk's arrival range of the cover.
        EXPECT_TRUE(fDefenderFromCover >= 0.0f && fDefenderFromCover <= 0.6f) << fDefenderFromCover;
        EXPECT_EQ(uPatrollersSeen, uHashes * P::kuSoldiers);
        for (unsigned int u = 0; u < P::kuSoldiers; ++u)
            EXPECT_GT(std::hypot(axPatrollerLast[u][0] - P::kfSoldierX, axPatrollerLast[u][1] - P::kafSoldierZ[u]), 1.0f)
                << P::kuFirstSoldierGuid + u << " walks on from where it was placed";
        for (size_t u = 0; u < auSeen.size(); ++u)
            EXPECT_EQ(auSeen[u], S::kuFirstSoldierGuid + u % S::kuSoldiers);
    }
}

// The actors' per-second lines count the first soldier's death once and its
// body made a ragdoll once (the soldiers' blueprint names the level's
// ragdoll) and, every second, the animation layers' reads of the actors'
// properties.
TEST_F(Tolva_Program_SampleLevel, TheActorLinesCountTheSoldiersDeath)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_FALSE(pxRun->axActorLines.empty());
        unsigned int uDeaths = 0, uRagdolls = 0;
        for (std::string const& rxLine : pxRun->axActorLines)
        {
            size_t const uAt = rxLine.find(" footsteps, ");
            unsigned int uLineDeaths = 0, uLineRagdolls = 0, uPropertyReads = 0;
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " footsteps, %u deaths, %u ragdolls, %*u melees, %u property reads", &uLineDeaths,
                                  &uLineRagdolls, &uPropertyReads),
                      3)
                << rxLine;
            EXPECT_GT(uPropertyReads, 0u) << rxLine;   // the layers read the actors' properties every frame
            uDeaths += uLineDeaths;
            uRagdolls += uLineRagdolls;
        }
        EXPECT_EQ(1u, uDeaths);
        EXPECT_EQ(1u, uRagdolls);
    }
}

// Each second's actor line adds the actors' updates (the client halves'
// threaded ones and the server halves' serial ones: every second has some),
// their falls and their ground probes, alike on one worker and on many.
TEST_F(Tolva_Program_SampleLevel, TheActorLinesAddUpdatesFallsAndProbesAlikeOnEveryWorkerCount)
{
    struct Counts
    {
        unsigned int uUpdates = 0, uFalls = 0, uProbes = 0;
    };
    std::vector<Counts> axRuns[2];
    ProgramRun const* const apxRuns[] = {&s_xDefault, &s_xOne};
    for (unsigned int u = 0; u < 2; ++u)
    {
        ASSERT_FALSE(apxRuns[u]->axActorLines.empty());
        unsigned int uProbes = 0;
        for (std::string const& rxLine : apxRuns[u]->axActorLines)
        {
            Counts xCounts;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Actors: %u updates, %u falls, %u probes, ", &xCounts.uUpdates, &xCounts.uFalls,
                                  &xCounts.uProbes),
                      3)
                << rxLine;
            EXPECT_GT(xCounts.uUpdates, 0u) << rxLine;
            uProbes += xCounts.uProbes;
            axRuns[u].push_back(xCounts);
        }
        EXPECT_GT(uProbes, 0u) << "the soldiers settling onto the floor probe for it";
    }
    ASSERT_EQ(axRuns[0].size(), axRuns[1].size());
    for (size_t u = 0; u < axRuns[0].size(); ++u)
    {
        EXPECT_EQ(axRuns[0][u].uUpdates, axRuns[1][u].uUpdates) << s_xDefault.axActorLines[u];
        EXPECT_EQ(axRuns[0][u].uFalls, axRuns[1][u].uFalls) << s_xDefault.axActorLines[u];
        EXPECT_EQ(axRuns[0][u].uProbes, axRuns[1][u].uProbes) << s_xDefault.axActorLines[u];
    }
}

// The soldiers draw their kit's rifle at post-load and put it away and draw
// it again when the console tells them to; the world lines count the items
// in hand.
TEST_F(Tolva_Program_SampleLevel, TheConsoleDrivesTheSoldiersHands)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        // Each hash line's first two soldiers, in guid order: what each holds,
        // and what its client copy holds once its client half is made; and
        // the local player's actor's hands and its own (master) copy's.
        std::vector<std::vector<std::string>> axHands, axCopies;
        std::vector<std::string> axPlayerHands;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            unsigned int uGuid = 0;
            bool const bActor = std::sscanf(rxLine.c_str(), "World: actor %u at ", &uGuid) == 1;
            if (rxLine.rfind("World: frame ", 0) == 0)
            {
                axHands.emplace_back();
                axCopies.emplace_back();
            }
            else if (bActor && uGuid == Tolva_Program_Tamber4Lines::kuSamplePlayerActorGuid && rxLine.find(", in hand ") != std::string::npos)
                axPlayerHands.push_back(rxLine.substr(rxLine.find(", in hand ") + 10));
            else if (bActor && uGuid < Tamber4_SoldierSamples::kuShotSoldierGuid && !axHands.empty() &&
                     rxLine.find(", in hand ") != std::string::npos)
            {
                size_t const uHand = rxLine.find(", in hand ") + 10;
                size_t const uCopy = rxLine.find(", client copy ");
                axHands.back().push_back(rxLine.substr(uHand, uCopy == std::string::npos ? std::string::npos : uCopy - uHand));
                axCopies.back().push_back(uCopy == std::string::npos ? "none" : rxLine.substr(uCopy + 14));
            }
        }
        ASSERT_GE(axHands.size(), 3u);
        std::vector<std::string> const& axFirst = axHands.front();
        std::vector<std::string> const& axLast = axHands.back();
        ASSERT_EQ(axFirst.size(), 2u);
        ASSERT_EQ(axLast.size(), 2u);
        // Both hold the same rifle: stowed by the first; the second, still
        // switched off at the first hash, holds nothing (the empty hands).
        ASSERT_GE(axHands.size(), 4u);
        std::string const szRifle = axLast[1].substr(0, 8);
        EXPECT_NE(szRifle, "C15510B7");
        EXPECT_EQ(axFirst[0], szRifle + " state 0");
        EXPECT_EQ(axFirst[1], "C15510B7 state 0");
        EXPECT_EQ(axHands[2][1], szRifle + " state 0") << "frame 90";
        // The first dies to the designer's damage and drops his weapons
        // 0.7 s later: his hands end empty.
        EXPECT_EQ(axLast[0], "C15510B7 state 0");
        EXPECT_EQ(axLast[1], szRifle + " state 3");
        // The client copies follow their server masters: the second's is
        // made with its client half, and each holds what its master holds.
        EXPECT_EQ(axCopies.front()[0], axFirst[0]);
        EXPECT_EQ(axCopies.front()[1], "none");
        EXPECT_EQ(axCopies.back()[0], axLast[0]);
        EXPECT_EQ(axCopies.back()[1], axLast[1]);
        // The player's actor holds its loadout's rifle from its first hash on
        // (drawn: state 3), and its own copy holds the same.
        ASSERT_EQ(axPlayerHands.size(), axHands.size());
        for (std::string const& rxHands : axPlayerHands)
            EXPECT_EQ(rxHands, szRifle + " state 3, client copy " + szRifle + " state 3") << rxHands;
        ASSERT_GE(pxRun->axWorldLines.size(), 4u);
        // Drawn all along: the player's rifle, the shot soldier's, the enemy
        // squad's, the patrolling squad's, the escort's, the defender's, the
        // turret gunner's, the sentry's, the scenery squad's, the truck's
        // crew's, the marksman's, the radio operator's, the climber's, the
        // search light operator's, the vaulter's and the talking soldiers';
        // at the end the second soldier's too.
        unsigned int const uOthers = Tamber4_CombatSamples::kuSoldiers + Tamber4_SquadPatrolSamples::kuSoldiers +
                                     Tamber4_ConversationSamples::kuSoldiers +
                                     Tamber4_EscortSamples::kuSoldiers + Tamber4_DefendSamples::kuSoldiers +
                                     Tamber4_TurretGunnerSamples::kuSoldiers + Tamber4_StanceSamples::kuSoldiers +
                                     Tamber4_ScenerySamples::kuSoldiers + Tamber4_VehicleSamples::kuSoldiers +
                                     Tamber4_SnipingSamples::kuSoldiers + Tamber4_SupportCallSamples::kuSoldiers +
                                     Tamber4_LadderSamples::kuSoldiers + Tamber4_SearchLightSamples::kuSoldiers +
                                     Tamber4_VaultSamples::kuSoldiers;
        std::string const szDrawn = ", " + std::to_string(2 + uOthers) + " items in hand, ";
        std::string const szDrawnAtEnd = ", " + std::to_string(3 + uOthers) + " items in hand, ";
        EXPECT_NE(pxRun->axWorldLines[0].find(szDrawn), std::string::npos) << pxRun->axWorldLines[0];
        EXPECT_NE(pxRun->axWorldLines[2].find(szDrawn), std::string::npos) << pxRun->axWorldLines[2];
        EXPECT_NE(pxRun->axWorldLines.back().find(szDrawnAtEnd), std::string::npos) << pxRun->axWorldLines.back();
    }
}

// One soldier's record in a save (the bytes after its "ENTI" header), read
// with the game's own readers: the actor's head, the game's physical-object
// record, the actor's body, whole and at the current version.
bool ReadSoldierRecord(void const* pRecord, unsigned int uBytes, unsigned int uGuid, ZT_Actor_SaveRecord& rxRead, float& rfHealth)
{
    Tolva_Chunk_Memory_Stream xRecord(pRecord, uBytes);
    unsigned int uVersion = 0;
    if (!ZT_Actor_SaveRecord::ReadHead(xRecord, uVersion, uGuid) || uVersion != ZT_Actor_SaveRecord::kuVersion)
        return false;
    // The soldier's brain record is the actor brain's.
    struct SoldierObject final : ZT_ServerEntity_PhysicalObject
    {
        SoldierObject(unsigned short usClass, unsigned int uObject)
            : Tolva_ServerEntity_PhysicalObject(usClass, uObject), ZT_ServerEntity_PhysicalObject(usClass, uObject)
        {
        }
        Kovo_Brain* CreateBrain() override
        {
            Kovo_Brain* const pxMade = ZT_ServerEntity_PhysicalObject::CreateBrain();
            Kovo_Brain* const pxBrain = pxMade ? new Kovo_Project_Brain(pxMade->GetOwnerInterface()) : nullptr;
            delete pxMade;
            return pxBrain;
        }
    };
    SoldierObject xObject(Tamber4_SoldierSamples::kusSoldierClass, uGuid);
    if (!xObject.ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(xRecord) || !rxRead.ReadBody(xRecord, uVersion, uGuid))
        return false;
    rfHealth = xObject.GetHealth();
    return xRecord.GetBytesLeft() == 0;
}

// The level's autosave (taken as it starts, into the first autosave slot of
// a fresh home) holds both soldiers' records, which the actor's record
// readers read back whole: standing where they were placed, at their
// blueprint's health.
// Every entity chunk of a save slot's block (after its magic: chunks of
// identifier, whole size, version, flags and extra words up to the
// terminator): fn(guid, class, record, record bytes).
template <class F>
void ForEachSavedEntity(std::vector<char> const& acSlot, char const* pszHome, F const& fn)
{
    size_t uAt = 8;
    for (;;)
    {
        uint32_t auHead[6] = {};
        ASSERT_LE(uAt + 8, acSlot.size()) << pszHome;
        std::memcpy(auHead, acSlot.data() + uAt, 8);
        if (auHead[0] == 0)
            break;
        ASSERT_GE(auHead[1], 16u) << pszHome;
        ASSERT_LE(uAt + auHead[1], acSlot.size()) << pszHome;
        if (std::memcmp(&auHead[0], "ENTI", 4) == 0 && auHead[1] >= 24)
        {
            std::memcpy(auHead, acSlot.data() + uAt, sizeof auHead);
            fn(auHead[4], static_cast<unsigned short>(auHead[5] & 0xFFFFu), acSlot.data() + uAt + 24, auHead[1] - 24);
        }
        uAt += auHead[1];
    }
}

TEST_F(Tolva_Program_SampleLevel, TheLevelsAutosaveHoldsBothSoldiers)
{
    namespace S = Tamber4_SoldierSamples;
    for (char const* pszHome : {kszDefaultHome, kszOneHome})
    {
        std::ifstream xFile(HomePath(pszHome) + "/Documents/tamber4save02.save", std::ios::binary);
        std::vector<char> const acSlot((std::istreambuf_iterator<char>(xFile)), std::istreambuf_iterator<char>());
        ASSERT_GT(acSlot.size(), 8u) << pszHome;
        // The save block: its magic, then chunks (identifier, whole size,
        // version, flags, extra words) up to the terminator.
        unsigned int auRead[S::kuSoldiers] = {};
        Tolva_Physics_RigidBodyInstance::Initialise();
        // The soldiers carry their kit: its item types, for their inventories.
        Tolva_Chunk_Memory_Stream xItems(4096u);
        Tamber4_ItemSamples::WriteBlueprints(xItems);
        xItems << 0u;
        Tolva_Chunk_Memory_Stream xItemsIn(xItems.GetBuffer(), xItems.GetPosition());
        Tolva_Chunk_Header xHeader;
        while (xItemsIn.ReadChunk_GetNextID(xHeader))
        {
            ASSERT_TRUE(xItemsIn.ReadChunk_GetNextHeader(xHeader, 16));
            ASSERT_TRUE(xItemsIn.ReadChunk_End(Tolva_Chunk_Blueprints::Process(xHeader, xItemsIn)));
        }
        ZT_ItemTypeStore::InitialiseStatic();
        // The chooser's brain runs its tree: the tree must be loaded.
        Kovo_System::Initialise();
        Tamber4_TacticalSamples::AddChooserTree();
        ForEachSavedEntity(acSlot, pszHome, [&](unsigned int uGuid, unsigned short usClass, char const* pRecord, unsigned int uBytes) {
            if (usClass != S::kusSoldierClass || uGuid < S::kuFirstSoldierGuid || uGuid >= S::kuFirstSoldierGuid + S::kuSoldiers)
                return;
            ZT_Actor_SaveRecord xRead;
            float fHealth = 0.0f;
            ASSERT_TRUE(ReadSoldierRecord(pRecord, uBytes, uGuid, xRead, fHealth)) << pszHome << " " << uGuid;
            ++auRead[uGuid - S::kuFirstSoldierGuid];
            EXPECT_EQ(xRead.uStance, static_cast<unsigned int>(ZT_ACTORSTANCE_STANDING)) << uGuid;
            EXPECT_EQ(fHealth, S::kfSoldierHealth) << uGuid;
            EXPECT_NEAR(xRead.xRestingPosition.x, S::kafSoldierX[uGuid - S::kuFirstSoldierGuid], 0.01f) << uGuid;
            EXPECT_NEAR(xRead.xRestingPosition.z, S::kafSoldierZ[uGuid - S::kuFirstSoldierGuid], 0.01f) << uGuid;
        });
        Kovo_System::Shutdown();
        Tolva_Physics_Object::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Shutdown();
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        for (unsigned int u = 0; u < S::kuSoldiers; ++u)
            EXPECT_EQ(auRead[u], 1u) << pszHome << " " << S::kuFirstSoldierGuid + u;
    }
}

// The flock blueprint's birds: one flock line after each hash line (the
// lines are the same on both worker counts, compared with the hash lines),
// the birds moving from one to the next and kept near the centre.
TEST_F(Tolva_Program_SampleLevel, TheLevelsFlockFliesRoundItsCentre)
{
    std::vector<std::string> axFlock;
    size_t uHashes = 0;
    for (std::string const& rxLine : s_xDefault.axHashLines)
    {
        uHashes += rxLine.rfind("World: frame ", 0) == 0 ? 1u : 0u;
        if (rxLine.rfind("World: flock ", 0) == 0)
            axFlock.push_back(rxLine);
    }
    // Two flocks: the level's, then the one the AI's bird job made at the nest.
    ASSERT_EQ(axFlock.size(), 2 * uHashes);
    for (size_t u = 0; u < axFlock.size(); ++u)
    {
        unsigned int uBirds = 0;
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f, fWithin = 0.0f;
        ASSERT_EQ(std::sscanf(axFlock[u].c_str(), "World: flock %u birds at (%f, %f, %f) within %f", &uBirds, &fX, &fY, &fZ, &fWithin), 5)
            << axFlock[u];
        if (u % 2 == 1)
        {
            EXPECT_GE(uBirds, 2u) << axFlock[u];
            EXPECT_LE(uBirds, 4u) << axFlock[u];
            continue;
        }
        EXPECT_EQ(uBirds, 4u);
        // The swarm radius pulls a bird back once it is past it, more the farther it is.
        EXPECT_LT(fWithin, 3.0f * Tamber4_FlockSamples::kfSwarmRadius) << axFlock[u];
        if (u > 1)
        {
            EXPECT_NE(axFlock[u], axFlock[u - 2]);
        }
    }
}

// The AI's wildlife jobs each second: the bird job's one flock (at the
// level's nest) is startled off it in the first second, and the animals are
// handed threats (the soldiers near them, the shots).
TEST_F(Tolva_Program_SampleLevel, TheWildlifeJobsStartleTheBirdsAndHandTheAnimalsThreats)
{
    std::vector<std::string> const& axWildlife = s_xDefault.axWildlifeLines;
    ASSERT_FALSE(axWildlife.empty());
    unsigned int uLastThreats = 0;
    for (size_t u = 0; u < axWildlife.size(); ++u)
    {
        unsigned int uFlocks = 0, uResting = 0, uInTheAir = 0, uTakeoffs = 0, uAlarms = 0, uThreats = 0;
        ASSERT_EQ(std::sscanf(axWildlife[u].c_str(), "Wildlife: %u flocks (%u resting, %u in the air), %u take-offs, %u alarms, %u animal threats",
                              &uFlocks, &uResting, &uInTheAir, &uTakeoffs, &uAlarms, &uThreats),
                  6)
            << axWildlife[u];
        EXPECT_EQ(uFlocks, Tamber4_NestSamples::kuAgentFlocks) << axWildlife[u];
        EXPECT_GE(uTakeoffs, 1u) << axWildlife[u];
        EXPECT_GE(uThreats, uLastThreats) << axWildlife[u];
        uLastThreats = uThreats;
    }
    EXPECT_GT(uLastThreats, 0u);
    EXPECT_EQ(s_xDefault.axWildlifeLines, s_xOne.axWildlifeLines);
}

// The level's movie screen: its time trigger starts the controller once two
// seconds have been played (between the first and the third second's
// hash), which opens "intro" into the level's movie texture, heard through
// both speakers, once.
TEST_F(Tolva_Program_SampleLevel, TheMovieScreenStartsItsMovieAfterTwoSeconds)
{
    namespace M = Tamber4_MovieControllerSamples;
    std::string const szExpected = "Movie controller " + std::to_string(M::kuControllerGuid) + ": \"" + M::kszMovie +
                                   "\" plays into \"/FMV_Output.bmp\" through " + std::to_string(M::kuSpeakers) + " speakers";
    ASSERT_EQ(s_xDefault.axMovieLines, std::vector<std::string>{szExpected});
    EXPECT_GE(s_xDefault.auMovieAfterFrameLines[0], size_t(M::kfStartTime) - 1);
    EXPECT_LE(s_xDefault.auMovieAfterFrameLines[0], size_t(M::kfStartTime));
}

TEST_F(Tolva_Program_SampleLevel, TwoCharactersPlayTheGamesceneOnceAndWalkOn)
{
    namespace C = Tamber4_CharacterSamples;
    namespace G = Tamber4_GamesceneSamples;
    namespace S = Tamber4_ConversationSamples;
    // The first talking soldier stands on its lane's near node from the
    // start, and the lanes' nodes play a tree: the scene starts with it.
    std::string const szStarted =
        "Gamescene started: actor " + std::to_string(S::kuFirstSoldierGuid) + " at node " + std::to_string(S::kuFirstNodeGuid);
    // The patrolling squad's soldiers play their patrol nodes' scenes too
    // and walk from node to node to the end of the run, so some node is in
    // use on every frame: the scene does not end within the run.
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
        ASSERT_EQ(pxRun->axGamesceneLines, (std::vector<std::string>{szStarted}));
    EXPECT_EQ(s_xDefault.auGamesceneAfterHashes, s_xOne.auGamesceneAfterHashes);
    // Each actor's deepest node is the gamescene node behaviour (type 7) on
    // some hash line and the movement again by the last one; at the node it
    // stands within the arrival range.
    for (unsigned int u = 0; u < G::kuNodes; ++u)
    {
        unsigned int const uGuid = C::kuFirstCharacterGuid + G::kauActors[u];
        bool bPlayed = false;
        unsigned int uLastType = 0;
        for (std::string const& rxLine : s_xDefault.axHashLines)
        {
            unsigned int uAt = 0, uType = 0, uID = 0;
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
            if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f) node %u/%u", &uAt, &fX, &fY, &fZ, &uType, &uID) != 6 ||
                uAt != uGuid)
                continue;
            if (uType == 7)
            {
                bPlayed = true;
                EXPECT_LT(std::hypot(fX - G::kaafNodeAt[u][0], fZ - G::kaafNodeAt[u][1]), 0.3f) << uGuid;
            }
            uLastType = uType;
        }
        EXPECT_TRUE(bPlayed) << uGuid;
        EXPECT_EQ(uLastType, 5u) << uGuid << " walks its patrol again";
    }
}

// The client halves show the templates: each actor's template move plays
// its template's clips ("sample_gamescene_greet": idle; the answer: walk,
// then idle) while the gamescene runs, and each actor is back on its own
// animation by the end, on the same frames on both worker counts.
TEST_F(Tolva_Program_SampleLevel, TheActorsShowTheirTemplatesClips)
{
    namespace C = Tamber4_CharacterSamples;
    namespace G = Tamber4_GamesceneSamples;
    auto const Plays = [](unsigned int uGuid, char const* szClip) {
        char acLine[96];
        std::snprintf(acLine, sizeof acLine, "Gamescene clip: object %u plays clip %08X", uGuid, Tolva_GetHashID(szClip));
        return std::string(acLine);
    };
    auto const Back = [](unsigned int uGuid) { return "Gamescene clip: object " + std::to_string(uGuid) + " back to its own animation"; };
    unsigned int const uGreeter = C::kuFirstCharacterGuid + G::kauActors[0];
    unsigned int const uAnswerer = C::kuFirstCharacterGuid + G::kauActors[1];
    std::vector<std::vector<std::string>> const axExpected = {
        {Plays(uGreeter, C::kszIdleClip), Back(uGreeter)},
        {Plays(uAnswerer, C::kszWalkClip), Plays(uAnswerer, C::kszIdleClip), Back(uAnswerer)},
    };
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        EXPECT_EQ(pxRun->axClipLines.size(), 5u);
        for (std::vector<std::string> const& rxActor : axExpected)
        {
            // This actor's lines, in the order printed.
            std::vector<std::string> axSeen;
            for (std::string const& rxLine : pxRun->axClipLines)
                if (rxLine.find(rxActor[0].substr(0, rxActor[0].find(" plays"))) == 0)
                    axSeen.push_back(rxLine);
            EXPECT_EQ(axSeen, rxActor);
        }
        // The clips show once the gamescene has started (it does not end
        // within the run: the patrollers keep using their nodes).
        ASSERT_EQ(pxRun->auGamesceneAfterHashes.size(), 1u);
        for (size_t uAfter : pxRun->auClipAfterHashes)
            EXPECT_GE(uAfter, pxRun->auGamesceneAfterHashes[0]);
    }
    EXPECT_EQ(s_xDefault.axClipLines, s_xOne.axClipLines);
    EXPECT_EQ(s_xDefault.auClipAfterHashes, s_xOne.auClipAfterHashes);
}

TEST_F(Tolva_Program_SampleLevel, TheSideCharactersWanderFirstTheSameOnEveryWorkerCount)
{
    // The third and fourth characters wander about their start before their
    // patrol: their brains run the wander action (105), which draws on the
    // workers, and the hash above still matches between the worker counts.
    namespace C = Tamber4_CharacterSamples;
    std::map<unsigned int, unsigned int> xWanderLines;
    for (std::string const& rxLine : s_xDefault.axHashLines)
    {
        unsigned int uGuid = 0, uType = 0, uID = 0;
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f) node %u/%u", &uGuid, &fX, &fY, &fZ, &uType, &uID) == 6 &&
            uType == 105)
            ++xWanderLines[uGuid];
    }
    EXPECT_GT(xWanderLines[C::kuFirstCharacterGuid + 2], 0u);
    EXPECT_GT(xWanderLines[C::kuFirstCharacterGuid + 3], 0u);
    EXPECT_EQ(2u, xWanderLines.size()) << "only the two wander";
}

// Distance in the floor's plane from a point to the segment a-b.
float DistanceToSegment(float fX, float fZ, float fAX, float fAZ, float fBX, float fBZ)
{
    float const fDX = fBX - fAX, fDZ = fBZ - fAZ;
    float const fLength2 = fDX * fDX + fDZ * fDZ;
    float const fT = std::clamp(((fX - fAX) * fDX + (fZ - fAZ) * fDZ) / fLength2, 0.0f, 1.0f);
    return std::hypot(fX - (fAX + fT * fDX), fZ - (fAZ + fT * fDZ));
}

TEST_F(Tolva_Program_SampleLevel, CharactersWalkTheirPatrolsAndKeepOffWallsAndClosedLinks)
{
    namespace C = Tamber4_CharacterSamples;
    struct Sample
    {
        float fX, fY, fZ;
    };
    std::map<unsigned int, std::vector<Sample>> xTracks;
    unsigned int uSearchesDone = 0, uSearchesFailed = 0;
    for (std::string const& rxLine : s_xDefault.axHashLines)
    {
        unsigned int uGuid = 0, uType = 0, uID = 0;
        Sample xAt{};
        if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f) node %u/%u", &uGuid, &xAt.fX, &xAt.fY, &xAt.fZ, &uType,
                        &uID) == 6)
            if (Tamber4_CharacterSamples::IsCharacterGuid(uGuid))   // the actors' brains stand still
                xTracks[uGuid].push_back(xAt);
    }
    for (std::string const& rxLine : s_xDefault.axWorldLines)
    {
        unsigned int uDone = 0, uFailed = 0;
        size_t const uAt = rxLine.find(" brains ticked, ");
        if (uAt != std::string::npos && std::sscanf(rxLine.c_str() + uAt, " brains ticked, %u path searches done, %u failed", &uDone,
                                                    &uFailed) == 2)
        {
            uSearchesDone += uDone;
            uSearchesFailed += uFailed;
        }
    }
    // Every character's path was found, none refused.
    EXPECT_GE(uSearchesDone, C::kuCharacters);
    EXPECT_EQ(uSearchesFailed, 0u);
    ASSERT_EQ(xTracks.size(), C::kuCharacters);
    for (unsigned int u = 0; u < C::kuCharacters; ++u)
    {
        unsigned int const uGuid = C::kuFirstCharacterGuid + u;
        std::vector<Sample> const& rxTrack = xTracks[uGuid];
        ASSERT_GE(rxTrack.size(), 3u) << uGuid;
        // Walked: several metres from its start waypoint by the last line.
        unsigned int const uStart = C::kaxPatrols[u].uStart;
        Sample const& rxLast = rxTrack.back();
        EXPECT_GT(std::hypot(rxLast.fX - C::WaypointX(uStart), rxLast.fZ - C::WaypointZ(uStart)), 2.0f) << uGuid;
        for (Sample const& rxAt : rxTrack)
        {
            // On the floor, inside the walls (20 m out, the body 0.3 m wide),
            // and over the waypoint grid its paths run on.
            EXPECT_NEAR(rxAt.fY, 0.0f, 0.05f) << uGuid;
            EXPECT_LT(std::fabs(rxAt.fX), 19.7f) << uGuid;
            EXPECT_LT(rxAt.fZ, 19.7f) << uGuid;
            EXPECT_LE(std::fabs(rxAt.fX), 15.0f + C::kfWaypointRadius) << uGuid;
            EXPECT_GE(rxAt.fZ, -18.0f - C::kfWaypointRadius) << uGuid;
            EXPECT_LE(rxAt.fZ, -6.0f + C::kfWaypointRadius) << uGuid;
            // Off every closed link, away from the waypoints at its ends.
            for (C::GridLink const& rxLink : C::kaxClosedLinks)
            {
                float const fAX = C::WaypointX(rxLink.uFrom), fAZ = C::WaypointZ(rxLink.uFrom);
                float const fBX = C::WaypointX(rxLink.uTo), fBZ = C::WaypointZ(rxLink.uTo);
                if (std::hypot(rxAt.fX - fAX, rxAt.fZ - fAZ) < C::kfWaypointRadius ||
                    std::hypot(rxAt.fX - fBX, rxAt.fZ - fBZ) < C::kfWaypointRadius)
                    continue;
                EXPECT_GT(DistanceToSegment(rxAt.fX, rxAt.fZ, fAX, fAZ, fBX, fBZ), 0.5f)
                    << uGuid << " at " << rxAt.fX << ", " << rxAt.fZ << " on the link " << rxLink.uFrom << "-" << rxLink.uTo;
            }
        }
    }
}

// Nothing steers characters round each other: two that meet head-on on a
// line push each other aside at a crawl until the movement's stuck rule
// ends the walk, and it searches again and again. The patrols keep apart:
// over 30 s of play (the first meetings came after 15 s) no character's
// walk (its deepest node the movement, 5, on three hash lines in a row: two
// seconds) covers less than a metre.
// A copy of the built content whose sample level is won only long after
// the long run (its end-of-level message's delay, 0x8006 to the server,
// made a million seconds): the patrols walk on for the whole run. Empty when
// the copy or the message is missing.
std::string ContentWithTheLevelEndPostponed()
{
    namespace fs = std::filesystem;
    fs::path const xRoot = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-long-content";
    std::error_code xError;
    fs::remove_all(xRoot, xError);
    fs::copy(TOLVA_TAMBER4_CONTENT, xRoot, fs::copy_options::recursive, xError);
    fs::path const xLevel = xRoot / "samples" / "sample_level.tlx";
    std::vector<char> xBytes;
    {
        std::ifstream xIn(xLevel, std::ios::binary);
        xBytes.assign(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
    }
    // The stored message: identifier, payload length 14, target 0 (the
    // server), delay.
    unsigned char aucMessage[12] = {};
    unsigned short const usID = Tamber4_LevelEndSamples::kusMsgEndLevel, usLength = 14;
    float const fDelay = Tamber4_LevelEndSamples::kfDelay, fLater = 1.0e6f;
    std::memcpy(aucMessage, &usID, 2);
    std::memcpy(aucMessage + 2, &usLength, 2);
    std::memcpy(aucMessage + 8, &fDelay, 4);
    auto const it = std::search(xBytes.begin(), xBytes.end(), std::begin(aucMessage), std::end(aucMessage),
                                [](char c, unsigned char uc) { return static_cast<unsigned char>(c) == uc; });
    if (xError || it == xBytes.end())
        return {};
    std::memcpy(&*(it + 8), &fLater, 4);
    std::ofstream xOut(xLevel, std::ios::binary | std::ios::trunc);
    xOut.write(xBytes.data(), static_cast<std::streamsize>(xBytes.size()));
    return xOut ? xRoot.string() : std::string();
}

class Tolva_Program_SampleLevelLong : public testing::Test
{
protected:
    static constexpr unsigned int kuLongFrames = 900;
    static void SetUpTestSuite()
    {
        s_szContent = ContentWithTheLevelEndPostponed();
        if (!s_szContent.empty())
            s_xLong = RunProgram("program-test-home-long", "", kuLongFrames, s_szContent);
    }
    void SetUp() override { ASSERT_FALSE(s_szContent.empty()) << "the sample level's end-of-level message was not found"; }
    static inline std::string s_szContent;
    static inline ProgramRun s_xLong;
};

TEST_F(Tolva_Program_SampleLevelLong, NoCharacterStandsStillOnAWalk)
{
    namespace C = Tamber4_CharacterSamples;
    struct Sample
    {
        float fX, fZ;
        unsigned int uType;
    };
    ASSERT_EQ(s_xLong.szLast, "tamber4: ran " + std::to_string(kuLongFrames) + " frames");
    std::map<unsigned int, std::vector<Sample>> xTracks;
    for (std::string const& rxLine : s_xLong.axHashLines)
    {
        unsigned int uGuid = 0, uID = 0;
        float fY = 0.0f;
        Sample xAt{};
        if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f) node %u/%u", &uGuid, &xAt.fX, &fY, &xAt.fZ, &xAt.uType, &uID) ==
            6)
            if (Tamber4_CharacterSamples::IsCharacterGuid(uGuid))   // the actors' brains stand still
                xTracks[uGuid].push_back(xAt);
    }
    ASSERT_EQ(xTracks.size(), C::kuCharacters);
    for (auto const& [uGuid, rxTrack] : xTracks)
    {
        EXPECT_GE(rxTrack.size(), kuLongFrames / 30 - 2) << uGuid;
        for (size_t u = 2; u < rxTrack.size(); ++u)
        {
            Sample const& rxA = rxTrack[u - 2];
            Sample const& rxB = rxTrack[u - 1];
            Sample const& rxC = rxTrack[u];
            if (rxA.uType != 5 || rxB.uType != 5 || rxC.uType != 5)
                continue;
            float const fWalked = std::hypot(rxB.fX - rxA.fX, rxB.fZ - rxA.fZ) + std::hypot(rxC.fX - rxB.fX, rxC.fZ - rxB.fZ);
            EXPECT_GT(fWalked, 1.0f) << uGuid << " crawls from (" << rxA.fX << ", " << rxA.fZ << ") to (" << rxC.fX << ", " << rxC.fZ
                                     << ") over the two seconds before its hash line " << u;
        }
    }
}

// The danger zone switches on 3 s in and blocks its links on its next
// update; the sixth character, whose column runs through it, is by then on
// its first walk out (found before), so from 6 s on nobody walks along a
// blocked link, and the sixth character still comes back to its start,
// round by the middle column.
TEST_F(Tolva_Program_SampleLevelLong, WalksGoRoundTheDangerZonesBlockedLinks)
{
    namespace C = Tamber4_CharacterSamples;
    namespace M = Tamber4_MarkupSamples;
    unsigned int const uSixth = C::kuFirstCharacterGuid + 5;
    ASSERT_EQ(C::kaxPatrols[5].uStart, M::kuDangerZoneWaypoint);
    std::map<unsigned int, unsigned int> xLines;
    bool bBackAtStart = false;
    for (std::string const& rxLine : s_xLong.axHashLines)
    {
        unsigned int uGuid = 0, uType = 0, uID = 0;
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f) node %u/%u", &uGuid, &fX, &fY, &fZ, &uType, &uID) != 6 ||
            !C::IsCharacterGuid(uGuid) || ++xLines[uGuid] < 6)
            continue;
        float const fAX = C::WaypointX(M::kuDangerZoneWaypoint), fAZ = C::WaypointZ(M::kuDangerZoneWaypoint);
        if (uGuid == uSixth && std::hypot(fX - fAX, fZ - fAZ) < C::kfWaypointRadius)
            bBackAtStart = true;
        for (unsigned int const uTo : M::kauDangerZoneNeighbours)
        {
            float const fBX = C::WaypointX(uTo), fBZ = C::WaypointZ(uTo);
            if (std::hypot(fX - fAX, fZ - fAZ) < C::kfWaypointRadius || std::hypot(fX - fBX, fZ - fBZ) < C::kfWaypointRadius)
                continue;
            EXPECT_GT(DistanceToSegment(fX, fZ, fAX, fAZ, fBX, fBZ), 0.5f)
                << uGuid << " at " << fX << ", " << fZ << " on the blocked link " << M::kuDangerZoneWaypoint << "-" << uTo;
        }
    }
    EXPECT_TRUE(bBackAtStart);
}

// Every character is posed on each hashed frame, drawn or not: one that
// walked between two hashes shows another phase of its walk at the second
// (the walk's length divides no whole number of seconds).
TEST_F(Tolva_Program_SampleLevel, AWalkingCharactersHashedPoseDiffersFromOneHashToTheNext)
{
    namespace C = Tamber4_CharacterSamples;
    struct Sample
    {
        float fX, fZ;
        unsigned long long uPose;
    };
    std::map<unsigned int, std::vector<Sample>> xTracks;
    for (std::string const& rxLine : s_xDefault.axHashLines)
    {
        unsigned int uGuid = 0, uType = 0, uID = 0;
        float fY = 0.0f;
        Sample xAt{};
        if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f) node %u/%u pose %llx", &uGuid, &xAt.fX, &fY, &xAt.fZ, &uType,
                        &uID, &xAt.uPose) == 7)
            if (Tamber4_CharacterSamples::IsCharacterGuid(uGuid))   // the actors' brains stand still
                xTracks[uGuid].push_back(xAt);
    }
    ASSERT_EQ(xTracks.size(), C::kuCharacters);
    for (auto const& [uGuid, rxTrack] : xTracks)
    {
        unsigned int uWalked = 0, uDiffered = 0;
        for (size_t u = 1; u < rxTrack.size(); ++u)
            if (std::hypot(rxTrack[u].fX - rxTrack[u - 1].fX, rxTrack[u].fZ - rxTrack[u - 1].fZ) > 0.5f)
            {
                ++uWalked;
                uDiffered += rxTrack[u].uPose != rxTrack[u - 1].uPose ? 1u : 0u;
            }
        EXPECT_GE(uWalked, 2u) << uGuid;
        EXPECT_EQ(uDiffered, uWalked) << uGuid;
    }
}

// The crouching sentry's tree crouches it once: the navigation line of the
// first second counts the stance its set-stance action reached, the later
// seconds none.
TEST_F(Tolva_Program_SampleLevel, TheSentrysSetStanceActionCrouchesItOnce)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_FALSE(pxRun->axNavigationLines.empty());
        unsigned int uTotal = 0;
        for (std::string const& rxLine : pxRun->axNavigationLines)
        {
            size_t const uAt = rxLine.find(" turret mounts, ");
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            unsigned int uSet = 0;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " turret mounts, %u stances set", &uSet), 1) << rxLine;
            uTotal += uSet;
        }
        EXPECT_EQ(uTotal, Tamber4_StanceSamples::kuStancesSet);
        EXPECT_NE(pxRun->axNavigationLines[0].find(", " + std::to_string(Tamber4_StanceSamples::kuStancesSet) + " stances set"),
                  std::string::npos)
            << pxRun->axNavigationLines[0];
    }
}
// The sample run's player (scripts/sample_touch_script.txt) walks, runs and
// sprints ahead from its start (its locomotion's root motion moves its
// body) and stops behind the second soldier, then taps the melee button:
// the move tests' search has found the soldier standing ahead with its back
// to it, the request goes to the server, both play the melee sequence, and
// the strike lands once when the soldier's ends, killing it outright. Before that the console has
// the second soldier throw its grenade and lay a tripwire mine (each second
// line of a pair stands in for the release), and readies the player's
// tripwire mine and grenade, which the touch script's use button lays and
// throws from the player's own client copy (its item layer's clips raise
// the releases; its lines of the mine's pair, standing in for the release
// too, find each step placed). Two seconds in, the third soldier asks
// for the crate grenade beside the explosive crate (the run's line).
constexpr char kszOffHand[] = "--dev-console --console '64:Sample.Launch 5503 kit_crate_grenade -15.5 -1.5 -10 -1.5 -2 0' "
                              "--console '134:Sample.Equip 5502 throw' --console '144:Sample.Equip 5502 throw' "
                              "--console '164:Sample.Equip 5502 place' --console '174:Sample.Equip 5502 place' "
                              "--console '184:Sample.Equip 5502 place' --console '194:Sample.Equip 5502 place' "
                              "--console '204:Sample.Equip 5502 place' --console '178:Sample.Equip 10000001 place' "
                              "--console '192:Sample.Equip 10000001 place' --console '198:Sample.Equip 10000001 place' "
                              "--console '206:Sample.Equip 10000001 place' --console '248:Sample.Equip 10000001 throw' "
                              "--console '268:Sample.Equip 10000001 throw'";
// Asked while the player looks through the scope (raised at frame 86) and
// after it is lowered again (at frame 148).
constexpr char kszScopeAidQuestions[] = " --console '92:ZT.HUD.ShowScopeHitIndicators' --console '200:ZT.HUD.ShowScopeHitIndicators'";

class Tolva_Program_SampleLevelMelee : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(HomePath("program-test-home-melee"));
        // One seed, as the calm suite's: the strike and the shots meet
        // soldiers that have not been roused by a patrol's chance sighting.
        s_xRun = RunProgram("program-test-home-melee",
                            std::string("--random-seed 3 --touch-script '") + TOLVA_TAMBER4_TOUCH_SCRIPT + "' " + kszOffHand + kszScopeAidQuestions);
    }
    static inline ProgramRun s_xRun;
};

// The soldier roused by its sight of the player in the first second opens
// one investigation of where it saw the player (the rousing reaction its
// reaction map answers moves it there); the soldiers that see the
// designer's victim lying dead take its body into that open investigation
// in the second of its death (a finder already investigating updates its
// investigation), and investigations stay open from then on as more
// soldiers die.
TEST_F(Tolva_Program_SampleLevelMelee, TheDeadSoldiersFindersStartOneInvestigation)
{
    for (ProgramRun const* pxRun : {&s_xRun})
    {
        ASSERT_EQ(pxRun->axReactionLines.size(), pxRun->axActorLines.size());
        size_t uDeathLine = pxRun->axActorLines.size();
        for (size_t u = 0; u < pxRun->axActorLines.size() && uDeathLine == pxRun->axActorLines.size(); ++u)
            if (pxRun->axActorLines[u].find(", 1 deaths, ") != std::string::npos)
                uDeathLine = u;
        ASSERT_LT(uDeathLine, pxRun->axReactionLines.size());
        for (size_t u = 0; u < pxRun->axReactionLines.size(); ++u)
        {
            std::string const& rxLine = pxRun->axReactionLines[u];
            size_t const uAt = rxLine.find(" started, ");
            unsigned int uOpen = 0, uStarted = 0;
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " started, %u investigations (%u started)", &uOpen, &uStarted), 2) << rxLine;
            if (u == 0)
                EXPECT_EQ(rxLine.substr(uAt), " started, 1 investigations (1 started)") << rxLine;
            else if (u <= uDeathLine)
                EXPECT_EQ(rxLine.substr(uAt), " started, 1 investigations (0 started)") << rxLine;
            if (u >= uDeathLine)
                EXPECT_GE(uOpen, 1u) << rxLine;
        }
    }
}

// Through the raised binoculars (frames 40-58 of the touch script) the
// tagging line of sight meets a soldier ahead, an AI actor and so taggable,
// and the tap on the tag button tags it: the player's tag from the second
// second until the player's shot kills that soldier (the dead tag goes in
// the pass that sees the death, in the fifth); the soldier that shot flies
// past is the player's second tag meanwhile. The binoculars page's focus
// list box gives the focus lines their room: its six rows.
TEST_F(Tolva_Program_SampleLevelMelee, TheBinocularsTagTheSoldierAheadUntilItDies)
{
    std::vector<unsigned int> auTags;
    for (std::string const& rxLine : s_xRun.axTaggingLines)
    {
        unsigned int uTags = 0, uPlayers = 0, uFocusLines = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Tagging: %u tags, %u by the player, %u focus lines", &uTags, &uPlayers, &uFocusLines), 3)
            << rxLine;
        EXPECT_EQ(uTags, uPlayers) << rxLine;
        EXPECT_EQ(uFocusLines, 6u) << rxLine;
        auTags.push_back(uTags);
    }
    ASSERT_GE(auTags.size(), 8u);
    std::vector<unsigned int> auExpected(auTags.size(), 0u);
    auExpected[1] = 1;
    // The player's shot in the third second flies past a second soldier
    // within its whizz-by range, and shot tagging tags that one too.
    auExpected[2] = auExpected[3] = 2;
    EXPECT_EQ(auTags, auExpected);
}

// The controls' stick follows the touch script's finger: its knob up from
// the centre while the player walks, further up with the sprint indicator
// shown while it sprints, back at the centre with the indicator hidden once
// the finger has gone. Of the nine contextual buttons the melee button is
// greyed while the player walks, no melee prompt showing.
TEST_F(Tolva_Program_SampleLevelMelee, TheControlsStickKnobAndSprintIndicatorFollowTheFinger)
{
    struct Line
    {
        float fAcross = 0.0f, fDown = 0.0f;
        bool bSprint = false;
        unsigned int uGreyed = 0, uButtons = 0;
    };
    std::vector<Line> axLines;
    for (std::string const& rxLine : s_xRun.axTouchLines)
    {
        Line xLine;
        char szSprint[16] = {};
        ASSERT_EQ(std::sscanf(rxLine.c_str(),
                              "Touch: controls up, the stick's knob %f across and %f down from its centre, sprint indicator %15[a-z], "
                              "%u of %u contextual buttons greyed",
                              &xLine.fAcross, &xLine.fDown, szSprint, &xLine.uGreyed, &xLine.uButtons),
                  5)
            << rxLine;
        xLine.bSprint = std::string(szSprint) == "shown";
        EXPECT_EQ(xLine.uButtons, 9u) << rxLine;
        axLines.push_back(xLine);
    }
    ASSERT_GE(axLines.size(), 3u);
    EXPECT_LT(axLines.front().fDown, 0.0f);
    EXPECT_FALSE(axLines.front().bSprint);
    EXPECT_GE(axLines.front().uGreyed, 1u);
    bool bSprinted = false;
    for (Line const& rxLine : axLines)
        bSprinted = bSprinted || (rxLine.bSprint && rxLine.fDown < axLines.front().fDown);
    EXPECT_TRUE(bSprinted);
    EXPECT_EQ(axLines.back().fAcross, 0.0f);
    EXPECT_EQ(axLines.back().fDown, 0.0f);
    EXPECT_FALSE(axLines.back().bSprint);
}

// The player's noise as it runs reaches the patrolling squad's soldiers: the
// squad is alerted, its designer event turns its goal to the search state,
// and its brain starts a squad search of its own beside the search goal's
// two (see EverySecondReportsItsSearchesAndPatrolNodes).
TEST_F(Tolva_Program_SampleLevelMelee, ThePatrollingSquadHearsThePlayerAndSearches)
{
    unsigned int uSquadSearches = 0, uPatrolNodes = 0;
    for (std::string const& rxLine : s_xRun.axSearchLines)
    {
        unsigned int uSquad = 0, uNodes = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Searches: %u squad, %*u aggressive, %*u suspicious started, %u patrol nodes used", &uSquad,
                              &uNodes),
                  2)
            << rxLine;
        uSquadSearches += uSquad;
        uPatrolNodes += uNodes;
    }
    EXPECT_EQ(uSquadSearches, 3u);
    // With the talking soldiers' first lane nodes.
    EXPECT_EQ(uPatrolNodes, Tamber4_SquadPatrolSamples::kuNodes + Tamber4_ConversationSamples::kuSoldiers);
    // Two squads are alerted before it; the ladder's climber's may be too.
    unsigned int uMostAlerted = 0;
    for (std::string const& rxLine : s_xRun.axSquadLines)
    {
        size_t const uAt = rxLine.find(" escalated, ");
        unsigned int uAlerted = 0;
        if (uAt != std::string::npos && std::sscanf(rxLine.c_str() + uAt, " escalated, %u alerted, ", &uAlerted) == 1)
            uMostAlerted = std::max(uMostAlerted, uAlerted);
    }
    EXPECT_GE(uMostAlerted, 3u) << "the patrolling squad among the alerted";
}

TEST_F(Tolva_Program_SampleLevelMelee, ThePlayerMeleesTheSoldierAheadFromBehindOnce)
{
    namespace S = Tamber4_SoldierSamples;
    ASSERT_EQ(s_xRun.szLast, "tamber4: ran " + std::to_string(kuFrames) + " frames");
    unsigned int uMelees = 0, uDeaths = 0;
    for (std::string const& rxLine : s_xRun.axActorLines)
    {
        unsigned int uLineDeaths = 0, uLineMelees = 0;
        size_t const uAt = rxLine.find(" footsteps, ");
        ASSERT_NE(uAt, std::string::npos) << rxLine;
        ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " footsteps, %u deaths, %*u ragdolls, %u melees", &uLineDeaths, &uLineMelees), 2)
            << rxLine;
        uMelees += uLineMelees;
        uDeaths += uLineDeaths;
    }
    EXPECT_EQ(1u, uMelees);
    EXPECT_EQ(3u, uDeaths);   // the designer's damage, the player's shot, then the melee
    // The melee's victim: whole before the tap (frame 240), dead at the end.
    std::vector<float> afHealth;
    std::string const szVictim = "World: actor " + std::to_string(S::kuMeleedSoldierGuid) + " at ";
    for (std::string const& rxLine : s_xRun.axHashLines)
        if (rxLine.rfind(szVictim, 0) == 0)
        {
            size_t const uAt = rxLine.find(" health ");
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            afHealth.push_back(std::stof(rxLine.substr(uAt + 8)));
        }
    ASSERT_GE(afHealth.size(), 8u);
    EXPECT_EQ(afHealth[6], S::kfSoldierHealth) << "frame 210";
    EXPECT_EQ(afHealth.back(), 0.0f);
}

// The melee kill camera films the melee: the local player's camera is the
// melee's (type 9) in the second the melee sequences play, and no longer
// once the attacker's has ended: by the last report the tap on the context
// button (frame 274) has the player leaping again, and the leap (its
// sequence's 0.61 s sprint clip before it falls, then the landing) is still
// a traversal, filmed by the traversal camera (type 7).
TEST_F(Tolva_Program_SampleLevelMelee, TheMeleeKillCameraFilmsTheMeleeSequenceToItsEnd)
{
    ASSERT_EQ(s_xRun.szLast, "tamber4: ran " + std::to_string(kuFrames) + " frames");
    std::vector<unsigned int> auTypes;
    for (std::string const& rxLine : s_xRun.axCameraLines)
    {
        unsigned int uType = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Camera: type %u ", &uType), 1) << rxLine;
        auTypes.push_back(uType);
    }
    ASSERT_GE(auTypes.size(), 2u);
    EXPECT_EQ(std::count(auTypes.begin(), auTypes.end(), 9u), 1);
    EXPECT_EQ(auTypes[auTypes.size() - 2], 9u);
    EXPECT_EQ(auTypes.back(), 7u);
}

// The walking player's footsteps go to the AI sound registry and a soldier
// in range hears them.
TEST_F(Tolva_Program_SampleLevelMelee, ThePlayersFootstepsAreRegisteredAndHeard)
{
    auto const Sum = [](ProgramRun const& rxRun, unsigned int& ruRegistered, unsigned int& ruHeard) {
        ruRegistered = ruHeard = 0;
        for (std::string const& rxLine : rxRun.axAILines)
        {
            size_t const uAt = rxLine.find(" messages sent, ");
            unsigned int uRegistered = 0, uHeard = 0;
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt + 16, "%u sounds registered, %u heard", &uRegistered, &uHeard), 2) << rxLine;
            ruRegistered += uRegistered;
            ruHeard += uHeard;
        }
    };
    unsigned int uRegistered = 0, uHeard = 0;
    Sum(s_xRun, uRegistered, uHeard);
    EXPECT_GE(uRegistered, 1u);
    EXPECT_GE(uHeard, 1u);
}

// A grenade thrown by each, and one placement each: the tripwire mine's
// spike (the mine's own step sends nothing); the defender throws one too
// from its cover once its squad knows where the running player is.
TEST_F(Tolva_Program_SampleLevelMelee, TheSoldierAndThePlayerEachThrowAGrenadeAndLayATripwireMine)
{
    unsigned int uThrows = 0, uPlacements = 0;
    for (std::string const& rxLine : s_xRun.axShotLines)
    {
        unsigned int uLineThrows = 0, uLinePlacements = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Shots: %*u modelled, %*u path nodes, %*u hits, %*u kills, %u throws, %u placements",
                              &uLineThrows, &uLinePlacements),
                  2)
            << rxLine;
        uThrows += uLineThrows;
        uPlacements += uLinePlacements;
    }
    EXPECT_EQ(uThrows, 2u + Tamber4_DefendSamples::kuSoldiers);
    EXPECT_EQ(uPlacements, 2u);
    // The defender's throw at the player on the ledge is let through as no
    // marker that is on stands within 12 m of him: those of the completed
    // objectives are off, and the defence's lies beyond the pyramid.
    EXPECT_GT(std::fabs(Tamber4_MissionSamples::kfDefendMarkerZ - Tamber4_SoldierSamples::kfPlayerStopZ),
              std::sqrt(Kovo_Project_Brain::kfGrenadeSafetySq));
    // The player's grenade is thrown from its own client copy, which shows
    // the aiming arc while the use button holds it; once its mine is laid
    // that copy shows the laid mine's ghost and the spike's with the wire
    // between them.
    unsigned int uArcs = 0, uGhosts = 0;
    for (std::string const& rxLine : s_xRun.axEquipAidLines)
    {
        uGhosts += rxLine == "Sample.Equip: character 10000001 place (ghost and its wire)" ? 1u : 0u;
        unsigned int uPoints = 0;
        if (std::sscanf(rxLine.c_str(), "Sample.Equip: character 10000001 throw (arc of %u points", &uPoints) != 1)
            continue;
        ++uArcs;
        EXPECT_GE(uPoints, 35u) << rxLine;
        EXPECT_LE(uPoints, 45u) << rxLine;
    }
    EXPECT_EQ(uArcs, 1u);
    EXPECT_GE(uGhosts, 1u);
}

// The crate grenade launched at 2 s flies (its body has a shape), bounces
// to rest by the explosive crate and its 3 s fuse sets it off in the fifth
// second: its blast finds the crate's body and sets the crate off, which
// goes half a second later (the world line of the sixth second counts one
// entity fewer).
TEST_F(Tolva_Program_SampleLevelMelee, TheCrateGrenadeExplodesAtFiveSecondsAndSetsTheCrateOff)
{
    ASSERT_GE(s_xRun.axProjectileLines.size(), 6u);
    EXPECT_EQ(s_xRun.axProjectileLines[1], "Projectiles: 1 live, 0 triggered, 0 blasts");
    EXPECT_EQ(s_xRun.axProjectileLines[2], "Projectiles: 1 live, 0 triggered, 0 blasts");
    EXPECT_NE(s_xRun.axProjectileLines[4].find(" 1 triggered, 1 blasts"), std::string::npos) << s_xRun.axProjectileLines[4];
    ASSERT_GE(s_xRun.axWorldLines.size(), 6u);
    auto const Entities = [](std::string const& rxLine) {
        unsigned int uEntities = 0;
        size_t const uAt = rxLine.find(" contact pairs, ");
        EXPECT_NE(uAt, std::string::npos) << rxLine;
        if (uAt != std::string::npos)
        {
            EXPECT_EQ(std::sscanf(rxLine.c_str() + uAt, " contact pairs, %u entities", &uEntities), 1) << rxLine;
        }
        return uEntities;
    };
    // The grenade leaves in that second; the tank's wreck comes in it too
    // (the level's timeline wrecks the tank at 5 s). The mission's wave came
    // the second before, with the shot soldier's death.
    static_assert(Tamber4_VehicleSamples::kfDestroyTankTime == 5.0f);
    EXPECT_EQ(Entities(s_xRun.axWorldLines[5]), Entities(s_xRun.axWorldLines[4]));
}

// The walk's exertion plays the player's exertion vocal (its actor
// blueprint's sound event): none before the walk, then again each time the
// last one has ended (the sample level loads no breath wave, so each ends
// in the frame after it started).
TEST_F(Tolva_Program_SampleLevelMelee, TheWalksExertionPlaysTheVocal)
{
    ASSERT_FALSE(s_xRun.axPlayerLines.empty());
    unsigned int uLast = 0;
    bool bWalked = false;
    for (std::string const& rxLine : s_xRun.axPlayerLines)
    {
        unsigned int uVocals = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Player: actor 10000001 %*[^,], %*[^,], %*u commands sent, heart rate %*f, light %*f, %*u moves started, %u vocals",
                              &uVocals),
                  1)
            << rxLine;
        bWalked = bWalked || rxLine.find(" walking, ") != std::string::npos;
        if (!bWalked)
            EXPECT_EQ(0u, uVocals) << rxLine;
        EXPECT_GE(uVocals, uLast) << rxLine;
        uLast = uVocals;
    }
    EXPECT_TRUE(bWalked);
    EXPECT_GT(uLast, 1u);
}

// The walking player leaves its start's box: the airlock round it, fired
// in the first second while the player stood in it, stays fired, and the
// timelapse on the same box counts the player inside until the walk has
// taken it out, then nobody.
TEST_F(Tolva_Program_SampleLevelMelee, TheWalkingPlayerFiresTheAirlockAndLeavesTheTimelapse)
{
    std::vector<int> aiInside;
    for (std::string const& rxLine : s_xRun.axVolumeTriggerLines)
    {
        unsigned int uFired = 0;
        int iInside = -1;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Volume triggers: %*u game (%*u triggered), %*u airlocks (%u fired), %*u timelapses (%d players inside)",
                              &uFired, &iInside),
                  2)
            << rxLine;
        EXPECT_EQ(1u, uFired) << rxLine;
        aiInside.push_back(iInside);
    }
    ASSERT_GE(aiInside.size(), 4u);
    EXPECT_EQ(1, aiInside.front());
    EXPECT_EQ(0, aiInside.back());
    // Once out, the player does not come back.
    size_t const uOut = size_t(std::find(aiInside.begin(), aiInside.end(), 0) - aiInside.begin());
    EXPECT_EQ(std::count(aiInside.begin() + long(uOut), aiInside.end(), 0), long(aiInside.size() - uOut));
}

// The kill-camera reports the per-second bullet-camera line counts, and of
// them the validated ones.
std::pair<unsigned int, unsigned int> KillCameraReports(std::string const& rxLine)
{
    unsigned int uPosted = 99, uValidated = 99;
    size_t const uAt = rxLine.find(", ", rxLine.find("threshold "));
    if (uAt != std::string::npos)
        std::sscanf(rxLine.c_str() + uAt, ", %u kill-camera reports (%u validated)", &uPosted, &uValidated);
    return {uPosted, uValidated};
}

// The bullet-camera sections lines' counts summed over a run: hit sections,
// body parts, x-rays, handovers to the cutscene and shrapnel kills.
void SumSectionCounts(std::vector<std::string> const& axLines, std::array<unsigned int, 5>& rauSum)
{
    rauSum = {};
    for (std::string const& rxLine : axLines)
    {
        unsigned int au[5] = {};
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Bullet-camera sections: %u hits, %u body parts, %u x-rays, %u cutscenes, %u shrapnel kills",
                              &au[0], &au[1], &au[2], &au[3], &au[4]),
                  5)
            << rxLine;
        for (unsigned int u = 0; u < 5; ++u)
            rauSum[u] += au[u];
    }
}

// The shots lines' counts summed over a run: shots modelled, path nodes,
// hits and kills.
void SumShotCounts(std::vector<std::string> const& axLines, std::array<unsigned int, 4>& rauSum)
{
    rauSum = {};
    for (std::string const& rxLine : axLines)
    {
        unsigned int au[4] = {};
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Shots: %u modelled, %u path nodes, %u hits, %u kills", &au[0], &au[1], &au[2], &au[3]),
                  4)
            << rxLine;
        for (unsigned int u = 0; u < 4; ++u)
            rauSum[u] += au[u];
    }
}

// The run's last world line of an actor (empty without one).
std::string LastActorLine(ProgramRun const& rxRun, unsigned int uGuid)
{
    std::string const szPrefix = "World: actor " + std::to_string(uGuid) + " at ";
    std::string szLast;
    for (std::string const& rxLine : rxRun.axHashLines)
        if (rxLine.rfind(szPrefix, 0) == 0)
            szLast = rxLine;
    return szLast;
}

// The run's scoped shot, fired on the walk to the ledge, kills the third
// soldier from past the 10 units a kill camera needs: the bullet camera
// plays to its end, and its one report is posted, validated, after the
// second of the kill; no other follows.
TEST_F(Tolva_Program_SampleLevelMelee, TheWalkingShotPlaysTheBulletCameraToItsEnd)
{
    ASSERT_EQ(s_xRun.axBulletCamLines.size(), s_xRun.axShotLines.size());
    size_t uKill = s_xRun.axShotLines.size();
    for (size_t u = 0; u < s_xRun.axShotLines.size() && uKill == s_xRun.axShotLines.size(); ++u)
        if (s_xRun.axShotLines[u].find(", 1 kills, ") != std::string::npos)
            uKill = u;
    ASSERT_LT(uKill + 1, s_xRun.axShotLines.size());
    // The soldier's body ("body") takes most of the round's power and the
    // first crate behind it ("wood") stops it: the muzzle, the impact and
    // exit on the soldier, the impact on the crate.
    EXPECT_EQ(s_xRun.axShotLines[uKill], "Shots: 1 modelled, 4 path nodes, 2 hits, 1 kills, 0 throws, 0 placements");
    for (size_t u = 0; u <= uKill; ++u)
        EXPECT_EQ(KillCameraReports(s_xRun.axBulletCamLines[u]), std::make_pair(0u, 0u)) << s_xRun.axBulletCamLines[u];
    EXPECT_LE(KillCameraReports(s_xRun.axBulletCamLines[uKill + 1]).first, 1u) << s_xRun.axBulletCamLines[uKill + 1];
    for (size_t u = uKill + 2; u < s_xRun.axBulletCamLines.size(); ++u)
        EXPECT_EQ(KillCameraReports(s_xRun.axBulletCamLines[u]), std::make_pair(1u, 1u)) << s_xRun.axBulletCamLines[u];
    // Its hit section, set up in the second of the kill, finds the chest and
    // the head on the round's way through the soldier and looks into the
    // body with its x-ray; no other second sets one up.
    ASSERT_EQ(s_xRun.axBulletCamSectionLines.size(), s_xRun.axShotLines.size());
    for (size_t u = 0; u < s_xRun.axBulletCamSectionLines.size(); ++u)
        EXPECT_EQ(s_xRun.axBulletCamSectionLines[u], u == uKill ? "Bullet-camera sections: 1 hits, 2 body parts, 1 x-rays, 0 cutscenes, 0 shrapnel kills"
                                                                : "Bullet-camera sections: 0 hits, 0 body parts, 0 x-rays, 0 cutscenes, 0 shrapnel kills")
            << u;
}

// Raising the scope opens the scope page, and the scope aid's update runs
// while it is open: without the held breath its marker stays hidden and it
// shows the scope's hit indicators. Once the scope is lowered the page
// closes and the update stops at its first step, the indicators cleared.
TEST_F(Tolva_Program_SampleLevelMelee, TheScopeAidRunsWhileTheScopePageIsOpen)
{
    EXPECT_EQ(s_xRun.axScopeAidAnswers,
              (std::vector<std::string>{"ZT.HUD.ShowScopeHitIndicators: true", "ZT.HUD.ShowScopeHitIndicators: false"}));
}

// The player's sprint runs onto the edge of a ledge facing out: walking and
// running start nothing; every sprinting frame at the edge starts the leap
// (the context move comes with the sprint), 2 in all before the stick comes
// back: each leap plays the player's traversal sequence, whose sprint clip
// carries the actor on a little and lands it; it stops by the edge, and
// the tap on the context button at frame 274 starts one more.
TEST_F(Tolva_Program_SampleLevelMelee, TheSprintAndTheContextButtonLeapFromTheLedge)
{
    ASSERT_FALSE(s_xRun.axPlayerLines.empty());
    unsigned int uLast = 0;
    for (std::string const& rxLine : s_xRun.axPlayerLines)
    {
        unsigned int uMoves = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Player: actor 10000001 %*[^,], %*[^,], %*u commands sent, heart rate %*f, light %*f, %u moves started",
                              &uMoves),
                  1)
            << rxLine;
        EXPECT_GE(uMoves, uLast) << rxLine;
        if (rxLine.find(" walking, ") != std::string::npos)
        {
            EXPECT_EQ(0u, uMoves) << rxLine;
        }
        uLast = uMoves;
    }
    EXPECT_EQ(3u, uLast);
}

// The player's sprint to the ledge passes over the box of rounds, and its
// loadout's rounds are short of their most: the search finds the box (its
// model gives it an animation) and collects it at once, an automatic
// pickup. The per-second line counts it collected from that second on
// (until the collected pickup is gone, when it is no longer live), and
// nothing else is collected, searched or carried.
TEST_F(Tolva_Program_SampleLevelMelee, TheSprintToTheLedgeCollectsTheBoxOfRounds)
{
    std::string const kszBefore = "Pickups: 3 live, 0 collected, 1 searchable crates (0 searched), 0 bodies searched, 0 carried";
    std::string const kszCollected = "Pickups: 3 live, 1 collected, 1 searchable crates (0 searched), 0 bodies searched, 0 carried";
    std::string const kszGone = "Pickups: 2 live, 0 collected, 1 searchable crates (0 searched), 0 bodies searched, 0 carried";
    ASSERT_EQ(s_xRun.axPickupLines.size(), s_xRun.axPlayerLines.size());
    ASSERT_GE(s_xRun.axPickupLines.size(), 6u);
    size_t uCollected = s_xRun.axPickupLines.size();
    for (size_t u = 0; u < s_xRun.axPickupLines.size() && uCollected == s_xRun.axPickupLines.size(); ++u)
        if (s_xRun.axPickupLines[u] != kszBefore)
            uCollected = u;
    ASSERT_LT(uCollected, s_xRun.axPickupLines.size());
    EXPECT_EQ(s_xRun.axPickupLines[uCollected], kszCollected);
    bool bGone = false;
    for (size_t u = uCollected; u < s_xRun.axPickupLines.size(); ++u)
    {
        bGone = bGone || s_xRun.axPickupLines[u] == kszGone;
        EXPECT_EQ(s_xRun.axPickupLines[u], bGone ? kszGone : kszCollected) << u;
    }
    // Collected on the sprint, not while walking from the start: the line
    // of that second or the one before reports the player sprinting.
    ASSERT_GE(uCollected, 1u);
    EXPECT_TRUE(s_xRun.axPlayerLines[uCollected].find(" sprinting, ") != std::string::npos ||
                s_xRun.axPlayerLines[uCollected - 1].find(" sprinting, ") != std::string::npos)
        << s_xRun.axPlayerLines[uCollected - 1] << "\n" << s_xRun.axPlayerLines[uCollected];
}

// The timeline's reinforcement call reaches the sample manager's
// single-player tree, which answers it once; its records' container is not
// placed, so no category spawns. The radio operator's call, later, is the
// manager's second, answered alike.
TEST_F(Tolva_Program_SampleLevel, TheSpawnManagerAnswersTheReinforcementCallOnce)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
        EXPECT_EQ((std::vector<std::string>{"Spawn managers: 1 reinforcement calls answered, 0 spawned",
                                            "Spawn managers: 2 reinforcement calls answered, 0 spawned"}),
                  pxRun->axSpawnManagerLines);
}

// The radio operator's tree idles a second, then starts his call in his
// relay tower's area (the tower is told the radio is in use); his radio
// animation, the soldiers' graph's dressing sequence, plays while he talks,
// and once the talk is over the call goes through: the tower asks the
// level's spawn manager for reinforcements (its second call). The line
// comes every second from the call's start on: not through at first, then
// through to the end.
TEST_F(Tolva_Program_SampleLevel, TheRadioOperatorStartsHisCallInTheTowersArea)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_FALSE(pxRun->axSupportCallLines.empty());
        std::string const szBefore = "Support calls: 1 radio calls started, 0 through";
        std::string const szThrough = "Support calls: 1 radio calls started, 1 through";
        EXPECT_EQ(pxRun->axSupportCallLines.front(), szBefore);
        EXPECT_EQ(pxRun->axSupportCallLines.back(), szThrough);
        auto const itThrough = std::find(pxRun->axSupportCallLines.begin(), pxRun->axSupportCallLines.end(), szThrough);
        for (auto it = pxRun->axSupportCallLines.begin(); it != pxRun->axSupportCallLines.end(); ++it)
            EXPECT_EQ(*it, it < itThrough ? szBefore : szThrough);
        ASSERT_EQ(pxRun->axSpawnManagerLines.size(), 2u);
        EXPECT_EQ(pxRun->axSpawnManagerLines.back(), "Spawn managers: 2 reinforcement calls answered, 0 spawned");
    }
}

// The climber stands by the sample ladder's foot and walks to its top: his
// movement's look-ahead finds the ladder link at once and the ladder
// traverser takes him on in the first second. The climb (the soldiers'
// graph's traversal sequence, its climb-up clip) lifts him up the ladder's
// line, counts the rungs to the top, where he gets off onto the platform;
// the climb is over in the fifth second. He waits on the platform, then his
// walk back to the foot takes the ladder down (a second start, which has not
// ended by the run's end: he is on his way down).
TEST_F(Tolva_Program_SampleLevel, TheClimberTakesTheSampleLadderAndWalksOnAfterIt)
{
    namespace L = Tamber4_LadderSamples;
    std::vector<std::string> const axStages = {"Ladders: 1 started, 0 climbed", "Ladders: 1 started, 1 climbed", "Ladders: 2 started, 1 climbed"};
    std::string const szBrain = "World: brain " + std::to_string(L::kuSoldierGuid) + " at (";
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        // Each line is the last one's stage or the next; every stage shows.
        ASSERT_FALSE(pxRun->axLadderLines.empty());
        size_t uStage = 0;
        for (std::string const& rxLine : pxRun->axLadderLines)
        {
            if (uStage + 1 < axStages.size() && rxLine == axStages[uStage + 1])
                ++uStage;
            EXPECT_EQ(rxLine, axStages[uStage]);
        }
        EXPECT_EQ(uStage + 1, axStages.size());
        // His height (up is -y) rises to the platform's and comes down again.
        float fHighest = 0.0f, fLast = 0.0f;
        bool bOnPlatform = false;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
            if (rxLine.rfind(szBrain, 0) != 0)
                continue;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + szBrain.size(), "%f, %f, %f", &fX, &fY, &fZ), 3) << rxLine;
            fHighest = std::min(fHighest, fY);
            fLast = fY;
            bOnPlatform = bOnPlatform || (std::fabs(fY + L::kfHeight) < 0.05f && fX >= L::kafPlatform[0] && fX <= L::kafPlatform[1] &&
                                          fZ >= L::kafPlatform[2] && fZ <= L::kafPlatform[3]);
        }
        EXPECT_NEAR(fHighest, -L::kfHeight, 0.1f);
        EXPECT_TRUE(bOnPlatform);
        EXPECT_GT(fLast, -L::kfHeight + 0.5f);
    }
}

// The vaulter's look-ahead finds the hook link on his path to the waypoint
// beyond the vault: the environment-hook traverser takes him on at the near
// end in the first second and hands his path on once the vault's context
// move is over; his later rounds start where he stands, so he takes the
// hook once. The vault's clip carries him over: a second in, still
// vaulting, he is well off his place, and when the hook has handed his path
// on he stands at least at the far end (a vault that places nothing would
// leave him walking on from his place, short of it).
TEST_F(Tolva_Program_SampleLevel, TheVaulterTakesTheSampleVaultOnceAndWaitsBeyondIt)
{
    namespace V = Tamber4_VaultSamples;
    std::string const szBrain = "World: brain " + std::to_string(V::kuSoldierGuid) + " at (";
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_GE(pxRun->axHookLines.size(), 3u);
        EXPECT_EQ(pxRun->axHookLines[0], "Hooks: 1 started, 0 passed");
        for (size_t u = 1; u < pxRun->axHookLines.size(); ++u)
            EXPECT_EQ(pxRun->axHookLines[u], "Hooks: 1 started, 1 passed");
        // One place a second, each after that second's hook line.
        std::vector<float> afZ;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
            if (rxLine.rfind(szBrain, 0) != 0)
                continue;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + szBrain.size(), "%f, %f, %f", &fX, &fY, &fZ), 3) << rxLine;
            afZ.push_back(fZ);
        }
        ASSERT_EQ(afZ.size(), pxRun->axHookLines.size());
        EXPECT_GT(afZ[0], V::kafSoldierAt[2] + 0.5f * V::kfVaultCarry);
        EXPECT_LT(afZ[0], V::kafFar[2]);
        EXPECT_GE(afZ[1], V::kafFar[2] - 0.05f);
    }
}

// The designer's block at two seconds also hurts the vaulter, walking on from
// the vault, far short of his health: his client plays the walking hit
// reaction on the soldiers' flinch layer, and his flinch traverser takes his
// path over once, from the third second's line on; he lives on with the
// damage taken, and once the flinch has played his walk, short of its end,
// stops where he stands rather than reaching the waypoint beyond.
TEST_F(Tolva_Program_SampleLevel, TheDesignersSmallHurtMakesTheWalkingVaulterFlinch)
{
    namespace S = Tamber4_SoldierSamples;
    static_assert(S::kfFlinchDamage < S::kfSoldierHealth);
    std::string const szActor = "World: actor " + std::to_string(S::kuFlinchedSoldierGuid) + " at ";
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_GE(pxRun->axHookLines.size(), 3u);
        EXPECT_EQ(pxRun->axFlinchLines.size(), pxRun->axHookLines.size() - 2);
        for (std::string const& rxLine : pxRun->axFlinchLines)
            EXPECT_EQ(rxLine, "Flinches: 1 started");
        std::vector<float> afHealth;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            unsigned int uGuid = 0;
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f, fHealth = 0.0f;
            if (rxLine.rfind(szActor, 0) != 0)
                continue;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "World: actor %u at (%f, %f, %f) health %f", &uGuid, &fX, &fY, &fZ, &fHealth), 5) << rxLine;
            afHealth.push_back(fHealth);
        }
        // Whole before the hurt (the first hashed place is a second in),
        // hurt once after it, and never more.
        ASSERT_GE(afHealth.size(), 3u);
        EXPECT_FLOAT_EQ(afHealth.front(), S::kfSoldierHealth);
        EXPECT_FLOAT_EQ(afHealth.back(), S::kfSoldierHealth - S::kfFlinchDamage);
        for (float fHealth : afHealth)
            EXPECT_TRUE(fHealth == S::kfSoldierHealth || fHealth == S::kfSoldierHealth - S::kfFlinchDamage) << fHealth;
    }
}

// The turret gunner's tree idles a second, then tries its turret mount,
// which fails while the brain holds no turret; the designer's order hands it
// the level's turret, and the next round's mount starts once (its
// "Navigation:" line's turret mounts) and keeps waiting: the mount move
// finds no mount place, so the brain runs the mount action to the end.
TEST_F(Tolva_Program_SampleLevel, TheDesignersOrderPutsTheGunnerOnItsTurretMount)
{
    namespace G = Tamber4_TurretGunnerSamples;
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        unsigned int uMounts = 0;
        for (std::string const& rxLine : pxRun->axNavigationLines)
        {
            size_t const uAt = rxLine.find(" VIP follows, ");
            unsigned int uNow = 0;
            ASSERT_NE(uAt, std::string::npos) << rxLine;
            ASSERT_EQ(std::sscanf(rxLine.c_str() + uAt, " VIP follows, %u turret mounts", &uNow), 1) << rxLine;
            uMounts += uNow;
        }
        EXPECT_EQ(uMounts, G::kuSoldiers);
        std::string const szBrain = "World: brain " + std::to_string(G::kuGunnerGuid) + " at ";
        std::string szLast;
        for (std::string const& rxLine : pxRun->axHashLines)
            if (rxLine.rfind(szBrain, 0) == 0)
                szLast = rxLine;
        EXPECT_NE(szLast.find(" node " + std::to_string(G::kuMountType) + "/"), std::string::npos) << szLast;
    }
}

// The AI dialogue: the sample mission's one conversation is loaded when the
// level starts, and the soldiers' behaviours, hits and deaths ask for barks
// every few seconds (none is voiced yet: the soldiers' blueprints name no
// nationality, so no voice is chosen and no pair has a conversation to hold;
// and the conversation cooldown the level starts with, 30 s, outlasts the
// run).
TEST_F(Tolva_Program_SampleLevel, TheSoldiersAskForBarksAndTheMissionHasItsConversation)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axDialogueLines.size(), pxRun->axSquadLines.size());
        unsigned int uLastAsked = 0, uAsked = 0;
        for (std::string const& rxLine : pxRun->axDialogueLines)
        {
            unsigned int uConversations = 0, uPlayed = 0, uStarted = 0, uLines = 0;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Dialogue: %u conversations, %u barks asked, %u played, %u conversations started, %u lines spoken",
                                  &uConversations, &uAsked, &uPlayed, &uStarted, &uLines),
                      5)
                << rxLine;
            EXPECT_EQ(1u, uConversations) << rxLine;
            EXPECT_GE(uAsked, uLastAsked) << rxLine;
            EXPECT_EQ(0u, uPlayed) << rxLine;
            EXPECT_EQ(0u, uStarted) << rxLine;
            EXPECT_EQ(0u, uLines) << rxLine;
            uLastAsked = uAsked;
        }
        EXPECT_GE(uAsked, 10u);
    }
}

// The scenery squad holds the team's scenery goal all run; its defender is
// placed on the goal volume's cover point at once, crouches there and fires
// fake-fire bursts (2 to 3.5 s each) at its target, and its sniper stands
// where it was placed; neither is hurt or removes itself.
TEST_F(Tolva_Program_SampleLevel, TheSceneryDefenderHoldsItsCoverAndFires)
{
    namespace Sc = Tamber4_ScenerySamples;
    std::string const szHeld = std::to_string(Sc::kiGoalId) + " by " + std::to_string(Sc::kuSquadGuid);
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axSceneryLines.size(), pxRun->axSquadLines.size());
        unsigned int uBursts = 0;
        for (std::string const& rxLine : pxRun->axSceneryLines)
        {
            unsigned int uNow = 0;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Scenery: %u fake fire bursts", &uNow), 1) << rxLine;
            EXPECT_LE(uNow, 1u) << "a burst lasts 2 s or more: " << rxLine;
            uBursts += uNow;
        }
        // Ten seconds of bursts of 2 to 3.5 s each, from the first second on.
        EXPECT_GE(uBursts, 3u);
        EXPECT_LE(uBursts, 5u);
        for (std::string const& rxLine : pxRun->axGoalLines)
            EXPECT_NE(rxLine.find(szHeld), std::string::npos) << rxLine;
        unsigned int uSeen = 0;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            unsigned int uGuid = 0;
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f, fHealth = 0.0f;
            if (std::sscanf(rxLine.c_str(), "World: actor %u at (%f, %f, %f) health %f", &uGuid, &fX, &fY, &fZ, &fHealth) != 5 ||
                uGuid < Sc::kuDefenderGuid || uGuid > Sc::kuSniperGuid)
                continue;
            bool const bDefender = uGuid == Sc::kuDefenderGuid;
            float const fZAt = Sc::kafDefenderAt[2] + (bDefender ? 0.0f : Sc::kfSniperStep);
            EXPECT_NEAR(std::hypot(fX - Sc::kafDefenderAt[0], fZ - fZAt), 0.0f, 0.05f) << rxLine;
            EXPECT_NE(rxLine.find(bDefender ? " stance Crouching enemy type 0, client made" : " stance Standing enemy type 0, client made"),
                      std::string::npos)
                << rxLine;
            EXPECT_EQ(fHealth, Tamber4_SoldierSamples::kfSoldierHealth) << rxLine;
            ++uSeen;
        }
        EXPECT_GT(uSeen, 0u);
        EXPECT_EQ(uSeen % Sc::kuSoldiers, 0u);
    }
}

// The level's wind blows every second within its own blueprint's range
// (base 2 m/s, variation 1: at least 1; gusts up to 5, and the way back
// down from one) and the client affector follows the server's wind (a
// frame behind it). The speeds are drawn from the shared generator on the
// main thread: with one seed, one worker and many draw the same speeds.
TEST_F(Tolva_Program_SampleLevel, TheWindBlowsWithinItsRangeAndDrivesTheAffector)
{
    namespace W = Tamber4_WindSamples;
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axWindLines.size(), pxRun->axSquadLines.size());
        for (std::string const& rxLine : pxRun->axWindLines)
        {
            float fSpeed = 0.0f, fAffector = 0.0f;
            char acGust[16] = {};
            bool const bGusting = std::sscanf(rxLine.c_str(), "Wind: speed %f %15[a-z], affector %f", &fSpeed, acGust, &fAffector) == 3;
            ASSERT_TRUE(bGusting || std::sscanf(rxLine.c_str(), "Wind: speed %f, affector %f", &fSpeed, &fAffector) == 2) << rxLine;
            for (float fValue : {fSpeed, fAffector})
            {
                EXPECT_GE(fValue, W::kfBaseSpeed - W::kfVariation) << rxLine;
                EXPECT_LE(fValue, W::kfMaxGustSpeed) << rxLine;
            }
        }
    }
    EXPECT_EQ(s_xDefault.axWindLines, s_xOne.axWindLines);
}

// The interaction triggers (the search trigger is one, the generator's
// another) stay unused (nobody presses); the look-at trigger counts the local player, who looks at its
// point from the start, and has fired once the player has looked for its
// second.
TEST_F(Tolva_Program_SampleLevel, TheLookAtTriggerFiresOnTheStartCamerasPoint)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axTriggerLines.size(), pxRun->axSceneryLines.size());
        ASSERT_GE(pxRun->axTriggerLines.size(), 3u);
        for (std::string const& rxLine : pxRun->axTriggerLines)
            EXPECT_EQ(rxLine.rfind("Triggers: 3 interaction (0 done), 1 look-at (", 0), 0u) << rxLine;
        EXPECT_EQ(pxRun->axTriggerLines.back(), "Triggers: 3 interaction (0 done), 1 look-at (1 triggered, 1 lookers)");
    }
}

// The state trigger fires at its first update and switches the overwatch
// marker on (before the first hash, which so holds the marker's status):
// its client half comes from its create message, shown; the camera volume's
// client half comes from the level data.
TEST_F(Tolva_Program_SampleLevel, TheStateTriggerSwitchesTheOverwatchMarkerOnAtOnce)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        EXPECT_EQ(std::vector<std::string>{"Scripting: 1 state triggers fired, 1 camera volumes, 1 overwatch markers, 1 shown"},
                  pxRun->axScriptingLines);
        EXPECT_EQ(std::vector<size_t>{0}, pxRun->auScriptingAfterHashes);
    }
}

// The level makes only the server halves of its particle-effect entities;
// the local player joining the game gets their client halves from their
// create messages, and the effects play from the first second on (the
// group's soft limit stops the older blast gently, which keeps it live; the
// ray and the spark trails loop). The skin-effect crate's particle part is
// live beside them until the crate's switch takes its mesh part away at 4 s.
// The crates' collision effects add their sparks: each lives under two
// seconds, so at most those started in the second and the two before it.
// The first start by the third second, as the crates the blast at 1.5 s
// knocks off the pyramid land (the drops settle onto its top too softly
// for an effect), and more follow.
TEST_F(Tolva_Program_SampleLevel, TheSampleParticleEffectsPlayFromTheFirstSecond)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axParticleEffectLines.size(), pxRun->axWorldLines.size());
        ASSERT_EQ(pxRun->axCollisionEffectLines.size(), pxRun->axParticleEffectLines.size());
        ASSERT_GE(pxRun->axParticleEffectLines.size(), 6u);
        std::vector<unsigned int> auStarted;
        unsigned int uAllStarted = 0;
        for (size_t uSecond = 1; uSecond <= pxRun->axParticleEffectLines.size(); ++uSecond)
        {
            std::string const& rszLine = pxRun->axParticleEffectLines[uSecond - 1];
            unsigned int uLive = 0, uStarted = 0, uContacts = 0;
            ASSERT_EQ(std::sscanf(rszLine.c_str(), "Particle effects: %u live", &uLive), 1) << rszLine;
            std::string const& rszEffects = pxRun->axCollisionEffectLines[uSecond - 1];
            ASSERT_EQ(std::sscanf(rszEffects.c_str(), "Collision effects: %u started, %u contacts", &uStarted, &uContacts), 2)
                << rszEffects;
            auStarted.push_back(uStarted);
            uAllStarted += uStarted;
            unsigned int uRecent = 0;
            for (size_t u = auStarted.size() > 3 ? auStarted.size() - 3 : 0; u < auStarted.size(); ++u)
                uRecent += auStarted[u];
            unsigned int const uCrate = static_cast<float>(uSecond) <= Tamber4_SkinEffectSamples::kfSwitchTime ? 1u : 0u;
            unsigned int const uEntities = Tamber4_PFXSamples::kuEntities + Tamber4_TrailSamples::kuEntities + uCrate;
            EXPECT_GE(uLive, uEntities) << uSecond << ": " << rszLine;
            EXPECT_LE(uLive, uEntities + uRecent) << uSecond << ": " << rszLine;
        }
        unsigned int const uByThird = auStarted[0] + auStarted[1] + auStarted[2];
        EXPECT_GT(uByThird, 0u) << "the knocked crates' landings";
        EXPECT_GT(uAllStarted, uByThird);
    }
}

// The crates' knocks on the floor leave the level's scuffs as box decals:
// there from the landings of the crates the blast knocks about (by the
// third second), never taken back within the run (the ring holds 512); no
// skinned object is struck, so no object decal.
TEST_F(Tolva_Program_SampleLevel, TheCratesKnocksLeaveBoxDecals)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axDecalLines.size(), pxRun->axWorldLines.size());
        ASSERT_GE(pxRun->axDecalLines.size(), 6u);
        unsigned int uLast = 0;
        for (std::string const& rszLine : pxRun->axDecalLines)
        {
            unsigned int uBox = 0, uObject = 0;
            ASSERT_EQ(std::sscanf(rszLine.c_str(), "Decals: %u box, %u object", &uBox, &uObject), 2) << rszLine;
            EXPECT_GE(uBox, uLast) << rszLine;
            EXPECT_LE(uBox, 512u) << rszLine;
            EXPECT_EQ(uObject, 0u) << rszLine;
            uLast = uBox;
        }
        unsigned int uByThird = 0, uObject = 0;
        ASSERT_EQ(std::sscanf(pxRun->axDecalLines[2].c_str(), "Decals: %u box, %u object", &uByThird, &uObject), 2);
        EXPECT_GT(uByThird, 0u) << "the knocked crates' landings";
    }
}

// The sample mine's 4 s lifetime runs out at the end of the fourth second:
// it explodes once (within that second or, as the frame times add up, the
// next) and only the tripwire stays.
TEST_F(Tolva_Program_SampleLevel, TheTimedMineExplodesAtFourSeconds)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axTrapLines.size(), pxRun->axWorldLines.size());
        ASSERT_GE(pxRun->axTrapLines.size(), 6u);
        int iExploded = -1;
        for (size_t u = 0; u < pxRun->axTrapLines.size(); ++u)
        {
            unsigned int uLive = 0, uExplosions = 0;
            ASSERT_EQ(std::sscanf(pxRun->axTrapLines[u].c_str(), "Traps: %u live, %u explosions", &uLive, &uExplosions), 2);
            if (uExplosions == 1 && iExploded < 0)
                iExploded = static_cast<int>(u);
            else
                EXPECT_EQ(uExplosions, 0u) << pxRun->axTrapLines[u];
            EXPECT_EQ(uLive, iExploded < 0 ? Tamber4_TrapSamples::kuEntities : Tamber4_TrapSamples::kuEntities - 1) << pxRun->axTrapLines[u];
        }
        EXPECT_TRUE(iExploded == 3 || iExploded == 4) << iExploded;
    }
}

// The level's game volume triggers, airlock and timelapse are the game's
// classes; the trigger on the pyramid's foot is held by the actors there
// (any actor counts) from the first second on, and so is the music's on the
// player's start; the mission's trigger at the ledge waits for the player's
// actor. The airlock and the timelapse find the player through the local
// player's info, which holds its actor: standing still at its start, the
// player has fired the airlock and is counted inside the timelapse every
// second.
TEST_F(Tolva_Program_SampleLevel, TheGameVolumeTriggersAreCountedEverySecond)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axVolumeTriggerLines.size(), pxRun->axSquadLines.size());
        ASSERT_FALSE(pxRun->axVolumeTriggerLines.empty());
        for (std::string const& rxLine : pxRun->axVolumeTriggerLines)
        {
            unsigned int uGame = 0, uTriggered = 0, uAirlocks = 0, uFired = 0, uTimelapses = 0;
            int iInside = 0;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Volume triggers: %u game (%u triggered), %u airlocks (%u fired), %u timelapses (%d players inside)",
                                  &uGame, &uTriggered, &uAirlocks, &uFired, &uTimelapses, &iInside),
                      6)
                << rxLine;
            EXPECT_EQ(3u, uGame);
            EXPECT_EQ(1u, uAirlocks);
            EXPECT_EQ(1u, uTimelapses);
            EXPECT_EQ(1u, uFired) << rxLine;
            EXPECT_EQ(1, iInside) << rxLine;
        }
        EXPECT_NE(pxRun->axVolumeTriggerLines.front().find("3 game (2 triggered)"), std::string::npos) << pxRun->axVolumeTriggerLines.front();
    }
}
// The run's artillery marker (scripts/run.sh's line): launched in the open
// four seconds in, a second later it calls one strike onto itself, which
// lives until its two waves of shells have gone off and then goes; no
// second strike is made.
class Tolva_Program_SampleLevelArtillery : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(HomePath("program-test-home-artillery"));
        s_xRun = RunProgram("program-test-home-artillery",
                            "--dev-console --console '120:Sample.Launch 5503 kit_artillery_marker -5 -2 -6 0 0 0'");
    }
    static inline ProgramRun s_xRun;
};

TEST_F(Tolva_Program_SampleLevelArtillery, TheMarkerCallsOneStrikeThatEnds)
{
    ASSERT_FALSE(s_xRun.axArtilleryLines.empty());
    unsigned int uMade = 0, uMostLive = 0, uLastLive = 0;
    for (std::string const& rxLine : s_xRun.axArtilleryLines)
    {
        unsigned int uLive = 0, uNew = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Artillery: %u live, %u made", &uLive, &uNew), 2) << rxLine;
        uMade += uNew;
        uMostLive = std::max(uMostLive, uLive);
        uLastLive = uLive;
    }
    EXPECT_EQ(uMade, 1u);
    EXPECT_EQ(uMostLive, 1u);
    EXPECT_EQ(uLastLive, 0u);
}

// The three animals load with their brains (relaxed, wandering or alert,
// never without a brain), live through the run and are counted every
// second; the corner's walker sets off along its path within the first
// seconds, and no other animal walks one.
TEST_F(Tolva_Program_SampleLevel, TheAnimalsLiveWithTheirBrainsAndAreCountedEverySecond)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axAnimalLines.size(), pxRun->axSquadLines.size());
        ASSERT_FALSE(pxRun->axAnimalLines.empty());
        unsigned int uLinesOnPath = 0;
        for (std::string const& rxLine : pxRun->axAnimalLines)
        {
            unsigned int uLive = 0, uDead = 0, uOnPath = 0;
            int iState = -1;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Animals: %u live, %u dead, most alert state %d, %u on a path", &uLive, &uDead, &iState,
                                  &uOnPath),
                      4)
                << rxLine;
            EXPECT_EQ(Tamber4_AnimalSamples::kuEntities, uLive) << rxLine;
            EXPECT_EQ(0u, uDead) << rxLine;
            EXPECT_GE(iState, 0) << rxLine;
            EXPECT_LE(iState, 3) << rxLine;
            EXPECT_LE(uOnPath, Tamber4_AnimalSamples::kuWalkers) << rxLine;
            uLinesOnPath += uOnPath > 0 ? 1u : 0u;
        }
        EXPECT_GT(uLinesOnPath, 0u) << "the walker walks its path";
        // It sets off from where it was placed half a second in (its first
        // hashed place, a second in, is within a metre of it) and moves
        // along the floor, to the place it wanders to: drawn from the shared
        // generator, just under a metre off under this run's seed.
        namespace A = Tamber4_AnimalSamples;
        float fFarthest = 0.0f;
        unsigned int uSeen = 0;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            unsigned int uGuid = 0;
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
            if (std::sscanf(rxLine.c_str(), "World: brain %u at (%f, %f, %f)", &uGuid, &fX, &fY, &fZ) != 4 || uGuid != A::kuWalkerGuid)
                continue;
            if (uSeen++ == 0)
                EXPECT_NEAR(std::hypot(fX - A::kafWalkerAt[0], fZ - A::kafWalkerAt[2]), 0.0f, 1.0f) << rxLine;
            EXPECT_NEAR(fY, 0.0f, 0.05f) << rxLine;
            fFarthest = std::max(fFarthest, std::hypot(fX - A::kafWalkerAt[0], fZ - A::kafWalkerAt[2]));
        }
        EXPECT_GT(uSeen, 0u);
        EXPECT_GT(fFarthest, 0.5f) << "the walker left its place";
    }
    EXPECT_EQ(s_xDefault.axAnimalLines, s_xOne.axAnimalLines);
}

namespace
{
// The distance on the floor from (fX, fZ) to the segment between two of the
// corner's waypoints.
float FloorDistanceToWalk(float fX, float fZ, float const (&rafFrom)[2], float const (&rafTo)[2])
{
    float const fDX = rafTo[0] - rafFrom[0];
    float const fDZ = rafTo[1] - rafFrom[1];
    float const fT = std::clamp(((fX - rafFrom[0]) * fDX + (fZ - rafFrom[1]) * fDZ) / (fDX * fDX + fDZ * fDZ), 0.0f, 1.0f);
    return std::hypot(fX - (rafFrom[0] + fT * fDX), fZ - (rafFrom[1] + fT * fDZ));
}
} // namespace

// An animal takes a soldier close in front of it for a threat every frame,
// and a threatened walker leaves its path: the turret's gunner, at his place
// and on the turret, stands beyond that sight of the walker's start and of
// its walk as far as the light, whose operator it meets at the walk's end;
// the standing animals are beyond it from that operator (the scripted
// fight's walk: Tolva_Program_Mission).
TEST_F(Tolva_Program_SampleLevel, NoSoldierStandsInTheCornersAnimalsSight)
{
    namespace A = Tamber4_AnimalSamples;
    namespace G = Tamber4_TurretGunnerSamples;
    namespace L = Tamber4_SearchLightSamples;
    float const fSight = std::sqrt(ZT_Agent_Animal::kfNearSqd);
    for (float const* pfAt : {G::kafGunnerAt, Tamber4_TurretSamples::kafTurretAt})
    {
        EXPECT_GT(std::hypot(pfAt[0] - A::kafWalkerAt[0], pfAt[2] - A::kafWalkerAt[2]), fSight);
        for (unsigned int u = 0; u + 1 < L::kuWaypoints; ++u)
            EXPECT_GT(FloorDistanceToWalk(pfAt[0], pfAt[2], L::kaafWaypointAt[u], L::kaafWaypointAt[u + 1]), fSight) << u;
    }
    for (unsigned int u = 0; u < A::kuStanding; ++u)
        EXPECT_GT(std::hypot(A::kaafStandingAt[u][0] - L::kafLightAt[0], A::kaafStandingAt[u][2] - L::kafLightAt[1]), fSight) << u;
}

// The corner's search light is manned from the first seconds: its operator
// stands on its mount point, operates it, and its beam walks the splines
// between its three nodes, reaching one after another; no line reaches more
// nodes than a second's sweep can.
TEST_F(Tolva_Program_SampleLevel, TheCornersMannedSearchLightSweepsItsNodes)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axSceneryLines.size(), pxRun->axSquadLines.size());
        unsigned int uReached = 0;
        for (std::string const& rxLine : pxRun->axSceneryLines)
        {
            unsigned int uBursts = 0, uNow = 0;
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Scenery: %u fake fire bursts, %u search light nodes reached", &uBursts, &uNow), 2)
                << rxLine;
            EXPECT_LE(uNow, Tamber4_SearchLightSamples::kuNodes) << rxLine;
            uReached += uNow;
        }
        EXPECT_GT(uReached, 0u) << "the beam reaches its nodes";
    }
    EXPECT_EQ(s_xDefault.axSceneryLines, s_xOne.axSceneryLines);
}

// The campaign run places no snuff box. A run switched to the capture-box
// mode (game mode 11) at its first frame places one at one of the three
// spawners, which counts down to its appearance (state 1), spawns in (2)
// and stands ready (3) with two seconds in each of the first two states.
class Tolva_Program_SampleLevelSnuffBox : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(HomePath("program-test-home-snuffbox"));
        s_xRun = RunProgram("program-test-home-snuffbox", "--dev-console --console '1:ZT.Settings.GameMode 11'");
    }
    static inline ProgramRun s_xRun;
};

TEST_F(Tolva_Program_SampleLevelSnuffBox, ABoxSpawnsAndGoesThroughItsFirstThreeStates)
{
    ASSERT_FALSE(s_xRun.axSnuffBoxLines.empty());
    std::vector<unsigned int> auStates;
    for (std::string const& rxLine : s_xRun.axSnuffBoxLines)
    {
        unsigned int uSpawners = 0, uState = 0;
        ASSERT_EQ(std::sscanf(rxLine.c_str(), "Snuff box: %u spawners, state %u", &uSpawners, &uState), 2) << rxLine;
        EXPECT_EQ(uSpawners, Tamber4_SnuffBoxSamples::kuSpawners) << rxLine;
        EXPECT_EQ(rxLine.find(','), rxLine.rfind(',')) << "one box at a time: " << rxLine;
        if (auStates.empty() || auStates.back() != uState)
            auStates.push_back(uState);
    }
    EXPECT_EQ(auStates, (std::vector<unsigned int>{1, 2, 3}));
}

TEST_F(Tolva_Program_SampleLevel, TheCampaignPlacesNoSnuffBox)
{
    EXPECT_TRUE(s_xDefault.axSnuffBoxLines.empty());
}

// The kill zone and the two controlled zones load and are counted every second;
// the kill zone is inactive after loading and nothing switches it on, so it
// never counts down.
TEST_F(Tolva_Program_SampleLevel, TheZonesLoadAndTheKillZoneStaysInactive)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axZoneLines.size(), pxRun->axSquadLines.size());
        ASSERT_FALSE(pxRun->axZoneLines.empty());
        for (std::string const& rxLine : pxRun->axZoneLines)
            EXPECT_EQ(rxLine, "Zones: 1 kill zones, 0 active, 0 counting, 2 controlled zones");
    }
}

// The level's three pickups and its searchable supply crate are counted
// every second; without the touch script nobody collects or searches
// anything, and no body is carried.
TEST_F(Tolva_Program_SampleLevel, ThePickupsAndTheSearchableCrateAreCountedEverySecond)
{
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axPickupLines.size(), pxRun->axSquadLines.size());
        ASSERT_FALSE(pxRun->axPickupLines.empty());
        for (std::string const& rxLine : pxRun->axPickupLines)
            EXPECT_EQ(rxLine, "Pickups: 3 live, 0 collected, 1 searchable crates (0 searched), 0 bodies searched, 0 carried");
    }
}
// The sample menu page is shown while "Menu.Ready" holds: the menu step
// hides it by its display condition when a console line clears the
// variable two seconds in, and shows it again when the next sets it.
class Tolva_Program_SampleLevelMenu : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::remove_all(HomePath("program-test-home-menu"));
        s_xRun = RunProgram("program-test-home-menu", "--dev-console --console '30:GUIMenu.OpenPage SampleMenu' --console '60:Menu.Ready 0' "
                                                            "--console '120:Menu.Ready 1'");
    }
    static inline ProgramRun s_xRun;
};

TEST_F(Tolva_Program_SampleLevelMenu, TheDisplayConditionHidesAndShowsThePage)
{
    // "SampleMenu", the page its button opens, the message-box page, the HUD page and its three layers (the
    // two radar pages and the awareness page), the scope and binoculars pages, the radial menu's two touch pages
    // (its button and its ring), the on-screen controls, binoculars controls, scope controls and map controls, the
    // pause page, the map page and the game-over page. Nobody plays the mission here, so the level is not won and the HUD
    // page stays shown.
    EXPECT_EQ(s_xRun.axMenuLines, (std::vector<std::string>{"Menus: 1 of 18 pages hidden by their display conditions",
                                                            "Menus: 0 of 18 pages hidden by their display conditions"}));
}

// Nothing hides a page until the level is won, and without the player the
// mission is not played to its end.
TEST_F(Tolva_Program_SampleLevel, TheSampleMenuPageStaysShown)
{
    EXPECT_TRUE(s_xDefault.axMenuLines.empty());
}

// The truck and the tank load as server vehicles, stand still while the
// guards are calm (their Update finds them stationary), count among the enemy vehicles, run
// their horn timers down on the workers every frame and keep their client
// halves updated; the crew is seated within the first second (the driver
// in the driven truck, whose brain drives it round its splines from the
// first second) and the truck's two troops get out once the timeline tells
// them to at 2 s (the driver stays); the level's timeline wrecks the tank at 5 s (a fatal body hit:
// wrecked at once) and it stays wrecked; a spawn point makes a truck from
// its vehicle blueprint at 6 s; the level's
// autosave holds both in records that read back into vehicles of their
// classes.
TEST_F(Tolva_Program_SampleLevel, TheVehiclesStandAndTheAutosaveHoldsThem)
{
    namespace V = Tamber4_VehicleSamples;
    namespace VS = Tamber4_VehicleSpawnSamples;
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axVehicleLines.size(), pxRun->axSquadLines.size());
        ASSERT_GE(pxRun->axVehicleLines.size(), 2u);
        float fLast = 1.0f;
        unsigned int uLastWrecked = 0, uLastSeated = 0;
        std::set<unsigned int> xSplinesDriven;
        for (std::string const& rxLine : pxRun->axVehicleLines)
        {
            unsigned int uLive = 0, uMoving = 0, uCounted = 0, uUpdated = 0, uWrecked = 0, uSeated = 0, uOfTheirKinds = 0, uDriven = 0,
                         uAt = 0;
            float fHorn = 0.0f;
            ASSERT_EQ(std::sscanf(rxLine.c_str(),
                                  "Vehicles: %u live, %u moving, %u counted, lowest horn timer %f, %u client halves updated, %u wrecked, "
                                  "%u crew seated, %u of their kinds' classes, %u driven by their brains, the first at %u",
                                  &uLive, &uMoving, &uCounted, &fHorn, &uUpdated, &uWrecked, &uSeated, &uOfTheirKinds, &uDriven, &uAt),
                      10)
                << rxLine;
            // The driven truck's brain drives it round its splines from the
            // first second on.
            EXPECT_EQ(V::kuDrivenVehicles, uDriven) << rxLine;
            EXPECT_GE(uAt, V::kuFirstDriveSplineGuid) << rxLine;
            EXPECT_LT(uAt, V::kuFirstDriveSplineGuid + V::kuDriveNodes) << rxLine;
            xSplinesDriven.insert(uAt);
            // The level's spawn point makes one more at kfSpawnTime.
            std::size_t const uSecond = static_cast<std::size_t>(&rxLine - &pxRun->axVehicleLines[0]) + 1;
            unsigned int const uExpected = V::kuVehicles + (uSecond > VS::kfSpawnTime ? VS::kuSpawnedVehicles : 0u);
            EXPECT_EQ(uExpected, uLive) << rxLine;
            // Level load and the spawn made both halves of every vehicle through its kind's classes.
            EXPECT_EQ(uLive, uOfTheirKinds) << rxLine;
            // Their client updates (168) reach both client halves.
            EXPECT_EQ(uExpected, uUpdated) << rxLine;
            // They stand while the guards are calm (the first two seconds),
            // but for the driven truck; once a patrol has spotted the
            // player's actor those with dynamic bodies may move (the row's
            // crewless passenger car, motorbike, half-track and aeroplane
            // among them), never the static ones.
            EXPECT_LE(uMoving, &rxLine - &pxRun->axVehicleLines[0] < 2 ? V::kuDrivenVehicles : V::kuVehicles - V::kuStaticVehicles)
                << rxLine;
            EXPECT_LE(uWrecked, 1u) << rxLine;
            EXPECT_GE(uWrecked, uLastWrecked) << rxLine;
            // The spawned one is not post-load initialised, so it does not count.
            EXPECT_EQ(V::kuVehicles, uCounted) << rxLine;
            EXPECT_LT(fHorn, fLast) << rxLine;
            fLast = fHorn;
            uLastWrecked = uWrecked;
            uLastSeated = uSeated;
            if (&rxLine == &pxRun->axVehicleLines.front())
                EXPECT_EQ(V::kuSoldiers, uSeated) << rxLine;
        }
        EXPECT_EQ(1u, uLastWrecked);
        EXPECT_EQ(V::kuSoldiers - V::kuTroops, uLastSeated);
        // Round the six splines at up to 6 m/s over the run's seconds: more
        // than half of them.
        EXPECT_GT(xSplinesDriven.size(), V::kuDriveNodes / 2);
    }
    // The level's records hold older versions of the kinds' records (the
    // row's 0 or 1); the autosave holds each kind's newest, so each vehicle
    // was made through its kind's class. Each record reads back into a
    // vehicle of its kind and writes again the bytes it was read from.
    struct Kind
    {
        unsigned short usClass;
        unsigned int uVersion;
        Tolva_Entity_Server* (*pfnCreate)(unsigned int);
        unsigned int uVehicles;
    };
    Kind const axKinds[] = {
        {V::kusTruckClass, ZT_ServerVehicle_Truck::kuTruckRecordVersion, &ZT_ServerVehicle_Truck::Create, 3},
        {V::kusTankClass, ZT_ServerVehicle_Tank::kuTankRecordVersion, &ZT_ServerVehicle_Tank::Create, 1},
        {V::kusPassengerCarClass, ZT_ServerVehicle_PassengerCar::kuPassengerCarRecordVersion, &ZT_ServerVehicle_PassengerCar::Create, 1},
        {V::kusArmouredCarClass, ZT_ServerVehicle_ArmouredCar::kuArmouredCarRecordVersion, &ZT_ServerVehicle_ArmouredCar::Create, 2},
        {V::kusMotorbikeClass, ZT_ServerVehicle_Motorbike::kuMotorbikeRecordVersion, &ZT_ServerVehicle_Motorbike::Create, 1},
        {V::kusHalfTrackClass, ZT_ServerVehicle_HalfTrack::kuHalfTrackRecordVersion, &ZT_ServerVehicle_HalfTrack::Create, 1},
        {V::kusGoliathClass, ZT_ServerVehicle_Goliath::kuGoliathRecordVersion, &ZT_ServerVehicle_Goliath::Create, 1},
        {V::kusAntiGravClass, ZT_ServerVehicle_AntiGrav::kuAntiGravRecordVersion, &ZT_ServerVehicle_AntiGrav::Create, 2},
        {V::kusGunEmplacementClass, ZT_ServerVehicle_GunEmplacement::kuGunEmplacementRecordVersion,
         &ZT_ServerVehicle_GunEmplacement::Create, 2},
    };
    for (char const* pszHome : {kszDefaultHome, kszOneHome})
    {
        std::ifstream xFile(HomePath(pszHome) + "/Documents/tamber4save02.save", std::ios::binary);
        std::vector<char> const acSlot((std::istreambuf_iterator<char>(xFile)), std::istreambuf_iterator<char>());
        ASSERT_GT(acSlot.size(), 8u) << pszHome;
        Tolva_Physics_RigidBodyInstance::Initialise();
        unsigned int uRead = 0, uDriven = 0;
        std::map<unsigned short, unsigned int> xPerKind;
        ForEachSavedEntity(acSlot, pszHome, [&](unsigned int uGuid, unsigned short usClass, char const* pRecord, unsigned int uBytes) {
            // The driven truck's record holds its brain's, which runs a tree
            // this process has not loaded: it is counted, not read back.
            if (uGuid == V::kuDrivenTruckGuid)
            {
                ++uDriven;
                return;
            }
            bool const bSample = uGuid == V::kuTruckGuid || uGuid == V::kuTankGuid ||
                                 (uGuid >= V::kuFirstKindGuid && uGuid < V::kuFirstKindGuid + V::kuKindRowVehicles);
            if (!bSample)
                return;
            Kind const* pxKind = nullptr;
            for (Kind const& rxKind : axKinds)
                if (rxKind.usClass == usClass)
                    pxKind = &rxKind;
            ASSERT_NE(nullptr, pxKind) << pszHome << " " << uGuid << " class " << usClass;
            std::unique_ptr<ZT_ServerEntity_Vehicle> const pxVehicle(
                dynamic_cast<ZT_ServerEntity_Vehicle*>(pxKind->pfnCreate(uGuid + 100000u)));
            ASSERT_NE(nullptr, pxVehicle) << pszHome << " " << uGuid;
            uint32_t auVersions[2] = {0, 0};
            ASSERT_GE(uBytes, 8u);
            std::memcpy(auVersions, pRecord, 8);
            EXPECT_EQ(pxKind->uVersion, auVersions[0]) << pszHome << " " << uGuid;
            EXPECT_EQ(ZT_ServerEntity_Vehicle::kuRecordVersion, auVersions[1]) << pszHome << " " << uGuid;
            Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(pRecord), uBytes);
            EXPECT_TRUE(pxVehicle->ReadFromChunkStream(xRecord)) << pszHome << " " << uGuid;
            EXPECT_EQ(uBytes, xRecord.GetPosition()) << pszHome << " " << uGuid;
            // The kind's own fields (after its version and the vehicle's
            // record) write again as they were read.
            Tolva_Chunk_Memory_Stream xAgain(256u), xBase(256u);
            pxVehicle->WriteToChunkStream(xAgain);
            pxVehicle->ZT_ServerEntity_Vehicle::WriteToChunkStream(xBase);
            unsigned int const uOwn = 4u + xBase.GetPosition();
            ASSERT_EQ(uBytes, xAgain.GetPosition()) << pszHome << " " << uGuid;
            ASSERT_LE(uOwn, uBytes) << pszHome << " " << uGuid;
            EXPECT_EQ(std::string(pRecord + uOwn, uBytes - uOwn),
                      std::string(reinterpret_cast<char const*>(xAgain.GetBuffer()) + uOwn, uBytes - uOwn))
                << pszHome << " " << uGuid;
            // Its driver drives the driven truck: the seat stays empty.
            if (uGuid == V::kuTruckGuid)
                EXPECT_EQ(999u, pxVehicle->GetPassengerGuid(0)) << pszHome;
            ++xPerKind[usClass];
            ++uRead;
        });
        EXPECT_EQ(V::kuVehicles - V::kuDrivenVehicles, uRead) << pszHome;
        EXPECT_EQ(V::kuDrivenVehicles, uDriven) << pszHome;
        for (Kind const& rxKind : axKinds)
            EXPECT_EQ(rxKind.uVehicles, xPerKind[rxKind.usClass]) << pszHome << " class " << rxKind.usClass;
        Tolva_Physics_Object::Test_Reset();
        Tolva_Physics_RigidBodyInstance::Shutdown();
    }
}

// An emptied home folder for a scripted run, holding the run's touch
// script under the name given; the script's path.
std::string FreshHomeWithScript(char const* pszHome, char const* pszFile, char const* pszScript)
{
    std::filesystem::remove_all(HomePath(pszHome));
    std::filesystem::create_directories(HomePath(pszHome));
    std::string const szScript = HomePath(pszHome) + "/" + pszFile;
    std::ofstream(szScript) << pszScript;
    return szScript;
}

// A player who shoots from further off: the actor walks out a few steps,
// draws its rifle, looks through the scope and fires at the third soldier
// from past 10 units once the opening cutscene has given the camera back.
// The round loses power to the soldier's body and stops in the first crate
// of the pyramid behind it (4 path nodes: the muzzle, the impact and exit
// on the soldier, the impact on the crate), so the crouching sentry behind
// the pyramid lives. The kill plays the bullet camera to its end: its
// report is posted, validated, in the second it ends, and no other
// follows. The soldier's kill is filmed round the impact; no cutscene
// section is chosen (only the sentry's hit list holds one), so the camera
// is the player's again after the sequence and no cutscene plays.
constexpr char kszFarShotScript[] = "34 0 150 300 began\n35 0 150 280 moved\n36 0 150 260 moved\n"
                                    "70 1 500 330 began\n72 1 500 330 ended\n"
                                    "78 1 500 220 began\n80 1 500 220 ended\n"
                                    "86 1 500 100 began\n88 1 500 100 ended\n"
                                    "150 0 150 300 ended\n";

TEST(Tolva_Program_SampleLevelFarShot, AShotFromPastTenUnitsPlaysTheBulletCameraToItsEnd)
{
    std::string const szScript = FreshHomeWithScript("program-test-home-far-shot", "far_shot_touch_script.txt", kszFarShotScript);
    ProgramRun const xRun = RunProgram("program-test-home-far-shot",
                                       "--random-seed 3 --dev-console --console '120:Cutscene.IsPlayingCameraControlled' "
                                       "--console '145:Cutscene.IsPlayingCameraControlled' "
                                       "--console '200:Cutscene.IsPlayingCameraControlled' --touch-script '" + szScript + "'",
                                       240);
    ASSERT_EQ(xRun.axBulletCamLines.size(), xRun.axShotLines.size());
    ASSERT_GE(xRun.axBulletCamLines.size(), 5u);
    size_t uKill = xRun.axShotLines.size();
    for (size_t u = 0; u < xRun.axShotLines.size() && uKill == xRun.axShotLines.size(); ++u)
        if (xRun.axShotLines[u].find(" 1 modelled, ") != std::string::npos)
            uKill = u;
    ASSERT_LT(uKill, xRun.axShotLines.size());
    EXPECT_EQ(xRun.axShotLines[uKill], "Shots: 1 modelled, 4 path nodes, 2 hits, 1 kills, 0 throws, 0 placements");
    // Nothing before the kill; once reported, the count stays at one.
    for (size_t u = 0; u <= uKill; ++u)
        EXPECT_EQ(KillCameraReports(xRun.axBulletCamLines[u]), std::make_pair(0u, 0u)) << xRun.axBulletCamLines[u];
    EXPECT_EQ(KillCameraReports(xRun.axBulletCamLines.back()), std::make_pair(1u, 1u)) << xRun.axBulletCamLines.back();
    for (size_t u = uKill + 1; u < xRun.axBulletCamLines.size(); ++u)
        EXPECT_LE(KillCameraReports(xRun.axBulletCamLines[u]).first, 1u) << xRun.axBulletCamLines[u];
    // One hit section (the soldier's, looking into its chest) and no
    // handover over the run.
    std::array<unsigned int, 5> auSum{};
    ASSERT_NO_FATAL_FAILURE(SumSectionCounts(xRun.axBulletCamSectionLines, auSum));
    EXPECT_EQ(auSum[0], 1u) << "hit sections";
    EXPECT_EQ(auSum[2], 1u) << "x-rays";
    EXPECT_EQ(auSum[3], 0u) << "handovers to the cutscene";
    // No cutscene holds the camera: the bullet camera's while the sequence
    // plays, the player's after it.
    EXPECT_EQ(xRun.axCutsceneAnswers, (std::vector<std::string>{"0", "0", "0"}));
}

// A player who fires from the hip: the actor walks out a few steps, draws
// its rifle and fires at the third soldier without raising the scope. The
// round leaves from the muzzle at the character's hip towards what the
// camera looks at (not from its feet into the floor) and kills the soldier.
// No bullet camera plays for it.
constexpr char kszHipShotScript[] = "34 0 150 300 began\n35 0 150 280 moved\n36 0 150 260 moved\n"
                                    "70 1 500 330 began\n72 1 500 330 ended\n"
                                    "86 1 500 100 began\n88 1 500 100 ended\n"
                                    "150 0 150 300 ended\n";

TEST(Tolva_Program_SampleLevelHipShot, AShotFromTheHipLeavesFromTheMuzzleAndKillsTheSoldierAhead)
{
    std::string const szScript = FreshHomeWithScript("program-test-home-hip-shot", "hip_shot_touch_script.txt", kszHipShotScript);
    ProgramRun const xRun =
        RunProgram("program-test-home-hip-shot", "--random-seed 3 --dev-console --touch-script '" + szScript + "'", 150);
    std::array<unsigned int, 4> auSum{};
    ASSERT_NO_FATAL_FAILURE(SumShotCounts(xRun.axShotLines, auSum));
    EXPECT_EQ(auSum[0], 1u) << "shots";
    // Into the floor the path would be the muzzle and the floor: 2 nodes.
    EXPECT_GT(auSum[1], 2u) << "path nodes";
    EXPECT_GE(auSum[2], 1u) << "hits";
    EXPECT_GE(auSum[3], 1u) << "kills";
    for (std::string const& rxLine : xRun.axBulletCamLines)
        EXPECT_EQ(KillCameraReports(rxLine), std::make_pair(0u, 0u)) << rxLine;
}

// A player who goes round the pyramid to the crouching sentry behind it:
// the actor draws its rifle, sprints (once out of the start's airlock,
// which stops a sprint inside it) up the pyramid's right side to the
// far wall, turns left with the right-hand stick until the sentry is in
// its sights past 10 units off (the scenery defender crouching beside it
// stays out of the line), looks through the scope and fires. The round kills the
// sentry alone; the sentry's hit list sends its kill to the cutscene
// section, which hands the sequence over to the level's bullet-camera
// cutscene once the bullet's flight is over: the camera is the bullet
// camera's just after the shot, the cutscene's for its second, and the
// player's again after it.
constexpr char kszSentryShotScript[] = "40 1 500 330 began\n42 1 500 330 ended\n"
                                       "50 0 150 300 began\n51 0 165 270 moved\n52 0 193 211 moved\n"
                                       "183 0 150 201 moved\n234 0 150 300 moved\n236 0 150 300 ended\n"
                                       "235 2 380 150 began\n236 2 284 150 moved\n272 2 380 150 ended\n"
                                       "282 1 500 220 began\n284 1 500 220 ended\n"
                                       "290 1 500 100 began\n292 1 500 100 ended\n";

TEST(Tolva_Program_SampleLevelSentryShot, TheSentrysKillIsHandedOverToTheCutscene)
{
    std::string const szScript =
        FreshHomeWithScript("program-test-home-sentry-shot", "sentry_shot_touch_script.txt", kszSentryShotScript);
    ProgramRun const xRun = RunProgram("program-test-home-sentry-shot",
                                       "--random-seed 3 --dev-console --console '300:Cutscene.IsPlayingCameraControlled' "
                                       "--console '338:Cutscene.IsPlayingCameraControlled' "
                                       "--console '390:Cutscene.IsPlayingCameraControlled' --touch-script '" + szScript + "'",
                                       400);
    // One shot, one kill.
    std::array<unsigned int, 4> auShots{};
    ASSERT_NO_FATAL_FAILURE(SumShotCounts(xRun.axShotLines, auShots));
    EXPECT_EQ(auShots[0], 1u) << "shots";
    EXPECT_EQ(auShots[3], 1u) << "kills";
    // The kill is the sentry's; the defender beside it lives.
    std::string const szSentry = LastActorLine(xRun, Tamber4_StanceSamples::kuSoldierGuid);
    std::string const szMate = LastActorLine(xRun, Tamber4_ScenerySamples::kuDefenderGuid);
    EXPECT_NE(szSentry.find(" health 0.0 "), std::string::npos) << szSentry;
    EXPECT_NE(szMate.find(" health 120.0 "), std::string::npos) << szMate;
    ASSERT_FALSE(xRun.axBulletCamLines.empty());
    EXPECT_EQ(KillCameraReports(xRun.axBulletCamLines.back()), std::make_pair(1u, 1u)) << xRun.axBulletCamLines.back();
    // No hit section (the sentry's list holds only the handover's weight),
    // one handover.
    std::array<unsigned int, 5> auSum{};
    ASSERT_NO_FATAL_FAILURE(SumSectionCounts(xRun.axBulletCamSectionLines, auSum));
    EXPECT_EQ(auSum[0], 0u) << "hit sections";
    EXPECT_EQ(auSum[3], 1u) << "handovers to the cutscene";
    EXPECT_EQ(xRun.axCutsceneAnswers, (std::vector<std::string>{"0", "1", "0"}));
}

// A player who sets off the explosive barrel by the radio operator's tower:
// the actor draws its rifle, turns left with the right-hand stick until the
// barrel is in its sights, levels its aim (the gamescene pair by the left
// wall, in the line of fire early on, has walked on by then), looks
// through the scope and fires. The round strikes the barrel's mesh and
// destroys it; its blast kills the operator standing inside it, not the
// ladder's climber beside him, and not through the round (the round's
// kills stay 0). The barrel's own bullet camera plays the shrapnel kill on
// the operator: one shrapnel kill on the sections line, no other section,
// and its kill-camera report, validated.
constexpr char kszBarrelShotScript[] = "40 1 500 330 began\n42 1 500 330 ended\n"
                                       "60 2 380 150 began\n61 2 284 150 moved\n91 2 380 150 ended\n"
                                       "250 2 380 150 began\n251 2 380 170 moved\n254 2 380 150 ended\n"
                                       "290 1 500 220 began\n292 1 500 220 ended\n"
                                       "300 1 500 100 began\n302 1 500 100 ended\n";

TEST(Tolva_Program_SampleLevelBarrelShot, TheBarrelsBlastKillsTheOperatorAndTheBulletCameraFilmsIt)
{
    std::string const szScript =
        FreshHomeWithScript("program-test-home-barrel-shot", "barrel_shot_touch_script.txt", kszBarrelShotScript);
    ProgramRun const xRun =
        RunProgram("program-test-home-barrel-shot", "--random-seed 3 --dev-console --touch-script '" + szScript + "'", 400);
    std::array<unsigned int, 4> auShots{};
    ASSERT_NO_FATAL_FAILURE(SumShotCounts(xRun.axShotLines, auShots));
    EXPECT_EQ(auShots[0], 1u) << "shots";
    EXPECT_EQ(auShots[2], 1u) << "hits: the barrel";
    EXPECT_EQ(auShots[3], 0u) << "kills by the round";
    std::string const szOperator = LastActorLine(xRun, Tamber4_SupportCallSamples::kuSoldierGuid);
    std::string const szClimber = LastActorLine(xRun, Tamber4_LadderSamples::kuSoldierGuid);
    EXPECT_NE(szOperator.find(" health 0.0 "), std::string::npos) << szOperator;
    EXPECT_NE(szClimber.find(" health 120.0 "), std::string::npos) << szClimber;
    ASSERT_FALSE(xRun.axBulletCamLines.empty());
    EXPECT_EQ(KillCameraReports(xRun.axBulletCamLines.back()), std::make_pair(1u, 1u)) << xRun.axBulletCamLines.back();
    std::array<unsigned int, 5> auSum{};
    ASSERT_NO_FATAL_FAILURE(SumSectionCounts(xRun.axBulletCamSectionLines, auSum));
    EXPECT_EQ(auSum[4], 1u) << "shrapnel kills";
    EXPECT_EQ(auSum[0], 0u) << "other hit sections";
    EXPECT_EQ(auSum[3], 0u) << "handovers to the cutscene";
}

// The marksman's squad holds the team's watch goal all run. The marksman
// starts on its sniper point (holding it: no walk), stands as the point
// says and scans its sweep from edge to edge until its squad's knowledge
// names the player (the pyramid hides the player from it): then it turns
// alert and waits on the player's place without a sight of it, so it never
// fires, and the sample's difficulty gives it no off-target shots. The
// counts are since the start.
TEST_F(Tolva_Program_SampleLevel, TheMarksmanScansItsSweepAndTurnsAlert)
{
    namespace Sn = Tamber4_SnipingSamples;
    std::string const szHeld = std::to_string(Sn::kiGoalId) + " by " + std::to_string(Sn::kuSquadGuid);
    for (ProgramRun const* pxRun : {&s_xDefault, &s_xOne})
    {
        ASSERT_EQ(pxRun->axSnipingLines.size(), pxRun->axSquadLines.size());
        unsigned int auLast[4] = {};
        for (std::string const& rxLine : pxRun->axSnipingLines)
        {
            unsigned int auNow[4] = {};
            ASSERT_EQ(std::sscanf(rxLine.c_str(), "Sniping: %u scans, %u sweep edges, %u alerts, %u off-target aims", &auNow[0], &auNow[1],
                                  &auNow[2], &auNow[3]),
                      4)
                << rxLine;
            for (unsigned int u = 0; u < 4; ++u)
                EXPECT_GE(auNow[u], auLast[u]) << rxLine;
            std::copy(auNow, auNow + 4, auLast);
        }
        EXPECT_GT(auLast[0], 0u) << "scans";
        EXPECT_GT(auLast[1], 0u) << "sweep edges reached";
        EXPECT_GT(auLast[2], 0u) << "alerts";
        EXPECT_EQ(auLast[3], 0u) << "no off-target shots configured";
        for (std::string const& rxLine : pxRun->axGoalLines)
            EXPECT_NE(rxLine.find(szHeld), std::string::npos) << rxLine;
        unsigned int uSeen = 0;
        for (std::string const& rxLine : pxRun->axHashLines)
        {
            unsigned int uGuid = 0;
            float fX = 0.0f, fY = 0.0f, fZ = 0.0f, fHealth = 0.0f;
            if (std::sscanf(rxLine.c_str(), "World: actor %u at (%f, %f, %f) health %f", &uGuid, &fX, &fY, &fZ, &fHealth) != 5 ||
                uGuid != Sn::kuSniperGuid)
                continue;
            EXPECT_NEAR(std::hypot(fX - (Sn::kafPointAt[0] - Sn::kfStartOffset), fZ - Sn::kafPointAt[2]), 0.0f, 0.05f) << rxLine;
            EXPECT_NE(rxLine.find(" stance Standing enemy type 0, client made"), std::string::npos) << rxLine;
            EXPECT_EQ(fHealth, Tamber4_SoldierSamples::kfSoldierHealth) << rxLine;
            ++uSeen;
        }
        EXPECT_GT(uSeen, 0u);
    }
}
} // namespace Tolva_Program_SampleLevel_Test_Local
