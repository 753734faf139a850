#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SphereCollider.h"
#include "engine/World.h"
#include "services/content/BundleDescription.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// A map's worth of boxes: floor tiles, walls and crates, some turned.
void BuildMap(engine::World& world, std::mt19937& rng) {
    std::uniform_real_distribution<float> across(-60, 60), height(0, 8), extent(0.5f, 6), turn(0, 360);
    for (int i = 0; i < 300; ++i) {
        engine::GameObject& obj = world.CreateGameObject("block");
        obj.transform().SetPosition({across(rng), height(rng), across(rng)});
        if (i % 3 == 0) obj.transform().SetEulerAngles({0, turn(rng), 0});
        obj.AddComponent<engine::BoxCollider>().size = {extent(rng), extent(rng), extent(rng)};
    }
}

// Shots and sight lines across the map, as a full match fires them in a frame or two.
void RaycastsAgainstAMap(benchmark::State& state) {
    engine::World world;
    std::mt19937 rng(7);
    BuildMap(world, rng);
    std::uniform_real_distribution<float> across(-60, 60), unit(-1, 1);
    struct Ray {
        engine::Vector3 origin, direction;
    };
    std::vector<Ray> rays(1000);
    for (Ray& r : rays) r = {{across(rng), 1.7f, across(rng)}, {unit(rng), unit(rng) * 0.2f, unit(rng)}};

    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            engine::RaycastHit hit;
            hits += engine::Physics::Raycast(r.origin, r.direction, hit, 200) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(RaycastsAgainstAMap)->Unit(benchmark::kMillisecond);

// A shipped match map as the match scene builds it from its bundle, with eight
// players on it wired as the player template wires their volumes (the body
// capsule, the head and legs triggers), walking between the rays; the rays are
// the shots and sight lines of a match at eye height.
void RaycastsAgainstTheMatchMap(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    std::ifstream file(ZARN_CONTENT_DIR "/bundles/map1");
    std::stringstream text;
    text << file.rdbuf();
    auto bundle = services::content::BundleDescription::Parse(text.str());
    if (!bundle || bundle.value->scenes.empty()) {
        state.SkipWithError("no map1 bundle");
        return;
    }
    bundle.value->scenes[0].Build(world);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> across(-35, 35), unit(-1, 1);
    std::vector<engine::GameObject*> players;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& root = world.CreateGameObject("Player");
        root.transform().SetPosition({across(rng), 0, across(rng)});
        auto& capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule.center = {0, 1.1f, 0};
        capsule.radius = 0.5f;
        capsule.height = 2.2f;
        engine::GameObject& head = world.CreateGameObject("Head");
        head.transform().SetParent(&root.transform(), false);
        head.transform().SetLocalPosition({0, 2.407f, 0});
        auto& volume = head.AddComponent<engine::SphereCollider>();
        volume.radius = 0.3f;
        volume.isTrigger = true;
        engine::GameObject& legsObject = world.CreateGameObject("Legs");
        legsObject.transform().SetParent(&root.transform(), false);
        auto& legs = legsObject.AddComponent<engine::CapsuleCollider>();
        legs.center = {0, 0.5803571f, 0};
        legs.radius = 0.45f;
        legs.height = 1.904834f;
        legs.isTrigger = true;
        players.push_back(&root);
    }
    struct Ray {
        engine::Vector3 origin, direction;
    };
    std::vector<Ray> rays(1000);
    for (Ray& r : rays) r = {{across(rng), 1.7f, across(rng)}, {unit(rng), unit(rng) * 0.2f, unit(rng)}};

    int hits = 0;
    for (auto _ : state) {
        // The players move every frame, and a frame casts a few dozen rays.
        for (size_t i = 0; i < rays.size(); ++i) {
            if (i % 25 == 0)
                for (engine::GameObject* p : players) p->transform().Translate({unit(rng) * 0.1f, 0, unit(rng) * 0.1f});
            engine::RaycastHit hit;
            hits += engine::Physics::Raycast(rays[i].origin, rays[i].direction, hit, 200) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(RaycastsAgainstTheMatchMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
