/*
 * Turns a live scene into the JSON document of a level and writes it to disk. Save makes one
 * Writer, which writes the settings and then walks from each root object down through its
 * components and children. References met on the way go through the writer's LevelSaveContext,
 * which turns them into paths from the root. The writer moves the context's `pointer` along as it
 * goes, so that a problem names its place in the output. Problems do not stop the walk: they
 * collect in the caller's list.
 */
#include "engine/level/LevelSaver.h"

#include "engine/level/LevelFormat.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/LevelSettings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>

namespace ft
{
namespace
{
using json = nlohmann::json;

/// References come out as paths from the level root, as the loader reads them.
class LevelSaveContext final : public SaveContext
{
public:
    // Counts the roots by name once, so that PathOf can check a root name with one lookup. The
    // counts go stale if roots are added or renamed while this context lives.
    LevelSaveContext(const Scene& s, std::vector<LoadProblem>& found) : scene(s), problems(found)
    {
        for (GameObject* root : scene.RootObjects())
            ++rootNames[root->name];
    }

    std::string pointer; ///< Of the value being written, for problems.

    json WriteObjectRef(const GameObject* object) override
    {
        std::string path;
        if (!object || !PathOf(*object, path))
            return nullptr;
        return {{"ref", path}};
    }

    json WriteComponentRef(const Component* component) override
    {
        std::string path;
        if (!component || !PathOf(component->gameObject(), path))
            return nullptr;
        const GameObject& owner = component->gameObject();
        // A transform is written as the bare object path, the same form WriteObjectRef gives.
        if (component == &owner.transform())
            return {{"ref", path}};
        const TypeInfo* type = component->GetType();
        if (!type)
        {
            Problem("a reference to a component of an unregistered class on '" + path + "' is written as null");
            return nullptr;
        }
        // Counts the earlier components on the owner that are of this class or derive from it. The
        // second of two components of one class gets 1; the first gets 0, which is left out below.
        // The order of components() thus decides which one a saved reference means.
        int index = 0;
        for (auto& other : owner.components())
        {
            if (other.get() == component)
                break;
            if (ComponentRef<Component>(other.get()) && other->GetType() && other->GetType()->IsA(type))
                ++index;
        }
        json ref = {{"ref", path}, {"component", type->name}};
        if (index > 0)
            ref["index"] = index;
        return ref;
    }

    void Problem(std::string message) { problems.push_back({scene.levelFile, pointer, std::move(message)}); }

private:
    // Returns false where the caller must write null. An ambiguous path still returns true: it is
    // written, with a problem recorded beside it.
    bool PathOf(const GameObject& object, std::string& path)
    {
        // No problem is recorded here, so a reference to a destroyed object becomes null silently.
        if (object.IsDestroyed())
            return false;
        if (&object.scene() != &scene)
        {
            Problem("a reference to '" + object.name + "' of another scene is written as null");
            return false;
        }
        std::vector<const GameObject*> chain;
        for (const Transform* t = &object.transform(); t; t = t->parent())
            chain.push_back(&t->gameObject());
        // The chain runs from the object up to its root, so it is read backwards: Lamp under Room
        // gives "/Room/Lamp".
        path.clear();
        bool ambiguous = false;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        {
            const GameObject& o = **it;
            path += "/" + o.name;
            int sameName = 0;
            if (const Transform* parent = o.transform().parent())
            {
                for (const Transform* sibling : parent->children())
                    sameName += sibling->gameObject().name == o.name ? 1 : 0;
            }
            else
                sameName = rootNames[o.name];
            // Every step must be unique, not just the last: two roots named Room make "/Room/Lamp"
            // ambiguous even with a single Lamp. A slash inside a name would look like one more
            // step.
            ambiguous |= sameName > 1 || o.name.find('/') != std::string::npos || o.name.empty();
        }
        if (ambiguous)
            Problem("the path '" + path + "' does not name exactly one object; give the objects on it distinct names");
        return true;
    }

    const Scene& scene;
    std::vector<LoadProblem>& problems;
    std::unordered_map<std::string, int> rootNames;
};

class Writer
{
public:
    Writer(const Scene& s, std::vector<LoadProblem>& found) : context(s, found) {}

    // Writes one object and, by recursion, its subtree. The caller sets context.pointer to the
    // object's place first; it is put back before returning.
    json Object(const GameObject& o)
    {
        json j = json::object();
        j["name"] = o.name;
        // From here to the scale, a value is written only when it differs from the one tested, so
        // a missing key has to be read back as exactly that value.
        if (o.tag != "Untagged")
            j["tag"] = o.tag;
        if (o.layer() != 0)
            j["layer"] = o.layer();
        if (!o.activeSelf())
            j["active"] = false;
        const Transform& t = o.transform();
        if (t.localPosition() != Vec3(0.0f))
            j["position"] = FieldCodec<Vec3>::Write(t.localPosition(), context);
        if (t.localRotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f))
            j["rotation"] = FieldCodec<Quat>::Write(t.localRotation(), context);
        if (t.localScale() != Vec3(1.0f))
            j["scale"] = FieldCodec<Vec3>::Write(t.localScale(), context);

