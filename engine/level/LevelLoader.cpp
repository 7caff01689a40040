// Level loading, in the order the frame loop relies on:
//   1. parse the level (and each template file once per load), checking every key;
//   2. create every object and component with its defaults (creation steps held in a batch);
//   3. apply the values written in the files (template first, then each override outward), resolving
//      references as they are read: every object exists by then, so forward references work;
//   4. with no problem found, end the batch: creation steps run in file order; starts come on the
//      first frame. With any problem, the half-built scene is thrown away.
//
// Sections (marked "// ---"): the builder and the level's top keys; Settings; Objects (and templates);
// Components (and overrides); References and assets; LevelLoader.
#include "engine/level/LevelLoader.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/level/JsonText.h"
#include "engine/level/LevelFormat.h"
#include "engine/level/LevelSettings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace ft
{
namespace
{
using json = nlohmann::json;

// Deeper nesting than this is a broken (or hostile) file, not a level.
constexpr int maxNesting = 128;
// Templates placing templates multiply: counted before anything is built, so a file that would
// make billions of objects is refused before the memory is spent.
constexpr uint64_t maxObjects = 1000000;

// Has to list the same keys that BuildObject and ApplyObjectKey accept; it is only text, so
// nothing else ties them together.
const char* const objectKeysHint =
    "expected name, tag, layer, active, position, rotation, scale, components, children, template or override";

/// One template file, read and parsed at most once per load.
struct TemplateFile
{
    std::string name; ///< As shown in problems: "levels/templates/grunt.json".
    // Value jobs keep pointers into this document, so it must stay alive and unchanged until
    // RunJobs has finished.
    json doc;
    // Set once the file has been read; parsed additionally needs valid JSON without repeated keys.
    // When outside is set, the file was not opened and both stay false.
    bool found = false;
    bool parsed = false;
    bool outside = false; ///< Reached through a link that leaves levels/.
    std::string readError;
};

// Counts the single-character insertions, deletions and replacements that turn a into b:
// "AtackState" and "AttackState" are 1 apart. One row of the usual table is enough, as each row
// depends only on the one before it.
size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        // The row is overwritten in place, so the old value up and to the left has to be carried
        // along separately.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// " (did you mean 'AttackState'?)" for a near miss among the registered component classes.
std::string ClassSuggestion(std::string_view wrong)
{
    const TypeInfo* best = nullptr;
    // One more than the largest distance accepted, since the comparison below is strict. Names of
    // up to 11 letters allow 2 edits, a name of 16 letters allows 4. On a tie the class listed
    // first is kept.
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 4) + 1;
    for (const TypeInfo* t : TypeRegistry::Global().All())
    {
        if (!t->isComponent)
            continue;
        size_t d = EditDistance(wrong, t->name);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = t;
        }
    }
    return best ? " (did you mean '" + best->name + "'?)" : std::string();
}

