// The records of inverse-kinematics templates, the texture-animation control
// entity, affectors and their entities, and the payload of message 193; the
// first byte modulo 8 picks the reader, each record bare and framed in a
// chunk. A template that reads is built into a solver and run over a small
// pose, so bone numbers from the record must never reach past the pose; a
// message payload must leave the animation's speed finite.
// Seeds: the records as their writers write them, and damaged forms.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Affectors/Tolva_ServerEntity_Affector.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Animation/Tolva_ServerEntity_EnvTextureAnimControl.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>

namespace Fuzz_animation_effect_records_Local
{
// Read receives only the stream, so the record kind reaches it through this variable, which must
// be set before Read is handed to the support code.
unsigned g_uKind = 0;

// Builds a solver from a template that has read whole and runs it over a four-bone pose. Bone
// numbers held by the template meet a pose whose valid indices are just 0 to 3.
void Solve(Tolva_Animation_IK_Template const& rxTemplate)
{
    Tolva_Animation xAnimation;
    Tolva_Animation_IK_Solver xSolver;
    rxTemplate.SetupIKSolver(&xSolver, &xAnimation);
    Tolva_Hierarchy_Tween xTween;
    if (!xTween.SetNumberOfBones(4))
        return;
    // Bone u sits at y = -1 - u, with z at 0.1 for odd u. The four bones land at y -1, -2, -3 and
    // -4 with z 0, 0.1, 0 and 0.1, so the chain is bent, not straight.
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_Hierarchy_TweenStore_BoneData& rxBone = xTween.GetBoneData()[u];
        rxBone.m_afPosition[0] = 0.0f;
        rxBone.m_afPosition[1] = -1.0f - static_cast<float>(u);
        rxBone.m_afPosition[2] = 0.1f * static_cast<float>(u & 1u);
        rxBone.m_afRotation[0] = rxBone.m_afRotation[1] = rxBone.m_afRotation[2] = 0.0f;
        rxBone.m_afRotation[3] = 1.0f;
    }
    // The bone data was filled in by hand, so it is marked valid here, before the solver works on
    // the tween.
    xTween.SetStatusBits(Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID);
    xSolver.UpdateBones(xAnimation, xTween);
}

// Returns the reader's own verdict; a refused template never gets as far as the solver.
bool ReadTemplate(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Animation_IK_Template xTemplate("fuzz");
    bool const bOk = xTemplate.ReadFromChunkStream(rxStream);
    if (bOk)
        Solve(xTemplate);
    return bOk;
}

// Each call reads into a fresh object, so nothing carries over from one read to the next.
bool Read(Tolva_Chunk_Stream& rxStream)
{
    switch (g_uKind)
    {
    case 0: return ReadTemplate(rxStream);
    case 1:
    {
        Tolva_ServerEntity_EnvTextureAnimControl xControl(900u);
        return xControl.ReadFromChunkStream(rxStream);
    }
    case 2:
    {
        Tolva_Affector xAffector;
        return xAffector.ReadFromChunkStream(rxStream);
    }
    case 3:
    {
        Tolva_Affector_Global xAffector;
        return xAffector.ReadFromChunkStream(rxStream);
    }
    case 4:
    {
        Tolva_Affector_Global_Directional xAffector;
        return xAffector.ReadFromChunkStream(rxStream);
    }
    case 5:
    {
        Tolva_ServerEntity_Affector xEntity(901u);
        return xEntity.ReadFromChunkStream(rxStream);
    }
    // Takes kind 6, because kind 7 goes to Deliver and the modulo leaves nothing higher.
    default:
    {
        Tolva_ServerEntity_Affector_Wind xEntity(902u);
        return xEntity.ReadFromChunkStream(rxStream);
    }
    }
}

void Deliver(uint8_t const* pData, size_t uSize)
{
    Tolva_TextureAnimation_System::Reset();
    // The animation is created under the payload's own first word. A payload under four bytes
    // gives 0 instead, as Word would read past its end.
    Tolva_TextureAnimation* pxAnimation = Tolva_TextureAnimation_System::NewAnimation(uSize >= 4 ? Tolva_FuzzSupport::Word(pData) : 0u);
    if (pxAnimation)
        pxAnimation->m_xSequences.resize(2);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_TextureAnimation_System::kuMessageID;
    // For an empty payload this points one past the input and isn't null, so the size of 0 is what
    // tells the handler there is nothing to read.
    xMessage.pData = const_cast<uint8_t*>(pData);
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    Tolva_TextureAnimation_System::HandleMessage(&xMessage);
    Tolva_TextureAnimationOutput xOut;
    if (pxAnimation)
    {
        // A NaN or an infinity stops the run here, before the state is computed from that speed.
        if (!std::isfinite(pxAnimation->m_xGlobalController.m_fSpeed))
            __builtin_trap();
        Tolva_TextureAnimation_System::GetAnimationState(pxAnimation->m_uHash, nullptr, xOut);
    }
    // The system's state is static and would otherwise last into the next input.
    Tolva_TextureAnimation_System::Reset();
}
} // namespace Fuzz_animation_effect_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize)
        return 0;
    // A local static is initialised once, so the affector system starts on the first non-empty
    // input and not again.
    static bool s_bAffectors = (Tolva_Affector_System::Initialise(), true);
    (void)s_bAffectors;
    // A first byte of 10 gives kind 2, a plain affector; 15 gives 7, the message payload.
    unsigned const uKind = pData[0] % 8u;
    if (uKind == 7)
    {
        Fuzz_animation_effect_records_Local::Deliver(pData + 1, uSize - 1);
        return 0;
    }
    Fuzz_animation_effect_records_Local::g_uKind = uKind;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Fuzz_animation_effect_records_Local::Read);
    return 0;
}
