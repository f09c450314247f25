#pragma once
// Tolva_FacialAnimation_System: the faces and face animations that "FACE"
// and "FAAN" chunks load, by name hash for the current resource bank.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked. Life cycle: main thread.
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_Face.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

class Tolva_FacialAnimation_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown();

    // Makes the object for the hash and reads it; when one exists, rbExists
    // is set, nothing is read and the answer is null. A damaged record is
    // destroyed (null, rbExists clear).
    static Tolva_FacialAnimation_Face* CreateFace(unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists);
    static Tolva_FacialAnimation_FaceAnimation* CreateFaceAnimation(unsigned int uHash, Tolva_Chunk_Stream& rxStream, bool& rbExists);
    static Tolva_FacialAnimation_Face* GetFace(unsigned int uHash) { return s_xFaces.GetResource(uHash); }
    static Tolva_FacialAnimation_FaceAnimation* GetFaceAnimation(unsigned int uHash) { return s_xFaceAnimations.GetResource(uHash); }

    static Tolva_ResourceSet<Tolva_FacialAnimation_Face, unsigned int, 6u> s_xFaces;
    static Tolva_ResourceSet<Tolva_FacialAnimation_FaceAnimation, unsigned int, 8u> s_xFaceAnimations;
};
