/*
 * Writes a box-shaped model for each sample item, with the markers other things attach to, and the
 * particle templates of the muzzle flash; it then checks the finished archives. Blueprints refer
 * to models and markers by the hash of their names, so the names used in Write must be the ones
 * the item blueprints carry. Check loads the blueprint archive first and the level second,
 * clearing the chunk handlers around each load, and answers 0 or 1.
 */
#include "Tools/ContentBuilder/tamber4_item_model_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_samples.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <initializer_list>

namespace Tamber4_ItemModelSamples
{
namespace
{
using Tamber4_SkinSamples::MakeBox;
using Tamber4_SkinSamples::Model;
constexpr uint32_t kuMetalTint = 0xFF3A3A3Cu;  // red 58, green 58, blue 60
constexpr uint32_t kuOliveTint = 0xFF55602Eu;  // red 85, green 96, blue 46

// The rifle: the stock behind the grip, the barrel ahead to the muzzle, the
// scope's mount on top (up is -y) 0.1 ahead; the scope's front 0.35 ahead.
Model Rifle(unsigned int uMaterial)
{
    // The box's front face lies at kfRifleLength and its top at y = -0.04. The muzzle and scope
    // mount markers use the same values, so they sit on the surface and must move with the box.
    constexpr float afMin[3] = {-0.03f, -0.04f, -0.25f}, afMax[3] = {0.03f, 0.06f, kfRifleLength};
    Model xModel = MakeBox(kszRifleModel, afMin, afMax, uMaterial, kuMetalTint);
    xModel.axMarkers.push_back({kszMuzzleMarker, 0, {0.0f, 0.0f, kfRifleLength}});
    xModel.axMarkers.push_back({kszScopeMountMarker, 0, {0.0f, -0.04f, 0.1f}});
    // This marks the mounted scope's front centre: z is the mount's 0.1 plus the scope's length of
    // 0.25, and y is -0.04 less half the scope's height of 0.05, so -0.065. A change to the
    // scope's box or its mount changes both.
    xModel.axMarkers.push_back({kszScopeMarker, 0, {0.0f, -0.065f, 0.35f}});
    return xModel;
}

// The scope from its mount: 0.05 high, 0.25 long.
Model Scope(unsigned int uMaterial)
{
    // The origin is at the bottom of the rear face, since up is -y and the box runs from -0.05 to
    // 0. Hung on the mount marker, the scope rests on the rifle's top.
    constexpr float afMin[3] = {-0.02f, -0.05f, 0.0f}, afMax[3] = {0.02f, 0.0f, 0.25f};
    return MakeBox(kszScopeModel, afMin, afMax, uMaterial, kuMetalTint);
}

// The firearms' muzzle flash: a burst of four bright glows at the muzzle,
// gone within a tenth of a second.
void WriteMuzzleFlash(Tolva_Chunk_Stream& out)
{
    // Over its life each glow grows from 0.12 to 0.2 and turns from pale yellow to orange while
    // its alpha falls to 0, so it fades out instead of vanishing at once.
    Tolva_PFX_Particle_Template glow;
    glow.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 0.9f, 0.6f, 1.0f), Tolva_RGBA(1.0f, 0.5f, 0.1f, 0.0f), 0.0f, 1.0f);
    glow.m_xSizeGraph.Initialise(2, Tolva_Vector_2(0.12f, 0.12f), Tolva_Vector_2(0.2f, 0.2f), 0.0f, 1.0f);
    glow.m_fLifetime = 0.06f;
    glow.m_xTexture.m_xTextureName = "smoke.dds";
    Tolva_Chunk_PFX_ParticleTemp::Create(out, Tolva_GetHashID("muzzle_glow"), "muzzle_glow", glow,
                                         Tolva_PFX_Particle_Template::kiMaxVersion);

