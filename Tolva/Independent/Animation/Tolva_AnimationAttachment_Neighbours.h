#pragma once
// Tolva_AnimationAttachment_Neighbours: what the attachments ask of other
// systems: particle effects behind their handles (by default the effect
// host, Tolva_PFX_EffectHost), coronas behind theirs (the corona system's
// pool), and the client physical object that owns a carried animation
// (teleported with its carrier; none by default). Installable.
//
//   Tolva_AnimationAttachment_Neighbours::Install(&xRecorder);   // tests
//   Tolva_AnimationAttachment_Neighbours::Install(nullptr);      // the defaults again
//
// Threads: installed while nothing updates (start-up, tests); the calls come
// from the animation workers and the owners' threads as the attachments make
// them.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_AnimationAttachment_Neighbours
{
public:
    virtual ~Tolva_AnimationAttachment_Neighbours() = default;

    // Particle effects. A handle of 0 is none. The extra value is the new
    // effect's owner guid.
    virtual unsigned int CreateEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uEffectHash,
                                      unsigned int uEffectFlags, unsigned int uExtra);
    virtual bool EffectExists(unsigned int uHandle) const;
    virtual void StartEffect(unsigned int uHandle);
    // Stops at once when the attachment stops it.
    virtual void StopEffect(unsigned int uHandle, bool bAttachmentStop);
    // Queues the destruction and clears the handle.
    virtual void DestroyEffect(unsigned int& ruHandle);
    // False, clearing the handle, when the effect no longer exists.
    virtual bool SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                   bool bNotStarted);
    virtual void SetEffectInvisibleByAttachment(unsigned int uHandle, bool bHidden);

    // Coronas (by default the corona system's pool). A negative handle is
    // none.
    virtual int CopyCorona(int iHandle);
    virtual void SetCoronaPosition(int iHandle, Tolva_Vector_3 const& rxPosition);
    virtual void SetCoronaDirection(int iHandle, Tolva_Vector_3 const& rxDirection);
    virtual void DestroyCorona(int iHandle);

    // Teleports the live client physical object of the guid (destroyed ones
    // skipped); nothing when there is none.
    virtual void TeleportOwner(unsigned int /*uGuid*/, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) {}

    static Tolva_AnimationAttachment_Neighbours& Get() { return *s_pxInstalled; }
    // Null installs the defaults.
    static void Install(Tolva_AnimationAttachment_Neighbours* pxNeighbours);

private:
    static Tolva_AnimationAttachment_Neighbours s_xDefaults;
    static Tolva_AnimationAttachment_Neighbours* s_pxInstalled;
};
