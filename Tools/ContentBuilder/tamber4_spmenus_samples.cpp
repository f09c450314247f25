/*
 * Produces the menu pages' sample data and tests that it loads back. Each blueprint writer builds
 * a temporary type in the global blueprint system, fills it, writes it as a chunk and destroys it
 * again, so the writers leave no types of their own behind. The pieces refer to each other by name
 * hash alone: objectives to their text, the helmet to its dialogue event, the event to its line.
 * CopyMissionFile works on files and needs the sample level to be on disk already, while
 * HasBlueprints needs the written archive to be loaded.
 */
#include "Tools/ContentBuilder/tamber4_spmenus_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tools/ContentBuilder/tamber4_rewards_samples.h"

#include <filesystem>
#include <system_error>

namespace Tamber4_SPMenusSamples
{
namespace
{
constexpr unsigned int kuMenusType = 0x062F96F4u;
constexpr unsigned int kuWeightsBlueprint = 0x0E2DA322u;
// Paired by index with kafWeights, so both arrays must keep the same order. The weights add up to
// 1: 0.5 + 0.25 + 0.1 + 0.15.
constexpr unsigned int kauWeightParameters[4] = {0xFB9F03ABu, 0xD1C34038u, 0x85C169C2u, 0x6CC6B65Au};
constexpr float kafWeights[4] = {0.5f, 0.25f, 0.1f, 0.15f};
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;
constexpr unsigned int kuObjectiveGroup = 0x88E593F2u;
constexpr unsigned int kuObjectiveName = 0x898A21EFu;
constexpr unsigned int kuObjectiveTextPage = 0x8E6C9181u;
constexpr unsigned int kuValueKind = 0x2C196025u;
constexpr unsigned int kuThreshold = 0x6F62F742u;
constexpr unsigned int kuCollectiblesType = 0x617E9B77u;
constexpr unsigned int kuCatalogueRoot = 0xD847550Cu;
constexpr unsigned int kuCatalogueGroupParameter = 0x8FBDA7D6u;
constexpr unsigned int kuSampleLevel = Tolva_GetHashID("sample_level");
constexpr unsigned int kuCollectibleAudio = Tolva_GetHashID("Audio");
constexpr char const* kszHelmetNoteLine = "COLLECTIBLE_HELMET_0_NOTE";

// Makes an empty blueprint and hands it to the type's table under its own hash; nothing here
// deletes it. The callers pass 0 as the parent where a blueprint inherits from none. Use the
// returned reference before the type is destroyed.
Tolva_Blueprint& SPMenusAdd(Tolva_BlueprintType& rxType, unsigned int uName, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uName, uParent);
    rxType.GetBlueprints().Insert(uName, pxBlueprint);
    return *pxBlueprint;
}

// The argument's own type decides which kind of value is stored, so a hash must be passed as
// unsigned int, a weight as float and a plain number as int.
template <typename T>
void SPMenusSet(Tolva_Blueprint& rxBlueprint, unsigned int uParameter, T xValue)
{
    Tolva_Value xHeld;
    xHeld.SetValue(xValue);
    rxBlueprint.AddParameter(uParameter, xHeld);
}

// Create is given just the type's hash, so the type must still be registered when it runs and can
// be destroyed only afterwards. The other blueprint writers keep the same order.
void WriteWeights(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuMenusType);
    pxType->GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint& rxWeights = SPMenusAdd(*pxType, kuWeightsBlueprint, 0);
    for (unsigned int u = 0; u < 4; ++u)
        SPMenusSet(rxWeights, kauWeightParameters[u], kafWeights[u]);
    // The rewards tuning belongs to the same type, so it has to be added before Create to end up
    // in this one chunk.
    Tamber4_RewardsSamples::AddTuning(*pxType);
    Tolva_Chunk_Blueprints::Create(out, kuMenusType);
    Tolva_Blueprint_System::DestroyType(kuMenusType);
}