/// True when `path`, with every link resolved, lies inside `folder` (also resolved). A path that
/// does not exist yet is judged by the part of it that does.
bool InsideFolder(const std::string& path, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error while resolving either path counts as not inside, so a path that cannot be judged
    // is refused.
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Compares whole path elements and not characters: "/game/levels2/a.json" does not lie in
    // "/game/levels", although the text begins the same. The folder contains the path when all of
    // its elements were matched.
    auto [baseEnd, realAt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return baseEnd == base.end();
}

bool IsTransform(const TypeInfo& type) { return type.cppType == std::type_index(typeid(Transform)); }

// The file name without folder and extension: "levels/town.json" gives "town". An empty path gives
// "Level".
std::string SceneNameOf(const std::string& file)
{
    std::string stem = std::filesystem::path(file).stem().string();
    return stem.empty() ? std::string("Level") : stem;
}

// Created on first use, so a check can be registered even during static initialisation. The vector
// keeps the order of registration, which is the order in which Build runs the checks.
std::vector<std::pair<std::string, LevelLoader::SceneCheck>>& SceneChecks()
{
    static std::vector<std::pair<std::string, LevelLoader::SceneCheck>> checks;
    return checks;
}

/// Reads one level and builds its scene; also the LoadContext through which field values are read.
class LevelBuilder final : public LoadContext
{
public:
    explicit LevelBuilder(Engine& e) : engine(e) {}

    std::unique_ptr<Scene> Build(std::string_view text, const std::string& fileName);

    void ReadObjectRef(const json& j, std::function<void(GameObject*)> assign) override;
    void ReadComponentRef(const json& j, std::string_view typeName, std::function<bool(Component*)> accepts,
                          std::function<void(Component*)> assign) override;
    std::string ResolveAsset(std::string_view assetPath) override;

private:
    /// Field values to apply once every object exists. A level of thousands of agents makes tens
    /// of thousands of these: the file name is shared and the pointer sits in one text buffer.
    struct ValueJob
    {
        Component* component;
        const TypeInfo* type;
        // Points into the level's document or a template's, and both have to outlive the job.
        const json* values;
        // Points at an element of jobFiles; an unordered_set leaves its elements in place when it
        // grows.
        const std::string* file;
        uint32_t pointerAt;
        uint32_t pointerLength;
        // The scopeRoot at the time the job was made. RunJobs puts it back, so "." means the
        // template root around the place where the value was written.
        GameObject* scope;
        bool componentEntry; ///< A whole {"type": ...} entry (else an override's "fields").
    };
    void AddJob(Component& component, const TypeInfo* type, const json& values, bool componentEntry);

    void CheckFormat(const json& v);
    void ReadSettings(const json& j);
    void ReadLayers(const json& j);
    void ReadCollisions(const json& j);
    int ReadLayerValue(const json& v);
    void ReadRender(const json& j);
    void BuildObjects(const json& list, Transform* parent, int depth);
    // fileRoot is true for the top object of a template file, where a "format" key is allowed and
    // a new "." scope begins.
    GameObject* BuildObject(const json& j, Transform* parent, int depth, bool fileRoot);
    GameObject* Instance(const json& templateName, Transform* parent, int depth);
    TemplateFile& Template(const std::string& path);
    /// How many objects `j` makes once its templates are expanded (saturating past maxObjects).
    uint64_t CountObjects(const json& j, int depth);
    bool CheckObjectCount(const json& objects);
    void CheckNavigation();
    bool ApplyObjectKey(const std::string& key, const json& v, GameObject& object);
    void BuildComponents(const json& list, GameObject& object);
    void ApplyOverrides(const json& list, GameObject& instance);
    void ApplyOverride(const json& entry, GameObject& instance);
    void RunJobs();
    void WarnIfActive(const GameObject* original);
    void ApplyValues(Component& component, const TypeInfo& type, const json& values, bool componentEntry);
    bool ReadIndex(const json& v, int& index);
    const TypeInfo* ComponentType(const json& v, bool toAdd);
    Component* NthComponent(GameObject& object, const TypeInfo& type, int index) const;
    bool ParseRef(const json& j, bool component, std::string_view& path, const json*& componentType, int& index);
    GameObject* ResolvePath(std::string_view path, std::string& error);
    /// The object a reference names (its shape checked first); null after reporting the problem.
    GameObject* RefTarget(const json& j, bool component, std::string_view& path, const json*& componentType,
                          int& index);
    /// Names joined by '/' walked down from `base`; `shown` is the path as written, for the error.
    GameObject* FindInside(GameObject& base, std::string_view relative, std::string_view shown,
                           std::string& error) const;

    Engine& engine;
    std::unique_ptr<Scene> scene;
    // Begins with the defaults, is changed by ReadSettings and is copied into the scene's
    // LevelInfo only after everything else succeeded.
    LevelSettings settings;
    /// The root of the template instance that the value being read is written in; "." paths start
    /// here. Null while reading the level file itself.
    GameObject* scopeRoot = nullptr;
    // The templates being instantiated right now, outermost first. Instance searches it for
    // cycles, and BuildObject takes a non-empty stack as the sign of being inside a template.
    std::vector<std::string> templateStack;
    // Keyed by the path as written in "template". Entries are kept until the jobs have run, since
    // nested instances and jobs refer to them in the meantime.
    std::unordered_map<std::string, std::unique_ptr<TemplateFile>> templates;
    // Objects made by one instance of each template, root included; 0 when the file could not be
    // used. It spares CountObjects from walking a template again for each instance.
    std::unordered_map<std::string, uint64_t> templateCounts;
    std::vector<std::string> countingStack;
    std::vector<ValueJob> jobs;
    std::unordered_set<std::string> jobFiles;
    // The pointers of all jobs, one after another without separators; each job knows its own
    // offset and length.
    std::string jobPointers;
    /// While the jobs run every object exists and no name changes: a parent with many children
    /// gets an index of them by name, so that thousands of references into it cost no more than
    /// one each (looked up one by one, each would walk all the children).
    struct ChildIndex
    {
        // Each name with its first child and the number of children that share it. The keys are
        // views of the objects' own names, so no object may be renamed while an index exists.
        std::unordered_map<std::string_view, std::pair<GameObject*, int>> byName;
    };
    bool indexChildren = false;
    // Mutable because ChildNamed is const but fills an index on the first lookup in a parent.
    mutable std::unordered_map<const GameObject*, ChildIndex> childIndexes;
    /// The child of `parent` named `name` when it has exactly one; `count` says how many it has.
    GameObject* ChildNamed(GameObject& parent, std::string_view name, int& count) const;
    // The last "active" value written for each object. Waiting until all objects are built lets an
    // instance or an override replace what the template said before SetActive is called.
    std::unordered_map<GameObject*, bool> activeWanted;
    std::unordered_map<std::string, std::vector<GameObject*>> rootsByName;
};

// Runs the whole load: parse, settings, object count, objects, values, scene checks, and finally
// the handover. Structural failures return at once, while most other problems only get recorded,
// so that one run reports as many of them as possible. Null means that problems holds the reason.
std::unique_ptr<Scene> LevelBuilder::Build(std::string_view text, const std::string& fileName)
{
    file = fileName;
    json doc;
    if (!ParseJsonText(text, fileName, doc, problems, &unlistedProblems))
        return nullptr;
    if (!doc.is_object())
    {
        Error("expected a level {\"format\": 1, \"settings\": {...}, \"objects\": [...]}");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "settings" && it.key() != "objects")
        {
            Scope scope(*this, it.key());
            Error("unknown key of a level; expected format, settings or objects");
        }
    if (auto f = doc.find("format"); f == doc.end())
        Error("missing \"format\": 1");
    else
    {
        // Comparing the number of problems before and after tells whether the call reported
        // something, as CheckFormat itself returns nothing.
        size_t before = problems.size();
        CheckFormat(*f);
        // Another format's objects cannot be read as this one's.
        if (problems.size() != before)
            return nullptr;
    }
    // Settings come before objects because an object's "layer" may be a name, which can be looked
    // up only after ReadLayers has stored it.
    if (auto s = doc.find("settings"); s != doc.end())
        ReadSettings(*s);
    if (auto objects = doc.find("objects"); objects != doc.end() && !CheckObjectCount(*objects))
        return nullptr;

    // From here on an early return leaves the unfinished scene in this builder, to be destroyed
    // along with it.
    scene = std::make_unique<Scene>(engine, SceneNameOf(fileName));
    scene->levelFile = fileName;
    scene->BeginBatch();
    if (auto objects = doc.find("objects"); objects != doc.end())
    {
        Scope scope(*this, "objects");
        BuildObjects(*objects, nullptr, 0);
    }
    // Entries that ended up true need no call; only the false ones are acted on.
    for (auto& [object, active] : activeWanted)
        if (!active)
            object->SetActive(false);
    // Filled after the whole tree is built, because a "name" key or an override may rename a root
    // until then, and before RunJobs, because absolute reference paths are looked up here.
    for (GameObject* root : scene->RootObjects())
        rootsByName[root->name].push_back(root);
    RunJobs();
    if (HasErrors())
        return nullptr;
    // The parsed text is not read again: freed now, its memory serves the creation steps below.
    doc = nullptr;
    jobs = {};
    jobPointers = {};
    templates.clear();
    rootsByName.clear();
    // The jobs left file and pointer at the last value they applied. Both go back to the level, so
    // that problems found by the scene checks are not blamed on a template.
    file = fileName;
    pointer.clear();
    // The checks see every object with its final values while the creation steps are still held
    // back, and an error from any of them rejects the level.
    for (auto& [name, check] : SceneChecks())
        check(*scene, settings, *this);
    if (HasErrors())
        return nullptr;

    // Reached only without errors, so a failed load leaves the engine's physics step as it was.
    // Settings and step are in place before EndBatch, which lets the creation steps rely on them.
    LevelInfo& info = scene->System<LevelInfo>();
    info.settings = settings;
    info.file = fileName;
    engine.time.fixedDeltaTime = settings.fixedStep;
    scene->EndBatch();
    // The move has to be written out: scene is a member, and returning a member does not move it
    // implicitly.
    return std::move(scene);
}

// Only an integer can match, so 1.0 or "1" gets the second message. It serves the level file and,
// where the key is present, the root of a template.
void LevelBuilder::CheckFormat(const json& v)
{
    Scope scope(*this, "format");
    if (v.is_number_integer() && v.get<long long>() == LevelLoader::formatVersion)
        return;
    if (v.is_number_integer())
        Error("this is a level of format " + std::to_string(v.get<long long>()) + "; this game reads format 1");
    else
        Error("expected 1 (the level format this game reads)");
}

// --- Settings ----------------------------------------------------------------------------------

void LevelBuilder::ReadSettings(const json& j)
{
    Scope scope(*this, "settings");
    // Held back until the loop ends. The JSON object iterates in sorted key order, so "collisions"
    // comes before "layers" wherever the file puts it.
    const json* collisions = nullptr;
    if (!j.is_object())
    {
        Error("expected an object of level settings");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        const std::string& key = it.key();
        const json& v = it.value();
        Scope item(*this, key);
        if (key == "gravity")
            FieldCodec<Vec3>::Read(settings.gravity, v, *this);
        else if (key == "fixedStep")
        {
            float step = settings.fixedStep;
            size_t before = problems.size();
            FieldCodec<float>::Read(step, v, *this);
            // The range is tested only if reading the number reported nothing, which avoids two
            // messages for one value. Written as a negated condition, it also rejects NaN, for
            // which both comparisons are false.
            if (problems.size() == before && !(step > 0.0f && step <= 1.0f))
                Error("expected the physics step in seconds, above 0 and at most 1");
            else
                settings.fixedStep = step;
        }
        else if (key == "layers")
            ReadLayers(v);
        else if (key == "collisions")
            collisions = &v; // names the layers, so it waits until they are all known
        else if (key == "navigation")
        {
            if (v.is_object())
            {
                // The ranges are checked only when all the fields were read without a new problem,
                // so a wrongly typed value is not judged a second time.
                size_t before = problems.size();
                ReadFields(level::NavigationType(), &settings.navigation, v, *this);
                if (problems.size() == before)
                    CheckNavigation();
            }
            else
                Error("expected an object of navigation settings");
        }
        else if (key == "render")
        {
            if (v.is_object())
                ReadRender(v);
            else
                Error("expected an object of render settings");
        }
        else
            Error("unknown setting; expected gravity, fixedStep, layers, collisions, navigation or render");
    }
    if (collisions)
    {
        Scope item(*this, "collisions");
        ReadCollisions(*collisions);
    }
}

// Reads the fields, then checks those that have limits. A value outside its limits is reported and
// replaced by the default, so the settings hold a usable number even though the level is refused.
void LevelBuilder::ReadRender(const json& j)
{
    size_t before = problems.size();
    ReadFields(level::RenderType(), &settings.render, j, *this);
    if (problems.size() != before)
        return;
    const RenderLevelSettings defaults;
    if (!(settings.render.shadowMapSize >= 256 && settings.render.shadowMapSize <= 4096))
    {
        Scope field(*this, "shadowMapSize");
        Error("expected the shadow map's size from 256 to 4096 texels");
        settings.render.shadowMapSize = defaults.shadowMapSize;
    }
    if (!(settings.render.shadowDistance > 0.0f))
    {
        Scope field(*this, "shadowDistance");
        Error("expected the shadowed distance in metres, above 0");
        settings.render.shadowDistance = defaults.shadowDistance;
    }
}

// [["PlayerHitZone", "Mission"], [9, 12]]: pairs of layers whose colliders do not touch.
void LevelBuilder::ReadCollisions(const json& j)
{
    if (!j.is_array())
    {
        Error("expected a list of layer pairs that do not touch, such as [[\"LocalPlayer\", \"Terrain\"]]");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i)
    {
        Scope item(*this, std::to_string(i));
        const json& pair = j[i];
        if (!pair.is_array() || pair.size() != 2)
        {
            Error("expected a pair of layers: [\"A\", \"B\"]");
            continue;
        }
        // Both sides are read before either is judged, so a pair with two unknown layers gives two
        // messages. With "Terrain" as layer 8, ["Terrain", 12] is stored as {8, 12}.
        int layers[2];
        for (size_t k = 0; k < 2; ++k)
        {
            Scope side(*this, std::to_string(k));
            layers[k] = ReadLayerValue(pair[k]);
        }
        if (layers[0] >= 0 && layers[1] >= 0)
            settings.ignoredCollisions.push_back({layers[0], layers[1]});
    }
}

// Takes a layer by number or by name and returns its index, or -1 after reporting the problem. A
// number is accepted even if the layer has no name. An unsigned value too large for long long
// turns negative in the conversion and is refused as well.
int LevelBuilder::ReadLayerValue(const json& v)
{
    int layer = -1;
    if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < LevelSettings::layerCount)
        layer = static_cast<int>(v.get<long long>());
    else if (v.is_string())
        layer = settings.NameToLayer(v.get_ref<const std::string&>());
    if (layer >= 0)
        return layer;
    if (v.is_string())
        Error("no layer named '" + v.get<std::string>() + "' in \"settings\"/\"layers\"");
    else
        Error("expected a layer number 0..31 or a layer name from \"settings\"/\"layers\"");
    return -1;
}

