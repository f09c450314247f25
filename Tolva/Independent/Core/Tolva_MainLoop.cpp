#include "Tolva/Independent/Core/Tolva_MainLoop.h"

#include "Tolva/Independent/Rendering/Tolva_Render.h"

Tolva_FunctionSequencer Tolva_MainLoop::s_xSequence;
Tolva_FunctionSequencer Tolva_MainLoop::s_xSecondEyeRenderSequence;
unsigned Tolva_MainLoop::s_uSecondEyeRenderSequenceFlags = 1;

void Tolva_MainLoop::Initialise()
{
    CreateDefaultSequence();
}

void Tolva_MainLoop::Shutdown()
{
    s_xSequence.Clear();
    s_xSecondEyeRenderSequence.Clear();
}

void Tolva_MainLoop::Execute(unsigned uMask)
{
    s_xSequence.Execute(uMask);
}

void Tolva_MainLoop::RenderSecondEyeRenderSequence()
{
    s_xSecondEyeRenderSequence.Execute(s_uSecondEyeRenderSequenceFlags);
    Tolva_Render::FlushDisplay();
}

// CreateDefaultSequence: Tolva_MainLoop_Default.cpp.
