#pragma once
// The advertising layer: the one small interface the game asks for adverts through, the engine's
// shared instance of it, and our own "house" service. The house service stands in wherever no
// advertising mediation service is built in (desktop builds, test machines); a phone build
// installs its platform's service with Ads::Install and nothing else changes.
#include "engine/scene/FrameHooks.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>

namespace ft
{
class Engine;
class Texture;

/// What the game needs of an advertising service.
class AdService
{
public:
    virtual ~AdService() = default;
    /// Starts the service; asking again is harmless.
    virtual void Initialise() = 0;
    /// Puts a full-screen advert up without waiting for it. `onClosed` (may be empty) is called
    /// once, when the advert has gone or when none could be shown.
    virtual void ShowInterstitial(std::function<void()> onClosed = {}) = 0;
};

/// Holds the engine's one shared advertising service.
class Ads : public EngineService
{
public:
    explicit Ads(Engine& engine) : EngineService(engine) {}
    /// The shared instance: the installed service, else the house one.
    static AdService& Shared(Engine& engine);
    /// Replaces the shared instance (null: back to the house service).
    void Install(std::unique_ptr<AdService> service) { installed = std::move(service); }

private:
    std::unique_ptr<AdService> installed;
};

/// Our own interstitial: a full-screen panel over the game for a few seconds (unscaled time) with
/// a close button, saying it is a placeholder. Headless it writes an information line instead.
/// The game loop never waits for it, and game time is left alone.
class HouseAds : public EngineService, public AdService
{
public:
    explicit HouseAds(Engine& engine);
    ~HouseAds() override;

    /// Seconds the panel stays up unless closed sooner (unscaled: a paused game still sees it go).
    static constexpr double displaySeconds = 5.0;
    /// The panel's canvas is drawn above, and takes pointers before, every canvas of the game.
    static constexpr int canvasOrder = 32767;
    static constexpr const char* shownLine = "Ads: house interstitial shown (placeholder for the advertising service)";

    /// Just before the label pass draws, so the panel lies over everything of that pass too.
    int Order() const override { return 990; }
    void BeginFrame() override;
    void AfterGui() override;
    void SceneUnloading(Scene& scene) override;

    void Initialise() override;
    void ShowInterstitial(std::function<void()> onClosed = {}) override;
    /// Takes the panel down (the close button does this).
    void Close();

    bool initialised() const { return ready; }
    bool showing() const { return onScreen; }
    /// Interstitials shown so far (headless ones included).
    int shownCount() const { return shown; }
    /// The panel's object in the active scene while it is up (its canvas, panel and close button).
    ObjectRef overlay() const { return panel; }

private:
    void BuildOverlay(Scene& scene);
    /// Ends the interstitial: state first, then the caller's callback (which may ask for another).
    void Finish();

    bool ready = false;
    bool onScreen = false;
    int shown = 0;
    double shownAt = 0.0;
    std::function<void()> closed;
    ObjectRef panel;
    ObjectRef closeButton;
    std::shared_ptr<Texture> panelTexture;
    std::shared_ptr<Texture> buttonTexture;
    std::shared_ptr<Texture> buttonPressedTexture;
};
} // namespace ft
