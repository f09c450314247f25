#pragma once
// Tolva_Project_Skin_Elements: the game's skin elements, the named parts of
// a skinned model (sub-meshes) that every animation can show or hide, their
// default visibility, and how the game's body parts map onto them. The
// engine declares these hooks and the game defines them; the renderers skip
// every strip whose element is hidden.
//
// Threads: any thread (the answers are fixed tables).

class Tolva_Animation;
// The game's body parts and skin elements.
enum ZT_BODY_PART : int;
enum ZT_SKIN_ELEMENT : int;

class Tolva_Project_Skin_Elements
{
public:
    // Allocates (new[]) the animation's array of element visibility flags
    // filled with the defaults, stores it in *ppbOut and answers its length.
    // 0 and null when there is none (every element then counts as visible).
    static int AllocateDefaultVisibilityFlags(Tolva_Animation* pxAnimation, bool** ppbOut);
    static bool GetDefaultElementVisibility(int iElement);
    // The element a body part shows intact and once destroyed; the game's
    // "no element" value when there is none.
    static int GetStandardElementFromBodyPart(ZT_BODY_PART eBodyPart);
    static int GetDestroyedElementFromBodyPart(ZT_BODY_PART eBodyPart);
    static int GetParentBodyPartFromElement(ZT_SKIN_ELEMENT eElement);
};
