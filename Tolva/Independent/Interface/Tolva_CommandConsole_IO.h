#pragma once
// The console's presentation object and the default panel.
//
// Tolva_CommandConsole_IO is what the console shows itself through: a panel
// that opens and closes, scrolls, and optionally stores output or supplies
// key input itself. PlatformProject_CreateIO makes one at EarlyInitialise and
// the console owns it.
//
// Tolva_CommandConsole_IO_Default is a panel that slides down from the top of
// the view (y grows downwards, positions in pixels), with the input line as a
// prompt at its lower edge and the newest 14 stored lines above it. It draws
// through a Tolva_CommandConsole_Canvas (fonts, the overlay quad, textures),
// which the render front end supplies; until one is installed a headless
// canvas with fixed metrics lays the panel out and draws nothing.
//
// Threads: main thread only.

class Tolva_CommandConsole_IO
{
public:
    virtual ~Tolva_CommandConsole_IO() = default;

    virtual void Reset() = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
    virtual bool CanBeHidden() const { return true; }
    // Opens (down) or closes the panel; bImmediate skips the slide.
    virtual void SetDown(bool bDown, bool bImmediate) = 0;
    // Opens the panel just far enough for uLines lines, without the prompt (timed lines).
    virtual void SetPartiallyDown(unsigned int uLines, bool bImmediate) = 0;

    // A presentation object with its own key input delivers it each frame.
    virtual bool CanSupplyInput() const { return false; }
    virtual void GetInput(void (*pfnKeyPressed)(wchar_t)) {}
    // A presentation object that stores output itself receives every line.
    virtual bool CanArchiveOutput() const { return false; }
    virtual void AddOutput(wchar_t const* wszText) {}
    virtual void ClearOutput() {}

    // Moves the window of visible lines (down: towards the newest).
    virtual void Scroll(bool bDown, bool bUnused) = 0;
    virtual void SetTextScale(float fScale) = 0;
    virtual float GetTextScale() const = 0;
    virtual void SetBorderX(float fBorder) = 0;
    virtual void SetFullyDownPosY(float fY) = 0;
    virtual float GetBorderX() const = 0;
    virtual float GetFullyDownPosY() const = 0;
    virtual void SetTexture(int iTexture) = 0;
    virtual void SetBackgroundColour(unsigned int uARGB) = 0;
    virtual void SetFont(char const* szFontName) = 0;
    virtual bool SetFont(int iFontHandle) = 0;
    // Where a printed text stops fitting the panel's width (its length when it all fits).
    virtual unsigned int GetLineSplitPoint(wchar_t const* wszText) = 0;
    virtual float GetBottomY() const = 0;
    virtual unsigned int GetFirstLineToDisplay() = 0;
    virtual void SetFirstLineToDisplay(unsigned int uLine) = 0;

    virtual bool StartInhibitInput() { return false; }
    virtual bool EndInhibitInput() { return false; }
    virtual bool IsInputInhibited() { return false; }
};

// What the default panel needs of the render front end: the view size, font
// metrics, the console's background texture and the draw calls. Fonts and
// textures are handles (-1: none).
class Tolva_CommandConsole_Canvas
{
public:
    virtual ~Tolva_CommandConsole_Canvas() = default;

    virtual float GetViewportWidth() const = 0;
    virtual float GetViewportHeight() const = 0;

    // -1 when no loaded font has the name.
    virtual int GetFontHandle(char const* szName) const = 0;
    virtual bool IsFontLoaded(int iFont) const = 0;
    virtual int GetDefaultFont() const = 0;
    // Unscaled height of the font in pixels.
    virtual float GetFontHeight(int iFont) const = 0;
    virtual float GetWidthOfChar(int iFont, wchar_t wc, float fScale) const = 0;
    // Width of the first uCount characters (all of them for -1).
    virtual float GetWidthOfString(int iFont, wchar_t const* wszText, float fScale, unsigned int uCount) const = 0;
    // Where a line of fWidth pixels must break (the text's length when it all fits).
    virtual unsigned int FindSplitPoint(int iFont, wchar_t const* wszText, float fWidth, float fScale) const = 0;

    // Adds the texture to the texture manager (loading it when new); -1 when it cannot.
    virtual int LoadTexture(char const* szName) = 0;
    // The overlay quad: rectangle in pixels and its texture rectangle.
    virtual void DrawQuad(unsigned int uARGB, int iTexture, float fX, float fY, float fWidth, float fHeight, float fU,
                          float fV, float fUWidth, float fVHeight) = 0;
    virtual void PrintText(int iFont, float fX, float fY, float fScale, unsigned int uARGB, unsigned int uFlags,
                           wchar_t const* wszText) = 0;
    // Submits what has been drawn so far.
    virtual void Flush() = 0;
};

