#pragma once
// Tolva_DynamicLight_Neighbours: what a dynamic light asks of its neighbours:
// the corona pool, the physical objects a light can be fixed to and the
// light-shaft entities. The answers come from an installed object (tests
// install recording fakes); by default coronas are the corona system's, an
// attach entity is the server physical object of the guid (its pose; the
// client half only tells whether it is gone; no markers yet) and shafts are
// the live light-shaft entities.
//
//   Tolva_DynamicLight_Neighbours::Set(&xFake);
//   int iCorona = Tolva_DynamicLight_Neighbours::Get().CreateCorona();
//
// Light shafts are named by guid on every call, never kept as pointers: a
// shaft entity can go while the light lives on.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Corona;

class Tolva_DynamicLight_Neighbours
{
public:
    // Where an attach entity is: found on the server, the client or both
    // (the client's current placement is preferred), and whether it is gone.
    struct Attachment
    {
        bool m_bDestroyed = false;
        bool m_bClientObject = false;
        Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
        Tolva_Matrix_3x3 m_xOrientation{};
    };

    virtual ~Tolva_DynamicLight_Neighbours() = default;

    // A new corona's index (-1: none could be made) and its settings while it
    // lives (null for an index that names none). Destroy sets the index to -1.
    virtual int CreateCorona();
    virtual void DestroyCorona(int& riIndex);
    virtual Tolva_Corona* GetCorona(int iIndex);

    // Whether the client light-shaft entity of the guid exists with a shaft.
    virtual bool HasClientLightShaft(unsigned int uShaftGuid);
    virtual void AttachLightShaftToLight(unsigned int uShaftGuid, unsigned int uLightGuid);
    virtual void DetachLightShaftFromLight(unsigned int uShaftGuid);
    // Moves the shaft and recomputes its bounds.
    virtual void PlaceLightShaft(unsigned int uShaftGuid, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    virtual void SetLightShaftVisible(unsigned int uShaftGuid, bool bVisible);
    virtual void SetLightShaftColour(unsigned int uShaftGuid, Tolva_RGBA const& rxColour);
    // The server light-shaft entity of the guid (destroyed ones skipped) is
    // driven by that light.
    virtual void SetServerLightShaftLight(unsigned int uShaftGuid, unsigned int uLightGuid);

    // The server or client physical object of the guid; false when neither exists.
    virtual bool FindAttachment(unsigned int uGuid, Attachment& rxOut);
    // The marker of the client physical object; false when it has none.
    virtual bool GetMarkerLocation(unsigned int uGuid, unsigned int uMarkerHash, Tolva_Vector_3& rxPosition,
                                   Tolva_Matrix_3x3& rxOrientation);
    // True while the entity system destroys every entity (level end).
    virtual bool AreAllEntitiesBeingDestroyed();

    // Null restores the default (nothing exists); the object is not owned.
    static void Set(Tolva_DynamicLight_Neighbours* pxNeighbours);
    static Tolva_DynamicLight_Neighbours& Get();
};