void LevelBuilder::CheckNavigation()
{
    // Values the bake cannot work with: caught here, with their place, instead of a level that
    // runs on without navigation.
    const NavigationSettings& n = settings.navigation;
    struct Limit
    {
        const char* key;
        float value, low, high;
        // Separates a lower limit that is allowed from one that is not: a radius of 0 passes, but
        // a height of 0 is reported.
        bool lowOpen; // the lowest value itself is not allowed
        const char* what;
    } const limits[] = {
        {"agentRadius", n.agentRadius, 0.0f, 100.0f, false, "the agents' radius in metres, 0 to 100"},
        {"agentHeight", n.agentHeight, 0.0f, 100.0f, true, "the agents' height in metres, above 0 and at most 100"},
        {"maxClimb", n.maxClimb, 0.0f, 100.0f, false, "the highest step in metres, 0 to 100"},
        {"maxSlope", n.maxSlope, 0.0f, 90.0f, false, "the steepest slope in degrees, 0 to 90"},
        {"cellSize", n.cellSize, NavigationSettings::minCellSize, 10.0f, false,
         "the voxel size in metres, 0.01 to 10"},
        {"cellHeight", n.cellHeight, NavigationSettings::minCellSize, 10.0f, false,
         "the voxel height in metres, 0.01 to 10"},
    };
    // Goes through all limits without stopping, so several bad values are reported together. The
    // isfinite test is needed for NaN, which passes every comparison before it.
    for (const Limit& l : limits)
        if (l.value < l.low || (l.lowOpen && l.value == l.low) || l.value > l.high || !std::isfinite(l.value))
        {
            Scope scope(*this, l.key);
            Error(std::string("expected ") + l.what);
        }
}

// Stores the name of each numbered layer. A bad entry is reported and skipped, and the rest are
// still read.
void LevelBuilder::ReadLayers(const json& j)
{
    if (!j.is_object())
    {
        Error("expected {\"8\": \"Terrain\", ...}: layer numbers 0..31 with their names");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        Scope item(*this, it.key());
        const std::string& key = it.key();
        // Two digits at most keep std::stoi from overflowing and throwing. "8" and "08" both mean
        // layer 8, while "99" passes here and is caught by the range check below.
        bool digits = !key.empty() && key.size() <= 2 && std::all_of(key.begin(), key.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        int layer = digits ? std::stoi(key) : -1;
        if (layer < 0 || layer >= LevelSettings::layerCount)
        {
            Error("expected a layer number 0..31 as the key");
            continue;
        }
        if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty())
        {
            Error("expected the layer's name");
            continue;
        }
        const std::string& name = it.value().get_ref<const std::string&>();
        // A name may stand for one layer only, or looking it up would be ambiguous. Giving a layer
        // the name it already has is allowed.
        int existing = settings.NameToLayer(name);
        if (existing >= 0 && existing != layer)
        {
            Error("the name '" + name + "' is already layer " + std::to_string(existing) + "'s");
            continue;
        }
        settings.layerNames[static_cast<size_t>(layer)] = name;
    }
}

