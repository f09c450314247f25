/*
 * Builds the archive that lists the sample level for the game, then loads it back and tests what
 * came out. Writing goes one blueprint type at a time: the type is created in the global blueprint
 * system, filled with blueprints and their parameters, saved to the stream as a chunk and
 * destroyed again. Localised level names and the blueprints of sibling sample modules go into the
 * same stream. The check starts the blueprint and text systems, loads the archive, and compares
 * the parameters it looks up with the same constants the writer used, so a changed sample value
 * reaches both sides, while literal counts and values in the tests must be changed by hand.
 */
#include "Tools/ContentBuilder/tamber4_corpse_item_samples.h"
#include "Tools/ContentBuilder/tamber4_game_samples.h"
#include "Tools/ContentBuilder/tamber4_mp_pages_samples.h"
#include "Tools/ContentBuilder/tamber4_server_settings_samples.h"
#include "Tools/ContentBuilder/tamber4_options_samples.h"
#include "Tools/ContentBuilder/tamber4_map_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_cutscene_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_loadout_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_pickup_samples.h"
#include "Tools/ContentBuilder/tamber4_sequence_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_spmenus_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <cwchar>

namespace Tamber4_GameSamples
{
namespace
{
// The blueprint types and the parameters the game's level list reads.
constexpr unsigned int kuLevelType = 0x85253153u;   // "DLC_Levels"
constexpr unsigned int kuGameModeType = 0x96983C95u; // "GameMode"
constexpr unsigned int kuFilePath = 0xD4353BA1u;    // "filePath"
constexpr unsigned int kuMission = 0x3FBE818Cu;     // "Mission"
constexpr unsigned int kuVisibleName = 0x07D3E1FDu; // "VisibleName"
constexpr unsigned int kuTextPage = 0xC43A493Cu;    // "TextPage"
// The same hash as kuGameModeType: there it names the blueprint type that holds the modes, here
// the parameter of a level blueprint that points at one of them.
constexpr unsigned int kuGameMode = 0x96983C95u;    // "GameMode"
constexpr unsigned int kuLevelGrouping = 0x55CE7487u; // "LevelGrouping"
// Set on both mode blueprints in WriteLevels: kuCampaignMain for the campaign, an explicit 0 for
// team deathmatch.
constexpr unsigned int kuDefaultGrouping = 0x94C41641u; // of a game-mode blueprint
constexpr unsigned int kuCampaignMain = 0x3F8AE788u;  // "Campaign_Main"
// The game modes' blueprint names: the campaign's, and team deathmatch's
// (the name hash of the mode's name).
constexpr unsigned int kuCampaignMode = 0x0035F4DFu;
constexpr unsigned int kuTeamDeathMatchMode = Tolva_GetHashID("Team DeathMatch");
// The actors' collision descriptors: children of "Base" in their type. The
// world's up is -y, as the character model's collision box: each box
// stands on the actor's origin, 0.6 m across, and rises to its height along
// -y. "Standing" (1.8) and "Crouching" (1.1, kind 1) by name, and the
// standing and crouching boxes the game asks for by hash: the local
// player's and every other actor's, and the AI stand test and required
// boxes (standing ones) a soldier's landing spot past a vault must hold free.
constexpr unsigned int kuDescriptorType = 0x5BCDCA76u;
// Also serves as the root of the surface types further down, so changing it moves both families of
// children.
constexpr unsigned int kuDescriptorBase = 0x002E06D1u;   // "Base"
constexpr unsigned int kuStanding = Tolva_GetHashID("Standing");
constexpr unsigned int kuCrouching = Tolva_GetHashID("Crouching");
constexpr unsigned int kuLocalPlayerStanding = 0xD1FC336Fu;
constexpr unsigned int kuOtherActorStanding = 0x86294217u;
constexpr unsigned int kuLocalPlayerCrouching = 0x49FB7D25u;
constexpr unsigned int kuOtherActorCrouching = 0xF12BBFA1u;
constexpr unsigned int kuProne = 0xF159DCE1u;
constexpr unsigned int kuIncapacitated = 0x0585C6FFu;
// The boxes an AI soldier's landing spot past a vault or a ledge must hold
// free: the space he is tested in and the space he needs.
constexpr unsigned int kuAIStandTest = 0x33E5E679u;
constexpr unsigned int kuAIStandRequired = 0x6908B903u;
constexpr float kfLyingHeight = 0.3f;
// Half of the box's length along z: from -0.9 to 0.9 it is 1.8 m long, as long as the standing box
// is high.
constexpr float kfLyingHalfLength = 0.9f;
constexpr unsigned int kuBoxXMin = 0x47E96FB3u;  // "CollisionBoxXMin"
constexpr unsigned int kuBoxXMax = 0x47E96EC5u;
constexpr unsigned int kuBoxYMin = 0x47E9E412u;
constexpr unsigned int kuBoxYMax = 0x47E9E324u;
constexpr unsigned int kuBoxZMin = 0x47EA5871u;
constexpr unsigned int kuBoxZMax = 0x47EA5783u;
constexpr float kfBoxHalfWidth = 0.3f;
constexpr float kfStandingHeight = 1.8f;
constexpr float kfCrouchingHeight = 1.1f;
// Written for the crouching boxes only; the standing and lying ones leave the parameter out.
constexpr unsigned int kuDescriptorKind = 0xED23327Cu;

// Makes a blueprint without a parent (0) and files it in the type's table under its name. The
// table keeps the raw pointer and nothing in this file deletes it, so the result is for filling in
// before the type is destroyed, not for keeping. A blueprint that needs a parent gets it from a
// second SetHashIDs call, which must repeat the same name because the table's key is already
// fixed.
Tolva_Blueprint* Add(Tolva_BlueprintType& rxType, unsigned int uName)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, 0);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return pxBlueprint;
}

