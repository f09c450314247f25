// The game systems' parts of the core's life cycle: early, common and late
// initialisation, the console, the frame and shut-down (the order is in
// ZT_Core.h). Each call goes through TOLVA_TRACED_CALL so that a test can
// record the order.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSkillTree.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/Modules/Shared_StatTracker_Module.h"
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_PlayerBodyRig.h"
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Dialogue_Management.h"
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Subtitles_Manager.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceResistance.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MapRotation.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Dynamic_Extents.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_GamePrompt.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_SharedSections.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_Rewards_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Dynamic_Extents.h"

void ZT_Core::EarlyInitialiseGameSystems()
{
    // The statistics store goes behind its module, and the profile's
    // shared-modules and statistics sections to the host and the store.
    Shared_StatTracker_Module::SetStore(&Shared_StatTracker_Module::GetStatisticsStore());
    ZT_PlayerProfile_Neighbours::Set(&ZT_PlayerProfile_SharedSections::Get());
    // The engine registered the entity classes before this early work (the
    // host's fan-out reached the store's empty stand-in): the stat trigger
    // joins them now.
    Shared_StatTracker_Module::GetStore().RegisterEntityClasses();
    // The game's containers replace the engine's before any level data loads.
    ZT_Container_RegisterProjectContainerTypeOverides();
    TOLVA_TRACED_CALL(Shared_Modules::Initialise());
}

void ZT_Core::Startup_CommonFileDependentInitialise()
{
    // In the order the later parts read the earlier ones: the level list
    // before the profile (whose progress names levels), the modes' rules
    // before the difficulty (its switches come from the difficulty
    // blueprints), the item types before the loadouts made of them. The
    // message compression's damage-type table is read from the shared
    // archive's blueprints. The scoreboard is not here: its columns follow
    // the game mode, which the main thread's console may set meanwhile.
    TOLVA_TRACED_CALL(ZT_Compression::Initialise());
    TOLVA_TRACED_CALL(ZT_Levels::Initialise());
    TOLVA_TRACED_CALL(ZT_Player::s_xPlayerProfile.SetLocalToDefaults(ZT_PlayerProfile::SECTION_ALL));
    TOLVA_TRACED_CALL(ZT_SaveGame_System::Initialise(ZT_Game_Core::kuCheckpointSaveSize));
    TOLVA_TRACED_CALL(ZT_GameMode_System::Initialise());
    TOLVA_TRACED_CALL(ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuMedium));
    TOLVA_TRACED_CALL(ZT_Actor_FlinchHandler::Initialise(false));
    TOLVA_TRACED_CALL(ZT_ClientEntity_Actor::IntialiseFallTypesData());
    TOLVA_TRACED_CALL(ZT_ItemTypeStore::InitialiseStatic());
    TOLVA_TRACED_CALL(ZT_LoadoutStore::InitialiseStatic());
    TOLVA_TRACED_CALL(ZT_ItemTypeStore::AddPublishedItemsToProgress(ZT_Player::s_xPlayerProfile.GetPlayerProgress()));
    TOLVA_TRACED_CALL(ZT_Ballistics_SurfaceResistance::InitialiseStatic());
    TOLVA_TRACED_CALL(ZT_ItemInstanceFactory::CreateMempool());
    TOLVA_TRACED_CALL(ZT_Animation_PlayerBodyRig::Initialise());
    TOLVA_TRACED_CALL(ZT_MeshRenderEffect_XRay::UpdateValues());
}

void ZT_Core::LateInitialiseGameSystems()
{
    // The engine's radial forces become the area damage's blasts.
    TOLVA_TRACED_CALL(ZT_EntityDamage_RequestRadial::InstallEngineRadialForce());
    TOLVA_TRACED_CALL(Tolva_Dynamic_Extents::SetExtentsHandler(&ZT_Dynamic_Extents::GetCollisionObject));
    TOLVA_TRACED_CALL(ZT_Rewards_System::Initialise());
    TOLVA_TRACED_CALL(ZT_Audio_Dialogue_Management::Initialise());
    TOLVA_TRACED_CALL(ZT_Sound::Initialise());
    TOLVA_TRACED_CALL(ZT_Apple_Rewards::Initialise());
    // The effects that replace a model's drawing make their pipelines.
    TOLVA_TRACED_CALL(ZT_MeshRenderEffect::Initialise());
    TOLVA_TRACED_CALL(ZT_SkinEffect::Initialise());
    TOLVA_TRACED_CALL(ZT_Attractors_System::Initialise());
    // A placement ghost's model takes its colour from the item percepts.
    ZT_Game_Core::SetItemAlbedoModifier(&ZT_ItemPercept::SetAlbedoModifier);
}

