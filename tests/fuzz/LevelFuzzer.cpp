// Feeds arbitrary bytes to the level loader as a level file. It must report problems, never crash,
// leak or touch memory it does not own. A few component classes give the fields something to bind to.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/LevelSaver.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ft::fuzz
{
struct FuzzAsset
{
    static std::shared_ptr<FuzzAsset> LoadAsset(const std::string&, std::string&) { return std::make_shared<FuzzAsset>(); }
};

struct FuzzRecord
{
    int count = 0;
    ObjectRef target;
    static void Describe(TypeBuilder<FuzzRecord>& type)
    {
        type.Field("count", &FuzzRecord::count).Field("target", &FuzzRecord::target);
    }
};

class FuzzMover : public Component
{
public:
    enum class Mode
    {
        Idle,
        Run
    };
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    Mode mode = Mode::Idle;
    Vec3 point{0.0f};
    Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint;
    Curve curve;
    std::vector<float> weights;
    FuzzRecord record;
    std::vector<FuzzRecord> records;
    ObjectRef target;
    ComponentRef<FuzzMover> partner;
    TransformRef anchor;
    std::vector<ObjectRef> route;
    AssetRef<FuzzAsset> sound;
    static void Describe(TypeBuilder<FuzzMover>& type)
    {
        type.Field("speed", &FuzzMover::speed)
            .Field("flag", &FuzzMover::flag)
            .Field("label", &FuzzMover::label)
            .Field("mode", &FuzzMover::mode)
            .Field("point", &FuzzMover::point)
            .Field("turn", &FuzzMover::turn)
            .Field("tint", &FuzzMover::tint)
            .Field("curve", &FuzzMover::curve)
            .Field("weights", &FuzzMover::weights)
            .Field("record", &FuzzMover::record)
            .Field("records", &FuzzMover::records)
            .Field("target", &FuzzMover::target)
            .Field("partner", &FuzzMover::partner)
            .Field("anchor", &FuzzMover::anchor)
            .Field("route", &FuzzMover::route)
            .Field("sound", &FuzzMover::sound);
    }
};

class FuzzBase : public Component
{
public:
    int value = 0;
    virtual void Act() = 0;
    static void Describe(TypeBuilder<FuzzBase>& type) { type.Field("value", &FuzzBase::value); }
};

class FuzzDerived : public FuzzBase
{
public:
    void Act() override {}
    static void Describe(TypeBuilder<FuzzDerived>& type) { type.Base<FuzzBase>(); }
};

void Register()
{
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<Transform>("Transform");
    r.Enum<FuzzMover::Mode>({"Idle", "Run"});
    r.Record<FuzzRecord>("FuzzRecord");
    r.Add<FuzzMover>("FuzzMover");
    r.Add<FuzzBase>("FuzzBase");
    r.Add<FuzzDerived>("FuzzDerived", "fuzz");
}
} // namespace ft::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ft::Log::SetConsole(false);
    ft::fuzz::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ft::Engine engine;
    std::vector<ft::LoadProblem> problems;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<ft::Scene> scene = ft::LevelLoader::BuildFromText(engine, text, "fuzz.json", problems);
    if (scene)
    {
        // Whatever loads must also save and load again.
        std::vector<ft::LoadProblem> saveProblems;
        std::string saved = ft::LevelSaver::Save(*scene, saveProblems).dump();
        std::vector<ft::LoadProblem> again;
        std::unique_ptr<ft::Scene> copy = ft::LevelLoader::BuildFromText(engine, saved, "saved.json", again);
        if (!copy && saveProblems.empty())
            __builtin_trap(); // a clean save that does not load back is a saver or loader bug
        engine.SetScene(std::move(scene));
        engine.Frame(1.0 / 60.0);
    }
    return 0;
}
