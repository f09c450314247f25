/*
 * Stands in for the effect host while a RecordingHost object lives, so code that asks the host for
 * effects reaches these maps and lists. A test adds templates, lets the code under test create,
 * move or stop effects, then reads what was recorded. Effects are real objects owned here and
 * found by handle; stopping one is merely noted, and it goes away when the test calls RunOut or
 * the host is destroyed.
 */
#pragma once
// A recording particle-effect host for tests: effects live until RunOut,
// templates are whatever the test adds, and every call is counted.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <map>
#include <memory>
#include <vector>

namespace Tolva_PFX_EffectTestHost
{
class RecordingHost : public Tolva_PFX_EffectHost
{
public:
    struct Stop
    {
        unsigned int m_uHandle;
        bool m_bForget;
    };
    struct Created
    {
        unsigned int m_uHash;
        bool m_bHasVolume;
        uint16_t m_usFlags;
        unsigned int m_uOwner;
    };

    // Registers this object at once. The destructor sets null, not an earlier host, so keep one
    // alive at a time.
    RecordingHost() { Tolva_PFX_EffectHost::Set(this); }
    ~RecordingHost() override { Tolva_PFX_EffectHost::Set(nullptr); }

    // A template of that hash; bRepeats sets its repeat bit.
    void AddTemplate(unsigned int uHash, bool bRepeats, uint16_t usEffectFlags = 0x1005u)
    {
        m_xTemplates[uHash].m_uFlags = bRepeats ? kuTemplateFlagRepeats : 0u;
        m_xTemplateEffectFlags[uHash] = usEffectFlags;
    }
    // Destroys the effect: pointers got from GetEffect dangle, later lookups give null, and an
    // unknown handle is ignored.
    void RunOut(unsigned int uHandle) { m_xEffects.erase(uHandle); }

    Tolva_PFX_Effect_Template const* GetEffectTemplate(unsigned int uHash) override
    {
        auto const it = m_xTemplates.find(uHash);
        return it == m_xTemplates.end() ? nullptr : &it->second;
    }
    unsigned int Create(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int uHash, Tolva_PFX_Volume const* pxVolume,
                        uint16_t usFlags, unsigned int uOwner, Tolva_PFX_Effect_PostCreateFunctor* pxFunctor) override
    {
        // Recorded before the checks, so refused requests are listed too and the list's size is
        // not the number of live effects.
        m_xCreated.push_back({uHash, pxVolume != nullptr, usFlags, uOwner});
        if (uHash == 0 || m_bFull || GetEffectTemplate(uHash) == nullptr)
            return 0;
        unsigned int const uHandle = m_uNextHandle++;
        auto& rxEffect = m_xEffects[uHandle];
        rxEffect = std::make_unique<Tolva_PFX_Effect>();
        // The flags go in before the functor runs, so it sees them and may change them.
        rxEffect->SetFlags(m_xTemplateEffectFlags[uHash]);
        if (pxFunctor)
            pxFunctor->PostCreate(rxEffect.get());
        return uHandle;
    }
    Tolva_PFX_Effect* GetEffect(unsigned int uHandle) override
    {
        auto const it = m_xEffects.find(uHandle);
        return it == m_xEffects.end() ? nullptr : it->second.get();
    }
    void StartEffect(unsigned int uHandle) override { m_xRestarted.push_back(uHandle); }
    void StopEffect(unsigned int uHandle, bool bForget) override { m_xStops.push_back({uHandle, bForget}); }
    void SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool bFlag) override
    {
        m_uMovedHandle = ruHandle;
        m_xMovedTo = rxPosition;
        m_bMoveFlag = bFlag;
    }
    float GetEffectAge(unsigned int uHandle) override
    {
        Tolva_PFX_Effect const* const pxEffect = GetEffect(uHandle);
        return pxEffect ? pxEffect->GetAge() : 0.0f;
    }

    bool m_bFull = false;
    std::vector<Created> m_xCreated;
    std::vector<unsigned int> m_xRestarted;
    std::vector<Stop> m_xStops;
    unsigned int m_uMovedHandle = 0;
    Tolva_Vector_3 m_xMovedTo{0.0f, 0.0f, 0.0f};
    bool m_bMoveFlag = false;

private:
    // Starts at 1 because Create returns 0 for a refusal; handles are not reused after RunOut.
    unsigned int m_uNextHandle = 1;
    std::map<unsigned int, Tolva_PFX_Effect_Template> m_xTemplates;
    std::map<unsigned int, uint16_t> m_xTemplateEffectFlags;
    std::map<unsigned int, std::unique_ptr<Tolva_PFX_Effect>> m_xEffects;
};
} // namespace Tolva_PFX_EffectTestHost
