/*
 * Strips the assets folder prefix from a file name, giving "" when the prefix is missing or
 * IsSafeAssetPath rejects the rest.
 */
#include "engine/render/AssetPath.h"

#include "engine/core/Paths.h"
#include "engine/reflect/FieldCodec.h"

namespace ft {
std::string AssetPathOf(const std::string& fileName)
{
    std::string prefix = Paths::Asset("");
    if (fileName.rfind(prefix, 0) != 0)
        return {};
    std::string relative = fileName.substr(prefix.size());
    return IsSafeAssetPath(relative) ? relative : std::string();
}
} // namespace ft
