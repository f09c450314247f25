#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

float Tolva_Skybox::s_afColour[3] = {};
float Tolva_Skybox::s_fOrientation = 0.0f;
Tolva_String Tolva_Skybox::s_axTextures[kuNumTextures];
bool Tolva_Skybox::s_bBackIsFrontUpsideDown = false;
bool Tolva_Skybox::s_bRightIsLeftUpsideDown = false;
bool Tolva_Skybox::s_bMirrorBelowHorizon = false;
float Tolva_Skybox::s_afObjectColour[3] = {255.0f, 255.0f, 255.0f};
bool Tolva_Skybox::s_bDrawClouds = false;
float Tolva_Skybox::s_afSkyboxColour[3] = {};
float Tolva_Skybox::s_afHazeColour1[3] = {};
float Tolva_Skybox::s_afHazeColour2[3] = {};
bool Tolva_Skybox::s_bDisableHaze = false;
bool Tolva_Skybox::s_bDisable2Haze = false;
bool Tolva_Skybox::s_b1MirrorBelowHorizon = false;
bool Tolva_Skybox::s_b2MirrorBelowHorizon = false;
float Tolva_Skybox::s_afSunColour1[3] = {};
float Tolva_Skybox::s_afSunColour2[3] = {};
bool Tolva_Skybox::s_bDisableSun = false;
bool Tolva_Skybox::s_bDisable2Sun = false;
float Tolva_Skybox::s_fHazeStrength1 = 0.0f;
float Tolva_Skybox::s_fHazeStrength2 = 0.0f;
float Tolva_Skybox::s_fSunStrength1 = 0.0f;
float Tolva_Skybox::s_fSunStrength2 = 0.0f;
float Tolva_Skybox::s_afSunDir1[3] = {};
float Tolva_Skybox::s_afSunDir2[3] = {};

void Tolva_Skybox::SetColours(float fR, float fG, float fB)
{
    s_afColour[0] = fR;
    s_afColour[1] = fG;
    s_afColour[2] = fB;
}

void Tolva_Skybox::SetTexture(char const* szName, unsigned int uIndex)
{
    if (uIndex < kuNumTextures)
        s_axTextures[uIndex] = szName ? szName : "";
}

void Tolva_Skybox::SetObjectColours(float fR, float fG, float fB)
{
    s_afObjectColour[0] = fR;
    s_afObjectColour[1] = fG;
    s_afObjectColour[2] = fB;
}

void Tolva_Skybox::Render()
{
    if (!Tolva_Visibility_System::IsXRayMode())
        Platform_Render();
}
