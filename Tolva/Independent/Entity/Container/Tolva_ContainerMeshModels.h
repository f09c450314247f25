#pragma once
// Tolva_ContainerMeshModels: the engine's own models for container mesh
// parts. A mesh's model is a Tolva_Animation of its skin (from the animation
// system's skin set; a skin not loaded gives no model), its clip a playback
// controller of the animation; it draws through the animation system's
// render list (inside the walk of the list, as the carrier's attachments
// are drawn, it draws at once), and answers bounds, line of sight and
// markers as the animation does.
//
//   Tolva_ContainerMeshModels::Install();   // the container system's start-up does this
//
// Timers move on the container tick (Update with a step of 0 or more); the
// bones are posed when the model is drawn, as every animation's are.
//
// Threads: main thread only (the container tree's).
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"

class Tolva_ContainerMeshModels : public Tolva_ContainerMeshAnimation
{
public:
    Tolva_Animation* Create(unsigned int uSkinHash, unsigned int uOwnerGuid) override;
    void Destroy(Tolva_Animation* pxAnimation) override;
    unsigned int CreateController(Tolva_Animation& rxAnimation, int iFlags, unsigned int uClipHash, int iTweenKind,
                                  float fBlendTime) override;
    bool HasController(Tolva_Animation const& rxAnimation, unsigned int uID) const override;
    float GetControllerTime(Tolva_Animation const& rxAnimation, unsigned int uID) const override;
    void SetControllerTime(Tolva_Animation& rxAnimation, unsigned int uID, float fTime) override;
    int GetControllerState(Tolva_Animation const& rxAnimation, unsigned int uID) const override;
    void SetControllerState(Tolva_Animation& rxAnimation, unsigned int uID, int iState) override;
    unsigned int GetControllerClip(Tolva_Animation const& rxAnimation, unsigned int uID) const override;
    float GetTimeUntilFinished(Tolva_Animation const& rxAnimation, unsigned int uID) const override;
    void Update(Tolva_Animation& rxAnimation, float fStep) override;
    bool GetCoarseBoundingBox(Tolva_Animation const& rxAnimation, Tolva_Bounding_Box& rxBox) const override;
    bool GetCoarseBoundingSphere(Tolva_Animation const& rxAnimation, float& rfRadius, Tolva_Vector_3& rxCentre) const override;
    void AddToRenderList(Tolva_Animation& rxAnimation, unsigned int uRenderFlags) override;
    bool LOSTest(Tolva_Animation& rxAnimation, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    bool HasMarker(Tolva_Animation const& rxAnimation, unsigned int uMarker) const override;
    bool GetMarkerLocation(Tolva_Animation const& rxAnimation, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                           Tolva_Matrix_3x3& rxOrientation) const override;
    unsigned int GetBoneCount(Tolva_Animation const& rxAnimation) const override;

    // Makes the engine's models the container meshes' (one shared object);
    // Uninstall puts back none, if they are still the ones installed.
    static void Install();
    static void Uninstall();
};
