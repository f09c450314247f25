/*
 * Follows signal levels one sample at a time and keeps a window of recent samples. Setup, where a
 * helper has one, turns times into factors per update, so it belongs before the first Update, and
 * Update must then run once per sample at the given rate. The envelope, the peak hold and their
 * combination share the two step functions below and keep their state in the object. The back
 * buffer shifts its contents instead of wrapping round, so a reader gets one contiguous run.
 */
#include "Tolva/Independent/Sound/Tolva_DSP_Helpers.h"

#include <cmath>
#include <cstring>

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "sample blocks from new are 16-byte aligned");

namespace Tolva_DSP_Helpers_Local
{
namespace
{
float Coefficient(float fTime, float fRate)
{
    // The share of the old value kept per update. 10 ms at 48000 is 480 updates, so exp(-1/480),
    // about 0.998; after 480 updates about 37% of the distance is left. A time of 0 gives 0, which
    // takes the input at once.
    return std::exp(-1.0f / (fTime * fRate / 1000.0f));
}

float HoldStep(float fHold, float fRate)
{
    // The counter starts at 1 and loses this much per update: 100 ms at 48000 gives 1/4800, so the
    // hold lasts about 4800 updates.
    return 1.0f / fRate / (fHold / 1000.0f);
}

void PeakHoldUpdate(float fX, float fRelease, float fStep, float& rfValue, float& rfCounter)
{
    // An equal input counts as a new peak, so a steady level keeps renewing its hold.
    if (fX >= rfValue)
    {
        rfValue = fX;
        rfCounter = 1.0f;
        return;
    }
    if (rfCounter > 0.0f)
    {
        rfCounter -= fStep;
        return;
    }
    rfValue = (1.0f - fRelease) * fX + fRelease * rfValue;
}

void EnvelopeUpdate(float fX, float fAttack, float fRelease, float& rfValue)
{
    float const fK = rfValue < fX ? fAttack : fRelease;
    rfValue = (1.0f - fK) * fX + fK * rfValue;
}
} // namespace
} // namespace Tolva_DSP_Helpers_Local

void Tolva_DSP_Helper_Envelope::Setup(float fAttack, float fRelease, float fRate)
{
    using namespace Tolva_DSP_Helpers_Local;
    m_fAttack = Coefficient(fAttack, fRate);
    m_fRelease = Coefficient(fRelease, fRate);
}

void Tolva_DSP_Helper_Envelope::Update(float fX)
{
    using namespace Tolva_DSP_Helpers_Local;
    EnvelopeUpdate(fX, m_fAttack, m_fRelease, m_fValue);
}

void Tolva_DSP_Helper_PeakHold::Setup(float fHold, float fRelease, float fRate)
{
    using namespace Tolva_DSP_Helpers_Local;
    m_fRelease = Coefficient(fRelease, fRate);
    m_fHoldStep = HoldStep(fHold, fRate);
}

void Tolva_DSP_Helper_PeakHold::Update(float fX)
{
    using namespace Tolva_DSP_Helpers_Local;
    PeakHoldUpdate(fX, m_fRelease, m_fHoldStep, m_fValue, m_fHoldCounter);
}

void Tolva_DSP_Helper_RMS::Update(float fX)
{
    using namespace Tolva_DSP_Helpers_Local;
    // This is at rest when fX / m_fValue equals m_fValue, so the root is found without a square
    // root: a steady 0.25 settles at 0.5. The floor of 0.001 below keeps the divisor from reaching
    // 0 in silence.
    float const fNext = m_fValue + m_fSmoothing * (fX / m_fValue - m_fValue);
    m_fValue = fNext > 0.001f ? fNext : 0.001f;
}

// The peak's own release works out as exp(-1000000), which is 0 in a float, so fRelease shapes
// just the output envelope.
void Tolva_DSP_Helper_EnvelopedPeakHold::Setup(float fAttack, float fRelease, float fHold, float fRate)
{
    using namespace Tolva_DSP_Helpers_Local;
    m_fAttack = Coefficient(fAttack, fRate);
    m_fRelease = Coefficient(fRelease, fRate);
    m_fHoldStep = HoldStep(fHold, fRate);
    // After the hold the held peak follows the input at once.
    m_fPeakRelease = Coefficient(0.001f / fRate, fRate);
}

void Tolva_DSP_Helper_EnvelopedPeakHold::Update(float fX)
{
    using namespace Tolva_DSP_Helpers_Local;
    // The hold runs first so that the envelope already moves towards this sample's peak.
    PeakHoldUpdate(fX, m_fPeakRelease, m_fHoldStep, m_fPeak, m_fHoldCounter);
    EnvelopeUpdate(m_fPeak, m_fAttack, m_fRelease, m_fOutput);
}

void Tolva_DSP_Helper_BackBuffer_Float::Allocate(unsigned int uCount)
{
    using namespace Tolva_DSP_Helpers_Local;
    // Leaves an empty buffer with capacity 0, which is also the state after a count of 0 or if the
    // allocation throws.
    Deallocate();
    if (uCount == 0)
        return;
    m_pfSamples.reset(new float[uCount]());
    m_uCapacity = uCount;
}

void Tolva_DSP_Helper_BackBuffer_Float::Deallocate()
{
    using namespace Tolva_DSP_Helpers_Local;
    m_pfSamples.reset();
    m_uCapacity = 0;
}

void Tolva_DSP_Helper_BackBuffer_Float::PushSamples(float const* pfSamples, unsigned int uCount)
{
    using namespace Tolva_DSP_Helpers_Local;
    if (!m_pfSamples || uCount == 0)
        return;
    // With capacity 4 and 6 new samples, copying starts at sample 2 and nothing old survives.
    if (uCount >= m_uCapacity)
    {
        std::memcpy(m_pfSamples.get(), pfSamples + (uCount - m_uCapacity), sizeof(float) * m_uCapacity);
        return;
    }
    // Source and target overlap, hence memmove. With capacity 8 and 3 new samples, 5 old ones move
    // to the start and the new ones go in at index 5. pfSamples must not point into this buffer.
    std::memmove(m_pfSamples.get(), m_pfSamples.get() + uCount, sizeof(float) * (m_uCapacity - uCount));
    std::memcpy(m_pfSamples.get() + (m_uCapacity - uCount), pfSamples, sizeof(float) * uCount);
}

float const* Tolva_DSP_Helper_BackBuffer_Float::GetSamples(unsigned int uCount) const
{
    using namespace Tolva_DSP_Helpers_Local;
    if (!m_pfSamples)
        return nullptr;
    // With capacity 8 and a count of 3 this points at index 5. The result is 16-byte aligned just
    // when the number of samples stepped over is a multiple of 4, and the next push changes what
    // it points at.
    return m_pfSamples.get() + (m_uCapacity - (uCount < m_uCapacity ? uCount : m_uCapacity));
}