        std::string objectPointer = context.pointer;
        json components = json::array();
        for (auto& c : o.components())
        {
            // The transform is skipped because its values are already on the object itself.
            if (c.get() == &t || !ComponentRef<Component>(c.get()))
                continue;
            // Numbered by what has been written so far, not by the place in components(), so
            // skipped components leave no gap in the pointers.
            context.pointer = objectPointer + "/components/" + std::to_string(components.size());
            const TypeInfo* type = c->GetType();
            if (!type || !type->create)
            {
                context.Problem("a component of an unregistered class on '" + o.Path() + "' cannot be saved");
                continue;
            }
            json entry = WriteFields(*type, c.get(), context);
            // A field called "type" would clash with the class name: such classes keep their values under "fields".
            if (entry.contains("type"))
                entry = {{"fields", std::move(entry)}};
            entry["type"] = type->name;
            // A class with its own "enabled" field keeps that key for the field.
            if (!c->enabled() && !type->FindField("enabled"))
                entry["enabled"] = false;
            components.push_back(std::move(entry));
        }
        if (!components.empty())
            j["components"] = std::move(components);

        json children = json::array();
        for (const Transform* child : t.children())
        {
            if (child->gameObject().IsDestroyed())
                continue;
            context.pointer = objectPointer + "/children/" + std::to_string(children.size());
            children.push_back(Object(child->gameObject()));
        }
        if (!children.empty())
            j["children"] = std::move(children);
        context.pointer = objectPointer;
        return j;
    }

    json Settings(const LevelSettings& s)
    {
        context.pointer = "/settings";
        json layers = json::object();
        for (int i = 0; i < LevelSettings::layerCount; ++i)
        {
            // Only layer 0 named "Default" goes unsaid; the same name on another layer is written.
            const std::string& name = s.LayerToName(i);
            if (!name.empty() && !(i == 0 && name == "Default"))
                layers[std::to_string(i)] = name;
        }
        json out = {{"gravity", FieldCodec<Vec3>::Write(s.gravity, context)},
                    {"fixedStep", s.fixedStep},
                    {"layers", std::move(layers)},
                    {"navigation", WriteFields(level::NavigationType(), &s.navigation, context)},
                    {"render", WriteFields(level::RenderType(), &s.render, context)}};
        if (!s.ignoredCollisions.empty())
        {
            // By name where the level names the layer, so the file reads as it was written.
            json pairs = json::array();
            for (const std::array<int, 2>& pair : s.ignoredCollisions)
            {
                json p = json::array();
                for (int layer : pair)
                {
                    // With layer 0 named "Default" and layer 9 unnamed, the pair 0, 9 becomes
                    // ["Default", 9].
                    const std::string& name = s.LayerToName(layer);
                    p.push_back(name.empty() ? json(layer) : json(name));
                }
                pairs.push_back(std::move(p));
            }
            out["collisions"] = std::move(pairs);
        }
        return out;
    }

    LevelSaveContext context;
};
} // namespace

// Returns a document even when problems were added, so callers have to check the list.
json LevelSaver::Save(const Scene& scene, std::vector<LoadProblem>& problems)
{
    Writer writer(scene, problems);
    json doc = json::object();
    doc["format"] = LevelLoader::formatVersion;
    doc["settings"] = writer.Settings(LevelInfo::Settings(scene));
    json objects = json::array();
    for (GameObject* root : scene.RootObjects())
    {
        writer.context.pointer = "/objects/" + std::to_string(objects.size());
        objects.push_back(writer.Object(*root));
    }
    doc["objects"] = std::move(objects);
    return doc;
}

bool LevelSaver::SaveFile(const Scene& scene, const std::string& fileName, std::vector<LoadProblem>& problems)
{
    // Only problems added from here on count, so a list that already holds some does not make the
    // save fail. Problems from Save make the result false, yet the file is still written.
    size_t before = problems.size();
    std::string text = Save(scene, problems).dump(2) + "\n";
    std::string temporary = fileName + ".tmp";
    {
        // Writing goes to a temporary file, so a failed write leaves the old level untouched. The
        // enclosing block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered text out now, so that a failure such as a full disk shows in the test
        // below.
        out.flush();
        if (!out)
        {
            problems.push_back({fileName, "", std::string("cannot write the level file: ") + std::strerror(errno)});
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0)
    {
        problems.push_back({fileName, "", std::string("cannot write the level file: ") + std::strerror(errno)});
        std::remove(temporary.c_str());
        return false;
    }
    return problems.size() == before;
}
} // namespace ft
