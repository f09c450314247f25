#pragma once
// The client instances of the parts that sound or steer effects without an
// engine object of their own to draw: sound events, strobes and graph
// colours.
//
// - Sound event: plays one event at the part after its start delay, or once
//   the first audio listener enters its trigger range; the strobe either
//   re-triggers it (fading the old one out over 0.25 s) or turns its volume
//   on and off. A one-shot that has finished disables its part.
// - Strobe: flips its collection's lights on and off at random intervals
//   (on times while on, off times while off), for the part's whole life.
// - Particle effect: starts its effect from a start timer (shown to engine
//   cameras 0 to 3), repeats it at drawn intervals, moves it only while
//   attached and hides it with the strobe.
// - Corona: owns one corona, coloured within 0..100, hidden with the strobe.
// - Light shaft: owns one shaft (the shaft has no visibility of its own
//   yet: the part keeps whether it is on), switched by the strobe, tinted
//   by graph colours.
// - Graph colour: a colour, spread and flicker curve over its period that
//   the lights of its collection multiply into their own colour; evaluated
//   at most once a frame.
//
//   Tolva_Container_GraphColour_Output xOut;          // all ones
//   pxCollection->GetGraphColour(xOut);               // every graph part multiplies in
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

#include <memory>

class Tolva_Corona;
class Tolva_LightShaft;

class Tolva_ClientContainerInstance_SoundEvent : public Tolva_ClientContainerInstance
{
public:
    // The name hash of the start timer.
    static constexpr unsigned int kuTimerStart = 0x077B959Au;
    // Fade of a sound stopped to be triggered again by the strobe (seconds).
    static constexpr float kfStrobeFade = 0.25f;
    // Definition flag bits read directly.
    static constexpr unsigned int kuFlagWaitForListener = 0x40u;
    static constexpr unsigned int kuFlagUseTriggerShape = 0x80u;
    static constexpr unsigned int kuFlagOrientedShape = 0x100u;
    enum : unsigned int
    {
        kuShapeSphere = 0,
        kuShapeCylinder = 1,
        kuShapeCube = 2,
    };
    // Instance flags of this kind.
    static constexpr unsigned int kuFlagOutOfRange = kuFlagKind16;
    static constexpr unsigned int kuFlagWaiting = kuFlagKind17;
    static constexpr unsigned int kuFlagTimerPending = kuFlagKind18;

    Tolva_ClientContainerInstance_SoundEvent(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_SoundEvent() override;

    void SetStrobe(bool bOn) override;
    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;
    void OnTick() override;
    void OnTimerExpired(unsigned int uTimerID) override;
    void OnEventFinished();

    Tolva_Container_SoundEvent const& GetSoundDefinition() const
    {
        return static_cast<Tolva_Container_SoundEvent const&>(GetDefinition());
    }
    int GetHandle() const { return m_iHandle; }
    float GetMaxOuterRadius() const { return m_fMaxOuterRadius; }
    bool IsInTriggerRange() const;

private:
    void CreateSound(bool bApplyStrobe);
    void RegisterStartTimer();
    bool IsPlaying() const;

    int m_iHandle = -1;
    float m_fMaxOuterRadius = 0.0f;
};

class Tolva_ClientContainerInstance_Strobe : public Tolva_ClientContainerInstance
{
public:
    // The name hash of "StrobeChange".
    static constexpr unsigned int kuTimerStrobeChange = 0x50AE6C11u;
    static_assert(Tolva_GetHashID("StrobeChange") == kuTimerStrobeChange, "strobe timer id");

    using Tolva_ClientContainerInstance::Tolva_ClientContainerInstance;
    ~Tolva_ClientContainerInstance_Strobe() override;

    // A strobe is not switched by strobes.
    void SetStrobe(bool) override {}
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnTimerExpired(unsigned int uTimerID) override;

