#pragma once
// Tolva_ObjectDecal_Instance: one decal on a skinned character. Made by
// Tolva_ObjectDecal_System, linked at the tail of the global list and of its
// animation's list; its first Process step (state 0 -> 1) runs on the
// "ObjectDecal" worker, the second (1 -> 2) on the main thread. Released
// (Release) by expiry from the head of the global list, by eviction, or
// straight after its second step when it ended with nothing to draw.
//
// Creation parameters: the decal box and template rectangle, the
// animation's world transform and bone transforms at creation, the decal
// material, the most vertices wanted and up to six skins of the animation.
//
// Threads: made, linked, unlinked and released on the main thread; the
// state word is written by the worker after the data it hands over.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Decals/Tolva_Decal_DecalTriClipper.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Tolva_Animation;
struct Tolva_DecalSkinSource;

// A decal material: the material drawn, three durations (the instance
// lives for their sum), two frequencies and two amplitudes.
struct Tolva_ObjectDecal_Material
{
    uint32_t m_uMaterialHash = 0;
    float m_afDurations[3] = {};
    float m_afFrequencies[2] = {};
    float m_afAmplitudes[2] = {};

    float GetLifetime() const { return m_afDurations[0] + m_afDurations[1] + m_afDurations[2]; }
};

struct Tolva_ObjectDecal_CreationParams
{
    static constexpr uint32_t kuMaxSkins = 6;

    Tolva_Animation const* m_pxAnimation = nullptr;
    Tolva_DecalBox m_xBox;
    Tolva_AMatrix4x4 m_xWorld;
    std::vector<Tolva_AMatrix4x4> m_xBones;
    uint32_t m_uMaterialID = 0;
    uint32_t m_uMaxVertexCount = 0;
    Tolva_DecalSkinSource const* m_apxSkins[kuMaxSkins] = {};
};

class Tolva_ObjectDecal_Instance
{
public:
    enum : uint32_t
    {
        keStateInitial = 0,
        keStateResultCalculated = 1,
        keStateFinal = 2,
    };

    // The initial state the first step reads; released after it.
    struct StateInit
    {
        explicit StateInit(Tolva_ObjectDecal_CreationParams const& rxParams) : m_xParams(rxParams) {}
        Tolva_ObjectDecal_CreationParams m_xParams;
    };

    explicit Tolva_ObjectDecal_Instance(Tolva_ObjectDecal_CreationParams const& rxParams);
    virtual ~Tolva_ObjectDecal_Instance();
    Tolva_ObjectDecal_Instance(Tolva_ObjectDecal_Instance const&) = delete;
    Tolva_ObjectDecal_Instance& operator=(Tolva_ObjectDecal_Instance const&) = delete;

    // One step of the state machine.
    virtual void Process() = 0;
    // Frees the instance.
    virtual void Release() { delete this; }
    // Whether it may go before the instances older than it.
    virtual bool IsSafeToDeleteOutOfOrder() const = 0;
    // Draws; answers how many of the following instances were drawn with it.
    virtual uint32_t Render() = 0;

    uint32_t GetState() const { return m_uState.load(std::memory_order_acquire); }
    bool IsCancelled() const { return m_bCancelled; }
    void Cancel() { m_bCancelled = true; }
    bool HasExpired(float fNow) const { return fNow - m_fCreationTime >= m_fLifetime; }
    Tolva_Animation const* GetAnimation() const { return m_pxAnimation; }
    float GetCreationTime() const { return m_fCreationTime; }
    float GetLifetime() const { return m_fLifetime; }
    Tolva_ObjectDecal_Instance* GetNext() const { return m_pxNext; }
    Tolva_ObjectDecal_Instance* GetNextInAnimation() const { return m_pxNextInAnimation; }
    // Leaves its animation's list for good (the animation is going); it
    // stays in the global list until it is released.
    void RemoveFromAnimation();
    bool IsDetached() const { return m_bDetached; }

    // The global list, oldest first.
    static Tolva_ObjectDecal_Instance* s_pxFirst;
    static Tolva_ObjectDecal_Instance* s_pxLast;
    // The first of an animation's instances (null when it has none).
    static Tolva_ObjectDecal_Instance* GetFirstOfAnimation(Tolva_Animation const* pxAnimation);

protected:
    void SetState(uint32_t uState) { m_uState.store(uState, std::memory_order_release); }

private:
    std::atomic<uint32_t> m_uState{keStateInitial};
    bool m_bCancelled = false;
    bool m_bDetached = false;
    Tolva_Animation const* m_pxAnimation;
    float m_fCreationTime;
    float m_fLifetime;
    Tolva_ObjectDecal_Instance* m_pxPrev = nullptr;
    Tolva_ObjectDecal_Instance* m_pxNext = nullptr;
    Tolva_ObjectDecal_Instance* m_pxPrevInAnimation = nullptr;
    Tolva_ObjectDecal_Instance* m_pxNextInAnimation = nullptr;
};
