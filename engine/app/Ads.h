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

/// Our own interstitial, paced as a real interstitial service paces them on a phone: nothing in
/// the first minute of play (no advert before the player has seen the game) and at most one a
/// minute after that (a frequency cap), so the first start and quick reloads show none. One that
/// does come up is a full-screen panel with a close button that works at once; it holds the game
/// still while it is up (a real one takes the app's focus) and goes by itself after a few seconds
/// of unscaled time. It runs the same with or without a window, so recordings replay alike:
/// headless it is simply not drawn.
class HouseAds : public EngineService, public AdService
{
public:
    explicit HouseAds(Engine& engine);
    ~HouseAds() override;

    /// Seconds the panel stays up unless closed sooner (unscaled: the game is stopped under it).
    static constexpr double displaySeconds = 5.0;
    /// Seconds of play (game time) before the first interstitial, and between two.
    static constexpr double playSecondsBetween = 60.0;
    /// The panel's canvas is drawn above, and takes pointers before, every canvas of the game.
    static constexpr int canvasOrder = 32767;
    static constexpr const char* shownLine = "Ads: house interstitial shown (placeholder for the advertising service)";
    static constexpr const char* tooEarlyLine =
        "Ads: no interstitial yet (none in the first minute of play, before the player has seen the game)";
    static constexpr const char* cappedLine = "Ads: no interstitial (one was shown less than a minute of play ago)";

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
    /// Interstitials shown so far.
    int shownCount() const { return shown; }
    /// The panel's object in the active scene while it is up (its canvas, panel and close button).
    ObjectRef overlay() const { return panel; }
    /// Its close button while it is up.
    ObjectRef closeControl() const { return closeButton; }

private:
    void BuildOverlay(Scene& scene);
    /// Ends the interstitial: state first, then the caller's callback (which may ask for another).
    void Finish();

    bool ready = false;
    bool onScreen = false;
    int shown = 0;
    /// Unscaled time the panel came up.
    double shownAt = 0.0;
    /// Game time from which the next interstitial may come up.
    double nextAllowedAt = 0.0;
    /// The time scale to give back when the panel goes.
    float heldTimeScale = 1.0f;
    std::function<void()> closed;
    ObjectRef panel;
    ObjectRef closeButton;
    std::shared_ptr<Texture> panelTexture;
    std::shared_ptr<Texture> buttonTexture;
    std::shared_ptr<Texture> buttonPressedTexture;
};
} // namespace ft