    Tolva_Container_Strobe const& GetStrobeDefinition() const { return static_cast<Tolva_Container_Strobe const&>(GetDefinition()); }
    bool IsOn() const { return HasFlag(kuFlagStrobeOn); }

private:
    static float Draw(float fMin, float fMax);
};

class Tolva_ClientContainerInstance_GraphColour : public Tolva_ClientContainerInstance
{
public:
    // Definition flag bits.
    static constexpr unsigned int kuChannelFlicker = 1u << 0;
    static constexpr unsigned int kuChannelColour = 1u << 1;
    static constexpr unsigned int kuChannelSpread = 1u << 2;
    static constexpr unsigned int kuFlagLoop = 1u << 3;
    static constexpr unsigned int kuFlagRestart = 1u << 4;
    static constexpr unsigned int kuNoFrame = 0xFFFFFFFFu;

    Tolva_ClientContainerInstance_GraphColour(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);

    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    // Multiplies this part's values into the output; false (output as it
    // was) when the part has no channel.
    bool GetGraphColour(Tolva_Container_GraphColour_Output& rxOutput) override;
    // The current output, and the lowest and highest the curve reaches
    // (bLastOnly: its last point only, unless it loops); false, the bounds
    // untouched, when the part has no channel.
    bool GetGraphColour(Tolva_Container_GraphColour_Output& rxCurrent, Tolva_Container_GraphColour_Output& rxMinimum,
                        Tolva_Container_GraphColour_Output& rxMaximum, bool bLastOnly);

    Tolva_Container_GraphColour_Param const& GetParam() const
    {
        return static_cast<Tolva_Container_GraphColour const&>(GetDefinition()).m_xParam;
    }
    float GetPhase() const { return m_fPhase; }
    float GetStartTime() const { return m_fStartTime; }
    // Where on the curve (0 to 1) the part is now.
    float GetCurveTime() const;

private:
    friend class Tolva_ClientContainerInstance_GraphColourTestAccess;

