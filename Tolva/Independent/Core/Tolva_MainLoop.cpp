/*
 * Builds, runs and empties two step lists, one for the whole frame and one for the second eye's
 * rendering; the frame list runs through Tolva_FrameStages while that is enabled.
 */
#include "Tolva/Independent/Core/Tolva_MainLoop.h"

#include "Tolva/Independent/Core/Tolva_FrameStages.h"

#include "Tolva/Independent/Rendering/Tolva_Render.h"

Tolva_FunctionSequencer Tolva_MainLoop::s_xSequence;
Tolva_FunctionSequencer Tolva_MainLoop::s_xSecondEyeRenderSequence;
// Steps get flags 1 when added, so this mask of 1 selects each enabled one; 2 would select none.
unsigned Tolva_MainLoop::s_uSecondEyeRenderSequenceFlags = 1;

void Tolva_MainLoop::Initialise()
{
    CreateDefaultSequence();
    Tolva_FrameStages::Initialise();
}

void Tolva_MainLoop::Shutdown()
{
    Tolva_FrameStages::Shutdown();
    s_xSequence.Clear();
    s_xSecondEyeRenderSequence.Clear();
}

void Tolva_MainLoop::Execute(unsigned uMask)
{
    if (Tolva_FrameStages::IsEnabled())
        return Tolva_FrameStages::ExecuteTimed(s_xSequence, uMask);
    s_xSequence.Execute(uMask);
}

void Tolva_MainLoop::RenderSecondEyeRenderSequence()
{
    s_xSecondEyeRenderSequence.Execute(s_uSecondEyeRenderSequenceFlags);
    Tolva_Render::FlushDisplay();
}

// CreateDefaultSequence: Tolva_MainLoop_Default.cpp.
