/*
 * Describes the level tests' classes to the type registry and registers them, so that levels can
 * name them and their fields. The names given to Field are the keys used in a component's JSON
 * entry. Movers also append their lifecycle calls to one process-wide list, which the fixture
 * clears before each test.
 */
#include "LevelTestTypes.h"

#include "harness/SceneHarness.h"

#include <sstream>

namespace ft::leveltest
{
std::vector<std::string>& Events()
{
    // Created on the first call and shared from then on; callers get a reference, so they can
    // append to it and clear it.
    static std::vector<std::string> events;
    return events;
}

std::shared_ptr<LevelTestAsset> LevelTestAsset::LoadAsset(const std::string& fileName, std::string&)
{
    // Nothing is read from disk and the error text stays untouched, so any name yields an asset,
    // and tests can check which path was asked for.
    auto asset = std::make_shared<LevelTestAsset>();
    asset->fileName = fileName;
    return asset;
}

void LevelTestMover::OnCreate()
{
    std::ostringstream line;
    // Writing the target's name here shows whether the reference was already connected when
    // OnCreate ran; an empty one prints "none".
    line << "create " << name() << " speed=" << speed << " target=" << (target ? target->name : "none");
    Events().push_back(line.str());
}

void LevelTestMover::OnStart() { Events().push_back("start " + name()); }

void LevelTestMover::Describe(TypeBuilder<LevelTestMover>& type)
{
    type.Field("speed", &LevelTestMover::speed)
        .Field("target", &LevelTestMover::target)
        .Field("partner", &LevelTestMover::partner);
}

void LevelTestBase::Describe(TypeBuilder<LevelTestBase>& type) { type.Field("baseValue", &LevelTestBase::baseValue); }

void LevelTestDerived::Describe(TypeBuilder<LevelTestDerived>& type)
{
    // Naming the base brings in baseValue, so an entry for this class carries both values.
    type.Base<LevelTestBase>().Field("ownValue", &LevelTestDerived::ownValue);
}

void LevelTestTyped::Describe(TypeBuilder<LevelTestTyped>& type)
{
    type.Field("type", &LevelTestTyped::type).Field("amount", &LevelTestTyped::amount);
}

void LevelTestRecord::Describe(TypeBuilder<LevelTestRecord>& type)
{
    type.Field("count", &LevelTestRecord::count)
        .Field("label", &LevelTestRecord::label)
        .Field("offset", &LevelTestRecord::offset)
        .Field("target", &LevelTestRecord::target);
}

void LevelTestAllKinds::Describe(TypeBuilder<LevelTestAllKinds>& type)
{
    using T = LevelTestAllKinds;
    // The save test compares each field listed here with its default, so a new one also needs a
    // different value in the round-trip level.
    type.Field("flag", &T::flag)
        .Field("count", &T::count)
        .Field("speed", &T::speed)
        .Field("label", &T::label)
        .Field("mode", &T::mode)
        .Field("fallback", &T::fallback)
        .Field("v2", &T::v2)
        .Field("v3", &T::v3)
        .Field("v4", &T::v4)
        .Field("turn", &T::turn)
        .Field("tint", &T::tint)
        .Field("curve", &T::curve)
        .Field("weights", &T::weights)
        .Field("points", &T::points)
        .Field("settings", &T::settings)
        .Field("records", &T::records)
        .Field("target", &T::target)
        .Field("mover", &T::mover)
        .Field("anchor", &T::anchor)
        .Field("anyComponent", &T::anyComponent)
        .Field("base", &T::base)
        .Field("route", &T::route)
        .Field("sound", &T::sound);
}

void RegisterLevelTestTypes()
{
    // This stands before the guard and so runs on every call, while the registrations below run
    // once.
    RegisterHarnessTypes();
    static bool done = false;
    if (done)
        return;
    done = true;
    TypeRegistry& r = TypeRegistry::Global();
    // The names follow the order of the enumerators, so Chase, third in both lists, belongs to
    // value 2; reordering one list means reordering the other.
    r.Enum<LevelTestAllKinds::Mode>({"Idle", "Patrol", "Chase"});
    r.Record<LevelTestRecord>("LevelTestRecord");
    r.Add<LevelTestMover>("LevelTestMover");
    r.Add<LevelTestBase>("LevelTestBase");
    r.Add<LevelTestDerived>("LevelTestDerived");
    r.Add<LevelTestAllKinds>("LevelTestAllKinds");
    r.Add<LevelTestQualified>("LevelTestQualified", "testmodule");
    r.Enum<LevelTestTyped::Kind>({"Simple", "Filled"});
    r.Add<LevelTestTyped>("LevelTestTyped");
}
} // namespace ft::leveltest
