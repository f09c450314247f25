// Seeds of the animation and effect records harness (part of
// tolva_fuzz_seeds): the first byte picks the reader (0 IK template, 1
// texture-animation control entity, 2 point, 3 global and 4 directional
// affector, 5 point and 6 wind affector entity, 7 message 193), the rest is
// written by the records' own writers.
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Affectors/Tolva_ServerEntity_Affector.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Template_Chain.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_ServerEntity_EnvTextureAnimControl.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Declared by hand here instead of through a header, so the signature must stay the same as the
// definition's, or the program will not link.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_AnimationEffects_Local
{
namespace
{
constexpr char const* kszHarness = "animation_effect_records";

// Puts the reader's number in front of the record and copies only the bytes up to GetPosition, not
// the 512 the stream starts with. Nothing ties ucKind to the Record type: a caller that passes the
// wrong number still compiles, but sends the record to another reader.
template <class Record>
Bytes Written(unsigned char ucKind, Record const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxRecord.WriteToChunkStream(xOut);
    Bytes x{ucKind};
    x.insert(x.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return x;
}

// Overwrites four bytes in place, lowest byte first, so 0x40000000 becomes 00 00 00 40. The vector
// is not grown and the offset is not checked: uOffset + 4 must not exceed the size.
void PutWord(Bytes& rxBytes, unsigned int uOffset, unsigned int uWord)
{
    for (unsigned int u = 0; u < 4; ++u)
        rxBytes[uOffset + u] = static_cast<unsigned char>(uWord >> (8 * u));
}
} // namespace
} // namespace Tolva_FuzzSeeds_AnimationEffects_Local

void AnimationEffectRecords()
{
    using namespace Tolva_FuzzSeeds_AnimationEffects_Local;
    {
        Tolva_Animation_IK_Template xTemplate("seed");
        auto* pxLeg = new Tolva_Animation_IK_Template_Chain_LOS;
        pxLeg->m_xBones = {1, 2, 3};
        pxLeg->m_uChainHash = 0x1E6u;
        auto* pxHand = new Tolva_Animation_IK_Template_Chain_MarkerPoint;
        pxHand->m_xBones = {1, 2, 900};
        // The secondary list mixes a negative index and a very large one with a plain one. The
        // flag below is set by hand along with the list, and the OR keeps whatever flags the chain
        // already has.
        pxHand->m_xSecondaryBones = {-1, 7000, 3};
        pxHand->m_uFlags |= Tolva_Animation_IK_Template_Chain::FLAG_SECONDARY_BONES;
        auto* pxTail = new Tolva_Animation_IK_Template_Chain_Tail;
        pxTail->m_xBones = {0, 1, 2, 3};
        pxTail->m_bCollision = true;
        xTemplate.AddChain(pxLeg);
        xTemplate.AddChain(pxHand);
        xTemplate.AddChain(pxTail);
        // Kept in a variable because the whole seed is stored first and the same bytes are then
        // patched for the next one.
        Bytes xSeed = Written(0, xTemplate);
        Put(kszHarness, "seed_ik_template", xSeed);
        // The 1 steps over the reader byte and the 8 over the part of the record before the count,
        // so bytes 9 to 12 change. The record then claims 1,073,741,824 chains while the bytes of
        // three follow. A change to what the template writes before its count moves this offset.
        PutWord(xSeed, 1 + 8, 0x40000000u); // a chain count past the bytes
        Put(kszHarness, "seed_ik_template_count_past_bytes", xSeed);

        Tolva_Animation_IK_Template xEmpty("seed_empty_chain");
        // The chain's bone list is left as constructed, which gives a template with one chain and
        // no bones.
        xEmpty.AddChain(new Tolva_Animation_IK_Template_Chain_Tail);
        Put(kszHarness, "seed_ik_template_no_bones", Written(0, xEmpty));
    }
    {
        Tolva_ServerEntity_EnvTextureAnimControl xControl(910u);
        Put(kszHarness, "seed_env_texture_anim_control", Written(1, xControl));
    }
    {
        Tolva_Affector xPoint;
        xPoint.m_xPosition = Tolva_AVector3(1.0f, 2.0f, 3.0f);
        Put(kszHarness, "seed_point_affector", Written(2, xPoint));
        Tolva_Affector_Global xGlobal;
        xGlobal.m_fTimeScale = 3.0f;
        Put(kszHarness, "seed_global_affector", Written(3, xGlobal));
        Tolva_Affector_Global_Directional xWind;
        xWind.m_xForce = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
        Put(kszHarness, "seed_directional_affector", Written(4, xWind));
    }
    {
        // The plain affector records above are written without this call; the two placed entities
        // are built only after it. Keep the call ahead of them.
        Tolva_Affector_System::Initialise();
        Tolva_ServerEntity_Affector xPlaced(911u);
        Put(kszHarness, "seed_affector_entity", Written(5, xPlaced));
        Tolva_ServerEntity_Affector_Wind xWind(912u);
        Put(kszHarness, "seed_wind_entity", Written(6, xWind));
    }
    {
        // One reader byte and eight payload bytes. MakeMessagePayload gets only a pointer to byte
        // 1, not a length, so the vector must already be large enough when it is called.
        Bytes xMessage(9, 0);
        xMessage[0] = 7;
        Tolva_TextureAnimation_System::MakeMessagePayload(0x1234u, 1, 1.234f, xMessage.data() + 1);
        Put(kszHarness, "seed_message_193", xMessage);
        // Leaves the reader byte and the first four payload bytes, half of the message.
        xMessage.resize(5);
        Put(kszHarness, "seed_message_193_short", xMessage);
    }
}
} // namespace Tolva_FuzzSeeds
