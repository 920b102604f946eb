#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "ContentTest.h"
#include "engine/assets/HierarchyDump.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Instantiate.h"

using namespace engine;
using content_test::Lifecycle;
using content_test::Probe;

namespace {

// Destroyed copies of a template come back from the pool: each must be what a new copy is.
class InstancePoolTest : public ContentTest {
 protected:
  TemplateRef LoadFan() { return LoadTemplateFixture("templates/Fan.template.json"); }
  InstancePool& pool() { return world().Service<InstancePool>(); }
  static GameObject& Body(GameObject* fan) { return fan->transform().Find("Body")->gameObject(); }

  // The copy written out with its ids replaced by their order of appearance, so two copies
  // compare equal when every value and every reference inside them is the same.
  Json Dump(const GameObject& copy) {
    Json dump = DumpHierarchy(copy, library().registry());
    std::map<std::string, std::string> ids;
    std::function<void(const Json&)> collect = [&](const Json& j) {
      if (j.is_object() && j.contains("id")) ids.emplace(j["id"].get<std::string>(), "#" + std::to_string(ids.size()));
      if (j.is_structured())
        for (const Json& e : j) collect(e);
    };
    std::function<void(Json&)> rename = [&](Json& j) {
      if (j.is_string()) {
        if (auto it = ids.find(j.get<std::string>()); it != ids.end()) j = it->second;
      } else if (j.is_structured()) {
        for (Json& e : j) rename(e);
      }
    };
    collect(dump);
    rename(dump);
    return dump;
  }
  // Makes a copy, lets it run and then changes everything a game may change in one.
  GameObject* UsedCopy(const TemplateRef& fan) {
    GameObject* copy = Instantiate(fan, Vector3(4, 0, 2), math::Euler(0, 30, 0));
    Step(3);
    auto* probe = copy->GetComponent<Probe>();
    probe->count = 99;
    probe->label = "a label long enough to live outside the string";
    probe->weights = {1, 2, 3, 4, 5, 6, 7, 8};
    probe->friends.clear();
    probe->partner = nullptr;
    probe->route.push_back({Vector3(9), 1, Ref<GameObject>(copy)});
    probe->home.wait = 7;
    probe->setEnabled(false);
    copy->name = "Renamed";
    copy->tag = "Untagged";
    copy->layer = 0;
    GameObject& body = Body(copy);
    body.name = "Moved";
    body.SetActive(false);
    body.transform().setLocalPosition(Vector3(5, 5, 5));
    body.transform().setLocalScale(Vector3(2));
    return copy;
  }
};

TEST_F(InstancePoolTest, AKeptCopyComesBackAsANewCopyWould) {
  TemplateRef fan = LoadFan();
  // What a quiet frame takes of the world's ids (an object made before it and one after).
  GameObject* mark = GameObject::Create("Before");
  Step();
  const uint64_t quietIds = GameObject::Create("After")->InstanceId() - mark->InstanceId();
  // Brought back in the frame after the one it died in (rebuilt as it comes back), and a frame
  // later (rebuilt while it waited, in a frame that takes no more ids than a quiet one).
  for (int waited : {0, 1}) {
    SCOPED_TRACE(waited);
    const size_t keptBefore = pool().KeptCount(*fan.Get());
    GameObject* used = UsedCopy(fan);
    const auto* usedAddress = used;
    EXPECT_GT(used->GetComponent<Lifecycle>()->updates, 0);
    Destroy(used);
    Step();
    EXPECT_EQ(pool().KeptCount(*fan.Get()), keptBefore + 1);
    if (waited) {
      mark = GameObject::Create("Before");
      Step();
      EXPECT_EQ(GameObject::Create("After")->InstanceId() - mark->InstanceId(), quietIds);
    }

    Lifecycle::Calls().clear();
    const uint64_t frame = world().clock().frameCount;
    GameObject* reused = Instantiate(fan, Vector3(1, 0, 0), math::Identity());
    ASSERT_EQ(reused, usedAddress);  // the same objects, not a clone
    EXPECT_EQ(pool().KeptCount(*fan.Get()), keptBefore);
    std::vector<Lifecycle::Call> reusedCalls = Lifecycle::Calls();
    GameObject* fresh = Instantiate(fan, Vector3(1, 0, 0), math::Identity());
    ASSERT_NE(fresh, reused);

    EXPECT_EQ(Dump(*reused), Dump(*fresh));
    EXPECT_EQ(reused->name, "Fan(Clone)");
    EXPECT_TRUE(reused->activeInHierarchy());
    EXPECT_TRUE(Body(reused).activeInHierarchy());
    EXPECT_EQ(Body(reused).transform().position(), Vector3(1, 1, 0));
    // References inside point at the copy's own parts.
    auto* probe = reused->GetComponent<Probe>();
    EXPECT_EQ(probe->partner.Get(), Body(reused).GetComponent<Probe>());
    EXPECT_EQ(probe->route[0].marker.Get(), &Body(reused));
    // State no field carries is back to what a new component has.
    EXPECT_EQ(reused->GetComponent<Lifecycle>()->updates, 0);
    EXPECT_FALSE(reused->GetComponent<Lifecycle>()->HasStarted());
    // New identities, taken in the order the new copy took its own, right before it.
    const uint64_t first = reused->InstanceId();
    for (const auto& [mine, its] : {std::pair{reused, fresh}, std::pair{&Body(reused), &Body(fresh)}})
      for (size_t c = 0; c < mine->Components().size(); ++c)
        EXPECT_EQ(mine->Components()[c]->InstanceId() - first,
                  its->Components()[c]->InstanceId() - fresh->InstanceId());

    // The same wake-up: Awake and OnEnable now, Start on the next frame.
    ASSERT_EQ(reusedCalls.size(), 2u);
    EXPECT_EQ(reusedCalls[0].call, "Awake");
    EXPECT_EQ(reusedCalls[1].call, "OnEnable");
    EXPECT_EQ(reusedCalls[0].frame, frame);
    Step();
    EXPECT_EQ(Lifecycle::Count("Start"), 2);
    EXPECT_EQ(reused->GetComponent<Lifecycle>()->updates, 1);
    EXPECT_EQ(fresh->GetComponent<Lifecycle>()->updates, 1);
  }
}

TEST_F(InstancePoolTest, WhatHeldTheOldCopyFindsNothing) {
  TemplateRef fan = LoadFan();
  GameObject* copy = Instantiate(fan);
  Step();
  Ref<GameObject> object(copy);
  Ref<Probe> probe(copy->GetComponent<Probe>());
  Ref<Transform> body(&Body(copy).transform());
  const uint64_t oldId = copy->InstanceId();
  Lifecycle::Calls().clear();
  Destroy(copy);
  Step();
  EXPECT_EQ(Lifecycle::Count("OnDisable"), 1);
  EXPECT_EQ(Lifecycle::Count("OnDestroy"), 1);
  EXPECT_FALSE(object || probe || body);
  EXPECT_EQ(GameObject::FindWithTag("Fan"), nullptr);
  EXPECT_EQ(GameObject::Find("Fan(Clone)"), nullptr);
  for (GameObject* o : world().objects()) EXPECT_NE(o, copy);

  GameObject* again = Instantiate(fan);
  ASSERT_EQ(again, copy);
  EXPECT_FALSE(object || probe || body);  // a new copy is not the old one
  EXPECT_NE(again->InstanceId(), oldId);
  EXPECT_EQ(GameObject::FindWithTag("Fan"), again);
}

TEST_F(InstancePoolTest, ALifelineServesAgainOnlyWhenNothingHoldsIt) {
  TemplateRef fan = LoadFan();
  GameObject* copy = Instantiate(fan);
  Step();
  // Nothing holds the root's transform; the body's is held by the copy's probe and here.
  Ref<Transform> heldBody(&Body(copy).transform());
  const Lifeline* rootLife = copy->transform().GetLifeline().get();
  const Lifeline* bodyLife = Body(copy).transform().GetLifeline().get();
  Destroy(copy);
  Step();

  GameObject* again = Instantiate(fan);
  ASSERT_EQ(again, copy);
  EXPECT_FALSE(heldBody);
  EXPECT_EQ(again->transform().GetLifeline().get(), rootLife);
  EXPECT_NE(Body(again).transform().GetLifeline().get(), bodyLife);
  Ref<Transform> root(&again->transform());
  Ref<Transform> body(&Body(again).transform());
  EXPECT_TRUE(root && body);
  EXPECT_EQ(again->GetComponent<Probe>()->anchor.Get(), &Body(again).transform());

  // Each life's references end with it, whether its lifeline was new or served again.
  Destroy(again);
  Step();
  EXPECT_FALSE(root || body || heldBody);
  GameObject* third = Instantiate(fan);
  ASSERT_EQ(third, copy);
  EXPECT_FALSE(root || body || heldBody);
  EXPECT_TRUE(Ref<Transform>(&third->transform()));
}

TEST_F(InstancePoolTest, ACopyThatChangedShapeIsNotKept) {
  TemplateRef fan = LoadFan();
  struct Case {
    const char* change;
    std::function<void(GameObject*)> apply;
  };
  const Case cases[] = {
      {"a component added", [](GameObject* c) { c->AddComponent<Lifecycle>(); }},
      {"a component removed", [](GameObject* c) { DestroyImmediate(c->GetComponent<Lifecycle>()); }},
      {"a child added", [](GameObject* c) { GameObject::Create("Extra")->transform().SetParent(&c->transform()); }},
      {"a child moved out", [](GameObject* c) { Body(c).transform().SetParent(nullptr); }},
      {"a child reordered",
       [](GameObject* c) {
         GameObject::Create("Extra")->transform().SetParent(&c->transform());
         Body(c).transform().SetSiblingIndex(1);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    GameObject* copy = Instantiate(fan);
    k.apply(copy);
    Destroy(copy);
    Step();
    EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
  }
  // A prototype that changed after its copies were kept gives a new clone, and the old ones go.
  GameObject* kept = Instantiate(fan);
  Destroy(kept);
  Step();
  ASSERT_EQ(pool().KeptCount(*fan.Get()), 1u);
  fan.Get()->AddComponent<Lifecycle>();
  GameObject* copy = Instantiate(fan);
  EXPECT_EQ(copy->GetComponents<Lifecycle>().size(), 2u);
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
}

TEST_F(InstancePoolTest, APartThatDiedOnItsOwnComesBackWithItsCopy) {
  TemplateRef fan = LoadFan();
  // A piece gone, as a broken prop's pieces go: the copy is kept, and comes back whole.
  GameObject* copy = Instantiate(fan);
  Step();
  GameObject* oldBody = &Body(copy);
  Ref<GameObject> heldBody(oldBody);
  Lifecycle::Calls().clear();
  Destroy(oldBody);
  Step();
  EXPECT_FALSE(heldBody);
  EXPECT_EQ(copy->transform().childCount(), 0);
  EXPECT_EQ(copy->GetComponent<Probe>()->anchor.Get(), nullptr);
  for (GameObject* o : world().objects()) EXPECT_NE(o, oldBody);
  Destroy(copy);
  Step();
  ASSERT_EQ(pool().KeptCount(*fan.Get()), 1u);
  GameObject* again = Instantiate(fan, Vector3(1, 0, 0), math::Identity());
  ASSERT_EQ(again, copy);
  ASSERT_EQ(&Body(again), oldBody);
  EXPECT_FALSE(heldBody);
  GameObject* fresh = Instantiate(fan, Vector3(1, 0, 0), math::Identity());
  EXPECT_EQ(Dump(*again), Dump(*fresh));
  EXPECT_TRUE(Body(again).activeInHierarchy());
  EXPECT_EQ(Body(again).transform().parent(), &again->transform());
  EXPECT_EQ(again->GetComponent<Probe>()->anchor.Get(), &Body(again).transform());

  // A copy placed in the part is kept on its own, and does not come back with the part.
  GameObject* inner = Instantiate(fan, &Body(again).transform());
  Destroy(&Body(again));
  Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 1u);
  Destroy(again);
  Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 2u);
  GameObject* both[] = {Instantiate(fan, Vector3(1, 0, 0), math::Identity()),
                        Instantiate(fan, Vector3(1, 0, 0), math::Identity())};
  for (GameObject* copy : both) {
    EXPECT_TRUE(copy == again || copy == inner);
    EXPECT_EQ(Dump(*copy), Dump(*fresh));
  }

  // Any other change, before the part goes or after, and neither the copy nor its part is kept.
  struct Case {
    const char* change;
    bool before;
  };
  for (const Case& k : {Case{"a component added before", true}, Case{"a component added after", false}}) {
    SCOPED_TRACE(k.change);
    GameObject* changed = Instantiate(fan);
    if (k.before) changed->AddComponent<Lifecycle>();
    DestroyImmediate(&Body(changed));
    if (!k.before) changed->AddComponent<Lifecycle>();
    Destroy(changed);
    Step();
    EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
  }
}

TEST_F(InstancePoolTest, CopiesMadeAheadComeBackAsNewCopiesWould) {
  TemplateRef fan = LoadFan();
  // Three alive at once, then gone changed (never kept): the pool has seen the need, holds nothing.
  std::vector<GameObject*> copies = {Instantiate(fan), Instantiate(fan), Instantiate(fan)};
  Step();
  for (GameObject* copy : copies) {
    copy->AddComponent<Probe>();
    Destroy(copy);
  }
  // A prototype too big to be made in a frame is left alone.
  GameObject* big = GameObject::Create("Big");
  for (size_t i = 0; i < InstancePool::kWarmNodesAtMost; ++i)
    GameObject::Create("Node")->transform().SetParent(&big->transform());
  GameObject* bigCopy = Instantiate(big);
  bigCopy->AddComponent<Probe>();
  Destroy(bigCopy);
  Step();
  ASSERT_EQ(pool().KeptCount(*fan.Get()), 0u);
  ASSERT_EQ(pool().KeptCount(*big), 0u);

  Lifecycle::Calls().clear();
  pool().WarmUp();
  EXPECT_TRUE(pool().Warming());
  const size_t objects = world().objects().size();
  Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 1u);  // one a frame
  // none in a frame busy with objects coming and going: a level copied, unloaded or woken
  std::vector<GameObject*> crowd;
  for (size_t i = 0; i <= World::kBusyChurn; ++i) crowd.push_back(GameObject::Create("Waiting"));
  for (GameObject* o : crowd) o->SetActive(false);
  GameObject* oldLevel = GameObject::Create("Old level");
  for (size_t i = 0; i <= World::kBusyChurn; ++i)
    GameObject::Create("Node")->transform().SetParent(&oldLevel->transform());
  Step();
  const std::function<void()> busy[] = {
      [&] {
        GameObject* level = Instantiate(big);
        level->AddComponent<Probe>();  // changed in play, as a level is: not kept
        Destroy(level);
      },
      [&] { DestroyImmediate(oldLevel); },
      [&] {
        for (GameObject* o : crowd) {
          o->AddComponent<Probe>();
          o->SetActive(true);  // started in the next frame's fixed step
        }
      },
  };
  for (size_t i = 0; i < std::size(busy); ++i) {
    const int hook = world().AddHook(FrameHook::SceneOperations, busy[i]);
    Step();
    world().RemoveHook(hook);
    EXPECT_EQ(pool().KeptCount(*fan.Get()), i == 2 ? 3u : 2u) << "busy frame " << i;
  }
  Step();  // the frame the woken ones start in
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 3u);
  for (GameObject* o : crowd) DestroyImmediate(o);
  for (int i = 0; i < InstancePool::kWarmFrames; ++i) Step();
  EXPECT_FALSE(pool().Warming());
  EXPECT_EQ(pool().KeptCount(*big), 0u);
  // A template loaded with the fan and never copied gets a few too.
  TemplateRef coin = LoadTemplateFixture("templates/Coin.template.json");
  EXPECT_EQ(pool().KeptCount(*coin.Get()), 2u);
  const size_t warmed = pool().KeptCount(*fan.Get());
  EXPECT_GE(warmed, 3u);
  EXPECT_LE(warmed, InstancePool::kKeptPerPrototype);
  // Nothing of them reached the game: no call, no object in the world.
  EXPECT_TRUE(Lifecycle::Calls().empty());
  EXPECT_EQ(world().objects().size(), objects);

  std::vector<GameObject*> again;
  for (size_t i = 0; i < warmed; ++i) again.push_back(Instantiate(fan, Vector3(1, 0, 0), math::Identity()));
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
  GameObject* fresh = Instantiate(fan, Vector3(1, 0, 0), math::Identity());
  for (GameObject* copy : again) EXPECT_EQ(Dump(*copy), Dump(*fresh));
  // Each takes new identities in the order a new copy takes them, every part's alive to a Ref.
  auto identities = [](GameObject& root) {
    std::vector<uint64_t> ids;
    std::vector<GameObject*> nodes{&root};
    for (size_t i = 0; i < nodes.size(); ++i) {
      ids.push_back(nodes[i]->InstanceId());
      for (const auto& c : nodes[i]->Components()) {
        ids.push_back(c->InstanceId());
        EXPECT_EQ(Ref<Component>(c.get()).Get(), c.get());
      }
      for (Transform* child : nodes[i]->transform().children()) nodes.push_back(&child->gameObject());
    }
    const uint64_t first = *std::min_element(ids.begin(), ids.end());
    for (uint64_t& id : ids) id -= first;
    return ids;
  };
  for (GameObject* copy : again) EXPECT_EQ(identities(*copy), identities(*fresh));
  EXPECT_EQ(Lifecycle::Count("Awake"), static_cast<int>(warmed) + 1);
  Step();
  EXPECT_EQ(Lifecycle::Count("Start"), static_cast<int>(warmed) + 1);
}

