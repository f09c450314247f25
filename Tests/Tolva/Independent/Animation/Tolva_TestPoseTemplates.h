#pragma once
// A pose-template blueprint for tests and fuzz seeds: the primary list names
// bones 1 to 3 with weights by fallback (bone 1 ".Weight" 10; bone 2
// ".Weight" 20, ".H" 30, ".U" 5; bone 3 ".R" 40, ".V" 0); the secondary list
// bone 4 with no weights; a secondary marker hash 0x1234.
#include "Tolva/Independent/Animation/Tolva_Animation_PoseTemplate.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tolva_TestPoseTemplates
{
inline Tolva_Blueprint* MakeBlueprint(unsigned int uHash, bool bLimited)
{
    using Template = Tolva_Animation_PoseTemplate;
    auto* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, 0);
    auto Add = [&](unsigned int uName, auto xValue) {
        Tolva_Value x;
        x.SetValue(xValue);
        pxBlueprint->AddParameter(uName, x);
    };
    unsigned int const auEntries[3] = {Tolva_ConcatenateHashID(Template::kuPrimaryChainHash, "00"),
                                       Tolva_ConcatenateHashID(Template::kuPrimaryChainHash, "01"),
                                       Tolva_ConcatenateHashID(Template::kuPrimaryChainHash, "02")};
    for (int i = 0; i < 3; ++i)
        Add(auEntries[i], i + 1);
    Add(Tolva_ConcatenateHashID(auEntries[0], ".Weight"), 10.0f);
    Add(Tolva_ConcatenateHashID(auEntries[1], ".Weight"), 20.0f);
    Add(Tolva_ConcatenateHashID(auEntries[1], ".H"), 30.0f);
    Add(Tolva_ConcatenateHashID(auEntries[1], ".U"), 5.0f);
    Add(Tolva_ConcatenateHashID(auEntries[2], ".R"), 40.0f);
    Add(Tolva_ConcatenateHashID(auEntries[2], ".V"), 0.0f);
    Add(Tolva_ConcatenateHashID(Template::kuSecondaryChainHash, "00"), 4);
    Add(Template::kuLimitedDistributionHash, bLimited);
    Add(Template::kuSecondaryMarkerHash, 0x1234u);
    return pxBlueprint;
}
} // namespace Tolva_TestPoseTemplates
