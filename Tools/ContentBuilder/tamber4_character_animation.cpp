#include "Tools/ContentBuilder/tamber4_character_animation.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <utility>

namespace Tamber4_CharacterAnimation
{
namespace
{
using State = Tolva_Animation_Layer_State;
using Link = Tolva_Animation_Layer_Link;

struct LinkSpec
{
    STATE eFrom, eTo;
    unsigned int uFlags;
};
// In source order, so that each state's links lie in one range.
constexpr LinkSpec kaxLinks[] = {
    {STATE_IDLE, STATE_WALK, 0},
    {STATE_IDLE, STATE_TURN, 0},
    {STATE_WALK, STATE_IDLE, 0},
    {STATE_TURN, STATE_IDLE, Link::FLAG_EARLY_EXIT},
    {STATE_TURN, STATE_WALK, Link::FLAG_LIFTS_FINISH},
};
// Cell speed + 2 x turning.
constexpr STATE kaeCells[4] = {STATE_IDLE, STATE_WALK, STATE_TURN, STATE_WALK};

unsigned int ClipOf(STATE eState)
{
    namespace C = Tamber4_CharacterSamples;
    return Tolva_GetHashID(eState == STATE_IDLE ? C::kszIdleClip : eState == STATE_WALK ? C::kszWalkClip : C::kszTurnClip);
}

// Looping, except the turn, which plays once and must reach its end.
unsigned int FlagsOf(STATE eState)
{
    return eState == STATE_TURN ? State::kuMustFinish : 0x10000u;
}
} // namespace

Tolva_Animation_Layer_Graph MakeGraph()
{
    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_xName = kszGraph;
    xGraph.m_uNameHash = Tolva_GetHashID(kszGraph);
    for (uint16_t u = 0; u < NUM_STATES; ++u)
    {
        State xState;
        xState.m_uKind = State::KIND_ANIMATION;
        xState.m_uContentHash = ClipOf(static_cast<STATE>(u));
        xState.m_uAnimationFlags = FlagsOf(static_cast<STATE>(u));
        xGraph.m_xStates.PushBack(xState);
    }
    for (LinkSpec const& rxSpec : kaxLinks)
    {
        Link xLink;
        xLink.m_uSource = rxSpec.eFrom;
        xLink.m_iTarget = static_cast<int16_t>(rxSpec.eTo);
        xLink.m_fBlendTime = kfBlendSeconds;
        xLink.m_uFlags = rxSpec.uFlags;
        uint16_t const uIndex = static_cast<uint16_t>(xGraph.m_xLinks.GetCount());
        xGraph.m_xLinks.PushBack(xLink);
        State& rxState = xGraph.m_xStates[rxSpec.eFrom];
        if (rxState.m_uFirstLink == 0xFFFF)
            rxState.m_uFirstLink = uIndex;
        rxState.m_uLastLink = uIndex;
    }
    Tolva_Animation_Layer_LookupTable& rxTable = xGraph.m_xLookupTable;
    rxTable.m_xKeys.PushBack({kuMovementSpeedProperty, 0, 1});
    rxTable.m_xKeys.PushBack({kuTurningProperty, 0, 1});
    rxTable.m_xIndices.PushBack({kuMovementSpeedProperty, 0, 0});
    rxTable.m_xIndices.PushBack({kuTurningProperty, 1, 0});
    rxTable.m_xStorage.CreateTable(4, false);
    for (unsigned int u = 0; u < 4; ++u)
        rxTable.m_xStorage.SetTableState(u, kaeCells[u]);
    return xGraph;
}

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 0);
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(MakeGraph());
    Tolva_Animation_Layer_System::PostLoadInitialise();
    Tolva_Chunk_AnimationLayer::Create(out);
    Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 0);
}

bool IsTheGraph(Tolva_Animation_Layer_Graph const& rxGraph)
{
    Tolva_Animation_Layer_Graph const xWritten = MakeGraph();
    if (rxGraph.m_uNameHash != xWritten.m_uNameHash || rxGraph.GetNumStates() != NUM_STATES ||
        rxGraph.GetNumLinks() != xWritten.GetNumLinks())
        return false;
    for (unsigned int u = 0; u < NUM_STATES; ++u)
    {
        State const& rxRead = rxGraph.m_xStates[u];
        State const& rxWant = xWritten.m_xStates[u];
        if (rxRead.m_uKind != rxWant.m_uKind || rxRead.m_uContentHash != rxWant.m_uContentHash ||
            rxRead.m_uAnimationFlags != rxWant.m_uAnimationFlags || rxRead.m_uFirstLink != rxWant.m_uFirstLink ||
            rxRead.m_uLastLink != rxWant.m_uLastLink)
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
    if (rxTable.m_xKeys.GetCount() != 2 || rxTable.m_xIndices.GetCount() != 2 || rxTable.m_xStorage.GetCellCount() != 4)
        return false;
    for (unsigned int u = 0; u < 4; ++u)
        if (rxTable.m_xStorage.GetTableState(u) != kaeCells[u])
            return false;
    return true;
}
} // namespace Tamber4_CharacterAnimation