TEST_F(InstancePoolTest, CopiesMadeAheadCoverWhatObjectsCanCopyAndNoNewPeakWhileWarming) {
  TemplateRef fan = LoadFan();
  // Seven objects that can each copy the fan, which was never copied: seven are made ahead, not
  // the two a template never copied gets. They come after more objects than one frame counts.
  for (size_t i = 0; i < InstancePool::kCountedPerFrame + 100; ++i) GameObject::Create("Crowd");
  for (int i = 0; i < 7; ++i) GameObject::Create("Spawner")->AddComponent<Probe>()->spawn = fan;
  pool().WarmUp();
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 7u);

  // A new peak while the warming runs (ten alive: seven kept and three cloned) makes nothing more
  // ahead until the next warming, which also leaves what is already made alone.
  std::vector<GameObject*> copies;
  copies.reserve(10);
  for (int i = 0; i < 10; ++i) copies.push_back(Instantiate(fan));
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
  pool().WarmUp();
  for (int i = 0; i < 20; ++i) Step();
  // Ten alive, a peak of ten: 10 + 5 + 2 alive and kept.
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 7u);
  for (GameObject* copy : copies) Destroy(copy);
  Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 17u);
}

TEST_F(InstancePoolTest, ACopyPlacedInACopyIsKeptOnItsOwn) {
  TemplateRef fan = LoadFan();
  GameObject* outer = Instantiate(fan);
  GameObject* inner = Instantiate(fan, &Body(outer).transform());
  GameObject* moved = Instantiate(fan);
  moved->transform().SetParent(&outer->transform());
  Destroy(outer);
  Step();
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 3u);
  GameObject* again[] = {Instantiate(fan), Instantiate(fan), Instantiate(fan)};
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
  GameObject* fresh = Instantiate(fan);
  for (GameObject* copy : again) {
    EXPECT_TRUE(copy == outer || copy == inner || copy == moved);
    EXPECT_EQ(Dump(*copy), Dump(*fresh));  // nothing placed in it came back with it
  }
  EXPECT_EQ(pool().KeptCount(*fan.Get()), 0u);
}

TEST_F(InstancePoolTest, KeptCopiesGoWithTheirPrototype) {
  // A template's copies go when the templates are let go.
  TemplateRef fan = LoadFan();
  Destroy(Instantiate(fan));
  Step();
  ASSERT_EQ(pool().KeptCount(*fan.Get()), 1u);
  library().SetRoot(FixturesDir());
  EXPECT_EQ(pool().KeptCount(), 0u);

  // A scene object's copies go when its scene is unloaded.
  Scene& scene = world().CreateScene("Level");
  GameObject* original = GameObject::Create("Original", &scene);
  for (int i = 0; i < 40; ++i) Destroy(Instantiate(original));
  Step();
  EXPECT_EQ(pool().KeptCount(*original), InstancePool::kKeptPerPrototype);
  world().UnloadScene(scene);
  EXPECT_EQ(pool().KeptCount(), 0u);
}

}  // namespace