void ZT_Core::UpdateGameSystems()
{
    ZT_Sound::Update();
    ZT_Apple_Rewards::Update();
}

void ZT_Core::AddGameConsoleCmdsAndVars()
{
    TOLVA_TRACED_CALL(ZT_EntityDamage_RequestRadial::AddDVSVariables());
    TOLVA_TRACED_CALL(Shared_Modules::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_StatTracker::AddConsoleCmdsAndVars());
    // The profile's entries come before the settings' own.
    TOLVA_TRACED_CALL(ZT_Player::s_xPlayerProfile.AddConsoleCommands());
    TOLVA_TRACED_CALL(ZT_Player::s_xPlayerProfile.AddConsoleVars());
    TOLVA_TRACED_CALL(ZT_Settings::AddConsoleCommands());
    TOLVA_TRACED_CALL(ZT_Settings::GetDifficulty().AddCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_Move::AddConsoleVars());
    TOLVA_TRACED_CALL(ZT_Move_Vault::AddConsoleVars());
    // The match's names ("ZT.Multiplayer.", "ZT.COOP.") and, after them,
    // the game modes' own.
    TOLVA_TRACED_CALL(ZT_Multiplayer_Game::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_Game_Core::AddConsoleCommands());
    TOLVA_TRACED_CALL(ZT_MapRotation::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_SaveGame_System::CreateConsoleVars());
    TOLVA_TRACED_CALL(ZT_SaveGame::AddConsoleCmdsAndVars());
    ZT_SaveGame_GamePrompt::Install();
    TOLVA_TRACED_CALL(ZT_Audio_Subtitles_Manager::AddCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_ClientEntity_Actor::CreateConsoleVars());
    TOLVA_TRACED_CALL(ZT_Actor_InputHandler::AddConsoleVars());
    TOLVA_TRACED_CALL(ZT_Actor_HeartRateHandler::AddConsoleVars());
    TOLVA_TRACED_CALL(ZT_Actor_DefuseSystem::CreateConsoleVars());
    TOLVA_TRACED_CALL(ZT_ServerEntity_SnuffBoxSpawner::CreateConsoleVars());
    TOLVA_TRACED_CALL(ZT_ServerEntity_SnuffBox::CreateConsoleVars());
    TOLVA_TRACED_CALL(ZT_Camera_Handler::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_Melee_Kill_Camera::AddConsoleCmdsAndVars());
    TOLVA_TRACED_CALL(ZT_ClientEntity_SnuffBox::CreateConsoleVars());
    ZT_FrontEnd_InGame::AddCommands();
    ZT_FrontEnd_InGame::AddVariables();
    ZT_FrontEnd::AddVariables();
    ZT_FrontEnd::AddCommands();
    ZT_FrontEnd_Loadout::AddConsoleCmds();
    ZT_FrontEnd_Loadout::AddConsoleVars();
    ZT_FrontEnd_CharacterSkillTree::AddCmdsAndVars();
    ZT_FrontEnd_LoadingScreen_Rewards::AddCommands();
    ZT_FrontEnd_LoadingScreen_Rewards::AddVariables();
}