// For parameters that refer to something by name hash; HasLevel and Check read them back with
// GetParameterAsHash.
void SetHash(Tolva_Blueprint& rxBlueprint, unsigned int uParameter, unsigned int uHash)
{
    Tolva_Value xValue;
    xValue.SetValue(uHash);
    rxBlueprint.AddParameter(uParameter, xValue);
}

void SetText(Tolva_Blueprint& rxBlueprint, unsigned int uParameter, char const* szText)
{
    Tolva_Value xValue;
    xValue.SetValue(Tolva_String(szText));
    rxBlueprint.AddParameter(uParameter, xValue);
}

// One level blueprint of the sample map for a game mode (grouping 0: none).
Tolva_Blueprint& AddLevel(Tolva_BlueprintType& rxType, char const* szName, unsigned int uMode, unsigned int uGrouping)
{
    // Both levels share the file path, mission, text page and visible name. Only the blueprint's
    // own name, the mode and the grouping tell them apart, so the same map is offered once per
    // mode.
    Tolva_Blueprint& rxLevel = *Add(rxType, Tolva_GetHashID(szName));
    SetText(rxLevel, kuFilePath, kszFilePath);
    SetText(rxLevel, kuMission, kszMission);
    SetHash(rxLevel, kuTextPage, Tolva_GetHashID(kszTextPage));
    SetHash(rxLevel, kuVisibleName, Tolva_GetHashID(kszLevelName));
    SetHash(rxLevel, kuGameMode, uMode);
    // With 0 the parameter is left out rather than written as 0. HasLevel still matches such a
    // level, because its read falls back to 0 when the parameter is absent.
    if (uGrouping)
        SetHash(rxLevel, kuLevelGrouping, uGrouping);
    return rxLevel;
}

void SetFloat(Tolva_Blueprint& rxBlueprint, unsigned int uParameter, float fValue)
{
    Tolva_Value xValue;
    xValue.SetValue(fValue);
    rxBlueprint.AddParameter(uParameter, xValue);
}

// A box standing on the origin, fHeight tall along -y.
void SetStandingBox(Tolva_Blueprint& rxBlueprint, float fHeight)
{
    SetFloat(rxBlueprint, kuBoxXMin, -kfBoxHalfWidth);
    SetFloat(rxBlueprint, kuBoxXMax, kfBoxHalfWidth);
    // Up is -y, so the height goes into the minimum and the origin is the maximum: a height of 1.8
    // gives y from -1.8 to 0. Swapping the two would sink the box below the actor's feet.
    SetFloat(rxBlueprint, kuBoxYMin, -fHeight);
    SetFloat(rxBlueprint, kuBoxYMax, 0.0f);
    SetFloat(rxBlueprint, kuBoxZMin, -kfBoxHalfWidth);
    SetFloat(rxBlueprint, kuBoxZMax, kfBoxHalfWidth);
}

