#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <random>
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

} // namespace

BENCHMARK_MAIN();
