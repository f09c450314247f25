// This platform's changes to the default frame sequence.
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"

#include "Tolva/NX/Core/Tolva_NX_OS.h"

// One more step at the very end of the frame: the OS layer's update.
void Tolva_MainLoop::Platform_ModifyDefaultRenderSequence(Tolva_FunctionSequencer& xSequence)
{
    xSequence.Add(Tolva_MainLoop_StepID::kuNXOSUpdate, Tolva_Callback_Void<void>(&Tolva_NX_OS::Update));
}
