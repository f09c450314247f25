#pragma once
// Signal helpers for platform DSP code: envelope followers, peak holds, a
// running mean-square meter and a sliding sample buffer. Times are in
// milliseconds, rates in samples per second.
//
// Threads: plain values; each belongs to the code that runs it.
#include <memory>

class Tolva_DSP_Helper_Envelope
{
public:
    void Setup(float fAttack, float fRelease, float fRate);
    // Towards x: the attack coefficient while below it, else the release one.
    void Update(float fX);
    float Get() const { return m_fValue; }

private:
    float m_fValue = 0.0f;
    float m_fAttack = 1.0f;
    float m_fRelease = 1.0f;
};

class Tolva_DSP_Helper_PeakHold
{
public:
    void Setup(float fHold, float fRelease, float fRate);
    // A new peak is taken at once and held for the hold time (one step of the
    // counter an update), then the value releases towards the input.
    void Update(float fX);
    float Get() const { return m_fValue; }

private:
    float m_fValue = 0.0f;
    float m_fRelease = 1.0f;
    float m_fHoldCounter = 0.0f;
    float m_fHoldStep = 0.0f;
};

class Tolva_DSP_Helper_RMS
{
public:
    // x is the squared sample; the value settles at the root of its mean.
    void Update(float fX);
    float GetRMS() const { return m_fValue * m_fValue; }

private:
    float m_fValue = 1.0f;
    float m_fSmoothing = 0.000520557f;
};

class Tolva_DSP_Helper_EnvelopedPeakHold
{
public:
    void Setup(float fAttack, float fRelease, float fHold, float fRate);
    // The peak hold on the held peak, then the envelope towards it.
    void Update(float fX);
    float Get() const { return m_fOutput; }

private:
    float m_fOutput = 0.0f;
    float m_fAttack = 1.0f;
    float m_fRelease = 1.0f;
    float m_fPeak = 0.0f;
    float m_fPeakRelease = 1.0f;
    float m_fHoldCounter = 0.0f;
    float m_fHoldStep = 0.0f;
};

// The last samples pushed, oldest first, in one 16-byte aligned block.
class Tolva_DSP_Helper_BackBuffer_Float
{
public:
    Tolva_DSP_Helper_BackBuffer_Float() = default;
    Tolva_DSP_Helper_BackBuffer_Float(Tolva_DSP_Helper_BackBuffer_Float const&) = delete;
    Tolva_DSP_Helper_BackBuffer_Float& operator=(Tolva_DSP_Helper_BackBuffer_Float const&) = delete;

    // Frees any previous block; uCount zeroed samples.
    void Allocate(unsigned int uCount);
    void Deallocate();
    bool IsAllocated() const { return m_pfSamples != nullptr; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    // Moves the contents uCount places towards the start and puts the new
    // samples at the end; more than the capacity keeps the last of them.
    void PushSamples(float const* pfSamples, unsigned int uCount);
    // The last uCount samples (all of them when uCount passes the capacity).
    float const* GetSamples(unsigned int uCount) const;

private:
    std::unique_ptr<float[]> m_pfSamples;
    unsigned int m_uCapacity = 0;
};
