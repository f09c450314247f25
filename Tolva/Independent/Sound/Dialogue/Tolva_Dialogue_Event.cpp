/*
 * Decides whether a dialogue event may play, by replay delay and chance, and which of its lines
 * comes next. UpdateNextLineIndexToPlay works one pick ahead: it returns the index stored by the
 * call before and stores the following one. m_iNextIndex is thus the pending line between calls,
 * but the previous line while the internal pick runs. The shuffle order keeps its place from pick
 * to pick and is built on demand.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

Tolva_Dialogue_Event::Tolva_Dialogue_Event(unsigned int uNameHash) : m_uNameHash(uNameHash) {}
Tolva_Dialogue_Event::~Tolva_Dialogue_Event() = default;
Tolva_Dialogue_Event::Tolva_Dialogue_Event(Tolva_Dialogue_Event&&) noexcept = default;
Tolva_Dialogue_Event& Tolva_Dialogue_Event::operator=(Tolva_Dialogue_Event&&) noexcept = default;

bool Tolva_Dialogue_Event::CheckReplayDelayTime() const
{
    return Tolva_Timers::GetLocalScaledTime() - m_fLastPlayedTime >= m_fReplayDelay;
}

bool Tolva_Dialogue_Event::CheckPlayProbability() const
{
    // A chance of 30 passes on draws 0 to 29, and 0 never passes.
    return m_ucPlayProbability == 100 || Tolva_Sound_Random::GetGenerator().GetIntBelow(100) < m_ucPlayProbability;
}

void Tolva_Dialogue_Event::UpdateLastPlayedTime() const { m_fLastPlayedTime = Tolva_Timers::GetLocalScaledTime(); }

void Tolva_Dialogue_Event::CreateShuffle()
{
    m_pxShuffle.reset();
    if (m_iPlaybackType != PLAYBACK_SHUFFLED || m_xEventLines.empty())
        return;
    // The order is sized by the line count at this moment, so it has to be created again after
    // lines are added or removed.
    m_pxShuffle = std::make_unique<Tolva_PrimeSearch>(static_cast<int>(m_xEventLines.size()), &Tolva_Sound_Random::GetGenerator());
    m_pxShuffle->SetStartPoint(0, true);
}

void Tolva_Dialogue_Event::ResetInGameState()
{
    // Every line counts as loaded here (no dynamically loaded audio
    // buffers), so no buffer reference is given back.
    m_iNextIndex = -1;
    // Makes the next call pick afresh instead of using a stored index; the shuffle order itself is
    // not restarted.
    m_bNextIndexUnset = true;
    m_fLastPlayedTime = 0.0f;
}

int Tolva_Dialogue_Event::UpdateNextLineIndexToPlay()
{
    int iIndex = m_iNextIndex;
    if (m_bNextIndexUnset)
    {
        m_bNextIndexUnset = false;
        iIndex = HasDynamicLoadLines() ? 0 : UpdateNextLineIndexToPlay_Internal();
    }
    if (!IsLineLoadedOrStreamed(iIndex))
        iIndex = IsLineLoadedOrStreamed(0) ? 0 : -1;
    if (iIndex < 0)
        return -1;
    // The pick after this one counts this one as its previous.
    m_iNextIndex = iIndex;
    // With three cyclic lines, the first call returns 0 and stores 1, and the third returns 2 and
    // stores 0.
    m_iNextIndex = UpdateNextLineIndexToPlay_Internal();
    IncrementBufferReferenceCount(m_iNextIndex);
    return iIndex;
}

namespace Tolva_Dialogue_Event_Local
{
namespace
{
int NextShuffled(Tolva_PrimeSearch& rxShuffle, int iPrevious, int iCount)
{
    if (iCount == 1)
        return 0;
    // A pass that has given every index starts a new order.
    auto fnNext = [&rxShuffle]() {
        int iNext = rxShuffle.IsComplete() ? -1 : rxShuffle.GetNext();
        if (iNext < 0)
        {
            rxShuffle.Regenerate();
            rxShuffle.SetStartPoint(0, true);
            iNext = rxShuffle.GetNext();
        }
        return iNext;
    };
    int iNext = fnNext();
    // A new order can begin with the line that ended the last one, so that index is passed over.
    if (iNext == iPrevious)
        iNext = fnNext();
    return iNext;
}

int NextWeighted(std::vector<Tolva_Dialogue_EventLine> const& rxLines, int iPrevious)
{
    int const iCount = static_cast<int>(rxLines.size());
    unsigned int uSum = 0;
    for (Tolva_Dialogue_EventLine const& rxLine : rxLines)
        uSum += rxLine.GetWeight();
    int iPick = 0;
    if (uSum != 0)
    {
        // Weights 2, 3 and 5 sum to 10; a draw of 4 leaves 2, then -1, which picks index 1.
        int iLeft = static_cast<int>(Tolva_Sound_Random::GetGenerator().GetIntBelow(uSum));
        for (int i = 0; i < iCount; ++i)
        {
            iLeft -= rxLines[static_cast<unsigned int>(i)].GetWeight();
            if (iLeft < 0)
            {
                iPick = i;
                break;
            }
        }
    }
    else
        iPick = static_cast<int>(Tolva_Sound_Random::GetGenerator().GetIntBelow(static_cast<unsigned int>(iCount)));
    if (iCount > 1 && iPick == iPrevious)
        iPick = (iPick + 1) % iCount;
    return iPick;
}
} // namespace
} // namespace Tolva_Dialogue_Event_Local

int Tolva_Dialogue_Event::UpdateNextLineIndexToPlay_Internal()
{
    using namespace Tolva_Dialogue_Event_Local;
    int const iCount = static_cast<int>(m_xEventLines.size());
    if (iCount == 0)
        return -1;
    int const iPrevious = m_iNextIndex;
    switch (m_iPlaybackType)
    {
    case PLAYBACK_CYCLIC:
        // The unset index -1 gives 0 here, so a fresh event starts at its first line.
        return (iPrevious + 1) % iCount;
    case PLAYBACK_SHUFFLED:
        if (!m_pxShuffle)
            CreateShuffle();
        return m_pxShuffle ? NextShuffled(*m_pxShuffle, iPrevious, iCount) : 0;
    case PLAYBACK_WEIGHTED_RANDOM:
        return NextWeighted(m_xEventLines, iPrevious);
    default:
        return 0;
    }
}
