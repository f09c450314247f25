#include "Tools/ContentBuilder/tamber4_layer_sequence_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <iterator>

namespace Tamber4_LayerSequenceSamples
{
namespace
{
struct LayerSequenceSpec
{
    unsigned int uNameHash;
    char const* szName;
    char const* szClip;
    unsigned int uFlags;
};

LayerSequenceSpec const kaxLayerSequences[] = {
    {kuDressingSequence, "AIBehaviourDressing", Tamber4_CharacterSamples::kszIdleClip,
     Tolva_Animation_Layer_SequenceGraph::kuFlagCreatesSequenceData},
    {kuAITraversalSequence, "AIObstacleTraversal", Tamber4_CharacterSamples::kszWalkClip,
     Tolva_Animation_Layer_SequenceGraph::kuFlagCreatesSequenceData},
};
} // namespace

unsigned int GetNumSequences() { return static_cast<unsigned int>(std::size(kaxLayerSequences)); }

Tolva_Animation_Layer_SequenceGraph MakeSequence(unsigned int uIndex)
{
    Tolva_Animation_Layer_SequenceGraph xSequence;
    if (uIndex >= GetNumSequences())
        return xSequence;
    LayerSequenceSpec const& rxSpec = kaxLayerSequences[uIndex];
    xSequence.m_uNameHash = rxSpec.uNameHash;
    xSequence.m_xName = rxSpec.szName;
    Tolva_Animation_Layer_State xState;
    xState.m_uKind = Tolva_Animation_Layer_State::KIND_ANIMATION;
    xState.m_uContentHash = Tolva_GetHashID(rxSpec.szClip);
    // Played once, to its end.
    xState.m_uAnimationFlags = 0;
    xSequence.m_xStates.PushBack(xState);
    xSequence.m_uSequenceFlags = rxSpec.uFlags;
    xSequence.m_uEntryState = 0;
    return xSequence;
}
} // namespace Tamber4_LayerSequenceSamples
