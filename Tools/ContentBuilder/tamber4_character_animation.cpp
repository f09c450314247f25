#include "Tools/ContentBuilder/tamber4_character_animation.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_layer_sequence_samples.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Tamber4_CharacterAnimation
{
namespace
{
using State = Tolva_Animation_Layer_State;
using Link = Tolva_Animation_Layer_Link;

struct LinkSpec
{
    uint16_t uFrom, uTo;
    unsigned int uFlags;
};
// In source order, so that each state's links lie in one range.
constexpr LinkSpec kaxLinks[] = {
    {STATE_IDLE, STATE_WALK, 0},
    {STATE_IDLE, STATE_TURN, 0},
    {STATE_IDLE, STATE_LIE, 0},
    {STATE_IDLE, STATE_DRESSING, 0},
    {STATE_IDLE, STATE_TRAVERSAL, 0},
    {STATE_IDLE, STATE_MELEE, 0},
    {STATE_WALK, STATE_IDLE, 0},
    {STATE_WALK, STATE_LIE, 0},
    {STATE_WALK, STATE_DRESSING, 0},
    {STATE_WALK, STATE_TRAVERSAL, 0},
    {STATE_WALK, STATE_MELEE, 0},
    {STATE_TURN, STATE_IDLE, Link::FLAG_EARLY_EXIT},
    {STATE_TURN, STATE_WALK, Link::FLAG_LIFTS_FINISH},
    {STATE_TURN, STATE_LIE, Link::FLAG_LIFTS_FINISH},
    {STATE_LIE, STATE_IDLE, 0},
    {STATE_DRESSING, STATE_IDLE, 0},
    {STATE_DRESSING, STATE_WALK, 0},
    {STATE_TRAVERSAL, STATE_IDLE, 0},
    {STATE_TRAVERSAL, STATE_WALK, 0},
    {STATE_MELEE, STATE_IDLE, 0},
    {STATE_MELEE, STATE_WALK, 0},
};
// Cell speed + 2 x turning + 4 x stance: crouching, prone and standing
// move alike; down (stance 3) lies whatever the rest says.
constexpr uint16_t kauCells[16] = {
    STATE_IDLE, STATE_WALK, STATE_TURN, STATE_WALK, STATE_IDLE, STATE_WALK, STATE_TURN, STATE_WALK,
    STATE_IDLE, STATE_WALK, STATE_TURN, STATE_WALK, STATE_LIE,  STATE_LIE,  STATE_LIE,  STATE_LIE,
};

// The player's graph: every speed reaches every other and the melee, which
// leaves to idle or walk, the traversal sequence and the object-interaction
// sequence (each state's links to those two last in its range, so the
// others keep their order), which leave to any speed.
constexpr LinkSpec kaxPlayerLinks[] = {
    {PLAYER_IDLE, PLAYER_WALK, 0},   {PLAYER_IDLE, PLAYER_RUN, 0},    {PLAYER_IDLE, PLAYER_SPRINT, 0},   {PLAYER_IDLE, PLAYER_MELEE, 0},
    {PLAYER_IDLE, PLAYER_TRAVERSAL, 0}, {PLAYER_IDLE, PLAYER_INTERACTION, 0},
    {PLAYER_WALK, PLAYER_IDLE, 0},   {PLAYER_WALK, PLAYER_RUN, 0},    {PLAYER_WALK, PLAYER_SPRINT, 0},   {PLAYER_WALK, PLAYER_MELEE, 0},
    {PLAYER_WALK, PLAYER_TRAVERSAL, 0}, {PLAYER_WALK, PLAYER_INTERACTION, 0},
    {PLAYER_RUN, PLAYER_IDLE, 0},    {PLAYER_RUN, PLAYER_WALK, 0},    {PLAYER_RUN, PLAYER_SPRINT, 0},    {PLAYER_RUN, PLAYER_MELEE, 0},
    {PLAYER_RUN, PLAYER_TRAVERSAL, 0}, {PLAYER_RUN, PLAYER_INTERACTION, 0},
    {PLAYER_SPRINT, PLAYER_IDLE, 0}, {PLAYER_SPRINT, PLAYER_WALK, 0}, {PLAYER_SPRINT, PLAYER_RUN, 0},    {PLAYER_SPRINT, PLAYER_MELEE, 0},
    {PLAYER_SPRINT, PLAYER_TRAVERSAL, 0}, {PLAYER_SPRINT, PLAYER_INTERACTION, 0},
    {PLAYER_MELEE, PLAYER_IDLE, 0},  {PLAYER_MELEE, PLAYER_WALK, 0},
    {PLAYER_TRAVERSAL, PLAYER_IDLE, 0}, {PLAYER_TRAVERSAL, PLAYER_WALK, 0}, {PLAYER_TRAVERSAL, PLAYER_RUN, 0}, {PLAYER_TRAVERSAL, PLAYER_SPRINT, 0},
    {PLAYER_INTERACTION, PLAYER_IDLE, 0}, {PLAYER_INTERACTION, PLAYER_WALK, 0}, {PLAYER_INTERACTION, PLAYER_RUN, 0},
    {PLAYER_INTERACTION, PLAYER_SPRINT, 0},
};
// Cell: the movement speed (0 to 4; the sequences are not cells).
constexpr unsigned int kuPlayerCells = 5;
constexpr uint16_t kauPlayerCells[kuPlayerCells] = {PLAYER_IDLE, PLAYER_WALK, PLAYER_RUN, PLAYER_SPRINT};
// Looping, and the root motion taken out as the animation's velocity (the
// idle's, with no movement track, fades what the others left).
constexpr unsigned int kuLooping = 0x10000u;
constexpr unsigned int kuRootMotionFlags = kuLooping | 0x400000u;

// A state plays its clip, or (uSequence not 0) stands for that layer sequence;
// uStances has bit n set for each stance value n the state lists for the
// stance property (the value the game's set-stance waits for).
struct StateSpec
{
    char const* szClip;
    unsigned int uFlags;
    unsigned int uSequence = 0;
    unsigned int uStances = 0;
};

struct GraphSpec
{
    char const* szName;
    StateSpec const* pxStates;
    unsigned int uStates;
    LinkSpec const* pxLinks;
    unsigned int uLinks;
    Tolva_Animation_Layer_LookupTable::Property_Key const* pxKeys;
    unsigned int uKeys;
    uint16_t const* puCells;
    unsigned int uCells;
};

namespace C = Tamber4_CharacterSamples;
// Crouching (0), prone (1) and standing (2) share the idle, the walk and the
// turn, and those states list all three; the lie lists down (3).
constexpr unsigned int kuUprightStances = 0x7u;
constexpr unsigned int kuDownStance = 0x8u;
// The turn plays once and must reach its end.
StateSpec const kaxStates[NUM_STATES] = {
    {C::kszIdleClip, kuRootMotionFlags, 0, kuUprightStances},
    {C::kszWalkClip, kuRootMotionFlags, 0, kuUprightStances},
    {C::kszTurnClip, State::kuMustFinish, 0, kuUprightStances},
    {C::kszLieClip, kuLooping, 0, kuDownStance},
    {nullptr, 0, Tamber4_LayerSequenceSamples::kuDressingSequence},
    {nullptr, 0, Tamber4_LayerSequenceSamples::kuAITraversalSequence},
    {nullptr, 0, Tamber4_LayerSequenceSamples::kuMeleeSequence}};

StateSpec const kaxPlayerStates[NUM_PLAYER_STATES] = {
    {C::kszIdleClip, kuRootMotionFlags},
    {C::kaxPlayerClips[0].szName, kuRootMotionFlags},
    {C::kaxPlayerClips[1].szName, kuRootMotionFlags},
    {C::kaxPlayerClips[2].szName, kuRootMotionFlags},
    {nullptr, 0, Tamber4_LayerSequenceSamples::kuMeleeSequence},
    {nullptr, 0, Tamber4_LayerSequenceSamples::kuPlayerTraversalSequence},
    {nullptr, 0, Tamber4_LayerSequenceSamples::kuObjectInteractionSequence},
};
constexpr Tolva_Animation_Layer_LookupTable::Property_Key kaxKeys[] = {
    {kuMovementSpeedProperty, 0, 1}, {kuTurningProperty, 0, 1}, {kuStanceProperty, 0, 3}};
constexpr Tolva_Animation_Layer_LookupTable::Property_Key kaxPlayerKeys[] = {{kuMovementSpeedProperty, 0, kuPlayerCells - 1}};

GraphSpec const kaxGraphs[] = {
    {kszGraph, kaxStates, NUM_STATES, kaxLinks, std::size(kaxLinks), kaxKeys, std::size(kaxKeys), kauCells, std::size(kauCells)},
    {kszPlayerGraph, kaxPlayerStates, NUM_PLAYER_STATES, kaxPlayerLinks, std::size(kaxPlayerLinks), kaxPlayerKeys, std::size(kaxPlayerKeys),
     kauPlayerCells, std::size(kauPlayerCells)},
};

// Lists the stance values uStances names on the state, under the graph's
// stance key (none without one).
void ListStances(State& rxState, GraphSpec const& rxSpec, unsigned int uStances)
{
    for (unsigned int uKey = 0; uKey < rxSpec.uKeys; ++uKey)
    {
        if (rxSpec.pxKeys[uKey].m_uPropertyHash != kuStanceProperty)
            continue;
        unsigned int uSlot = 0;
        for (unsigned int uValue = 0; uValue < 32 && uSlot < State::kuNumSpecified; ++uValue)
        {
            if (!(uStances & (1u << uValue)))
                continue;
            rxState.m_auSpecifiedKeys[uSlot] = static_cast<uint8_t>(uKey);
            rxState.m_auSpecifiedValues[uSlot] = static_cast<uint8_t>(uValue - static_cast<unsigned int>(rxSpec.pxKeys[uKey].m_iMinimum));
            ++uSlot;
        }
        return;
    }
}

Tolva_Animation_Layer_Graph MakeGraph(GraphSpec const& rxSpec)
{
    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_xName = rxSpec.szName;
    xGraph.m_uNameHash = Tolva_GetHashID(rxSpec.szName);
    for (unsigned int u = 0; u < rxSpec.uStates; ++u)
    {
        StateSpec const& rxStateSpec = rxSpec.pxStates[u];
        State xState;
        xState.m_uKind = rxStateSpec.uSequence ? State::KIND_SEQUENCE : State::KIND_ANIMATION;
        xState.m_uContentHash = rxStateSpec.uSequence ? rxStateSpec.uSequence : rxStateSpec.szClip ? Tolva_GetHashID(rxStateSpec.szClip) : 0u;
        xState.m_uAnimationFlags = rxStateSpec.uFlags;
        ListStances(xState, rxSpec, rxStateSpec.uStances);
        xGraph.m_xStates.PushBack(xState);
    }
    for (unsigned int u = 0; u < rxSpec.uLinks; ++u)
    {
        LinkSpec const& rxLinkSpec = rxSpec.pxLinks[u];
        Link xLink;
        xLink.m_uSource = rxLinkSpec.uFrom;
        xLink.m_iTarget = static_cast<int16_t>(rxLinkSpec.uTo);
        xLink.m_fBlendTime = kfBlendSeconds;
        xLink.m_uFlags = rxLinkSpec.uFlags;
        uint16_t const uIndex = static_cast<uint16_t>(xGraph.m_xLinks.GetCount());
        xGraph.m_xLinks.PushBack(xLink);
        State& rxState = xGraph.m_xStates[rxLinkSpec.uFrom];
        if (rxState.m_uFirstLink == 0xFFFF)
            rxState.m_uFirstLink = uIndex;
        rxState.m_uLastLink = uIndex;
    }
    Tolva_Animation_Layer_LookupTable& rxTable = xGraph.m_xLookupTable;
    for (unsigned int u = 0; u < rxSpec.uKeys; ++u)
    {
        rxTable.m_xKeys.PushBack(rxSpec.pxKeys[u]);
        rxTable.m_xIndices.PushBack({rxSpec.pxKeys[u].m_uPropertyHash, u, 0});
    }
    rxTable.m_xStorage.CreateTable(rxSpec.uCells, false);
    for (unsigned int u = 0; u < rxSpec.uCells; ++u)
        rxTable.m_xStorage.SetTableState(u, rxSpec.puCells[u]);
    return xGraph;
}

// The soldiers' two flinch layers, secondaries of their graph: each a
// triggered layer whose lookup gives its flinch state, which plays the turn
// clip once, weighted as the hit's reaction asks, entered from the layer's
// rest state and tweening back out to it once played.
StateSpec const kaxFlinchStates[2] = {{nullptr, 0}, {C::kszTurnClip, State::kuMustFinish}};
constexpr LinkSpec kaxFlinchLinks[] = {{0, 1, 0}, {1, 0, 0}};
constexpr uint16_t kauFlinchCells[1] = {1};

Tolva_Animation_Layer_Graph MakeFlinchGraph(char const* szName, unsigned int uLayerHash)
{
    GraphSpec const xSpec = {szName,  kaxFlinchStates, std::size(kaxFlinchStates), kaxFlinchLinks, std::size(kaxFlinchLinks), nullptr, 0,
                             kauFlinchCells, std::size(kauFlinchCells)};
    Tolva_Animation_Layer_Graph xGraph = MakeGraph(xSpec);
    xGraph.m_xStates[0].m_uKind = State::KIND_NULL;
    xGraph.m_xStates[0].m_uContentHash = 0;
    xGraph.m_uNameHash = uLayerHash;
    xGraph.m_bTriggerable = true;
    return xGraph;
}

// The item layer: each state plays its clip and lists the visible states
// whose cells give it; every state links to every other, with no blend.
void ListVisibleStates(State& rxState, uint16_t uState)
{
    unsigned int uSlot = 0;
    for (int iVisible = 0; iVisible <= kiMaxVisibleState && uSlot < State::kuNumSpecified; ++iVisible)
    {
        if (kauItemCells[iVisible] != uState)
            continue;
        rxState.m_auSpecifiedKeys[uSlot] = 0;
        rxState.m_auSpecifiedValues[uSlot] = static_cast<uint8_t>(iVisible);
        ++uSlot;
    }
}

GraphSpec const* FindSpec(unsigned int uNameHash)
{
    for (GraphSpec const& rxSpec : kaxGraphs)
        if (Tolva_GetHashID(rxSpec.szName) == uNameHash)
            return &rxSpec;
    return nullptr;
}
} // namespace

Tolva_Animation_Layer_Graph MakeGraph() { return MakeGraph(kaxGraphs[0]); }

Tolva_Animation_Layer_Graph MakePlayerGraph(bool bItemLayers)
{
    Tolva_Animation_Layer_Graph xGraph = MakeGraph(kaxGraphs[1]);
    // The item layer's key follows the graph's own in the shared values.
    if (bItemLayers)
        xGraph.m_xLookupTable.m_xIndices.PushBack({kuVisibleStateProperty, std::size(kaxPlayerKeys), 0});
    return xGraph;
}

Tolva_Animation_Layer_Graph MakeItemGraph()
{
    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_xName = kszItemLayer;
    xGraph.m_uNameHash = Tolva_GetHashID(kszItemLayer);
    for (uint16_t u = 0; u < NUM_ITEM_STATES; ++u)
    {
        State xState;
        xState.m_uKind = State::KIND_ANIMATION;
        xState.m_uContentHash = Tolva_GetHashID(kaxItemClips[u].szName);
        xState.m_uAnimationFlags = kaxItemClips[u].bLooping ? kuLooping : 0u;
        ListVisibleStates(xState, u);
        xGraph.m_xStates.PushBack(xState);
    }
    for (uint16_t uFrom = 0; uFrom < NUM_ITEM_STATES; ++uFrom)
        for (uint16_t uTo = 0; uTo < NUM_ITEM_STATES; ++uTo)
        {
            if (uFrom == uTo)
                continue;
            Link xLink;
            xLink.m_uSource = uFrom;
            xLink.m_iTarget = static_cast<int16_t>(uTo);
            xLink.m_fBlendTime = 0.0f;
            uint16_t const uIndex = static_cast<uint16_t>(xGraph.m_xLinks.GetCount());
            xGraph.m_xLinks.PushBack(xLink);
            State& rxState = xGraph.m_xStates[uFrom];
            if (rxState.m_uFirstLink == 0xFFFF)
                rxState.m_uFirstLink = uIndex;
            rxState.m_uLastLink = uIndex;
        }
    Tolva_Animation_Layer_LookupTable& rxTable = xGraph.m_xLookupTable;
    rxTable.m_xKeys.PushBack({kuVisibleStateProperty, 0, kiMaxVisibleState});
    rxTable.m_xStorage.CreateTable(std::size(kauItemCells), false);
    for (unsigned int u = 0; u < std::size(kauItemCells); ++u)
        rxTable.m_xStorage.SetTableState(u, kauItemCells[u]);
    return xGraph;
}

void Write(Tolva_Chunk_Stream& out)
{
    namespace S = Tamber4_LayerSequenceSamples;
    unsigned int const uItemLayers = kbSampleItemLayers ? 1u : 0u;
    Tolva_Animation_Layer_System::InitialiseArrays(std::size(kaxGraphs), std::size(kaxGraphs) + kuFlinchLayers + uItemLayers,
                                                   S::GetNumSequences());
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(MakeGraph());
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(MakePlayerGraph());
    // The flinch layers follow the full-body graphs; the soldiers' graph
    // chains them behind its own layer.
    Tolva_Animation_Layer_Graph& rxSoldiers = Tolva_Animation_Layer_System::s_xLayerList[0];
    for (unsigned int u = 0; u < kuFlinchLayers; ++u)
    {
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(MakeFlinchGraph(kaszFlinchLayers[u], kauFlinchLayerHashes[u]));
        Tolva_Animation_Layer_Secondary xSecondary;
        xSecondary.m_uLayerGraphIndex = static_cast<unsigned int>(std::size(kaxGraphs)) + u;
        rxSoldiers.m_xSecondaries.PushBack(xSecondary);
    }
    // The item layer follows them, the player's graph's secondary.
    if (kbSampleItemLayers)
    {
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(MakeItemGraph());
        Tolva_Animation_Layer_Secondary xSecondary;
        xSecondary.m_uLayerGraphIndex = static_cast<unsigned int>(std::size(kaxGraphs)) + kuFlinchLayers;
        Tolva_Animation_Layer_System::s_xLayerList[1].m_xSecondaries.PushBack(xSecondary);
    }
    for (unsigned int u = 0; u < S::GetNumSequences(); ++u)
        Tolva_Animation_Layer_System::s_xSequenceList.PushBack(S::MakeSequence(u));
    Tolva_Animation_Layer_System::PostLoadInitialise();
    Tolva_Chunk_AnimationLayer::Create(out);
    Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 0);
}