// --- Objects -----------------------------------------------------------------------------------

void LevelBuilder::BuildObjects(const json& list, Transform* parent, int depth)
{
    if (!list.is_array())
    {
        Error("expected an array of objects");
        return;
    }
    // Objects are created in the order of the list. An entry that fails adds its problem, and the
    // loop goes on with the next one.
    for (size_t i = 0; i < list.size(); ++i)
    {
        Scope item(*this, i);
        BuildObject(list[i], parent, depth, false);
    }
}

// Builds one entry from the inside out: the template instance if it names one, then its own keys,
// components and children, and the overrides last, so that they can also reach what this entry
// added. Null comes back only for an entry that is not an object or is nested too deep; after
// other errors the object is returned all the same.
GameObject* LevelBuilder::BuildObject(const json& j, Transform* parent, int depth, bool fileRoot)
{
    if (!j.is_object())
    {
        Error("expected an object {\"name\": ..., \"components\": [...], \"children\": [...]}");
        return nullptr;
    }
    // Children and template expansions both add to depth, so this bounds the recursion for any
    // mixture of the two.
    if (depth > maxNesting)
    {
        Error("objects and templates are nested more than " + std::to_string(maxNesting) + " deep");
        return nullptr;
    }
    auto templateKey = j.find("template");
    bool isInstance = templateKey != j.end();
    GameObject* object = isInstance ? Instance(*templateKey, parent, depth) : nullptr;
    // A failed instance still gets an object, so the rest of the entry is checked too.
    bool placeholder = isInstance && !object;
    if (!object)
        object = &scene->CreateObject("GameObject", parent);

    // Inside a template file "." means that file's root, so the scope changes here and is put back
    // at the end. An entry in the level file keeps the outer scope even when it places a template.
    GameObject* outerScope = scopeRoot;
    if (fileRoot && !templateStack.empty())
        scopeRoot = object;

    for (auto it = j.begin(); it != j.end(); ++it)
    {
        // These keys are handled below or have been handled above, because their order matters and
        // the JSON object would deliver them sorted by name.
        const std::string& key = it.key();
        if (key == "components" || key == "children" || key == "template" || (key == "override" && isInstance))
            continue;
        // A template file may carry its own "format" at its root. Leaving it out is accepted
        // there, unlike in a level.
        if (key == "format" && fileRoot && !templateStack.empty())
        {
            CheckFormat(it.value());
            continue;
        }
        Scope scope(*this, key);
        if (key == "override")
            Error("\"override\" belongs to a template instance (an object with \"template\")");
        else if (!ApplyObjectKey(key, it.value(), *object))
            Error(std::string("unknown key of an object; ") + objectKeysHint);
    }
    if (auto components = j.find("components"); components != j.end())
    {
        Scope scope(*this, "components");
        BuildComponents(*components, *object);
    }
    if (auto children = j.find("children"); children != j.end())
    {
        Scope scope(*this, "children");
        BuildObjects(*children, &object->transform(), depth + 1);
    }
    // Skipped for a placeholder: it has none of the template's children or components, so each
    // override would add a misleading problem to the real one.
    if (auto overrides = j.find("override"); isInstance && !placeholder && overrides != j.end())
        ApplyOverrides(*overrides, *object);
    scopeRoot = outerScope;
    return object;
}

// Places one copy of a template under parent and returns its root, or null once the problem has
// been recorded. The parsed file is shared by its instances, but the objects are built anew for
// each.
GameObject* LevelBuilder::Instance(const json& templateName, Transform* parent, int depth)
{
    Scope scope(*this, "template");
    if (!templateName.is_string())
    {
        Error("expected a template file under levels/, such as \"templates/grunt.json\"");
        return nullptr;
    }
    const std::string& path = templateName.get_ref<const std::string&>();
    if (!IsSafeAssetPath(path))
    {
        Error("template path '" + path + "' must be relative to levels/, without '..'");
        return nullptr;
    }
    // A template that is still being built must not be placed again, as that would never end. If
    // a.json places b.json and b.json places a.json, the message shows "a.json -> b.json ->
    // a.json".
    if (auto at = std::find(templateStack.begin(), templateStack.end(), path); at != templateStack.end())
    {
        std::string chain;
        for (; at != templateStack.end(); ++at)
            chain += *at + " -> ";
        Error("template cycle: " + chain + path);
        return nullptr;
    }
    TemplateFile& source = Template(path);
    if (source.outside)
    {
        Error("template path '" + path + "' leads outside levels/ through a link: templates come from levels/ only");
        return nullptr;
    }
    if (!source.found)
    {
        Error("no template file " + source.name + " (" + source.readError + ")");
        return nullptr;
    }
    if (!source.parsed)
        return nullptr; // its problems were reported when it was read

    templateStack.push_back(path);
    // While the template is being built, problems have to name its file and the place in it. The
    // caller's position is set aside here and restored afterwards, so the rest of the outer entry
    // is reported correctly.
    std::string outerFile = std::move(file), outerPointer = std::move(pointer);
    file = source.name;
    pointer.clear();
    GameObject* root = BuildObject(source.doc, parent, depth + 1, true);
    file = std::move(outerFile);
    pointer = std::move(outerPointer);
    templateStack.pop_back();
    return root;
}

// Returns the cached entry for path, reading the file on the first request. Failures are cached
// too, so a missing or malformed template is tried once and callers have to look at the flags.
TemplateFile& LevelBuilder::Template(const std::string& path)
{
    auto& slot = templates[path];
    if (slot)
        return *slot;
    slot = std::make_unique<TemplateFile>();
    TemplateFile& t = *slot;
    t.name = "levels/" + path;
    std::string text;
    // The link check comes before the read, so a file that really lies elsewhere is not opened.
    std::string onDisk = Paths::Level(path);
    // A link may not lead a level designer's template out of levels/; compare where it really is.
    if (!InsideFolder(onDisk, Paths::Root() + "/levels"))
    {
        t.outside = true;
        return t;
    }
    t.found = ReadTextFile(onDisk, text, t.readError);
    // Parse problems go into the builder's list under the template's own name; Instance therefore
    // adds nothing for a template that was found but not parsed.
    if (t.found)
        t.parsed = ParseJsonText(text, t.name, t.doc, problems, &unlistedProblems);
    return t;
}