// Writes two objective parts and a challenge, then the text page they name. A part carries the
// shared group's hash; the challenge has no group but a value kind and a threshold of 120. The
// group is no blueprint of its own and exists as the parts' common hash and as a text entry.
void WriteObjectives(Tolva_Chunk_Stream& out)
{
    unsigned int const uPage = Tolva_GetHashID(kszTextPage);
    unsigned int const uGroup = Tolva_GetHashID(kszOptionalGroup);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuObjectivesType);
    pxType->GetBlueprints().AllocateBuckets(4);
    for (char const* szPart : {kszOptionalPartA, kszOptionalPartB})
    {
        Tolva_Blueprint& rxPart = SPMenusAdd(*pxType, Tolva_GetHashID(szPart), 0);
        SPMenusSet(rxPart, kuObjectiveGroup, uGroup);
        SPMenusSet(rxPart, kuObjectiveName, Tolva_GetHashID(szPart));
        SPMenusSet(rxPart, kuObjectiveTextPage, uPage);
    }
    Tolva_Blueprint& rxChallenge = SPMenusAdd(*pxType, Tolva_GetHashID(kszChallenge), 0);
    SPMenusSet(rxChallenge, kuObjectiveName, Tolva_GetHashID(kszChallenge));
    SPMenusSet(rxChallenge, kuObjectiveTextPage, uPage);
    SPMenusSet(rxChallenge, kuValueKind, 0);
    SPMenusSet(rxChallenge, kuThreshold, kfChallengeThreshold);
    Tolva_Chunk_Blueprints::Create(out, kuObjectivesType);
    Tolva_Blueprint_System::DestroyType(kuObjectivesType);
    // The keys must be the same hashes the blueprints hold as their names and group, and the page
    // hash the same as their text page parameter, or the names can't be looked up.
    Tolva_Chunk_HashedLocalisedText::Create(out, uPage, TOLVA_LANGUAGE_ENGLISH, kszTextPage,
                                            {{uGroup, L"Find the supply cache"},
                                             {Tolva_GetHashID(kszOptionalPartA), L"Search the north hut"},
                                             {Tolva_GetHashID(kszOptionalPartB), L"Search the south hut"},
                                             {Tolva_GetHashID(kszChallenge), L"Finish inside two minutes"}});
}

// Builds the chain Helmet_0 and Artifact_0 under Sample_Collectibles under Base. The catalogue
// root stands outside that chain and points to the group through a parameter whose name is a fixed
// hash extended by the digits 00.
void WriteCollectibles(Tolva_Chunk_Stream& out)
{
    unsigned int const uBase = Tolva_GetHashID("Base");
    unsigned int const uGroup = Tolva_GetHashID("Sample_Collectibles");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuCollectiblesType);
    pxType->GetBlueprints().AllocateBuckets(8);
    SPMenusAdd(*pxType, uBase, 0);
    SPMenusSet(SPMenusAdd(*pxType, kuCatalogueRoot, 0), Tolva_ConcatenateHashID(kuCatalogueGroupParameter, "00"), uGroup);
    SPMenusAdd(*pxType, uGroup, uBase);
    struct Collectible
    {
        char const* szName;
        int iType;
        char const* szAudio;
    };
    for (Collectible const& rxSample : {Collectible{"Helmet_0", 7, kszHelmetAudioEvent}, Collectible{"Artifact_0", 6, nullptr}})
    {
        Tolva_Blueprint& rxCollectible = SPMenusAdd(*pxType, Tolva_GetHashID(rxSample.szName), uGroup);
        SPMenusSet(rxCollectible, Tolva_GetHashID("Type"), rxSample.iType);
        SPMenusSet(rxCollectible, Tolva_GetHashID("Index"), 0);
        SPMenusSet(rxCollectible, Tolva_GetHashID("Level"), kuSampleLevel);
        // The artifact has a null audio name, so it gets no audio parameter at all and the hash
        // function isn't handed a null pointer.
        if (rxSample.szAudio)
            SPMenusSet(rxCollectible, kuCollectibleAudio, Tolva_GetHashID(rxSample.szAudio));
    }
    Tolva_Chunk_Blueprints::Create(out, kuCollectiblesType);
    Tolva_Blueprint_System::DestroyType(kuCollectiblesType);
}

