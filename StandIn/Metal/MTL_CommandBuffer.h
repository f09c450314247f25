#pragma once
// Metal stand-in: command queue, command buffers and their encoders.
//
// A command buffer records what its encoders are given (passes with their
// descriptors, binds, draws, barriers, fences, copies, presents) for tests to
// read as a list of Command entries. Recording is cheap and takes no lock:
// each command is a header word and its kind's operand words, appended to
// fixed-size chunks of a log that the queue recycles once a buffer goes. The
// buffer's encoders share its log (one is open at a time); each render
// encoder of a parallel pass has a log of its own, and the list shows them
// after the pass's opening in the order they were made (the order the device
// runs them in). The Command list is built when it is asked for.
//
// At commit the copies of its blit encoders are carried out on the resources'
// memory and the drawables are presented; work other frameworks encoded
// runs only in a buffer that does pixel work (a captured frame's, or while
// a test turns it on: CommandQueue::StandIn_SetPixelWork): that is a
// device's GPU time, which the host need not spend. Then the buffer completes, running
// its completion handlers on the queue's completion thread, or inline in
// commit when the queue was made inline (StandIn_SetInlineCompletion, for
// tests).
//
// A queue holds at most the number of unfinished buffers it was made with;
// asking for one more reports and answers null.
//
// Threads: one thread at a time per encoder (the render encoders of one
// parallel pass on several); completion handlers run on the queue's thread.
//
// This header brings in MTL_Device.h and every type of the command half,
// one header each (MTL_<Type>.h; the CommandBuffer class itself is in
// MTL_CommandBufferObject.h). Include the one header of a type where that
// is all a file needs.
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/Metal/MTL_BarrierScope.h"
#include "StandIn/Metal/MTL_BlendFactor.h"
#include "StandIn/Metal/MTL_BlendOperation.h"
#include "StandIn/Metal/MTL_BlitCommandEncoder.h"
#include "StandIn/Metal/MTL_ColorWriteMask.h"
#include "StandIn/Metal/MTL_Command.h"
#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "StandIn/Metal/MTL_CommandBufferStatus.h"
#include "StandIn/Metal/MTL_CommandEncoder.h"
#include "StandIn/Metal/MTL_CommandKind.h"
#include "StandIn/Metal/MTL_CommandLog.h"
#include "StandIn/Metal/MTL_CommandQueue.h"
#include "StandIn/Metal/MTL_CompareFunction.h"
#include "StandIn/Metal/MTL_ComputeCommandEncoder.h"
#include "StandIn/Metal/MTL_ComputePipelineState.h"
#include "StandIn/Metal/MTL_CullMode.h"
#include "StandIn/Metal/MTL_DepthClipMode.h"
#include "StandIn/Metal/MTL_DepthStencilDescriptor.h"
#include "StandIn/Metal/MTL_DepthStencilState.h"
#include "StandIn/Metal/MTL_IndexType.h"
#include "StandIn/Metal/MTL_LoadAction.h"
#include "StandIn/Metal/MTL_Origin.h"
#include "StandIn/Metal/MTL_ParallelRenderCommandEncoder.h"
#include "StandIn/Metal/MTL_PrimitiveType.h"
#include "StandIn/Metal/MTL_QueueCounters.h"
#include "StandIn/Metal/MTL_RenderCommandEncoder.h"
#include "StandIn/Metal/MTL_RenderPassAttachmentDescriptor.h"
#include "StandIn/Metal/MTL_RenderPassDescriptor.h"
#include "StandIn/Metal/MTL_RenderPipelineColorAttachmentDescriptor.h"
#include "StandIn/Metal/MTL_RenderPipelineDescriptor.h"
#include "StandIn/Metal/MTL_RenderPipelineState.h"
#include "StandIn/Metal/MTL_RenderStage.h"
#include "StandIn/Metal/MTL_SamplerAddressMode.h"
#include "StandIn/Metal/MTL_SamplerDescriptor.h"
#include "StandIn/Metal/MTL_SamplerMinMagFilter.h"
#include "StandIn/Metal/MTL_SamplerMipFilter.h"
#include "StandIn/Metal/MTL_SamplerState.h"
#include "StandIn/Metal/MTL_ScissorRect.h"
#include "StandIn/Metal/MTL_Size.h"
#include "StandIn/Metal/MTL_StencilDescriptor.h"
#include "StandIn/Metal/MTL_StencilOperation.h"
#include "StandIn/Metal/MTL_StoreAction.h"
#include "StandIn/Metal/MTL_TileRenderPipelineDescriptor.h"
#include "StandIn/Metal/MTL_TriangleFillMode.h"
#include "StandIn/Metal/MTL_VertexAttributeDescriptor.h"
#include "StandIn/Metal/MTL_VertexBufferLayoutDescriptor.h"
#include "StandIn/Metal/MTL_VertexFormat.h"
#include "StandIn/Metal/MTL_Viewport.h"
#include "StandIn/Metal/MTL_Winding.h"