// Counts what BuildObject would create without creating it. An entry is 1 object, or the
// template's total in place of that 1, plus its children: an instance of a template with a root
// and two children, given one more child, counts 3 + 1 = 4. Malformed entries count 0 here and are
// reported during building.
uint64_t LevelBuilder::CountObjects(const json& j, int depth)
{
    if (!j.is_object() || depth > maxNesting)
        return 0;
    uint64_t count = 1;
    if (auto t = j.find("template"); t != j.end() && t->is_string() && IsSafeAssetPath(t->get_ref<const std::string&>()))
    {
        const std::string& path = t->get_ref<const std::string&>();
        // At least 1, since a template that cannot be used still gets a placeholder object.
        if (auto known = templateCounts.find(path); known != templateCounts.end())
            count = std::max<uint64_t>(1, known->second);
        else if (std::find(countingStack.begin(), countingStack.end(), path) == countingStack.end())
        {
            // A cycle counts as nothing here; building reports it.
            TemplateFile& source = Template(path);
            uint64_t inner = 0;
            if (source.parsed)
            {
                // Marks the template as being counted, so that one which contains itself does not
                // recurse without end.
                countingStack.push_back(path);
                inner = CountObjects(source.doc, depth + 1);
                countingStack.pop_back();
            }
            templateCounts[path] = inner;
            count = std::max<uint64_t>(1, inner);
        }
    }
    if (auto children = j.find("children"); children != j.end() && children->is_array())
        for (const json& child : *children)
        {
            count += CountObjects(child, depth + 1);
            // Stopping just above the limit saves work and keeps the sums small, so nested
            // templates cannot overflow the 64-bit counter.
            if (count > maxObjects)
                return maxObjects + 1;
        }
    return std::min(count, maxObjects + 1);
}

// Adds up the top-level entries and reports the one that takes the total over the limit. A value
// that is not an array passes, because BuildObjects reports it later.
bool LevelBuilder::CheckObjectCount(const json& objects)
{
    if (!objects.is_array())
        return true;
    Scope scope(*this, "objects");
    uint64_t total = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        total += CountObjects(objects[i], 0);
        if (total > maxObjects)
        {
            Scope item(*this, i);
            Error("with this object the level makes more than " + std::to_string(maxObjects) +
                  " objects (templates that place templates multiply); nothing was built");
            return false;
        }
    }
    return true;
}

// Applies a key that both objects and overrides may have. False means the key is unknown, and the
// caller words that message; a known key with a bad value is reported here and still returns true.
// Except for "active", accepted values take effect at once.
bool LevelBuilder::ApplyObjectKey(const std::string& key, const json& v, GameObject& object)
{
    Transform& t = object.transform();
    if (key == "name")
    {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            Error("expected the object's name (a non-empty string)");
        else if (v.get_ref<const std::string&>().find('/') != std::string::npos)
            Error("an object's name cannot contain '/': paths are made of names and '/'");
        else
            object.name = v.get<std::string>();
    }
    else if (key == "tag")
    {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            Error("expected a tag (a non-empty string)");
        else
            object.tag = v.get<std::string>();
    }
    else if (key == "layer")
    {
        if (int layer = ReadLayerValue(v); layer >= 0)
            object.SetLayer(layer);
    }
    else if (key == "active")
    {
        if (v.is_boolean())
            activeWanted[&object] = v.get<bool>();
        else
            Error("expected true or false");
    }
    else if (key == "position")
    {
        Vec3 p = t.localPosition();
        FieldCodec<Vec3>::Read(p, v, *this);
        t.SetLocalPosition(p);
    }
    else if (key == "rotation")
    {
        Quat q = t.localRotation();
        FieldCodec<Quat>::Read(q, v, *this);
        t.SetLocalRotation(q);
    }
    else if (key == "scale")
    {
        Vec3 s = t.localScale();
        // A single number is read as one uniform factor: "scale": 2 is passed on as Vec3(2).
        // Anything else has to be a full vector.
        if (v.is_number())
        {
            float uniform = s.x;
            FieldCodec<float>::Read(uniform, v, *this);
            s = Vec3(uniform);
        }
        else
            FieldCodec<Vec3>::Read(s, v, *this);
        t.SetLocalScale(s);
    }
    else
        return false;
    return true;
}

// --- Components --------------------------------------------------------------------------------

const TypeInfo* LevelBuilder::ComponentType(const json& v, bool toAdd)
{
    // toAdd separates creating a component from naming one that exists. Transform and abstract
    // classes cannot be created from a file, but an override may address them and a reference may
    // ask for them, for instance to find any component derived from a base class.
    if (!v.is_string())
    {
        Error("expected a component class name");
        return nullptr;
    }
    const std::string& name = v.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Global().Find(name);
    if (!type)
        Error("unknown class '" + name + "'" + ClassSuggestion(name));
    else if (!type->isComponent)
        Error("'" + name + "' is not a component class");
    else if (toAdd && IsTransform(*type))
        Error("every object has its Transform; set \"position\", \"rotation\" and \"scale\" on the object instead");
    else if (toAdd && !type->create)
        Error("'" + name + "' is abstract: name one of the classes built on it");
    else
        return type;
    return nullptr;
}

// Adds each listed component with its defaults and queues the whole entry as a job for its values.
// Entries without a usable "type" are reported and skipped, and the ones after them are still
// created.
void LevelBuilder::BuildComponents(const json& list, GameObject& object)
{
    if (!list.is_array())
    {
        Error("expected an array of components [{\"type\": \"ClassName\", ...}]");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        Scope item(*this, i);
        const json& entry = list[i];
        if (!entry.is_object())
        {
            Error("expected a component {\"type\": \"ClassName\", ...fields}");
            continue;
        }
        auto typeKey = entry.find("type");
        if (typeKey == entry.end())
        {
            Error("missing \"type\": the component's class name");
            continue;
        }
        const TypeInfo* type = nullptr;
        {
            Scope scope(*this, "type");
            type = ComponentType(*typeKey, true);
        }
        if (!type)
            continue;
        Component& made = object.AddComponent(type->create(), type);
        // The job keeps the address of entry, so it must be the element inside the document and
        // not a copy.
        AddJob(made, type, entry, true);
    }
}

// Counts from 0 the components whose class is type or derives from it, and returns the one at
// index or null. For components A, B, A and type A, index 1 gives the third, provided B does not
// derive from A.
Component* LevelBuilder::NthComponent(GameObject& object, const TypeInfo& type, int index) const
{
    int seen = 0;
    // The counter stands last in the condition, so it goes up only for components that match.
    for (auto& c : object.components())
        if (c->GetType() && c->GetType()->IsA(&type) && seen++ == index)
            return c.get();
    return nullptr;
}

// The upper bound keeps the value well within an int. On failure index is left untouched and the
// problem has been reported.
bool LevelBuilder::ReadIndex(const json& v, int& index)
{
    if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < 1000000)
    {
        index = static_cast<int>(v.get<long long>());
        return true;
    }
    Error("expected a whole number from 0 (which one of the components of that type)");
    return false;
}

void LevelBuilder::ApplyOverrides(const json& list, GameObject& instance)
{
    Scope scope(*this, "override");
    if (!list.is_array())
    {
        Error("expected an array of overrides [{\"path\": ..., \"type\": ..., \"fields\": {...}}]");
        return;
    }
    // Overrides work in list order, each on the result of those before it. A rename takes effect
    // at once, so later paths must use the new name. When two set the same field, the later one
    // wins, because jobs run in the order they were added.
    for (size_t i = 0; i < list.size(); ++i)
    {
        Scope item(*this, i);
        ApplyOverride(list[i], instance);
    }
}

