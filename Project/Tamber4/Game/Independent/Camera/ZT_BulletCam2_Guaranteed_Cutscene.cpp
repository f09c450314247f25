/*
 * Plays a stretch, then messages a cutscene's entity and reports that the section is over.
 * Initialise looks the entity up once and refuses the section without one, so Update works from
 * the stored guid alone. While the stretch lasts, Update and UpdatePositions both pass straight
 * through to it.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Cutscene.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_BulletCam2_Guaranteed_Cutscene_Local
{
namespace
{
Tolva_AbstractClassFactory_CreationFunctor<ZT_BulletCam2_Guaranteed_Cutscene, ZT_BulletCam2_Guaranteed_Section>
    s_xCutsceneFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(), ZT_BulletCam2_Guaranteed_Cutscene::kuClassHash);
// Shared by all sections of this type and raised only when a message was really created and sent.
unsigned int s_uHandovers = 0;
} // namespace
} // namespace ZT_BulletCam2_Guaranteed_Cutscene_Local

unsigned int ZT_BulletCam2_Guaranteed_Cutscene::GetNumHandovers() { return ZT_BulletCam2_Guaranteed_Cutscene_Local::s_uHandovers; }

void ZT_BulletCam2_Guaranteed_Cutscene::Test_Reset() { ZT_BulletCam2_Guaranteed_Cutscene_Local::s_uHandovers = 0; }

bool ZT_BulletCam2_Guaranteed_Cutscene::Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBP,
                                                   unsigned int uNodeIndex, bool)
{
    if (!ZT_BulletCam2_Guaranteed_Section::Initialise(pxCamera, rxBP, uNodeIndex, false))
        return false;
    m_uCutscene = rxBP.GetParameterAsHash(kuCutsceneParameter, 0);
    m_uCutsceneEntity = ZT_BulletCam2_Neighbours::Get().GetCutsceneEntityGuid(m_uCutscene);
    return m_uCutsceneEntity != kuNoEntity;
}

bool ZT_BulletCam2_Guaranteed_Cutscene::Update(float fTime, float fStep)
{
    if (m_pxStretch && fTime < m_pxStretch->GetDuration())
    {
        m_pxStretch->Update(fTime, fStep);
        if (m_pxCamera)
            ZT_BulletCam2::ApplyTimeScale(m_pxStretch->GetGameTimeScale());
        return true;
    }
    // Holds on the step that crosses the stretch's end: with a stretch of 2 and steps of 0.1, time
    // 2.05 stops the effects and 2.15 does not.
    if (m_pxStretch && m_pxStretch->GetDuration() >= fTime - fStep)
        m_pxStretch->StopFSFX(false);
    // Nothing here records that the message went out, so another call past the stretch would send
    // it again. The caller has to stop at the first false.
    if (m_uCutscene && m_uCutsceneEntity)
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgActivate, 0, 0, nullptr))
        {
            pxMessage->uTargetGuid = m_uCutsceneEntity;
            pxMessage->uEntityGuid = kuNoEntity;
            pxMessage->bGuaranteed = true;
            Tolva_Network::Send(pxMessage, true, true);
            ++ZT_BulletCam2_Guaranteed_Cutscene_Local::s_uHandovers;
        }
    return false;
}

void ZT_BulletCam2_Guaranteed_Cutscene::UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos,
                                                        Tolva_Vector_3& rxBulletDir, Tolva_Vector_3& rxCameraPos,
                                                        Tolva_Matrix_3x3& rxCameraOrientation,
                                                        Tolva_Vector_3& rxLookTarget)
{
    // Once the stretch is over no output is written, and the caller's values stand.
    if (m_pxStretch && fTime < m_pxStretch->GetDuration())
        m_pxStretch->UpdatePositions(fTime, rxBulletPos, rxBulletDir, rxCameraPos, rxCameraOrientation, rxLookTarget);
}
