#pragma once
// Asset files the renderer reads (materials, meshes, textures) remember where under assets/
// they came from, so level data and copies can name them again.
#include <string>

namespace ft {
/// `fileName` relative to the assets folder, or "" for a file outside it.
std::string AssetPathOf(const std::string& fileName);
} // namespace ft
