#pragma once
// The game's walks over a client container tree: the container-type and
// AI-reaction blueprints, the nearest mesh to a point, the line-of-sight
// box, the meshes' physics type, the force parts, and the skin effects and material response
// overrides that follow the tag state and binoculars.
//
//   ZT_Container_ClientFunctor_FindContainerTypeBlueprint xFind;
//   pxRoot->TraverseWith(xFind);
//   if (xFind.m_bFound) ...xFind.m_uHash...
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"

#include <vector>

class Tolva_VolumeGroup;

// A force part of a container, as the bullet camera and the player's
// bullets weigh a container's blast: its kind (15 radial, 16 linear), its
// force blueprint, its unique id and its placement. A linear force part
// with volumes is shaped: its definition's volumes (in the part's frame,
// valid while the definition stands), placed at the part, give its reach
// instead of the blueprint's radius.
struct ZT_DamageContainer
{
    unsigned int m_uType = 0;
    unsigned int m_uBlueprint = 0;
    unsigned int m_uUniqueID = 0;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    Tolva_VolumeGroup const* m_pxShape = nullptr;
};

// Every force part of the tree, in traversal order.
class ZT_DamageAttachmentSearchFunctor : public Tolva_Container_ClientFunctor_Const
{
public:
    ZT_DamageAttachmentSearchFunctor() { m_xFound.reserve(10); }
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance const& rxInstance) override;
    std::vector<ZT_DamageContainer> GetDamageContainers() const { return m_xFound; }

private:
    std::vector<ZT_DamageContainer> m_xFound;
};

// The first blueprint part of a blueprint type (with bEnabledOnly, the
// first not disabled) gives its hash.
class ZT_Container_ClientFunctor_FindBlueprintOfType : public Tolva_Container_ClientFunctor_Const
{
public:
    ZT_Container_ClientFunctor_FindBlueprintOfType(unsigned int uType, bool bEnabledOnly) : m_uType(uType), m_bEnabledOnly(bEnabledOnly) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance const& rxInstance) override;
    bool m_bFound = false;
    unsigned int m_uHash = 0;

private:
    unsigned int m_uType;
    bool m_bEnabledOnly;
};

// The container-type blueprint (statistics, scoring).
class ZT_Container_ClientFunctor_FindContainerTypeBlueprint : public ZT_Container_ClientFunctor_FindBlueprintOfType
{
public:
    static constexpr unsigned int kuType = 0x3300A438u;
    ZT_Container_ClientFunctor_FindContainerTypeBlueprint() : ZT_Container_ClientFunctor_FindBlueprintOfType(kuType, false) {}
};

// The blueprint of the AI's reaction to the container.
class ZT_Container_FindAIReactionBlueprint : public ZT_Container_ClientFunctor_FindBlueprintOfType
{
public:
    static constexpr unsigned int kuType = 0x05531521u;
    ZT_Container_FindAIReactionBlueprint() : ZT_Container_ClientFunctor_FindBlueprintOfType(kuType, true) {}
};

// The mesh with a model whose position is nearest the point (a strictly
// nearer one wins, so the first of equals stays).
class ZT_Container_ClientFunctor_FindNearestVisibleMeshContainer : public Tolva_Container_ClientFunctor_NonConst
{
public:
    explicit ZT_Container_ClientFunctor_FindNearestVisibleMeshContainer(Tolva_Vector_3 const& rxPoint) : m_xPoint(rxPoint) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    unsigned int m_uBestID = Tolva_ContainerUID::kuNone;
    float m_fBestDistanceSq = 1e30f;

private:
    Tolva_Vector_3 m_xPoint;
};

// The container-local box over the skins of its meshes (those not left out
// of it): each skin's box, turned and placed as its model is relative to the
// container, grows the box by its enclosing axis-aligned box.
class ZT_LOS_Container_BoundingBoxFunctor : public Tolva_Container_ClientFunctor_NonConst
{
public:
    ZT_LOS_Container_BoundingBoxFunctor(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
        : m_xPosition(rxPosition), m_xOrientation(rxOrientation)
    {
    }
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    Tolva_Bounding_Box m_xBox;

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

// Changes the physics type of every mesh body.
class ZT_Container_ClientFunctor_ChangePhysicsType : public Tolva_Container_ClientFunctor_NonConst
{
public:
    explicit ZT_Container_ClientFunctor_ChangePhysicsType(int iType) : m_iType(iType) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;

private:
    int m_iType;
};

// Binoculars on or off: the skin effects of tag-driven meshes follow;
// m_bAnyTagDriven tells whether any mesh is tag-driven.
class ZT_Container_ClientFunctor_SetBinoculars : public Tolva_Container_ClientFunctor_NonConst
{
public:
    explicit ZT_Container_ClientFunctor_SetBinoculars(bool bOn) : m_bOn(bOn) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    bool m_bAnyTagDriven = false;

private:
    bool m_bOn;
};

// The tag state's look: once a tag-driven mesh has been met, tag-driven
// meshes switch their skin effect on or off (others are left); before that
// each mesh triggers its idle effect. Every mesh's model then respects
// material overrides when on (a mesh that is not tag-driven only when its
// definition also asks for it), bSecond handed to the model with it.
class ZT_Container_ClientFunctor_SetMaterialResponseOverrideAndSkinEffect : public Tolva_Container_ClientFunctor_NonConst
{
public:
    ZT_Container_ClientFunctor_SetMaterialResponseOverrideAndSkinEffect(bool bOn, bool bSecond) : m_bOn(bOn), m_bSecond(bSecond) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    bool m_bAnyTagDriven = false;

private:
    bool m_bOn;
    bool m_bSecond;
};
