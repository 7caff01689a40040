#include "engine/app/Ads.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ft
{
AdService& Ads::Shared(Engine& engine)
{
    Ads& ads = engine.Service<Ads>();
    if (ads.installed)
        return *ads.installed;
    return engine.Service<HouseAds>();
}

HouseAds::HouseAds(Engine& engine) : EngineService(engine) {}

HouseAds::~HouseAds() = default;

void HouseAds::Initialise()
{
    if (ready)
        return;
    ready = true;
    nextAllowedAt = engine().time.time + playSecondsBetween;
    Log::Info("Ads: house advertising service ready (placeholder for the advertising service)");
}

void HouseAds::ShowInterstitial(std::function<void()> onClosed)
{
    if (!ready)
    {
        Log::Warning("Ads: interstitial requested before the advertising service was initialised; nothing shown");
        if (onClosed)
            onClosed();
        return;
    }
    if (onScreen)
    {
        // The one on screen already covers the game; a second would only stack on it.
        Log::Info("Ads: an interstitial is already on screen; this request shows nothing more");
        if (onClosed)
            onClosed();
        return;
    }
    Time& time = engine().time;
    if (time.time + 1e-6 < nextAllowedAt || !engine().HasScene())
    {
        if (engine().HasScene())
            Log::Info(shown == 0 ? tooEarlyLine : cappedLine);
        if (onClosed)
            onClosed();
        return;
    }
    ++shown;
    Log::Info(shownLine);
    nextAllowedAt = time.time + playSecondsBetween;
    if (!engine().headless)
        Gui::Get(engine()); // the pass that draws the panel
    closed = std::move(onClosed);
    onScreen = true;
    shownAt = time.unscaledTime;
    // The advert has the player's attention: game time, physics and the mission messages wait.
    heldTimeScale = time.timeScale;
    time.timeScale = 0.0f;
    BuildOverlay(engine().scene());
}

// The panel's canvas objects only take pointers (so touches meant for the game stop here, and the
// close button is a real button); the look is drawn in the label pass, above everything else.
void HouseAds::BuildOverlay(Scene& scene)
{
    if (!panelTexture)
    {
        panelTexture = std::make_shared<Texture2D>(1, 1, Color{0.07f, 0.08f, 0.11f, 0.97f});
        buttonTexture = std::make_shared<Texture2D>(1, 1, Color{0.85f, 0.85f, 0.88f, 1.0f});
        buttonPressedTexture = std::make_shared<Texture2D>(1, 1, Color{0.6f, 0.6f, 0.64f, 1.0f});
    }
    GameObject& root = scene.CreateObject("HouseInterstitial");
    root.AddComponent<Canvas>().sortingOrder = canvasOrder; // its rectangle is the whole screen
    root.AddComponent<Image>().color = Color::Clear();

    GameObject& close = scene.CreateObject("Close", &root.transform());
    RectTransform& rt = close.AddComponent<RectTransform>();
    const float side = std::max(48.0f, std::round(static_cast<float>(Screen::height()) * 0.11f));
    const float margin = std::round(side * 0.3f);
    rt.anchorMin = rt.anchorMax = rt.pivot = {1.0f, 1.0f};
    rt.sizeDelta = {side, side};
    rt.anchoredPosition = {-margin, -margin};
    close.AddComponent<Image>().color = Color::Clear();
    close.AddComponent<Button>().onClick.AddListener([this] { Close(); });

    panel = ObjectRef(&root);
    closeButton = ObjectRef(&close);
}

void HouseAds::Close()
{
    if (!onScreen)
        return;
    if (GameObject* o = panel.get())
        o->scene().Destroy(o);
    Finish();
}

void HouseAds::Finish()
{
    onScreen = false;
    // Play goes on at the time scale it had: a game the player had paused stays paused.
    if (engine().time.timeScale == 0.0f)
        engine().time.timeScale = heldTimeScale;
    panel = {};
    closeButton = {};
    std::function<void()> done = std::move(closed);
    closed = nullptr;
    if (done)
        done();
}

void HouseAds::BeginFrame()
{
    if (!onScreen)
        return;
    GameObject* o = panel.get();
    if (!o)
    {
        Finish(); // its scene went, or something destroyed it
        return;
    }
    // Before the canvases see this frame's pointers, so an expired panel catches none of them.
    if (engine().time.unscaledTime - shownAt + 1e-9 >= displaySeconds)
    {
        o->scene().DestroyImmediate(o);
        Finish();
    }
}

void HouseAds::SceneUnloading(Scene& scene)
{
    if (onScreen && panel && &panel->scene() == &scene)
        Finish();
}

void HouseAds::AfterGui()
{
    if (!onScreen || !panel || engine().headless)
        return;
    Gui* gui = engine().FindService<Gui>();
    if (!gui)
        return;
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    Gui::DrawTexture({0.0f, 0.0f, w, h}, panelTexture);

    GuiStyle title;
    title.fontSize = std::max(16, static_cast<int>(h / 10.0f));
    title.alignment = TextAnchor::MiddleCenter;
    GuiStyle body = title;
    body.fontSize = std::max(12, static_cast<int>(h / 22.0f));
    body.color = {0.8f, 0.82f, 0.86f, 1.0f};
    Gui::Label({0.0f, h * 0.22f, w, h * 0.16f}, "Advertisement", title);
    Gui::Label({w * 0.1f, h * 0.42f, w * 0.8f, h * 0.2f},
               "House interstitial\nPlaceholder for the advertising service", body);
    const double left = std::max(0.0, displaySeconds - (engine().time.unscaledTime - shownAt));
    Gui::Label({0.0f, h * 0.74f, w, h * 0.08f}, "Closes in " + std::to_string(static_cast<int>(std::ceil(left))) + " s",
               body);

    if (GameObject* close = closeButton.get())
    {
        // The button's own rectangle, turned from canvas pixels (bottom left) to GUI pixels (top left).
        const Rect r = close->GetComponent<RectTransform>()->ScreenRect();
        const Rect box{r.x, h - (r.y + r.height), r.width, r.height};
        const Button* button = close->GetComponent<Button>();
        Gui::DrawTexture(box, button && button->isPressed() ? buttonPressedTexture : buttonTexture);
        GuiStyle cross = title;
        cross.fontSize = std::max(12, static_cast<int>(r.height * 0.6f));
        cross.color = {0.1f, 0.1f, 0.12f, 1.0f};
        Gui::Label(box, "X", cross);
    }
}
} // namespace ft
