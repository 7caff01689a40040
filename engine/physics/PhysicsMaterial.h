#pragma once
// How surfaces rub and bounce. Colliders share materials; a material is loaded from a JSON file
// under assets/ or built in code, and can be swapped on a collider at any time.
#include <memory>
#include <string>

namespace ft
{
template <typename T> class TypeBuilder;

class PhysicsMaterial
{
public:
    /// How the values of the two touching materials combine. When the two modes differ, the
    /// later one in this list wins.
    enum class Combine
    {
        Average,
        Minimum,
        Multiply,
        Maximum
    };

    std::string name;
    /// Friction while sliding, usually 0..1.
    float dynamicFriction = 0.6f;
    /// Friction that holds a resting object in place, usually 0..1.
    float staticFriction = 0.6f;
    /// 0: no bounce, 1: bounces back at full speed.
    float bounciness = 0.0f;
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;

    static void Describe(TypeBuilder<PhysicsMaterial>& type);

    /// A JSON object of the fields above. Loading the same file again gives the same material
    /// while it is in use, so materials compare equal by identity.
    static std::shared_ptr<PhysicsMaterial> LoadAsset(const std::string& fileName, std::string& error);
    static std::shared_ptr<PhysicsMaterial> Create(std::string name, float dynamicFriction, float staticFriction,
                                                   float bounciness = 0.0f, Combine frictionCombine = Combine::Average,
                                                   Combine bounceCombine = Combine::Average);
    /// What colliders without a material use.
    static const PhysicsMaterial& Default();

    /// The pair-wise rule: the stronger of the two modes applied to the two values.
    static float CombineValues(float a, Combine modeA, float b, Combine modeB);
};
} // namespace ft
