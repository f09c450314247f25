#include "Tools/ContentBuilder/tamber4_matchmaking_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

namespace Tamber4_MatchmakingSamples
{
namespace
{
template <class T>
void MatchmakingSample_Add(Tolva_Blueprint& rxBP, unsigned int uHash, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBP.AddParameter(uHash, xStored);
}
} // namespace

void WriteTuningBlueprint(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tolva_Matchmaking_System::kuTuningBlueprintType;
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxTuning = new Tolva_Blueprint();
    pxTuning->SetHashIDs(Tolva_Matchmaking_System::kuTuningBlueprint, 0);
    MatchmakingSample_Add(*pxTuning, 0x58ACBB20u, 4);        // fewest players awaited
    MatchmakingSample_Add(*pxTuning, 0xC55503CEu, 8);        // most players awaited
    MatchmakingSample_Add(*pxTuning, 0xD917C266u, 0.9f);     // initial quality threshold
    MatchmakingSample_Add(*pxTuning, 0x5FEF27BBu, 0.15f);    // its relaxation step
    MatchmakingSample_Add(*pxTuning, 0x43C44129u, 0.3f);     // lowest quality threshold
    MatchmakingSample_Add(*pxTuning, 0x18213FC1u, 10);       // results stale after (s)
    MatchmakingSample_Add(*pxTuning, 0xD9E3F52Eu, 30.0f);    // between searches (s)
    MatchmakingSample_Add(*pxTuning, 0x5F88FEC9u, 60.0f);    // ... hosting alone
    MatchmakingSample_Add(*pxTuning, 0xA9E820B5u, 300.0f);   // ... hosting with others
    MatchmakingSample_Add(*pxTuning, 0xA6C6A69Bu, 30.0f);    // between hosting prompts (s)
    MatchmakingSample_Add(*pxTuning, 0x22DD5B10u, 60.0f);    // a full lobby awaited for (s)
    MatchmakingSample_Add(*pxTuning, 0xEF8652D2u, 30.0f);    // then down to the fewest over (s)
    MatchmakingSample_Add(*pxTuning, 0x767FB644u, false);    // one player per team
    MatchmakingSample_Add(*pxTuning, 0x9FA16232u, 0.8f);     // ping quality: unmeasured
    MatchmakingSample_Add(*pxTuning, 0x77388155u, 0.8f);     // ... failed
    MatchmakingSample_Add(*pxTuning, 0x4E24E1F0u, 0.0f);     // ... error
    MatchmakingSample_Add(*pxTuning, 0xCC821E43u, 50.0f);    // best ping (ms)
    MatchmakingSample_Add(*pxTuning, 0xC4EE1FFCu, 250.0f);   // worst ping (ms)
    MatchmakingSample_Add(*pxTuning, 0x2011583Cu, 20);       // fewest results before widening
    MatchmakingSample_Add(*pxTuning, 0x2428F791u, 8);        // host score to create a game
    MatchmakingSample_Add(*pxTuning, 0x20041ACEu, 3);        // its relaxation step
    MatchmakingSample_Add(*pxTuning, 0xE659835Du, false);    // ask before creating a game
    pxType->GetBlueprints().Insert(Tolva_Matchmaking_System::kuTuningBlueprint, pxTuning);
    Tolva_Blueprint_System::EstablishAllLinkage(uType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}
} // namespace Tamber4_MatchmakingSamples