// A box lying on the origin along z, kfLyingHeight tall along -y.
void SetLyingBox(Tolva_Blueprint& rxBlueprint)
{
    SetFloat(rxBlueprint, kuBoxXMin, -kfBoxHalfWidth);
    SetFloat(rxBlueprint, kuBoxXMax, kfBoxHalfWidth);
    SetFloat(rxBlueprint, kuBoxYMin, -kfLyingHeight);
    SetFloat(rxBlueprint, kuBoxYMax, 0.0f);
    // Only z is stretched; x keeps the half width of the standing box, so the body lies along its
    // own z axis, 0.6 m wide and 1.8 m long.
    SetFloat(rxBlueprint, kuBoxZMin, -kfLyingHalfLength);
    SetFloat(rxBlueprint, kuBoxZMax, kfLyingHalfLength);
}

// Writes one root and ten children: five standing, three crouching and two lying.
// HasCollisionDescriptors expects exactly ten children, so a name added to one of the lists needs
// that count raised too.
void WriteCollisionDescriptors(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuDescriptorType);
    pxType->GetBlueprints().AllocateBuckets(8);
    Add(*pxType, kuDescriptorBase);
    for (unsigned int uName : {kuStanding, kuLocalPlayerStanding, kuOtherActorStanding, kuAIStandTest, kuAIStandRequired})
    {
        Tolva_Blueprint& rxStanding = *Add(*pxType, uName);
        // Add left the parent at 0. This makes the box a child of the root, without which neither
        // the IsChildOf test nor the child count in HasCollisionDescriptors would hold.
        rxStanding.SetHashIDs(uName, kuDescriptorBase);
        SetStandingBox(rxStanding, kfStandingHeight);
    }
    for (unsigned int uName : {kuCrouching, kuLocalPlayerCrouching, kuOtherActorCrouching})
    {
        Tolva_Blueprint& rxCrouching = *Add(*pxType, uName);
        rxCrouching.SetHashIDs(uName, kuDescriptorBase);
        SetStandingBox(rxCrouching, kfCrouchingHeight);
        Tolva_Value xKind;
        // The literal is an int, unlike the unsigned hashes SetHash passes, which is why this
        // parameter is set directly and not through that helper.
        xKind.SetValue(1);
        rxCrouching.AddParameter(kuDescriptorKind, xKind);
    }
    // The lying stances' box: low and long, so a body moved as a vehicle
    // settles flat on its belly instead of toppling a standing box over.
    for (unsigned int uName : {kuProne, kuIncapacitated})
    {
        Tolva_Blueprint& rxLying = *Add(*pxType, uName);
        rxLying.SetHashIDs(uName, kuDescriptorBase);
        SetLyingBox(rxLying);
    }
    // The chunk is made from what the system holds under this type hash, so it has to come after
    // the last parameter and before DestroyType. After that, pxType and the references taken in
    // the loops are dead.
    Tolva_Chunk_Blueprints::Create(out, kuDescriptorType);
    Tolva_Blueprint_System::DestroyType(kuDescriptorType);
}

// The bullets' surface types: children of "base", each naming itself as
// its resistance definition.
constexpr unsigned int kuSurfaceType = 0xAC705D67u;       // "surfacetype"
constexpr unsigned int kuResistanceType = 0xEBE8AF33u;    // "SurfaceResistance_Type"
constexpr unsigned int kuMaterialStrength = 0x8B6FB928u;  // "material.strength"
constexpr unsigned int kuStrengthPerMetre = 0x6569373Au;  // "material.strengthpermetre"
constexpr unsigned int kuDamageReduction = 0xE9A852B4u;   // "damage.reduction"
constexpr unsigned int kuRicochetAngleA = 0x38B201D6u;
constexpr unsigned int kuRicochetAngleB = 0x452A63A6u;
// One row of the surface table. szName is hashed into the blueprint's name; each float goes
// unchanged into one parameter.
struct SurfaceSample
{
    char const* szName;
    float fStrength, fPerMetre, fDamage, fAngleA, fAngleB;
};
// HasSurfaceTypes counts three children and looks for metal's 1500 as literals, so a new row or a
// new metal strength per metre has to be carried over there.
constexpr SurfaceSample kaxSurfaces[] = {
    {"wood", 20.0f, 200.0f, -0.1f, 90.0f, 100.0f},
    {"metal", 60.0f, 1500.0f, -0.3f, 70.0f, 85.0f},
    {"body", 5.0f, 50.0f, -0.2f, 90.0f, 100.0f},
};

