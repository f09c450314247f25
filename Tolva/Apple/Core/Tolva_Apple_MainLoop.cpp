// This platform's changes to the default frame sequence.
#include "Tolva/Independent/Core/Tolva_MainLoop.h"

#include "Tolva/NX/Core/Tolva_NX_OS.h"

namespace Tolva_Apple_MainLoop_Local
{
// Name hash of the OS layer's frame step.
constexpr unsigned kuNXOSUpdateStepID = 0x3E41BDCE;
}  // namespace Tolva_Apple_MainLoop_Local

// One more step at the very end of the frame: the OS layer's update.
void Tolva_MainLoop::Platform_ModifyDefaultRenderSequence(Tolva_FunctionSequencer& xSequence)
{
    xSequence.Add(Tolva_Apple_MainLoop_Local::kuNXOSUpdateStepID, Tolva_Callback_Void<void>(&Tolva_NX_OS::Update));
}