// Finds the target inside the instance, applies object keys to it immediately, and queues
// component values as a job. That job is added after those of the template itself, which is why
// the override's values prevail.
void LevelBuilder::ApplyOverride(const json& entry, GameObject& instance)
{
    if (!entry.is_object())
    {
        Error("expected an override {\"path\": ..., \"type\": ..., \"fields\": {...}}");
        return;
    }
    GameObject* target = &instance;
    std::string path = ".";
    if (auto p = entry.find("path"); p != entry.end())
    {
        Scope scope(*this, "path");
        if (!p->is_string())
        {
            Error("expected a path inside the instance (\"\" or \".\" for its root)");
            return;
        }
        path = p->get<std::string>();
        std::string_view relative = path;
        // "./States" and "States" mean the same here, and a bare "./" becomes empty and stands for
        // the root. The original path is kept for messages.
        if (relative.starts_with("./"))
            relative.remove_prefix(2);
        std::string error;
        if (relative.empty() || relative == ".")
            target = &instance;
        else if (relative.front() == '/')
        {
            target = nullptr;
            error = "'" + path + "': a path inside an instance is relative to its root, such as \"States\"";
        }
        else
            target = FindInside(instance, relative, path, error);
        if (!target)
        {
            Error(error);
            return;
        }
    }
    for (auto it = entry.begin(); it != entry.end(); ++it)
    {
        const std::string& key = it.key();
        if (key == "path" || key == "type" || key == "index" || key == "fields")
            continue;
        Scope scope(*this, key);
        if (!ApplyObjectKey(key, it.value(), *target))
            Error("unknown key of an override; expected path, type, index, fields, or an object's name, tag, "
                  "layer, active, position, rotation or scale");
    }
    auto typeKey = entry.find("type"), fields = entry.find("fields"), indexKey = entry.find("index");
    // An override without "type" is complete if it only changes the object itself. "fields" or
    // "index" would then have no component to refer to.
    if (typeKey == entry.end())
    {
        if (fields != entry.end() || indexKey != entry.end())
        {
            Scope scope(*this, fields != entry.end() ? "fields" : "index");
            Error("an override of fields needs the component's \"type\"");
        }
        return;
    }
    const TypeInfo* type = nullptr;
    {
        Scope scope(*this, "type");
        type = ComponentType(*typeKey, false);
    }
    int index = 0;
    if (indexKey != entry.end())
    {
        Scope scope(*this, "index");
        if (!ReadIndex(*indexKey, index))
            return;
    }
    // Checked only after the index has been read, so an entry with an unknown class and a bad
    // index gets both messages.
    if (!type)
        return;
    Component* component = NthComponent(*target, *type, index);
    if (!component)
    {
        Scope scope(*this, "type");
        Error("'" + path + "' in this instance has no " + type->name +
              (index > 0 ? " number " + std::to_string(index) + " (counting from 0)" : std::string()));
        return;
    }
    // Without "fields" there is nothing to queue, but the checks above have made sure that the
    // named component exists.
    if (fields == entry.end())
        return;
    Scope scope(*this, "fields");
    if (!fields->is_object())
    {
        Error("expected an object of field values");
        return;
    }
    // The component's actual class is used, not the one named: an override may say a base class
    // and still set fields that only the derived class declares.
    AddJob(*component, component->GetType(), *fields, false);
}

// Writes each value through the load function of the field it names. The keys come in sorted
// order, not in the order of the file, so one field's loading must not depend on another's
// position.
void LevelBuilder::ApplyValues(Component& component, const TypeInfo& type, const json& values, bool componentEntry)
{
    // A declared field always wins; the format's own keys apply only where the class declares no
    // field of that name. A class with a field called "type" has its values under "fields".
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        const std::string& key = it.key();
        // The class name was already dealt with when the component was made, so it is passed over
        // even if the class declares a field called "type".
        if (componentEntry && key == "type")
            continue;
        Scope scope(*this, key);
        if (const FieldInfo* field = type.FindField(key))
        {
            field->load(&component, it.value(), *this);
            if (field->holdsTemplate && field->referencedObject)
                WarnIfActive(field->referencedObject(&component));
        }
        else if (key == "enabled")
        {
            if (it.value().is_boolean())
                component.SetEnabled(it.value().get<bool>());
            else
                Error("expected true or false");
        }
        else if (key == "fields" && componentEntry)
        {
            // The nested call passes false, so "fields" is opened once; inside it, "type" and
            // "fields" count as names of declared fields.
            if (it.value().is_object())
                ApplyValues(component, type, it.value(), false);
            else
                Error("expected an object of field values");
        }
        else
            Error("unknown field of " + type.name);
    }
}

// An active template plays its part at load: a projectile or an explosion then removes itself a
// few seconds later, and every copy asked of the field afterwards finds nothing to copy.
void LevelBuilder::WarnIfActive(const GameObject* original)
{
    // Looks at the whole hierarchy, so a template under an inactive parent is fine as well. The
    // message goes to the log and not to the problem list, and the level still loads.
    if (!original || !original->activeInHierarchy())
        return;
    Log::Warning(LoadProblem{file, pointer,
                             "'" + original->Path() +
                                 "' is active, but this field takes a template: keep templates in a level "
                                 "inactive (\"active\": false), or it plays its part at load and may "
                                 "remove itself before it is ever copied"}
                     .ToString());
}

// Queues values together with all that is needed to report and resolve them later: the file, the
// JSON pointer and the current template scope.
void LevelBuilder::AddJob(Component& component, const TypeInfo* type, const json& values, bool componentEntry)
{
    const std::string* jobFile = &*jobFiles.insert(file).first;
    // An offset is stored, since the buffer moves as it grows and would leave a pointer or view
    // dangling. A first job at "/objects/0/components/0" gets offset 0 and length 23, and the next
    // one begins at 23.
    const auto at = static_cast<uint32_t>(jobPointers.size());
    jobPointers += pointer;
    jobs.push_back({&component, type, &values, jobFile, at, static_cast<uint32_t>(pointer.size()), scopeRoot,
                    componentEntry});
}

// Applies the queued values in order, which gives the precedence of template first and outer
// overrides later. Must run after all objects exist and rootsByName is filled.
void LevelBuilder::RunJobs()
{
    indexChildren = true;
    for (const ValueJob& job : jobs)
    {
        // Restores the position and scope under which the values were written, as problems and "."
        // paths depend on them.
        file = *job.file;
        pointer.assign(jobPointers, job.pointerAt, job.pointerLength);
        scopeRoot = job.scope;
        ApplyValues(*job.component, *job.type, *job.values, job.componentEntry);
    }
    scopeRoot = nullptr;
    indexChildren = false;
    // The indexes hold views of object names and pointers to objects, so they are dropped before
    // other code may rename or remove something.
    childIndexes.clear();
}

// --- References and assets ---------------------------------------------------------------------

