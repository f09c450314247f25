#pragma once
// ZT_KillCamera_XRayView: the x-ray view of a kill camera's victim. The
// victim (a client physical object that supports the x-ray) gets the x-ray
// mesh render effect on its animation project data, and the project data
// becomes its animation's custom renderer, so the victim is drawn through
// the effect while the effect is in use.
//
//   if (ZT_MeshRenderEffect_XRay* pxEffect = ZT_KillCamera_XRayView::Begin(uVictim))
//       ... each frame: ZT_KillCamera_XRayView::Find(uVictim) and feed it ...
//   ZT_KillCamera_XRayView::End(uVictim);
//
// Threads: main thread only.
class ZT_MeshRenderEffect_XRay;

namespace ZT_KillCamera_XRayView
{
// The victim's x-ray effect, got or made (in use), its project data the
// animation's custom renderer; null (nothing changed) without such an
// object, without an animation or when it does not support the x-ray.
ZT_MeshRenderEffect_XRay* Begin(unsigned int uGuid);
// The victim's x-ray effect (null: none). An animation the object swapped
// for another meanwhile hands the custom renderer on to the new one.
ZT_MeshRenderEffect_XRay* Find(unsigned int uGuid);
// The animation's material overrides no longer respected (its normal
// state, attachments too), the effect released and the custom renderer
// cleared. Nothing for an unknown guid or an object without an x-ray.
void End(unsigned int uGuid);
} // namespace ZT_KillCamera_XRayView