// A canvas with no display: a 1280 x 720 view and one fixed-pitch default
// font (handle 0, 8 x 16 pixels per character), drawing nothing.
class Tolva_CommandConsole_HeadlessCanvas : public Tolva_CommandConsole_Canvas
{
public:
    static constexpr float kfWidth = 1280.0f;
    static constexpr float kfHeight = 720.0f;
    static constexpr float kfCharWidth = 8.0f;
    static constexpr float kfCharHeight = 16.0f;

    float GetViewportWidth() const override { return kfWidth; }
    float GetViewportHeight() const override { return kfHeight; }
    int GetFontHandle(char const*) const override { return -1; }
    bool IsFontLoaded(int iFont) const override { return iFont == 0; }
    int GetDefaultFont() const override { return 0; }
    float GetFontHeight(int) const override { return kfCharHeight; }
    float GetWidthOfChar(int, wchar_t, float fScale) const override { return kfCharWidth * fScale; }
    float GetWidthOfString(int iFont, wchar_t const* wszText, float fScale, unsigned int uCount) const override;
    unsigned int FindSplitPoint(int iFont, wchar_t const* wszText, float fWidth, float fScale) const override;
    int LoadTexture(char const*) override { return -1; }
    void DrawQuad(unsigned int, int, float, float, float, float, float, float, float, float) override {}
    void PrintText(int, float, float, float, unsigned int, unsigned int, wchar_t const*) override {}
    void Flush() override {}
};

class Tolva_CommandConsole_IO_Default : public Tolva_CommandConsole_IO
{
public:
    Tolva_CommandConsole_IO_Default() = default;

    // The canvas every default panel draws with (null: the headless one).
    // The caller keeps it alive while it is installed.
    static void SetCanvas(Tolva_CommandConsole_Canvas* pxCanvas);
    static Tolva_CommandConsole_Canvas& GetCanvas();

    void Reset() override;
    void Update() override;
    void Render() override;
    void SetDown(bool bDown, bool bImmediate) override;
    void SetPartiallyDown(unsigned int uLines, bool bImmediate) override;
    void Scroll(bool bDown, bool bUnused) override;
    void SetTextScale(float fScale) override { m_fTextScale = fScale; }
    float GetTextScale() const override { return m_fTextScale; }
    void SetBorderX(float fBorder) override { m_fBorderX = fBorder; }
    void SetFullyDownPosY(float fY) override { m_fFullyDownPosY = fY; }
    float GetBorderX() const override { return m_fBorderX; }
    float GetFullyDownPosY() const override { return m_fFullyDownPosY; }
    void SetTexture(int iTexture) override { m_iTexture = iTexture; }
    void SetBackgroundColour(unsigned int uARGB) override { m_uBackgroundColour = uARGB; }
    void SetFont(char const* szFontName) override;
    bool SetFont(int iFontHandle) override;
    unsigned int GetLineSplitPoint(wchar_t const* wszText) override;
    float GetBottomY() const override { return m_fBottomY; }
    unsigned int GetFirstLineToDisplay() override { return m_uFirstLineToDisplay; }
    void SetFirstLineToDisplay(unsigned int uLine) override { m_uFirstLineToDisplay = uLine; }

    bool IsDown() const { return m_bDown; }
    bool IsPromptVisible() const { return m_bPromptVisible; }
    float GetTargetY() const { return m_fTargetY; }
    int GetTexture() const { return m_iTexture; }
    unsigned int GetBackgroundColour() const { return m_uBackgroundColour; }
    int GetFontHandle() const { return m_iFont; }
    bool IsCursorShown() const { return m_fCursorShownTimer != 0.0f; }

    static constexpr char const* kszBackgroundTexture = "\\console\\consbk.dds";

private:
    // The font to draw with: the stored handle, else the named font (stored
    // once resolved), else the default font; -1 when there is none.
    int ResolveFont();

    bool m_bDown = false;
    bool m_bPromptVisible = false;
    float m_fBottomY = 0.0f;
    float m_fTargetY = 0.0f;
    unsigned int m_uFirstLineToDisplay = 0;
    float m_fBorderX = 0.25f;           // in widths of the space character
    float m_fFullyDownPosY = 400.0f;
    int m_iTexture = -2;                // -2: load at the next render, -1: none
    unsigned int m_uBackgroundColour = 0xC0FFFFFFu;
    int m_iFont = -1;
    char const* m_szFontName = nullptr; // not owned
    float m_fTextScale = 0.75f;
    float m_fCursorHiddenTimer = 0.65f; // seconds
    float m_fCursorShownTimer = 0.0f;
};