// Follows the same steps as WriteCollisionDescriptors. The row "metal", for example, becomes a
// child of the root named by the hash of "metal", with strength 60, 1500 per metre, damage
// reduction -0.3 and the angles 70 and 85.
void WriteSurfaceTypes(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuSurfaceType);
    pxType->GetBlueprints().AllocateBuckets(8);
    Add(*pxType, kuDescriptorBase);
    for (SurfaceSample const& rxSample : kaxSurfaces)
    {
        unsigned int const uName = Tolva_GetHashID(rxSample.szName);
        Tolva_Blueprint& rxSurface = *Add(*pxType, uName);
        rxSurface.SetHashIDs(uName, kuDescriptorBase);
        // The surface's own name hash again, so a lookup of its resistance definition leads back
        // to this same blueprint.
        SetHash(rxSurface, kuResistanceType, uName);
        SetFloat(rxSurface, kuMaterialStrength, rxSample.fStrength);
        SetFloat(rxSurface, kuStrengthPerMetre, rxSample.fPerMetre);
        SetFloat(rxSurface, kuDamageReduction, rxSample.fDamage);
        SetFloat(rxSurface, kuRicochetAngleA, rxSample.fAngleA);
        SetFloat(rxSurface, kuRicochetAngleB, rxSample.fAngleB);
    }
    Tolva_Chunk_Blueprints::Create(out, kuSurfaceType);
    Tolva_Blueprint_System::DestroyType(kuSurfaceType);
}

bool HasSurfaceTypes()
{
    // One row stands for the table: the child count shows that all three arrived, and the value of
    // metal that parameters survived the trip. The pointer is tested before it is read, so a
    // missing blueprint answers false.
    Tolva_Blueprint const* const pxMetal = Tolva_Blueprint_System::GetBlueprintByHashID(kuSurfaceType, Tolva_GetHashID("metal"));
    return Tolva_Blueprint_System::GetNumChildBlueprints(kuSurfaceType, kuDescriptorBase, false) == 3 && pxMetal &&
           pxMetal->GetParameterAsFloat(kuStrengthPerMetre, 0.0f) == 1500.0f;
}

// Samples one box of each shape: crouching by its height, the local player's by height and half
// width, incapacitated by height and half length. The two AI boxes only have to exist, and the
// count of ten covers the rest. The floats are compared exactly, which works because both sides
// use the same constants and the archive is expected to return them bit for bit.
bool HasCollisionDescriptors()
{
    Tolva_Blueprint const* const pxCrouching = Tolva_Blueprint_System::GetBlueprintByHashID(kuDescriptorType, kuCrouching);
    Tolva_Blueprint const* const pxPlayer = Tolva_Blueprint_System::GetBlueprintByHashID(kuDescriptorType, kuLocalPlayerStanding);
    Tolva_Blueprint const* const pxLying = Tolva_Blueprint_System::GetBlueprintByHashID(kuDescriptorType, kuIncapacitated);
    return pxCrouching && pxCrouching->IsChildOf(kuDescriptorType, kuDescriptorBase, true) &&
           pxCrouching->GetParameterAsFloat(kuBoxYMin, 0.0f) == -kfCrouchingHeight && pxPlayer &&
           pxPlayer->GetParameterAsFloat(kuBoxYMin, 0.0f) == -kfStandingHeight &&
           pxPlayer->GetParameterAsFloat(kuBoxZMax, 0.0f) == kfBoxHalfWidth && pxLying &&
           pxLying->GetParameterAsFloat(kuBoxYMin, 0.0f) == -kfLyingHeight && pxLying->GetParameterAsFloat(kuBoxZMax, 0.0f) == kfLyingHalfLength &&
           Tolva_Blueprint_System::GetBlueprintByHashID(kuDescriptorType, kuAIStandTest) &&
           Tolva_Blueprint_System::GetBlueprintByHashID(kuDescriptorType, kuAIStandRequired) &&
           Tolva_Blueprint_System::GetNumChildBlueprints(kuDescriptorType, kuDescriptorBase, false) == 10;
}

