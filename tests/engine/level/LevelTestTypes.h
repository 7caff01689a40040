#pragma once
// Small component classes the level tests register: one field of every codec kind, a mover that
// records its lifecycle, and an abstract base with a derived class.
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace ft::leveltest
{
/// What the movers saw, in order: "create Hunter speed=4.5 target=Eyes", "start Hunter".
std::vector<std::string>& Events();

class LevelTestAsset
{
public:
    std::string fileName;
    static std::shared_ptr<LevelTestAsset> LoadAsset(const std::string& fileName, std::string& error);
};

class LevelTestMover : public Component
{
public:
    float speed = 1.0f;
    ObjectRef target;
    ComponentRef<LevelTestMover> partner;
    int ticks = 0; // run-time state, not registered

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float) override { ++ticks; }
    static void Describe(TypeBuilder<LevelTestMover>& type);
};

class LevelTestBase : public Component
{
public:
    int baseValue = 0;
    virtual int Total() const = 0;
    static void Describe(TypeBuilder<LevelTestBase>& type);
};

class LevelTestDerived : public LevelTestBase
{
public:
    int ownValue = 0;
    int Total() const override { return baseValue + ownValue; }
    static void Describe(TypeBuilder<LevelTestDerived>& type);
};

/// Registered with a module name, for "module.Name" lookups.
class LevelTestQualified : public LevelTestDerived
{
public:
    static void Describe(TypeBuilder<LevelTestQualified>& type) { type.Base<LevelTestDerived>(); }
};

/// Has a field named "type", like an image's fill type, which a component entry keeps under "fields".
class LevelTestTyped : public Component
{
public:
    enum class Kind
    {
        Simple,
        Filled
    };
    Kind type = Kind::Simple;
    float amount = 1.0f;
    static void Describe(TypeBuilder<LevelTestTyped>& type);
};

struct LevelTestRecord
{
    int count = 0;
    std::string label;
    Vec3 offset{0.0f};
    ObjectRef target;
    static void Describe(TypeBuilder<LevelTestRecord>& type);
};

class LevelTestAllKinds : public Component
{
public:
    enum class Mode
    {
        Idle,
        Patrol,
        Chase
    };
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Mode mode = Mode::Idle;
    Mode fallback = Mode::Idle;
    Vec2 v2{0.0f};
    Vec3 v3{0.0f};
    Vec4 v4{0.0f};
    Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    Curve curve;
    std::vector<float> weights;
    std::vector<Vec3> points;
    LevelTestRecord settings;
    std::vector<LevelTestRecord> records;
    ObjectRef target;
    ComponentRef<LevelTestMover> mover;
    TransformRef anchor;
    ComponentRef<Component> anyComponent;
    ComponentRef<LevelTestBase> base;
    std::vector<ObjectRef> route;
    AssetRef<LevelTestAsset> sound;
    static void Describe(TypeBuilder<LevelTestAllKinds>& type);
};

/// Registers the classes above once per process (registering twice would free live type records).
void RegisterLevelTestTypes();
} // namespace ft::leveltest
