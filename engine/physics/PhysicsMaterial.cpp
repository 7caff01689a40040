/*
 * Supplies the surface settings that colliders share, read from a JSON file, built from arguments
 * or taken as one default, and merges the values of two touching surfaces. LoadAsset finds the
 * type in the registry and fills the fields through it, so the type must be registered before the
 * first file is loaded. A cache keyed by file name hands out the same object while someone still
 * holds it.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace ft
{
void PhysicsMaterial::Describe(TypeBuilder<PhysicsMaterial>& type)
{
    type.Field("name", &PhysicsMaterial::name)
        .Field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicsMaterial::staticFriction)
        .Field("bounciness", &PhysicsMaterial::bounciness)
        .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::LoadAsset(const std::string& fileName, std::string& error)
{
    // Weak pointers keep the cache from holding a material alive: once the last user lets go, the
    // next load reads the file again. The key is the name exactly as given.
    static std::map<std::string, std::weak_ptr<PhysicsMaterial>> loaded;
    if (auto it = loaded.find(fileName); it != loaded.end())
        if (auto shared = it->second.lock())
            return shared;

    std::ifstream in(fileName, std::ios::binary);
    if (!in)
    {
        error = fileName + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded())
    {
        error = fileName + ": not valid JSON";
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Global().Find<PhysicsMaterial>();
    if (!type)
    {
        error = "PhysicsMaterial is not registered";
        return nullptr;
    }
    LoadContext ctx;
    ctx.file = fileName;
    auto material = std::make_shared<PhysicsMaterial>();
    if (!j.is_object())
        ctx.Error("expected an object of PhysicsMaterial fields");
    else
        ReadFields(*type, material.get(), j, ctx);
    // An unnamed material takes its file's base name: "assets/ice.json" gives "ice".
    if (material->name.empty())
    {
        size_t slash = fileName.find_last_of('/');
        std::string base = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
        material->name = base.substr(0, base.rfind('.'));
    }
    // One recorded problem rejects the whole file. This comes before the cache is written, so a
    // failed load is tried afresh next time.
    if (ctx.HasErrors())
    {
        error.clear();
        for (const LoadProblem& p : ctx.problems)
            error += (error.empty() ? "" : "; ") + p.ToString();
        return nullptr;
    }
    loaded[fileName] = material;
    return material;
}

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::Create(std::string name, float dynamicFriction, float staticFriction,
                                                         float bounciness, Combine frictionCombine,
                                                         Combine bounceCombine)
{
    auto m = std::make_shared<PhysicsMaterial>();
    m->name = std::move(name);
    m->dynamicFriction = dynamicFriction;
    m->staticFriction = staticFriction;
    m->bounciness = bounciness;
    m->frictionCombine = frictionCombine;
    m->bounceCombine = bounceCombine;
    return m;
}

const PhysicsMaterial& PhysicsMaterial::Default()
{
    static const PhysicsMaterial material = [] {
        PhysicsMaterial m;
        m.name = "Default";
        return m;
    }();
    return material;
}

float PhysicsMaterial::CombineValues(float a, Combine modeA, float b, Combine modeB)
{
    // std::max compares the modes by their order in the enum, so reordering it changes results.
    // For 0.2 with Average and 0.8 with Minimum, Minimum wins and gives 0.2.
    switch (std::max(modeA, modeB))
    {
    case Combine::Average:
        return (a + b) * 0.5f;
    case Combine::Minimum:
        return std::min(a, b);
    case Combine::Multiply:
        return a * b;
    case Combine::Maximum:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}
} // namespace ft