// The callback that fills the archive. Levels and modes are separate types, each saved and
// destroyed before the next is created, and the levels refer to their modes by name hash only, so
// no pointer runs between them.
void WriteLevels(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxLevels = Tolva_Blueprint_System::CreateType(kuLevelType);
    pxLevels->GetBlueprints().AllocateBuckets(4);
    // Only the campaign level is handed to the map samples. That must happen here, before Create
    // saves the type, or whatever they add to the blueprint would not reach the archive.
    Tamber4_MapSamples::AddLevelMap(AddLevel(*pxLevels, kszLevel, kuCampaignMode, kuCampaignMain));
    AddLevel(*pxLevels, kszLevelTeamDeathMatch, kuTeamDeathMatchMode, 0);
    Tolva_Chunk_Blueprints::Create(out, kuLevelType);
    Tolva_Blueprint_System::DestroyType(kuLevelType);

    Tolva_BlueprintType* const pxModes = Tolva_Blueprint_System::CreateType(kuGameModeType);
    pxModes->GetBlueprints().AllocateBuckets(4);
    SetHash(*Add(*pxModes, kuCampaignMode), kuDefaultGrouping, kuCampaignMain);
    // Writes a real 0, whereas AddLevel leaves its grouping out for the same mode.
    SetHash(*Add(*pxModes, kuTeamDeathMatchMode), kuDefaultGrouping, 0);
    Tolva_Chunk_Blueprints::Create(out, kuGameModeType);
    Tolva_Blueprint_System::DestroyType(kuGameModeType);

    // Both languages use the same page hash and the same string hash, the ones the level
    // blueprints store as text page and visible name. A key that differed in one language would
    // leave the level without a name there.
    unsigned int const uPage = Tolva_GetHashID(kszTextPage);
    Tolva_Chunk_HashedLocalisedText::Create(out, uPage, TOLVA_LANGUAGE_ENGLISH, kszTextPage,
                                            {{Tolva_GetHashID(kszLevelName), kwszLevelName}});
    Tolva_Chunk_HashedLocalisedText::Create(out, uPage, TOLVA_LANGUAGE_FRENCH, kszTextPage,
                                            {{Tolva_GetHashID(kszLevelName), kwszLevelNameFrench}});
    WriteCollisionDescriptors(out);
    WriteSurfaceTypes(out);
    // From here on the sibling modules append their own chunks to the same stream. Check asks
    // three of them, the context moves, the menu cutscenes and the single-player menus, whether
    // their content can be found again.
    Tamber4_ItemSamples::WriteBlueprints(out);
    Tamber4_LoadoutSamples::WriteBlueprints(out);
    Tamber4_PickupSamples::WriteBlueprints(out);
    Tamber4_CorpseItemSamples::WriteBlueprints(out);
    Tamber4_MenuCutsceneSamples::WriteBlueprints(out);
    Tamber4_VehicleSamples::WriteBlueprints(out);
    Tamber4_SequenceSamples::WriteContextMoves(out);
    Tamber4_SPMenusSamples::WriteBlueprints(out);
    Tamber4_OptionsSamples::WriteBlueprints(out);
    Tamber4_MPPagesSamples::WriteBlueprints(out);
    Tamber4_ServerSettingsSamples::WriteBlueprints(out);
    Tamber4_SoldierSamples::WriteHitReactions(out);
}

// Whether the level blueprint is there with the sample map's parameters.
bool HasLevel(char const* szName, unsigned int uMode, unsigned int uGrouping)
{
    // A missing blueprint or string gives a null pointer, and the order of the tests below keeps
    // it from being read: the blueprint first, then each string before its strcmp. For the team
    // deathmatch level the grouping is absent, reads as the fallback 0 and equals the 0 passed in.
    Tolva_Blueprint const* const pxLevel = Tolva_Blueprint_System::GetBlueprintByHashID(kuLevelType, Tolva_GetHashID(szName));
    char const* const szPath = pxLevel ? pxLevel->GetParameterAsConstString(kuFilePath, nullptr) : nullptr;
    char const* const szMission = pxLevel ? pxLevel->GetParameterAsConstString(kuMission, nullptr) : nullptr;
    return pxLevel && szPath && std::strcmp(szPath, kszFilePath) == 0 && szMission && std::strcmp(szMission, kszMission) == 0 &&
           pxLevel->GetParameterAsHash(kuGameMode, 0) == uMode && pxLevel->GetParameterAsHash(kuLevelGrouping, 0) == uGrouping &&
           pxLevel->GetParameterAsHash(kuTextPage, 0) == Tolva_GetHashID(kszTextPage) &&
           pxLevel->GetParameterAsHash(kuVisibleName, 0) == Tolva_GetHashID(kszLevelName);
}
} // namespace