bool IsTheGraph(Tolva_Animation_Layer_Graph const& rxGraph)
{
    GraphSpec const* const pxSpec = FindSpec(rxGraph.m_uNameHash);
    if (!pxSpec)
        return false;
    Tolva_Animation_Layer_Graph const xWritten = pxSpec == &kaxGraphs[1] ? MakePlayerGraph() : MakeGraph(*pxSpec);
    if (rxGraph.GetNumStates() != xWritten.GetNumStates() || rxGraph.GetNumLinks() != xWritten.GetNumLinks())
        return false;
    for (unsigned int u = 0; u < xWritten.GetNumStates(); ++u)
    {
        State const& rxRead = rxGraph.m_xStates[u];
        State const& rxWant = xWritten.m_xStates[u];
        if (rxRead.m_uKind != rxWant.m_uKind || rxRead.m_uContentHash != rxWant.m_uContentHash ||
            rxRead.m_uAnimationFlags != rxWant.m_uAnimationFlags || rxRead.m_uFirstLink != rxWant.m_uFirstLink ||
            rxRead.m_uLastLink != rxWant.m_uLastLink ||
            !std::equal(std::begin(rxRead.m_auSpecifiedKeys), std::end(rxRead.m_auSpecifiedKeys), std::begin(rxWant.m_auSpecifiedKeys)) ||
            !std::equal(std::begin(rxRead.m_auSpecifiedValues), std::end(rxRead.m_auSpecifiedValues), std::begin(rxWant.m_auSpecifiedValues)))
            return false;
    }
    for (unsigned int u = 0; u < xWritten.GetNumLinks(); ++u)
    {
        Link const& rxRead = rxGraph.m_xLinks[u];
        Link const& rxWant = xWritten.m_xLinks[u];
        if (rxRead.m_uSource != rxWant.m_uSource || rxRead.m_iTarget != rxWant.m_iTarget || rxRead.m_fBlendTime != rxWant.m_fBlendTime ||
            rxRead.m_uFlags != rxWant.m_uFlags)
            return false;
    }
    Tolva_Animation_Layer_LookupTable const& rxTable = rxGraph.m_xLookupTable;
    if (rxTable.m_xKeys.GetCount() != pxSpec->uKeys || rxTable.m_xIndices.GetCount() != xWritten.m_xLookupTable.m_xIndices.GetCount() ||
        rxTable.m_xStorage.GetCellCount() != pxSpec->uCells)
        return false;
    for (unsigned int u = 0; u < pxSpec->uKeys; ++u)
        if (rxTable.m_xKeys[u].m_uPropertyHash != pxSpec->pxKeys[u].m_uPropertyHash || rxTable.m_xKeys[u].m_iMaximum != pxSpec->pxKeys[u].m_iMaximum)
            return false;
    for (unsigned int u = 0; u < pxSpec->uCells; ++u)
        if (rxTable.m_xStorage.GetTableState(u) != pxSpec->puCells[u])
            return false;
    return true;
}
} // namespace Tamber4_CharacterAnimation