bool LevelBuilder::ParseRef(const json& j, bool component, std::string_view& path, const json*& componentType,
                            int& index)
{
    if (!j.is_object())
    {
        Error(component ? "expected a component reference {\"ref\": \"/path\", \"component\": \"Type\"} or null"
                        : "expected an object reference {\"ref\": \"/path\"} or null");
        return false;
    }
    // A problem found here does not end the check, so an unknown key and a bad index in the same
    // reference are both reported.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && !(component && (it.key() == "component" || it.key() == "index")))
        {
            Scope scope(*this, it.key());
            Error(component ? "unknown key of a reference; expected ref, component or index"
                            : "unknown key of an object reference; expected only ref");
            ok = false;
        }
    auto ref = j.find("ref");
    if (ref == j.end())
    {
        Error("missing \"ref\": the path of the object");
        return false;
    }
    if (!ref->is_string())
    {
        Scope scope(*this, "ref");
        Error("expected the object's path, such as \"/GameManager/Tower1\" or \"./States\"");
        return false;
    }
    // A view of the string in the JSON document, valid as long as the document is.
    path = ref->get_ref<const std::string&>();
    componentType = nullptr;
    index = 0;
    // Passed on unchecked; ReadComponentRef turns it into a class once the object has been found.
    if (auto c = j.find("component"); c != j.end())
        componentType = &*c;
    if (auto i = j.find("index"); i != j.end())
    {
        Scope scope(*this, "index");
        ok = ReadIndex(*i, index) && ok;
    }
    return ok;
}

// Takes one name at a time and goes down to the child that bears it. For "States/Attack" it looks
// for "States" in base, then for "Attack" in that child. A doubled or trailing slash yields an
// empty name, which is an error, and so is a name that two siblings share.
GameObject* LevelBuilder::FindInside(GameObject& base, std::string_view relative, std::string_view shown,
                                     std::string& error) const
{
    std::string_view rest = relative;
    GameObject* at = &base;
    while (true)
    {
        size_t slash = rest.find('/');
        // Without a slash the position is npos, and substr then returns the whole remainder as the
        // last name.
        std::string_view name = rest.substr(0, slash);
        if (name.empty())
        {
            error = "'" + std::string(shown) + "' has an empty name in it";
            return nullptr;
        }
        int count = 0;
        GameObject* found = ChildNamed(*at, name, count);
        if (count != 1)
        {
            error = count == 0 ? "no object '" + std::string(shown) + "': '" + at->name + "' has no child '" +
                                     std::string(name) + "'"
                               : "'" + std::string(shown) + "' is ambiguous: '" + at->name + "' has " +
                                     std::to_string(count) + " children named '" + std::string(name) + "'";
            return nullptr;
        }
        at = found;
        if (slash == std::string_view::npos)
            return at;
        rest.remove_prefix(slash + 1);
    }
}

// Returns the first child with that name and sets count to how many have it, leaving it to the
// caller to refuse duplicates.
GameObject* LevelBuilder::ChildNamed(GameObject& parent, std::string_view name, int& count) const
{
    const std::vector<Transform*>& children = parent.transform().children();
    constexpr size_t indexFrom = 16;
    // The plain walk is used for short lists, and also during building, when names and children
    // still change and an index would go stale.
    if (!indexChildren || children.size() < indexFrom)
    {
        GameObject* found = nullptr;
        count = 0;
        for (Transform* child : children)
            if (child->gameObject().name == name && count++ == 0)
                found = &child->gameObject();
        return found;
    }
    // made is true only on the first lookup in this parent, so the index is filled once and used
    // from then on.
    auto [it, made] = childIndexes.try_emplace(&parent);
    if (made)
        for (Transform* child : children)
        {
            // A new entry starts with a null object and a count of 0, so the first child of a name
            // is the one recorded and later ones only raise the count.
            auto& entry = it->second.byName[child->gameObject().name];
            if (entry.second++ == 0)
                entry.first = &child->gameObject();
        }
    auto hit = it->second.byName.find(name);
    count = hit == it->second.byName.end() ? 0 : hit->second.second;
    return count > 0 ? hit->second.first : nullptr;
}

// Turns a written path into an object, or returns null with error set. "." is the template root,
// "./" starts from it, and "/" starts from the level. It depends on rootsByName and scopeRoot, so
// it works only while jobs are being run.
GameObject* LevelBuilder::ResolvePath(std::string_view path, std::string& error)
{
    if (path == ".")
    {
        if (!scopeRoot)
            error = "'.' is the root of a template instance, and this value is not inside a template";
        return scopeRoot;
    }
    std::string_view rest;
    GameObject* base = nullptr;
    if (path.starts_with("./"))
    {
        rest = path.substr(2);
        base = scopeRoot; // in the level file itself, "./" is the level root
    }
    else if (path.starts_with("/"))
        rest = path.substr(1);
    else
    {
        error = "'" + std::string(path) + "': a reference path starts with '/' (from the level root) or './' "
                "(from the root of the template instance)";
        return nullptr;
    }
    size_t slash = rest.find('/');
    std::string first(rest.substr(0, slash));
    // Catches "/" and "./", which have nothing after the prefix.
    if (first.empty())
    {
        error = "'" + std::string(path) + "' names no object";
        return nullptr;
    }
    if (base)
        return FindInside(*base, rest, path, error);

    // For "/GameManager/Tower1" the first name, "GameManager", is looked up among the roots, and
    // FindInside receives "Tower1". As with children, a root name that occurs twice cannot be
    // referred to.
    auto it = rootsByName.find(first);
    size_t count = it == rootsByName.end() ? 0 : it->second.size();
    if (count != 1)
    {
        error = count == 0 ? "no object '" + std::string(path) + "': the level has no root object named '" + first +
                                 "'"
                           : "'" + std::string(path) + "' is ambiguous: the level has " + std::to_string(count) +
                                 " root objects named '" + first + "'";
        return nullptr;
    }
    if (slash == std::string_view::npos)
        return it->second.front();
    return FindInside(*it->second.front(), rest.substr(slash + 1), path, error);
}

// Joins the shape check and the path lookup for both kinds of reference. ResolvePath only returns
// its message, which is reported here so that it points at the "ref" key.
GameObject* LevelBuilder::RefTarget(const json& j, bool component, std::string_view& path, const json*& componentType,
                                    int& index)
{
    if (!ParseRef(j, component, path, componentType, index))
        return nullptr;
    Scope scope(*this, "ref");
    std::string error;
    GameObject* object = ResolvePath(path, error);
    if (!object)
        Error(error);
    return object;
}

// Null in the file clears the field. If the reference fails, assign is not called and the problem
// has been recorded.
void LevelBuilder::ReadObjectRef(const json& j, std::function<void(GameObject*)> assign)
{
    if (j.is_null())
    {
        assign(nullptr);
        return;
    }
    std::string_view path;
    const json* componentType = nullptr;
    int index = 0;
    if (GameObject* object = RefTarget(j, false, path, componentType, index))
        assign(object);
}