// WriteArchive gets the target path and WriteLevels as a callback; its result is passed straight
// on to the caller.
bool Write(std::string const& root) { return Tamber4_WorldSamples::WriteArchive(root + "/samples/levels.tlx", &WriteLevels); }

int Check()
{
    // Handlers left over from an earlier check would otherwise be offered this archive's chunks.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // Both systems have to be up before the load, since it is their content that the lookups below
    // read.
    Tolva_Blueprint_System::Initialise();
    Tolva_HashedLocalisedText::Initialise();
    // A failed load does not end the check. The lookups still run, so the console line shows every
    // part as read or missing and the shutdown below is always reached.
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(kszArchive);
    bool const bLevels = HasLevel(kszLevel, kuCampaignMode, kuCampaignMain) && HasLevel(kszLevelTeamDeathMatch, kuTeamDeathMatchMode, 0);
    Tolva_Blueprint const* const pxCampaign = Tolva_Blueprint_System::GetBlueprintByHashID(kuGameModeType, kuCampaignMode);
    // The campaign mode must carry its grouping; for team deathmatch the blueprint's presence is
    // enough.
    bool const bModes = pxCampaign && pxCampaign->GetParameterAsHash(kuDefaultGrouping, 0) == kuCampaignMain &&
                        Tolva_Blueprint_System::GetBlueprintByHashID(kuGameModeType, kuTeamDeathMatchMode);
    // Compared with kwszLevelName, the text written for English, so the check relies on English
    // being the language in use. The French text is not compared.
    wchar_t const* const pwcName = Tolva_HashedLocalisedText::GetString(Tolva_GetHashID(kszTextPage), Tolva_GetHashID(kszLevelName));
    bool const bName = pwcName && std::wcscmp(pwcName, kwszLevelName) == 0;
    bool const bDescriptors = HasCollisionDescriptors();
    bool const bSurfaces = HasSurfaceTypes();
    bool const bContextMoves = Tamber4_SequenceSamples::HasContextMoves();
    bool const bMenuCutscenes = Tamber4_MenuCutsceneSamples::HasBlueprints();
    // Each part was stored in its own variable first, so one failure does not keep the later parts
    // from being tested and reported.
    bool const bOk = bLoaded && bLevels && bModes && bName && bDescriptors && bSurfaces && bContextMoves && bMenuCutscenes;
    Tolva_CommandConsole::Printf("content check: %s %s (levels %s, game modes %s, level name %s, collision descriptors %s, "
                                 "surface types %s, context moves %s, menu cutscenes %s)",
                                 kszArchive, bOk ? "lists the sample level" : "DOES NOT list the sample level",
                                 bLevels ? "read" : "MISSING", bModes ? "read" : "MISSING", bName ? "read" : "MISSING",
                                 bDescriptors ? "read" : "MISSING", bSurfaces ? "read" : "MISSING", bContextMoves ? "read" : "MISSING",
                                 bMenuCutscenes ? "read" : "MISSING");
    // Reported on a line of its own and kept out of bOk, so the first line can still say that the
    // level is listed when only the menus' content is missing.
    bool const bMenus = Tamber4_SPMenusSamples::HasBlueprints();
    Tolva_CommandConsole::Printf("content check: %s %s", kszArchive,
                                 bMenus ? "lists the single-player menus' weights, objectives, collectibles and rewards tuning"
                                        : "DOES NOT list the single-player menus' weights, objectives, collectibles and rewards tuning");
    // Only after the last lookup: pxCampaign and pwcName point into what these two systems hold
    // and must not be used from here on.
    Tolva_HashedLocalisedText::Shutdown();
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The archive counts as one failure however many parts are missing.
    return bOk && bMenus ? 0 : 1;
}
} // namespace Tamber4_GameSamples