    // The three templates form a chain linked by name hashes: the effect names the source, and the
    // source names the particle. Each is written before the one that refers to it.
    Tolva_PFX_Source_Template burst;
    burst.m_uParticleTemplateHash = Tolva_GetHashID("muzzle_glow");
    burst.m_uMaxParticles = 4;
    burst.m_fReleaseRateScale = 1.0f;
    // At a constant rate of 100 a second, 0.04 seconds release 4 particles, which is also the
    // limit set above. Rate, lifetime and limit should be changed together.
    burst.m_fSourceLifetime = 0.04f;
    burst.m_xReleaseRateGraph.Initialise(2, 100.0f, 100.0f, 0.0f, 1.0f);
    burst.m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    burst.m_xSpeedGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    burst.m_xDirectionGraph.Initialise(2, Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f, 1.0f);
    // Start and end values are equal in this graph and in the rate, probability, speed and
    // direction graphs, so they stay constant over the burst.
    burst.m_xDirectionSpreadGraph.Initialise(2, Tolva_Vector_3(0.3f, 0.3f, 1.0f), Tolva_Vector_3(0.3f, 0.3f, 1.0f), 0.0f, 1.0f);
    Tolva_Chunk_PFX_SourceTemp::Create(out, Tolva_GetHashID("muzzle_burst"), "muzzle_burst", burst,
                                       Tolva_PFX_Source_Template::kiMaxVersion);

    Tolva_PFX_Effect_Template flash;
    flash.m_xSources.resize(1);
    flash.m_xSources[0].m_uTemplateHash = Tolva_GetHashID("muzzle_burst");
    // Covers the whole flash: the last glow can start at 0.04 and lives 0.06, which ends at 0.1.
    flash.m_fDuration = 0.1f;
    Tolva_Chunk_PFX_EffectTemp::Create(out, Tolva_GetHashID(kszMuzzleFlashEffect), kszMuzzleFlashEffect, flash,
                                       Tolva_PFX_Effect_Template::kiMaxVersion);
}

// The skin is loaded and holds each of the markers.
bool HoldsMarkers(char const* szSkin, std::initializer_list<char const*> xMarkers)
{
    // Finds the skin by its model name; no skin of that name counts as a failure.
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(szSkin);
    if (!pxSkin)
        return false;
    // A negative index means the marker is missing. With an empty list the loop does nothing, so
    // the answer is simply whether the skin is loaded.
    for (char const* szMarker : xMarkers)
        if (pxSkin->FindMarker(Tolva_GetHashID(szMarker)) < 0)
            return false;
    return true;
}
// The item's start-up blueprint names the model as its skin and says it
// has one.
bool NamesModel(char const* szItem, char const* szModel)
{
    // The defaults passed below, 0 and false, make a missing parameter fail the test just as a
    // wrong one does.
    constexpr unsigned int kuSkin = 0x0035E57Du, kuHasModel = 0x3D3DF33Du; // "Skin", "HasAttachment"
    Tolva_Blueprint const* const pxItem =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, Tolva_GetHashID(szItem));
    return pxItem && pxItem->GetParameterAsHash(kuSkin, 0) == Tolva_GetHashID(szModel) && pxItem->GetParameterAsBool(kuHasModel, false);
}

