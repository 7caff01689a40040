/*
 * Builds one field table for each of the two settings structs by running its Describe through a
 * TypeBuilder. Each table is a function-local static, made on the first call, so the returned
 * references stay valid afterwards.
 */
#include "engine/level/LevelFormat.h"

#include "engine/level/LevelSettings.h"

namespace ft::level
{
const TypeInfo& NavigationType()
{
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "NavigationSettings";
        t.cppType = typeid(NavigationSettings);
        TypeBuilder<NavigationSettings> builder(t);
        NavigationSettings::Describe(builder);
        return t;
    }();
    return info;
}

const TypeInfo& RenderType()
{
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "RenderLevelSettings";
        t.cppType = typeid(RenderLevelSettings);
        TypeBuilder<RenderLevelSettings> builder(t);
        RenderLevelSettings::Describe(builder);
        return t;
    }();
    return info;
}
} // namespace ft::level