void ZT_Core::RemoveGameConsoleCmdsAndVars()
{
    ZT_Camera_Handler::RemoveConsoleCmdsAndVars();
    ZT_Melee_Kill_Camera::RemoveConsoleCmdsAndVars();
    ZT_ServerEntity_SnuffBox::RemoveConsoleVars();
    ZT_Actor_DefuseSystem::RemoveConsoleVars();
    ZT_Actor_HeartRateHandler::RemoveConsoleVars();
    ZT_Actor_InputHandler::RemoveConsoleVars();
    ZT_ClientEntity_Actor::RemoveConsoleVars();
    ZT_ClientEntity_SnuffBox::RemoveConsoleVars();
    ZT_StatTracker::RemoveConsoleCmdsAndVars();
    ZT_Audio_Subtitles_Manager::RemoveCmdsAndVars();
    ZT_SaveGame::RemoveConsoleCmdsAndVars();
    ZT_SaveGame_GamePrompt::Uninstall();
    ZT_SaveGame_System::RemoveConsoleVars();
    ZT_MapRotation::RemoveConsoleCmdsAndVars();
    ZT_Game_Core::RemoveConsoleCommands();
    ZT_Settings::RemoveConsoleCommands();
    ZT_Multiplayer_Game::RemoveConsoleCmdsAndVars();
    ZT_PlayerProfile::RemoveConsoleCmdsAndVars();
    ZT_Difficulty::RemoveCmdsAndVars();
    ZT_FrontEnd_InGame::RemoveCommandsAndVariables();
    ZT_FrontEnd_Loadout::RemoveConsoleCmdsAndVars();
    ZT_FrontEnd_CharacterSkillTree::RemoveCmdsAndVars();
    ZT_FrontEnd_LoadingScreen_Rewards::RemoveCommandsAndVariables();
}

void ZT_Core::ShutdownGameSystems()
{
    TOLVA_TRACED_CALL(Shared_Modules::Shutdown());
    TOLVA_TRACED_CALL(ZT_Attractors_System::Shutdown());
    TOLVA_TRACED_CALL(ZT_WaypointLOFData::Shutdown());
    Shared_StatTracker_Module::SetStore(nullptr);
    ZT_PlayerProfile_Neighbours::Set(nullptr);
    TOLVA_TRACED_CALL(ZT_Actor_Movement_System::ShutdownPrimeSearchMoves());
    TOLVA_TRACED_CALL(ZT_LoadoutStore::ShutdownStatic());
    TOLVA_TRACED_CALL(ZT_ItemTypeStore::ShutdownStatic());
    TOLVA_TRACED_CALL(ZT_ItemInstanceFactory::DestroyMempool());
    TOLVA_TRACED_CALL(ZT_Collision_Descriptor::Shutdown());
    TOLVA_TRACED_CALL(ZT_Levels::Shutdown());
    TOLVA_TRACED_CALL(ZT_Compression::Shutdown());
    TOLVA_TRACED_CALL(ZT_SaveGame_System::Shutdown());
    TOLVA_TRACED_CALL(ZT_DLC_ResourceManagement::Shutdown());
    TOLVA_TRACED_CALL(ZT_Sound::Shutdown());
    TOLVA_TRACED_CALL(ZT_Audio_Subtitles_Manager::Reset());
    TOLVA_TRACED_CALL(ZT_SkinEffect::Shutdown());
    TOLVA_TRACED_CALL(ZT_MeshRenderEffect::Shutdown());
    TOLVA_TRACED_CALL(ZT_Apple_Rewards::Shutdown());
    TOLVA_TRACED_CALL(ZT_Rewards_System::Shutdown());
    TOLVA_TRACED_CALL(Tolva_Dynamic_Extents::SetExtentsHandler(nullptr));
    TOLVA_TRACED_CALL(ZT_EntityDamage_RequestRadial::RemoveEngineRadialForce());
}

void ZT_Core::FrontEnd_LoadProfile()
{
    // Reading the profile fills the statistics' block: the statistics run
    // while it is read and its settings are brought into force.
    TOLVA_TRACED_CALL(ZT_StatTracker::Initialise());
    TOLVA_TRACED_CALL(ZT_Player::s_xPlayerProfile.ApplySettings());
    TOLVA_TRACED_CALL(ZT_StatTracker::Shutdown());
}

void ZT_Core_GameState_ShuttingDown::Execute()
{
    // Saves still being written finish before the game goes.
    ZT_SaveGame_System::Update();
    m_bFinished = true;
}
