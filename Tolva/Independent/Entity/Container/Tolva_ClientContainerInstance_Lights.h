#pragma once
// The client instances of the dynamic-light parts: the projector (a frustum
// light projecting a texture) and the photon (an omni light with an
// optional cone). Each owns one Tolva_Photon from its first initialisation
// to its destruction, writes its definition's parameters into it when the
// tree is placed, follows the part only while it is attached (the placement
// of Tolva_ClientContainerInstance_RenderPart), and hands the
// photon a pre-render callback when the light is tinted, scaled or dimmed by
// its collection's graph colours.
//
// Custom volumes confine the light: the owning container's plane (the part
// of the light on its side, refitted whenever the light moves) or box, or,
// for a photon, its definition's own box carried with the light. Kind bit 16
// (kuFlagVolumeFollows) marks a volume that has to move with the light.
//
// Threads: main thread, except UpdateFromGraphColour, which the photon
// system calls through the callback while it prepares the light; that writes
// only the photon it is given.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"

#include <memory>

namespace Tolva_ContainerLight
{
// Falloff scale of a light at full intensity over that fraction of its
// range: 1 / (1 - f), capped at 100 from 0.99 on.
float FalloffScale(float fFullIntensityFraction);
// The widest cone the graph spread may open a projector to (150 degrees).
inline constexpr float kfMaxConeAngle = 2.6179938f;

// What the photon system calls before it prepares a container light: the
// owning part refreshes the light from its collection's graph colours.
template <class Owner>
class PreRenderFunctor final : public Tolva_Photon_PreRenderFunctor
{
public:
    explicit PreRenderFunctor(Owner& rxOwner) : m_rxOwner(rxOwner) {}
    void Execute(Tolva_Photon& rxPhoton) override { m_rxOwner.UpdateFromGraphColour(rxPhoton); }

private:
    Owner& m_rxOwner;
};

// The photon a light part owns from its first initialisation to its
// destruction, with the pre-render callback it may hand the photon.
class OwnedPhoton
{
public:
    OwnedPhoton() = default;
    OwnedPhoton(OwnedPhoton const&) = delete;
    OwnedPhoton& operator=(OwnedPhoton const&) = delete;
    ~OwnedPhoton() { Destroy(); }

    // A new photon in place of any before, handed pxPreRender when there is
    // one; null when the photon system has no photon to give.
    Tolva_Photon* Create(std::unique_ptr<Tolva_Photon_PreRenderFunctor> pxPreRender);
    void Destroy();

    Tolva_Photon* Get() const { return m_pxPhoton; }
    Tolva_Photon_PreRenderFunctor const* GetPreRender() const { return m_pxPreRender.get(); }

private:
    Tolva_Photon* m_pxPhoton = nullptr;
    std::unique_ptr<Tolva_Photon_PreRenderFunctor> m_pxPreRender;
};
} // namespace Tolva_ContainerLight

// What the two light kinds share: the photon they own and their
// definition's parameters and shadow parameters.
template <class TKind, class TDefinition>
class Tolva_ClientContainerInstance_LightPart : public Tolva_ClientContainerInstance_RenderPart
{
public:
    static constexpr unsigned int kuFlagVolumeFollows = kuFlagKind16;

    using PreRenderFunctor = Tolva_ContainerLight::PreRenderFunctor<TKind>;

    using Tolva_ClientContainerInstance_RenderPart::Tolva_ClientContainerInstance_RenderPart;

    auto const& GetParam() const { return static_cast<TDefinition const&>(GetDefinition()).m_xParam; }
    Tolva_ShadowParameters const& GetShadowParam() const { return static_cast<TDefinition const&>(GetDefinition()).m_xShadow; }
    Tolva_Photon* GetPhoton() const { return m_xPhoton.Get(); }
    Tolva_Photon_PreRenderFunctor const* GetPreRenderFunctor() const { return m_xPhoton.GetPreRender(); }

protected:
    // A new photon, handed the pre-render callback when graph colours change
    // the light (bGraph).
    Tolva_Photon* CreatePhoton(bool bGraph)
    {
        return m_xPhoton.Create(bGraph ? std::make_unique<PreRenderFunctor>(static_cast<TKind&>(*this)) : nullptr);
    }

    Tolva_ContainerLight::OwnedPhoton m_xPhoton;
};

class Tolva_ClientContainerInstance_Projector
    : public Tolva_ClientContainerInstance_LightPart<Tolva_ClientContainerInstance_Projector, Tolva_Container_Projector>
{
public:
    enum : unsigned int
    {
        kuParamAngularFalloff = 1u << 1,
        kuParamOrthographic = 1u << 8,
        kuParamStrobeFade = 1u << 11,
        kuParamGraphTint = 1u << 12,
        kuParamGraphCone = 1u << 13,
        kuParamGraphIntensity = 1u << 14,
        kuParamLightFactorOff = 1u << 15,
    };
    using Tolva_ClientContainerInstance_LightPart::Tolva_ClientContainerInstance_LightPart;

    void SetStrobe(bool bOn) override;

    void UpdateFromGraphColour(Tolva_Photon& rxPhoton);
    // Fits the photon's custom volume to the part of its frustum on the
    // light's side of the plane; false when the plane misses the frustum.
    static bool SetLightVolumeFromPlane(Tolva_Photon& rxPhoton, Tolva_Vector_3 const& rxNormal, float fDistance);
    // Whether the plane has frustum corners on both sides; rbCleanSplit when
    // exactly the near four lie on the positive side.
    static bool DoesPlaneIntersectFrustum(Tolva_Photon const& rxPhoton, Tolva_Vector_3 const& rxNormal, float fDistance, bool& rbCleanSplit);
    // Moves each far corner that lies past the plane back onto it along its
    // side edge.
    static void ClipVerticesToPlane(Tolva_Vector_3 axCorners[8], Tolva_Vector_3 const& rxNormal, float fDistance);

private:
    void CreateRenderObject() override;
    void UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void UpdateCustomLightVolume();
};

class Tolva_ClientContainerInstance_Photon
    : public Tolva_ClientContainerInstance_LightPart<Tolva_ClientContainerInstance_Photon, Tolva_Container_Photon>
{
public:
    enum : unsigned int
    {
        kuParamOwnVolume = 1u << 0,
        kuParamCone = 1u << 2,
        kuParamStrobeSwitch = 1u << 3,
        kuParamGraphTint = 1u << 4,
        kuParamGraphRange = 1u << 5,
        kuParamGraphIntensity = 1u << 6,
        kuParamLightFactorOff = 1u << 7,
    };
    using Tolva_ClientContainerInstance_LightPart::Tolva_ClientContainerInstance_LightPart;

    void SetStrobe(bool bOn) override;

    void UpdateFromGraphColour(Tolva_Photon& rxPhoton);
    // Boxes the part of the light's sphere on its side of the plane; false
    // when the plane lies farther than the radius.
    static bool SetLightVolumeFromPlane(Tolva_Photon& rxPhoton, float fRadius, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                                        float fDistance);

private:
    void CreateRenderObject() override;
    void UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void PlaceOwnVolume(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
};