    float m_fPhase;
    float m_fStartTime;
    unsigned int m_uEvaluationFrame = kuNoFrame;
    float m_afCached[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

class Tolva_ClientContainerInstance_PFX : public Tolva_ClientContainerInstance
{
public:
    static constexpr unsigned int kuTimerStart = 0xF6681123u;
    // Engine cameras 0 to 3 see container effects.
    static constexpr uint16_t kusCameraMask = 15;
    enum : unsigned int
    {
        kuEffectTransitionOnly = 1u << 0,
        kuEffectRestartWhenIdle = 1u << 1,
        kuEffectHideWithStrobe = 1u << 2,
        kuEffectStopAtOnce = 1u << 3,
        kuEffectRestartAlways = 1u << 4,
    };

    // Gives a new effect the owner's collision plane and the data's render type.
    class PostCreateFunctor final : public Tolva_PFX_Effect_PostCreateFunctor
    {
    public:
        PostCreateFunctor(Tolva_Container_PFX_EffectData const& rxData, unsigned int uOwnerGuid) : m_rxData(rxData), m_uOwnerGuid(uOwnerGuid) {}
        void PostCreate(Tolva_PFX_Effect* pxEffect) override;

    private:
        Tolva_Container_PFX_EffectData const& m_rxData;
        unsigned int m_uOwnerGuid;
    };

    Tolva_ClientContainerInstance_PFX(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_PFX() override;

    void SetStrobe(bool bOn) override;
    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;
    void OnTimerExpired(unsigned int uTimerID) override;

    void StartEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    void StopEffect(bool bAtOnce);
    void OnEffectFinished() { m_uHandle = 0; }

    Tolva_Container_PFX const& GetPFXDefinition() const { return static_cast<Tolva_Container_PFX const&>(GetDefinition()); }
    unsigned int GetHandle() const { return m_uHandle; }

private:
    bool IsPlaying();

    unsigned int m_uHandle = 0;
    bool m_bFirstMove = true;
};

class Tolva_ClientContainerInstance_Corona : public Tolva_ClientContainerInstance_RenderPart
{
public:
    enum : unsigned int
    {
        kuParamNoDistanceFade = 1u << 0,
        kuParamHideWithStrobe = 1u << 2,
        kuParamGraphTint = 1u << 3,
        kuParamGraphIntensity = 1u << 4,
        kuParamDirectional = 1u << 5,
        kuParamNoNearFade = 1u << 6,
    };
    // The brightest a corona colour channel is drawn.
    static constexpr float kfMaxColour = 100.0f;

    using Tolva_ClientContainerInstance_RenderPart::Tolva_ClientContainerInstance_RenderPart;
    ~Tolva_ClientContainerInstance_Corona() override;

    void SetStrobe(bool bOn) override;

    // Tints and dims the corona by the collection's graph colours; for the
    // corona renderer to call before it draws.
    void UpdateFromGraphColour(Tolva_Corona& rxCorona);

    Tolva_Container_Corona_Param const& GetParam() const { return static_cast<Tolva_Container_Corona const&>(GetDefinition()).m_xParam; }
    int GetCoronaHandle() const { return m_iCorona; }
    Tolva_Corona* GetCorona() const;
    // Where a directional corona faces (the part's third axis).
    Tolva_Vector_3 const& GetDirection() const { return m_xDirection; }

private:
    // Runs UpdateFromGraphColour just before the corona is drawn.
    class GraphColourFunctor final : public Tolva_Corona_PreRenderFunctor
    {
    public:
        explicit GraphColourFunctor(Tolva_ClientContainerInstance_Corona& rxOwner) : m_rxOwner(rxOwner) {}
        void Execute(Tolva_Corona& rxCorona) override { m_rxOwner.UpdateFromGraphColour(rxCorona); }

    private:
        Tolva_ClientContainerInstance_Corona& m_rxOwner;
    };

    void CreateRenderObject() override;
    void UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;

    int m_iCorona = -1;
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 1.0f};
    GraphColourFunctor m_xGraphColour{*this};
};

class Tolva_ClientContainerInstance_LightShaft : public Tolva_ClientContainerInstance_RenderPart
{
public:
    using Tolva_ClientContainerInstance_RenderPart::Tolva_ClientContainerInstance_RenderPart;
    ~Tolva_ClientContainerInstance_LightShaft() override;

    void SetStrobe(bool bOn) override;

    // Tints the shaft by the collection's graph colours; for the shaft
    // renderer to call before it draws.
    void UpdateFromGraphColour(Tolva_LightShaft& rxShaft);

    Tolva_Container_LightShaft_Param const& GetParam() const
    {
        return static_cast<Tolva_Container_LightShaft const&>(GetDefinition()).m_xParam;
    }
    Tolva_Container_Corona_Param const& GetCoronaParam() const { return GetParam().m_xCorona; }
    Tolva_LightShaft* GetLightShaft() const { return m_xShaft.Get(); }
    bool IsOn() const { return m_bOn; }

private:
    // Runs UpdateFromGraphColour just before the shaft is drawn.
    class GraphColourFunctor final : public Tolva_LightShaft_PreRenderFunctor
    {
    public:
        explicit GraphColourFunctor(Tolva_ClientContainerInstance_LightShaft& rxOwner) : m_rxOwner(rxOwner) {}
        void Execute(Tolva_LightShaft& rxShaft) override { m_rxOwner.UpdateFromGraphColour(rxShaft); }

    private:
        Tolva_ClientContainerInstance_LightShaft& m_rxOwner;
    };

    void CreateRenderObject() override;
    void UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void UpdatePosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bForce);
    // Also the pooled shaft's switch.
    void SetOn(bool bOn);

    Tolva_LightShaft_Holder m_xShaft;
    GraphColourFunctor m_xGraphColour{*this};
    bool m_bOn = false;
};
