#include "Tools/ContentBuilder/tamber4_layer_sequence_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_vault_samples.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <initializer_list>
#include <iterator>
#include <utility>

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
    {kuMeleeSequence, "Melee", Tamber4_CharacterSamples::kszMeleeClip, Tolva_Animation_Layer_SequenceGraph::kuFlagCreatesSequenceData},
    {kuPlayerTraversalSequence, "PlayerObstacleTraversal", Tamber4_CharacterSamples::kszPlayerFallClip,
     Tolva_Animation_Layer_SequenceGraph::kuFlagCreatesSequenceData},
    {kuObjectInteractionSequence, "ObjectInteraction", Tamber4_CharacterSamples::kszIdleClip,
     Tolva_Animation_Layer_SequenceGraph::kuFlagCreatesSequenceData},
};
using State = Tolva_Animation_Layer_State;
using Sequence = Tolva_Animation_Layer_SequenceGraph;

// The actor's traversal animation state and ladder direction properties.
constexpr unsigned int kuTraversalAnimationState = 0xEC4BE59Cu;
constexpr unsigned int kuLadderDirection = 0xB237B2DEu;
// Getting on a ladder: the traversal animation state of a climber at its
// first rung and higher up.
constexpr int kaiLadderOn[2] = {15, 16};
// A vault's traversal animation state.
constexpr int kiVault = 9;
// A leap's traversal animation state.
constexpr int kiLeap = 10;
constexpr unsigned int kuNoGravity = 1u;
// Velocity positioning: the climb's root motion moves the body.
constexpr uint8_t kuPositionFromVelocity = 1;
// The clip's own velocity joins the interpolation's.
constexpr uint8_t kuVelocityFromAnimation = 1;
// Root motion taken out as the animation's velocity, played once.
constexpr unsigned int kuRootMotion = 0x400000u;

void PushWord(Tolva_Animation_Layer_CommandData& rxData, unsigned int u)
{
    for (int i = 0; i < 4; ++i)
        rxData.m_xBytes.PushBack(static_cast<uint8_t>(u >> (8 * i)));
}

uint16_t PushState(Sequence& rxSequence, State const& rxState)
{
    rxSequence.m_xStates.PushBack(rxState);
    return static_cast<uint16_t>(rxSequence.m_xStates.GetCount() - 1);
}

uint16_t PushClip(Sequence& rxSequence, char const* szClip, unsigned int uFlags)
{
    State xState;
    xState.m_uKind = State::KIND_ANIMATION;
    xState.m_uContentHash = Tolva_GetHashID(szClip);
    xState.m_uAnimationFlags = uFlags;
    return PushState(rxSequence, xState);
}

uint16_t PushCommand(Sequence& rxSequence, unsigned int uCommand, Tolva_Animation_Layer_CommandData&& rxData)
{
    State xState;
    xState.m_uKind = State::KIND_COMMAND;
    xState.m_uContentHash = uCommand;
    xState.m_uCommandDataIndex = static_cast<uint16_t>(rxSequence.m_xCommandData.GetCount());
    rxSequence.m_xCommandData.PushBack(static_cast<Tolva_Animation_Layer_CommandData&&>(rxData));
    return PushState(rxSequence, xState);
}

// A link with its exit condition: a priority and criteria on one property
// (alternatives), none for a link that always applies.
void Link(Sequence& rxSequence, uint16_t uFrom, uint16_t uTo, uint16_t uPriority, unsigned int uProperty = 0,
          std::initializer_list<int> aiValues = {})
{
    Tolva_Animation_Layer_Link xLink;
    xLink.m_uSource = uFrom;
    xLink.m_iTarget = static_cast<int16_t>(uTo);
    xLink.m_fBlendTime = 0.2f;
    uint16_t const uIndex = static_cast<uint16_t>(rxSequence.m_xLinks.GetCount());
    rxSequence.m_xLinks.PushBack(xLink);
    Tolva_Animation_Layer_ExitCondition xCondition;
    xCondition.m_uPriority = uPriority;
    for (int const iValue : aiValues)
        xCondition.AddCriterion(uProperty, iValue, false);
    rxSequence.m_xExitConditions.PushBack(static_cast<Tolva_Animation_Layer_ExitCondition&&>(xCondition));
    State& rxState = rxSequence.m_xStates[uFrom];
    if (rxState.m_uFirstLink == 0xFFFF)
        rxState.m_uFirstLink = uIndex;
    rxState.m_uLastLink = uIndex;
}