// Finds the object, then the component on it, then tests it against the field's type. If
// "component" names a class, index counts the components of that class; if not, it counts those
// that the field accepts.
void LevelBuilder::ReadComponentRef(const json& j, std::string_view typeName, std::function<bool(Component*)> accepts,
                                    std::function<void(Component*)> assign)
{
    if (j.is_null())
    {
        assign(nullptr);
        return;
    }
    std::string_view path;
    const json* componentType = nullptr;
    int index = 0;
    GameObject* object = RefTarget(j, true, path, componentType, index);
    if (!object)
        return;
    const TypeInfo* wanted = nullptr;
    if (componentType)
    {
        Scope scope(*this, "component");
        wanted = ComponentType(*componentType, false);
        if (!wanted)
            return;
    }
    Component* found = nullptr;
    int seen = 0;
    for (auto& c : object->components())
    {
        // With a named class the field's own test waits until after the loop, so that a component
        // of the wrong kind gets its own message instead of "has no ...".
        bool matches = wanted ? c->GetType() && c->GetType()->IsA(wanted) : accepts(c.get());
        if (matches && seen++ == index)
        {
            found = c.get();
            break;
        }
    }
    std::string what = wanted ? wanted->name : std::string(typeName);
    if (!found)
    {
        // The loop ran to its end here, so seen is the full number of matches: index 2 on an
        // object with two of them reports "only 2".
        Error("'" + std::string(path) + "' has " +
              (seen == 0 ? "no " + what : "only " + std::to_string(seen) + " " + what + " (\"index\" counts from 0)"));
        return;
    }
    if (!accepts(found))
    {
        Scope scope(*this, "component");
        Error("this field holds a " + std::string(typeName) + ", and a " + what + " is not one");
        return;
    }
    assign(found);
}

// Returns the path on disk, or an empty string after reporting why the asset is refused. The
// written path is judged first, then the place it leads to once links are resolved.
std::string LevelBuilder::ResolveAsset(std::string_view assetPath)
{
    std::string shown(assetPath);
    if (IsSafeAssetPath(assetPath))
    {
        std::string onDisk = Paths::Asset(assetPath);
        if (InsideFolder(onDisk, Paths::Root() + "/assets"))
            return onDisk;
        Error("asset path '" + shown + "' leads outside assets/ through a link: assets come from assets/ only");
        return {};
    }
    // The path is already refused at this point; the chain only picks the most helpful message.
    // The empty case must come first, because front() may not be called on an empty view.
    if (assetPath.empty())
        Error("expected an asset path under assets/, such as \"sounds/alarm.wav\"");
    else if (assetPath.front() == '/' || assetPath.find(':') != std::string_view::npos)
        Error("asset path '" + shown + "' must be relative to assets/, not absolute");
    else if (assetPath == ".." || assetPath.starts_with("../") || assetPath.find("/../") != std::string_view::npos ||
             assetPath.ends_with("/.."))
        Error("asset path '" + shown + "' must not contain '..': assets come from assets/ only");
    else
        Error("asset path '" + shown + "' must be a plain path under assets/ ('/' between names, no '\\', "
              "'.' or empty names)");
    return {};
}

void RemoveDuplicateProblems(std::vector<LoadProblem>& problems)
{
    // A broken template instanced many times reports each problem once.
    std::unordered_set<std::string> seen;
    // Two problems are the same when their printed text is the same. The first of each is kept,
    // and the order does not change.
    std::erase_if(problems, [&](const LoadProblem& p) { return !seen.insert(p.ToString()).second; });
}
} // namespace

// --- LevelLoader -------------------------------------------------------------------------------

std::unique_ptr<Scene> LevelLoader::BuildFromText(Engine& engine, std::string_view text, const std::string& fileName,
                                                  std::vector<LoadProblem>& problems)
{
    // Declared outside the block so that it outlives the builder, whose documents and lookup
    // tables are freed before the scene is returned.
    std::unique_ptr<Scene> scene;
    bool ok = false;
    {
        LevelBuilder builder(engine);
        try
        {
            scene = builder.Build(text, fileName);
        }
        catch (const std::exception& e)
        {
            // The loader checks every value before use; this is the last guard of outside input.
            builder.problems.push_back({fileName, builder.pointer, std::string("could not be read: ") + e.what()});
            scene.reset();
        }
        // Duplicates are removed from this load's own list before it is appended, so problems the
        // caller had collected earlier are left alone.
        RemoveDuplicateProblems(builder.problems);
        if (builder.unlistedProblems > 0)
            builder.problems.push_back({fileName, "", "... and " + std::to_string(builder.unlistedProblems) +
                                                          " more problems (only the first " +
                                                          std::to_string(LoadContext::maxProblems) + " are listed)"});
        problems.insert(problems.end(), builder.problems.begin(), builder.problems.end());
        // Judged by the builder's list, since the caller's may hold problems from elsewhere. Any
        // problem in this load means no scene is returned.
        ok = builder.problems.empty();
    }
    if (!ok)
        scene.reset();
    return scene;
}

// Finds and reads the file, then hands its text to BuildFromText. Problems carry the name as the
// caller gave it, not the path where it was found.
std::unique_ptr<Scene> LevelLoader::Build(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems)
{
    std::string onDisk = Locate(file);
    // Preset for the case where Locate finds nothing and ReadTextFile is not called to supply a
    // reason.
    std::string text, error = "no such file";
    if (onDisk.empty() || !ReadTextFile(onDisk, text, error))
    {
        problems.push_back({file, "", "cannot read the level file: " + error});
        return nullptr;
    }
    return BuildFromText(engine, text, file, problems);
}

bool LevelLoader::Load(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems)
{
    return Load(engine, file, problems, &LevelLoader::Build);
}

// Hands the scene to the engine only after a successful build; on failure SetScene is not called
// and the scene factory stays as it was.
bool LevelLoader::Load(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems, Builder build)
{
    std::unique_ptr<Scene> scene = build(engine, file, problems);
    if (!scene)
        return false;
    engine.SetScene(std::move(scene));
    // Captures the file name and the build function by value, since it outlives this call. Each
    // use builds the level again, logs the problems because no caller takes a list, and may return
    // null.
    engine.sceneFactory = [file, build](Engine& e) -> std::unique_ptr<Scene> {
        std::vector<LoadProblem> found;
        std::unique_ptr<Scene> fresh = build(e, file, found);
        for (const LoadProblem& p : found)
            Log::Error(p.ToString());
        return fresh;
    };
    return true;
}

// Registering a name again replaces its check and keeps its place in the order; a new name goes to
// the end.
void LevelLoader::SetSceneCheck(const std::string& name, SceneCheck check)
{
    auto& checks = SceneChecks();
    for (auto& entry : checks)
        if (entry.first == name)
        {
            entry.second = std::move(check);
            return;
        }
    checks.emplace_back(name, std::move(check));
}

// Tries the path as given, then under the root folder, then as a level path; an absolute path is
// tried only as it stands. Empty means that none of them exists.
std::string LevelLoader::Locate(const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (file.empty())
        return {};
    std::vector<std::string> candidates{file};
    if (fs::path(file).is_relative())
        candidates.insert(candidates.end(), {Paths::Root() + "/" + file, Paths::Level(file)});
    // Regular files are searched in all places first, so a folder of the same name in an earlier
    // place does not hide a level file in a later one.
    for (const std::string& candidate : candidates)
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    // Something that is there but no file (a folder, a FIFO, a device): reading it says what it is.
    for (const std::string& candidate : candidates)
        if (fs::exists(candidate, ec))
            return candidate;
    return {};
}
} // namespace ft
