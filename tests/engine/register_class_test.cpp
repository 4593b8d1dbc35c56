// Registering a class with ST_REGISTER: the class under its own name, each field under its member's name
// (inherited members too) in the order given, read into the right member, then the chained calls.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/RegisterClass.h"

namespace {

// Registers small component classes through ST_REGISTER and inspects what the registry then holds.
// The first test checks names, order and defaults; the second writes JSON values through the
// registered fields into a live component and calls a registered method. Both call Register
// themselves, so either can run alone.
struct Base : st::Component {
    int inherited = 0;
};

struct Registered : Base {
    // Not 0, the order a class gets without Order, so a dropped Order call would show.
    static constexpr int kExecutionOrder = 7;
    bool flag = false;
    std::string label;
    std::vector<int> counts;
    int calls = 0;
    void Bump() { ++calls; }
    static void Register() {
        ST_REGISTER(Registered, flag, label, inherited, counts)
            .Order(kExecutionOrder)
            .Method("Bump", &Registered::Bump);
    }
};

struct Bare : st::Component {
    static void Register() { ST_REGISTER(Bare); }
};

// The values read here refer to no objects, so both lookups may return null. Fail must not return;
// throwing lets a test see that a value was refused.
struct NoReferences : st::FieldReader {
    st::Object* ResolveObject(std::string_view) override { return nullptr; }
    st::Object* LoadTemplate(std::string_view) override { return nullptr; }
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
};

TEST(RegisterClass, NamesTheClassAndEachFieldAfterItsMember) {
    Registered::Register();
    Bare::Register();
    const st::ClassInfo* info = st::ClassRegistry::Get().Find("Registered");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->executionOrder, Registered::kExecutionOrder);
    std::vector<std::string> names;
    for (auto& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"flag", "label", "inherited", "counts"}));
    ASSERT_NE(info->FindMethod("Bump"), nullptr);

    const st::ClassInfo* bare = st::ClassRegistry::Get().Find("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->fields.empty());
    EXPECT_EQ(bare->executionOrder, 0);
}

TEST(RegisterClass, EachFieldReadsIntoItsOwnMember) {
    Registered::Register();
    st::Engine engine;
    auto* c = engine.CreateObject("o")->AddComponent<Registered>();
    const st::ClassInfo* info = st::ClassRegistry::Get().Find("Registered");
    ASSERT_NE(info, nullptr);
    NoReferences reader;
    // Every inner pair starts with a string, so the list becomes a JSON object, while {3, 1}
    // becomes an array. Iteration goes by sorted key, not by registration order, so each field has
    // to be found by name.
    const nlohmann::json values = {{"flag", true}, {"label", "lamp"}, {"inherited", 42}, {"counts", {3, 1}}};
    for (auto& [name, value] : values.items()) {
        const st::ClassInfo::Field* f = info->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        f->read(*c, value, reader);
    }
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->label, "lamp");
    EXPECT_EQ(c->inherited, 42);
    EXPECT_EQ(c->counts, (std::vector<int>{3, 1}));
    // A wrong kind of value is refused, not stored.
    EXPECT_THROW(info->FindField("inherited")->read(*c, "many", reader), std::runtime_error);
    // The earlier value survives the refused read.
    EXPECT_EQ(c->inherited, 42);
    // Bump takes no argument, so the optional one is left empty.
    info->FindMethod("Bump")->call(*c, std::nullopt);
    EXPECT_EQ(c->calls, 1);
}

}  // namespace
