/*
 * Checks rotations and the transform hierarchy against values worked out by hand, then checks that
 * world values kept between queries follow changes further up the tree. The first tests cover
 * quaternions alone; the fixture tests then compose a parent and a child, solve world values back
 * to local ones, reparent, and hit-test rectangles. The last suite builds a three-level chain,
 * queries it so that values are kept, applies one change, and compares the leaf with a recursive
 * calculation that reads only local values.
 */
#include "engine/transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace zorvi::engine {
namespace {

void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  const char* name;
  Vec3 euler;
  Vec3 v;
  Vec3 rotated;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// The round trip compares rotated vectors rather than angles, because different Euler triples can
// describe the same rotation, notably when x is 90.
TEST_P(EulerTest, RotatesVectorsAndRoundTrips) {
  const EulerCase& c = GetParam();
  Quat q = Quat::from_euler(c.euler);
  expect_near(q * c.v, c.rotated);
  expect_near(Quat::from_euler(q.to_euler()) * c.v, c.rotated);
}

// ZThenX shows the order: z turns (1, 0, 0) into (0, 1, 0), then x turns that into (0, 0, 1). With
// x first the vector would stay put and end at (0, 1, 0).
INSTANTIATE_TEST_SUITE_P(
    Quat, EulerTest,
    ::testing::Values(EulerCase{"Z90", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{"ZMinus90", {0, 0, -90}, {1, 0, 0}, {0, -1, 0}},
                      EulerCase{"X90", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      EulerCase{"Y90", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      // z first, then x, then y
                      EulerCase{"ZThenX", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                      EulerCase{"ZThenY", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{"Z180", {0, 0, 180}, {1, 2, 0}, {-1, -2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Angles are wrapped into one turn: -90 comes back as 270, and 450 as 450 - 360 = 90.
TEST(QuatTest, ToEulerGivesDegreesInZeroTo360) {
  expect_near(Quat::from_euler({0, 0, -90}).to_euler(), {0, 0, 270});
  expect_near(Quat::from_euler({0, 0, 450}).to_euler(), {0, 0, 90});
}

// From 10 to 350 degrees the short way is 20 degrees through zero, so the middle is 0. Blending
// the plain angles would give 180.
TEST(QuatTest, SlerpGoesHalfwayAlongTheShortArc) {
  Quat a = Quat::from_euler({0, 0, 10});
  Quat b = Quat::from_euler({0, 0, 350});
  expect_near(Quat::slerp(a, b, 0.5f).to_euler(), {0, 0, 0});
  EXPECT_NEAR(angle_between(Quat::slerp(a, b, 0), a), 0, 1e-2);
  EXPECT_NEAR(angle_between(Quat::slerp(a, b, 2), b), 0, 1e-2) << "t is clamped";
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  // These initialisers call engine.create, so engine must stay declared above them, and parent
  // above child.
  GameObject* parent = engine.create("parent");
  GameObject* child = engine.create("child", parent);
};

// The child's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved to (10, 2, 0). The
// z angles add up to 90 + 30 = 120.
TEST_F(TransformTest, WorldValuesComposeParentRotationScaleAndPosition) {
  parent->transform().set_local_position({10, 0, 0});
  parent->transform().set_local_euler_angles({0, 0, 90});
  parent->transform().set_local_scale({2, 2, 1});
  child->transform().set_local_position({1, 0, 0});
  child->transform().set_local_euler_angles({0, 0, 30});
  expect_near(child->transform().position(), {10, 2, 0});
  expect_near(child->transform().euler_angles(), {0, 0, 120});
  expect_near(child->transform().lossy_scale(), {2, 2, 1});
}

// The steps run backwards: (5, 9, 0) minus the parent's position is (0, 4, 0), turned back by 90
// degrees is (4, 0, 0), and divided by the scale 2 is (2, 0, 0). For the rotation, 45 - 90 = -45
// is reported as 315.
TEST_F(TransformTest, SettingWorldValuesSolvesForLocal) {
  parent->transform().set_local_position({5, 5, 0});
  parent->transform().set_local_euler_angles({0, 0, 90});
  parent->transform().set_local_scale({2, 2, 2});
  child->transform().set_position({5, 9, 0});
  expect_near(child->transform().local_position(), {2, 0, 0});
  child->transform().set_rotation(Quat::from_euler({0, 0, 45}));
  expect_near(child->transform().local_euler_angles(), {0, 0, 315});
}

TEST_F(TransformTest, ReparentKeepsWorldValuesOrLocalOnes) {
  GameObject* other = engine.create("other");
  other->transform().set_local_position({100, 0, 0});
  other->transform().set_local_scale({2, 2, 2});
  child->transform().set_local_position({3, 4, 0});
  // Keeping the world place rewrites the local values: x becomes (3 - 100) / 2 = -48.5 and y
  // becomes 4 / 2 = 2.
  child->set_parent(other, true);
  expect_near(child->transform().position(), {3, 4, 0});
  expect_near(child->transform().lossy_scale(), {1, 1, 1});
  // Passing false carries those local values over unchanged. The new parent sits at the origin
  // without turn or scale, so local and world positions agree.
  child->set_parent(parent, false);
  expect_near(child->transform().local_position(), {-48.5f, 2, 0});
  expect_near(child->transform().position(), {-48.5f, 2, 0});
}

TEST_F(TransformTest, RotateTurnsAboutOwnAxes) {
  child->transform().set_local_euler_angles({0, 0, 90});
  child->transform().rotate({0, 0, 45});
  expect_near(child->transform().local_euler_angles(), {0, 0, 135});
}

// With its pivot in the middle, the 20 by 10 box spans x 90 to 110 and y 95 to 105, so (109, 104)
// is inside and (111, 100) is not.
TEST_F(TransformTest, ContainsPointUsesSizePivotScaleAndRotation) {
  parent->transform().set_local_position({100, 100, 0});
  child->transform().set_size({20, 10});
  EXPECT_TRUE(child->transform().contains_point({109, 104}));
  EXPECT_FALSE(child->transform().contains_point({111, 100}));
  // Turned by 90 degrees the box reaches 10 up and down but only 5 sideways, so the two answers
  // swap.
  child->transform().set_local_euler_angles({0, 0, 90});
  EXPECT_TRUE(child->transform().contains_point({100, 109}));
  EXPECT_FALSE(child->transform().contains_point({109, 100}));
  // With the pivot in the lower left corner the box spans x 100 to 120 and y 100 to 110.
  child->transform().set_pivot({0, 0});
  child->transform().set_local_euler_angles({});
  EXPECT_TRUE(child->transform().contains_point({119, 9 + 100}));
  EXPECT_FALSE(child->transform().contains_point({99, 105}));
  // A box of no size contains nothing, not even its own pivot point.
  child->transform().set_size({});
  EXPECT_FALSE(child->transform().contains_point({100, 100}));
}

// World values are kept between queries: after any change up the chain a
// query must give exactly what a fresh chain with the same local values gives.
struct ChangeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever they change
  // must come in through the four arguments.
  void (*change)(GameObject* root, GameObject* mid, GameObject* leaf, GameObject* other);
};

class KeptWorldValuesTest : public ::testing::TestWithParam<ChangeCase> {};

// Returns the root and hands back the other two through the references. The leaf's world position
// starts near (14.06, 26.96): mid lies at (10, 20) plus (5, 0) turned by 30 degrees, and the leaf
// adds (2, 4) turned likewise. Its world angle is 30 + 15 = 45.
GameObject* chain(Engine& engine, GameObject*& mid, GameObject*& leaf) {
  GameObject* root = engine.create("root");
  mid = engine.create("mid", root);
  leaf = engine.create("leaf", mid);
  root->transform().set_local_position({10, 20, 0});
  root->transform().set_local_euler_angles({0, 0, 30});
  mid->transform().set_local_position({5, 0, 0});
  mid->transform().set_local_scale({2, 2, 1});
  leaf->transform().set_local_position({1, 2, 0});
  leaf->transform().set_local_euler_angles({0, 0, 15});
  return root;
}

// The world values worked out from scratch by the rule the header states.
struct World {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Recurses up to the root, whose local values are its world values. The local position is scaled
// before it is turned. The results are compared without a tolerance, so keep the order of
// operations and the normalising as they are: a different grouping can round differently.
World from_scratch(const GameObject* o) {
  const Transform& t = o->transform();
  if (!o->parent()) return {t.local_position(), t.local_rotation(), t.local_scale()};
  const World p = from_scratch(o->parent());
  return {p.position + p.rotation * p.scale.scaled(t.local_position()), (p.rotation * t.local_rotation()).normalized(),
          p.scale.scaled(t.local_scale())};
}

TEST_P(KeptWorldValuesTest, FollowEveryChangeUpTheChain) {
  Engine engine;
  GameObject *mid, *leaf;
  GameObject* root = chain(engine, mid, leaf);
  GameObject* other = engine.create("other");
  other->transform().set_local_position({-7, 3, 0});
  other->transform().set_local_euler_angles({0, 0, 80});
  // Asked first, so that every value is kept before the change.
  (void)leaf->transform().position();
  (void)other->transform().position();
  GetParam().change(root, mid, leaf, other);
  // Worked out after the change and from local values alone, so a stale kept value cannot leak
  // into the expectation.
  const World want = from_scratch(leaf);
  EXPECT_EQ(leaf->transform().position(), want.position);
  EXPECT_EQ(leaf->transform().rotation(), want.rotation);
  EXPECT_EQ(leaf->transform().lossy_scale(), want.scale);
}

// Each case makes its change through a different setter or tree operation, and the leaf has to
// notice even when the change is one or two levels above it.
INSTANTIATE_TEST_SUITE_P(
    Transform, KeptWorldValuesTest,
    ::testing::Values(
        ChangeCase{"RootMoves", [](GameObject* r, GameObject*, GameObject*, GameObject*) {
                     r->transform().set_local_position({-4, 9, 0});
                   }},
        ChangeCase{"RootTurns", [](GameObject* r, GameObject*, GameObject*, GameObject*) {
                     r->transform().rotate({0, 0, 45});
                   }},
        ChangeCase{"MiddleScales", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     m->transform().set_local_scale({0.5f, 3, 1});
                   }},
        ChangeCase{"MiddleGetsAWorldPosition", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     // The setter first solves for a local position under the turned root; the
                     // leaf must then follow that stored local value.
                     m->transform().set_position({100, 100, 0});
                   }},
        ChangeCase{"MiddleGetsAWorldRotation", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     m->transform().set_rotation(Quat::from_euler({0, 0, 200}));
                   }},
        ChangeCase{"MiddleMovesToAnotherParent", [](GameObject*, GameObject* m, GameObject*, GameObject* o) {
                     // Local values stay, so the leaf's world angle goes from 30 + 15 = 45 to 80 +
                     // 15 = 95.
                     m->set_parent(o, false);
                   }},
        ChangeCase{"LeafMovesKeepingItsWorldPlace", [](GameObject*, GameObject*, GameObject* l, GameObject* o) {
                     // The leaf hardly moves, yet its world values must equal what its new local
                     // values give under the new parent, not merely the ones kept from before.
                     l->set_parent(o, true);
                   }},
        ChangeCase{"NewParentMovesAfterTheMove", [](GameObject*, GameObject* m, GameObject*, GameObject* o) {
                     // Querying mid after the move keeps values that depend on the new parent;
                     // turning that parent next must drop them, and the leaf's as well.
                     m->set_parent(o, true);
                     (void)m->transform().position();
                     o->transform().set_local_euler_angles({0, 0, 10});
                   }},
        ChangeCase{"MiddleGetsALocalRotation", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     m->transform().set_local_rotation(Quat::from_euler({0, 0, 70}));
                   }},
        ChangeCase{"MiddleGetsLocalEulerAngles", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     m->transform().set_local_euler_angles({0, 0, -20});
                   }},
        ChangeCase{"RootTranslates", [](GameObject* r, GameObject*, GameObject*, GameObject*) {
                     r->transform().translate({3, -8, 0});
                   }},
        ChangeCase{"LeafChangesAfterItWasAsked", [](GameObject*, GameObject*, GameObject* l, GameObject*) {
                     l->transform().set_local_scale({3, 3, 1});
                     (void)l->transform().position();
                     // The query above keeps a value again after the first change, so this second
                     // change has to drop it anew.
                     l->transform().set_local_position({-6, 1, 0});
                   }},
        ChangeCase{"MiddleBecomesARootKeepingItsPlace", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     m->set_parent(nullptr, true);
                   }},
        ChangeCase{"MiddleBecomesARootAsItIs", [](GameObject*, GameObject* m, GameObject*, GameObject*) {
                     // Without its parent mid sits at its local (5, 0, 0), unturned, which puts
                     // the leaf at (5 + 2, 0 + 4, 0) = (7, 4, 0).
                     m->set_parent(nullptr, false);
                   }},
        ChangeCase{"OldParentDestroyedAfterTheMove", [](GameObject* r, GameObject* m, GameObject* l, GameObject* o) {
                     // The leaf has to leave mid first, or it would be destroyed along with it and
                     // the checks would read a dead object.
                     l->set_parent(o, true);
                     (void)l->transform().position();
                     destroy(m);
                     r->engine().frame(0.1);  // the old parent is gone for good
                     o->transform().set_local_position({40, 0, 0});
                   }},
        ChangeCase{"ParentDestroyedWithItsChildStillAsked", [](GameObject* r, GameObject* m, GameObject*, GameObject*) {
                     destroy(m);  // still in the tree until the end of the frame
                     // No frame runs here, so mid still links root to leaf, the root's move must
                     // pass through it, and the leaf is still there to be checked.
                     r->transform().set_local_position({0, -30, 0});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::engine
