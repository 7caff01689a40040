#pragma once
// Clips and controllers for the animation tests, written the way asset files are.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ft
{
/// Reads T's JSON form; every problem fails the test.
template <typename T> std::shared_ptr<T> FromJsonOrFail(const nlohmann::json& j)
{
    LoadContext ctx;
    ctx.file = "test data";
    auto out = T::FromJson(j, ctx);
    for (const LoadProblem& p : ctx.problems)
        ADD_FAILURE() << p.ToString();
    return out;
}
inline std::shared_ptr<AnimationClip> ClipFromJson(const nlohmann::json& j) { return FromJsonOrFail<AnimationClip>(j); }
inline std::shared_ptr<AnimatorController> ControllerFromJson(const nlohmann::json& j)
{
    return FromJsonOrFail<AnimatorController>(j);
}

/// A clip moving localPosition.x along straight keys.
inline std::shared_ptr<AnimationClip> SlideX(const std::string& name, float from, float to, float seconds)
{
    return ClipFromJson({{"name", name},
                         {"tracks", {{{"property", "localPosition.x"}, {"interpolation", "Linear"}, {"keys", {{0, from}, {seconds, to}}}}}}});
}

} // namespace ft
