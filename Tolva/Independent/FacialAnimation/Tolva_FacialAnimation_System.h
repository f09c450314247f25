#pragma once
// Tolva_FacialAnimation_System: the faces and face animations that "FACE"
// and "FAAN" chunks load, by name hash for the current resource bank, and the
// facial-animation handlers of the characters, by identifier.
//
// Threads: the thread that loads archives fills the stores during a load and
// the main thread reads them once it has completed; nothing there is locked.
// The handler table takes concurrent look-ups while the main thread adds and
// removes handlers. Life cycle: main thread.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_Face.h"

class Tolva_FacialAnimation_AnimationHandler;

class Tolva_FacialAnimation_System
{
public:
    static void Initialise() {}
    // Both empty the handler table (the handlers stay their owners').
    static void Reset();
    static void Shutdown();

    // The object for the hash: an existing one (rbExists set) joins the
    // current bank; otherwise a new one with default values is filed.
    static Tolva_FacialAnimation_Face* CreateFace(unsigned int uHash, bool& rbExists);
    static Tolva_FacialAnimation_FaceAnimation* CreateFaceAnimation(unsigned int uHash, bool& rbExists);
    // The same, a new object being read from the stream first (nothing is
    // read for an existing one). A damaged record is destroyed (null,
    // rbExists clear).
    static Tolva_FacialAnimation_Face* CreateFace(unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists);
    static Tolva_FacialAnimation_FaceAnimation* CreateFaceAnimation(unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists);
    static Tolva_FacialAnimation_Face* FindFace(unsigned int uHash) { return s_xFaces.GetResource(uHash); }
    static Tolva_FacialAnimation_FaceAnimation* FindFaceAnimation(unsigned int uHash) { return s_xFaceAnimations.GetResource(uHash); }
    static Tolva_FacialAnimation_Face* GetFace(unsigned int uHash) { return FindFace(uHash); }
    static Tolva_FacialAnimation_FaceAnimation* GetFaceAnimation(unsigned int uHash) { return FindFaceAnimation(uHash); }

    // False when the identifier is taken.
    static bool AddAnimationHandler(unsigned int uID, Tolva_FacialAnimation_AnimationHandler* pxHandler);
    // True when it was present.
    static bool RemoveAnimationHandler(unsigned int uID);
    static Tolva_FacialAnimation_AnimationHandler* FindAnimationHandler(unsigned int uID) { return s_xAnimationHandlerContainer.Find(uID); }

    static Tolva_ResourceSet<Tolva_FacialAnimation_Face, unsigned int, 10u> s_xFaces;
    static Tolva_ResourceSet<Tolva_FacialAnimation_FaceAnimation, unsigned int, 10u> s_xFaceAnimations;
    static Tolva_HashTable<Tolva_FacialAnimation_AnimationHandler> s_xAnimationHandlerContainer;
};