// The upgrade's blueprint names the model as its skin and the marker it
// hangs on.
bool NamesUpgradeModel(char const* szUpgrade, char const* szModel, char const* szMarker)
{
    // The marker belongs to the skin of the item the upgrade is fitted to, not to the upgrade's
    // own: the scope names the mount marker that Rifle adds.
    constexpr unsigned int kuSkin = 0x0035E57Du, kuMarkerPoint = 0x0E875596u; // "Skin", "MarkerPoint"
    Tolva_Blueprint const* const pxUpgrade =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, Tolva_GetHashID(szUpgrade));
    return pxUpgrade && pxUpgrade->GetParameterAsHash(kuSkin, 0) == Tolva_GetHashID(szModel) &&
           pxUpgrade->GetParameterAsHash(kuMarkerPoint, 0) == Tolva_GetHashID(szMarker);
}
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned int uMaterial)
{
    // The models share one material and differ in tint: metal for the firearms, scope and
    // binoculars, olive for the grenade and mine.
    Tamber4_SkinSamples::Write(out, Rifle(uMaterial));
    Tamber4_SkinSamples::Write(out, Scope(uMaterial));
    constexpr float afPistolMin[3] = {-0.02f, -0.03f, -0.04f}, afPistolMax[3] = {0.02f, 0.1f, 0.18f};
    Model xPistol = MakeBox(kszPistolModel, afPistolMin, afPistolMax, uMaterial, kuMetalTint);
    // Taken from the box's front, z = 0.18, so the muzzle follows if the pistol's length changes.
    xPistol.axMarkers.push_back({kszMuzzleMarker, 0, {0.0f, 0.0f, afPistolMax[2]}});
    Tamber4_SkinSamples::Write(out, xPistol);
    // The grenade and the mine below are centred on their origin, while the pistol and binoculars
    // reach further forwards than back.
    constexpr float afGrenadeMin[3] = {-0.035f, -0.05f, -0.035f}, afGrenadeMax[3] = {0.035f, 0.05f, 0.035f};
    Tamber4_SkinSamples::Write(out, MakeBox(kszGrenadeModel, afGrenadeMin, afGrenadeMax, uMaterial, kuOliveTint));
    constexpr float afMineMin[3] = {-0.06f, -0.03f, -0.06f}, afMineMax[3] = {0.06f, 0.03f, 0.06f};
    Tamber4_SkinSamples::Write(out, MakeBox(kszWireMineModel, afMineMin, afMineMax, uMaterial, kuOliveTint));
    constexpr float afBinocularsMin[3] = {-0.07f, -0.03f, -0.02f}, afBinocularsMax[3] = {0.07f, 0.03f, 0.1f};
    Tamber4_SkinSamples::Write(out, MakeBox(kszBinocularsModel, afBinocularsMin, afBinocularsMax, uMaterial, kuMetalTint));
    WriteMuzzleFlash(out);
}

int Check()
{
    namespace C = Tamber4_CharacterSamples;
    // Starts from an empty handler table, whatever the step before left registered.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Blueprint_System::Initialise();
    // The chain stops at the first failure, so nothing is looked up when the archive did not load.
    // The answer is kept in a flag because the blueprints are gone after the shutdown below. Two
    // items, "kit_tripmine" and "kit_wire_mine", share one model.
    bool const bBlueprints = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\levels.tlx") &&
                             NamesModel("kit_rifle", kszRifleModel) && NamesModel("kit_pistol", kszPistolModel) &&
                             NamesModel("kit_binoculars", kszBinocularsModel) && NamesModel("kit_grenade", kszGrenadeModel) &&
                             NamesModel("kit_tripmine", kszWireMineModel) && NamesModel("kit_wire_mine", kszWireMineModel) &&
                             NamesUpgradeModel("kit_scope", kszScopeModel, kszScopeMountMarker);
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // Only the hierarchy handlers are registered for the level, as skins and their markers are all
    // this second half asks for.
    Tolva_Chunk_Hierarchy::RegisterHandlers();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The level is loaded even when the blueprints failed, but both halves must hold. The
    // character's skin is tested too, for its hand, off-hand and stowed markers.
    bool const bOk = bBlueprints && bLoaded && HoldsMarkers(kszRifleModel, {kszMuzzleMarker, kszScopeMountMarker, kszScopeMarker}) &&
                     HoldsMarkers(kszScopeModel, {}) &&
                     HoldsMarkers(kszPistolModel, {kszMuzzleMarker}) && HoldsMarkers(kszGrenadeModel, {}) &&
                     HoldsMarkers(kszWireMineModel, {}) && HoldsMarkers(kszBinocularsModel, {}) &&
                     HoldsMarkers(C::kszCharacterSkin, {C::kszHandMarker, C::kszOffHandMarker, C::kszStowedMarker});
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u item models named by the items, "
                                 "the characters' hand and stowed markers)",
                                 bOk ? "holds the item models" : "DOES NOT hold the item models", kuModels);
    // Leaves no handlers behind, so the next step has to register its own.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ItemModelSamples
