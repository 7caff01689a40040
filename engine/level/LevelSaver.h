#pragma once
// Writes a scene back as a level file that LevelLoader reads into the same objects, fields and
// references. Template instances come out flattened: every object is written in full.
#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ft
{
class Scene;

class LevelSaver
{
public:
    /// The scene as a level document. What cannot be written faithfully (a component of an
    /// unregistered class, a reference whose path names two objects) is added to `problems`.
    static nlohmann::json Save(const Scene& scene, std::vector<LoadProblem>& problems);
    /// Saves into `fileName` (through a temporary file, so a failed write keeps the old file).
    /// False when anything went wrong; the problems say what.
    static bool SaveFile(const Scene& scene, const std::string& fileName, std::vector<LoadProblem>& problems);
};
} // namespace ft
