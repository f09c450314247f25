#pragma once
// mtl::SwapChain: presentation of the Metal view's drawables. Only frame
// skipping exists so far; presentation is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

namespace mtl
{
class SwapChain
{
public:
    // The next uCount frames are not presented.
    void SkipFrames(unsigned uCount) { m_uFramesToSkip += uCount; }
    unsigned GetFramesToSkip() const { return m_uFramesToSkip; }

private:
    unsigned m_uFramesToSkip = 0;
};
}  // namespace mtl
