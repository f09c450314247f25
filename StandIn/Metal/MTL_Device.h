#pragma once
// Metal stand-in: the system's GPU device, its placement heaps, resources,
// command queue and fences.
//
// Memory: a heap reserves its whole size as address space on creation and
// the host commits pages only when something touches them, so a 750 MiB heap
// costs nothing until used. Buffers and textures placed in a heap point into
// that memory (shared-storage buffers expose it through contents(); private
// ones answer null there, as on the device, but blits still move their bytes).
//
// Heap size-and-alignment answers are fixed so that tests can rely on them:
//   buffers:  alignment 256 (64 KiB with private storage), size = length rounded to it;
//   textures: alignment 64 KiB, size = sum over mips and slices of
//             blocks across * blocks down * max(1, d >> mip) * bytes per block,
//             rounded to 64 KiB; blocks across = ceil(max(1, w >> mip) / block
//             width) (one-texel blocks of the pixel's bytes for plain formats).
//
// Misuse (a copy out of range, a draw without pipeline, recording into an
// ended or foreign encoder ...) is never a crash: the call does nothing, a
// line "Metal: ..." goes to standard error and StandIn_ErrorCount() counts it.
//
// Threads: any thread; a heap's resources may be made from several threads,
// one thread at a time records into one encoder.
//
// This header brings in every type of the device half, one header each
// (MTL_<Type>.h; the Device class itself is in MTL_DeviceObject.h).
// Include the one header of a type where that is all a file needs.
#include "StandIn/Metal/MTL_Buffer.h"
#include "StandIn/Metal/MTL_ClearColor.h"
#include "StandIn/Metal/MTL_DeviceObject.h"
#include "StandIn/Metal/MTL_Fence.h"
#include "StandIn/Metal/MTL_HazardTrackingMode.h"
#include "StandIn/Metal/MTL_Heap.h"
#include "StandIn/Metal/MTL_HeapDescriptor.h"
#include "StandIn/Metal/MTL_HeapType.h"
#include "StandIn/Metal/MTL_PixelFormat.h"
#include "StandIn/Metal/MTL_PixelFormatBlock.h"
#include "StandIn/Metal/MTL_ResourceOptions.h"
#include "StandIn/Metal/MTL_SizeAndAlign.h"
#include "StandIn/Metal/MTL_StandInError.h"
#include "StandIn/Metal/MTL_StorageMode.h"
#include "StandIn/Metal/MTL_Texture.h"
#include "StandIn/Metal/MTL_TextureDescriptor.h"
#include "StandIn/Metal/MTL_TextureSwizzle.h"
#include "StandIn/Metal/MTL_TextureSwizzleChannels.h"
#include "StandIn/Metal/MTL_TextureType.h"
#include "StandIn/Metal/MTL_TextureUsage.h"