// The helmet's spoken note: one line and the event the collectible names.
void WriteCollectibleDialogue(Tolva_Chunk_Stream& out)
{
    Tolva_Dialogue_Line xNote;
    xNote.m_fDuration = 2.0f;
    xNote.m_xLanguageTexts = {{0, L"Property of the second platoon. Return if found."}};
    Tolva_Chunk_Dialogue_Line::Create(out, kszHelmetNoteLine, xNote);
    // Sequential: one line needs no shuffle, whose set-up at load would draw
    // from the shared random numbers the level's play uses.
    Tolva_Dialogue_Event xEvent;
    xEvent.m_iPlaybackType = Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL;
    xEvent.m_xEventLines.resize(1);
    // The event finds its line by hash, so this must be the name the line was written under above.
    xEvent.m_xEventLines[0].m_uLineHash = Tolva_GetHashID(kszHelmetNoteLine);
    Tolva_Chunk_Dialogue_Event::Create(out, kszHelmetAudioEvent, xEvent);
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    WriteWeights(out);
    WriteObjectives(out);
    WriteCollectibles(out);
    WriteCollectibleDialogue(out);
}

// With root "out" this copies out/samples/sample_level.tlx to out/envs/samples/sample_level.pc.
// The result of create_directories isn't looked at by itself: copy_file sets xError anew and fails
// if the directory is missing.
bool CopyMissionFile(std::string const& root)
{
    std::filesystem::path const xTo = std::filesystem::path(root) / kszMissionFile;
    std::error_code xError;
    std::filesystem::create_directories(xTo.parent_path(), xError);
    // Overwriting is asked for because a copy left by an earlier build would otherwise make this
    // one fail.
    std::filesystem::copy_file(std::filesystem::path(root) / "samples" / "sample_level.tlx", xTo,
                               std::filesystem::copy_options::overwrite_existing, xError);
    return !xError;
}

// Samples a few values of each type instead of comparing everything. The float defaults of 0
// differ from the expected 0.15 and 120, so a missing parameter fails the test. Exact float
// comparison works because the expected values are the very constants that were written. Each
// pointer is tested before it is used.
bool HasBlueprints()
{
    Tolva_Blueprint const* const pxWeights = Tolva_Blueprint_System::GetBlueprintByHashID(kuMenusType, kuWeightsBlueprint);
    Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetBlueprintByHashID(kuObjectivesType, Tolva_GetHashID(kszOptionalPartB));
    Tolva_Blueprint const* const pxChallenge = Tolva_Blueprint_System::GetBlueprintByHashID(kuObjectivesType, Tolva_GetHashID(kszChallenge));
    Tolva_Blueprint const* const pxHelmet = Tolva_Blueprint_System::GetBlueprintByHashID(kuCollectiblesType, Tolva_GetHashID("Helmet_0"));
    return pxWeights && pxWeights->GetParameterAsFloat(kauWeightParameters[3], 0.0f) == kafWeights[3] && pxPart &&
           pxPart->GetParameterAsHash(kuObjectiveGroup, 0) == Tolva_GetHashID(kszOptionalGroup) && pxChallenge &&
           pxChallenge->GetParameterAsFloat(kuThreshold, 0.0f) == kfChallengeThreshold && pxHelmet &&
           pxHelmet->GetParameterAsHash(Tolva_GetHashID("Level"), 0) == kuSampleLevel &&
           pxHelmet->GetParameterAsHash(kuCollectibleAudio, 0) == Tolva_GetHashID(kszHelmetAudioEvent) &&
           Tamber4_RewardsSamples::HasTuning();
}
} // namespace Tamber4_SPMenusSamples