// The traversal sequence: a ladder's getting on takes the body off
// gravity, lets the climb's root motion move it (the sequence controls the
// position, which puts the server actor into its ladder movement) and
// climbs up or down by the ladder direction; a vault plays the vault clip,
// whose root motion carries the body over; every other traversal plays the
// walk clip once, as before.
void AddTraversalStates(Sequence& rxSequence)
{
    uint16_t const uChoice = PushState(rxSequence, State());   // no clip: left at once by its links
    uint16_t const uWalk = PushClip(rxSequence, Tamber4_CharacterSamples::kszWalkClip, 0);
    Tolva_Animation_Layer_CommandData xFlags;
    PushWord(xFlags, 0);
    PushWord(xFlags, kuNoGravity);
    uint16_t const uNoGravity = PushCommand(rxSequence, Tolva_Animation_Layer_SequenceManager::COMMAND_PROJECT_FLAGS, std::move(xFlags));
    Tolva_Animation_Layer_CommandData xInterpolate;
    PushWord(xInterpolate, 0);
    for (uint8_t const uMode : {uint8_t(0), kuPositionFromVelocity, uint8_t(0), uint8_t(0), kuVelocityFromAnimation})
        xInterpolate.m_xBytes.PushBack(uMode);
    uint16_t const uInterpolate =
        PushCommand(rxSequence, Tolva_Animation_Layer_SequenceManager::COMMAND_INTERPOLATE, std::move(xInterpolate));
    uint16_t const uUp = PushClip(rxSequence, Tamber4_LadderSamples::kszClimbUpClip, kuRootMotion);
    uint16_t const uDown = PushClip(rxSequence, Tamber4_LadderSamples::kszClimbDownClip, kuRootMotion);
    uint16_t const uVault = PushClip(rxSequence, Tamber4_VaultSamples::kszVaultClip, kuRootMotion);
    Link(rxSequence, uChoice, uNoGravity, 2, kuTraversalAnimationState, {kaiLadderOn[0], kaiLadderOn[1]});
    Link(rxSequence, uChoice, uVault, 2, kuTraversalAnimationState, {kiVault});
    Link(rxSequence, uChoice, uWalk, 1);
    Link(rxSequence, uNoGravity, uInterpolate, 1);
    Link(rxSequence, uInterpolate, uUp, 2, kuLadderDirection, {1});
    Link(rxSequence, uInterpolate, uDown, 1);
}

// The player's traversal sequence: a leap plays the sprint clip once, whose
// root motion carries the body out over the edge at a sprint; every other
// traversal (the fall among them, whose movement keeps the body's momentum)
// plays the short fall clip once, so the sequence has ended by the time a
// short fall lands.
void AddPlayerTraversalStates(Sequence& rxSequence)
{
    uint16_t const uChoice = PushState(rxSequence, State());   // no clip: left at once by its links
    uint16_t const uLeap = PushClip(rxSequence, Tamber4_CharacterSamples::kaxPlayerClips[2].szName, kuRootMotion);
    uint16_t const uOther = PushClip(rxSequence, Tamber4_CharacterSamples::kszPlayerFallClip, 0);
    Link(rxSequence, uChoice, uLeap, 2, kuTraversalAnimationState, {kiLeap});
    Link(rxSequence, uChoice, uOther, 1);
}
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
    xSequence.m_uSequenceFlags = rxSpec.uFlags;
    xSequence.m_uEntryState = 0;
    if (rxSpec.uNameHash == kuAITraversalSequence)
    {
        AddTraversalStates(xSequence);
        return xSequence;
    }
    if (rxSpec.uNameHash == kuPlayerTraversalSequence)
    {
        AddPlayerTraversalStates(xSequence);
        return xSequence;
    }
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
