#include "data/NewEncryptor.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::MonoBehaviour {
public:
    void Update() override { transform().RotateWorld({0, 90 * engine::Time::Current().deltaTime, 0}); }
};

// One frame of a client with many scripted objects, as a full match has.
void WorldStep(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("spinner").AddComponent<Spinner>();
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WorldStep)->Arg(100)->Arg(1000);

// The balance is enciphered on every signed-in coin write.
void CoinCipherRoundTrip(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        auto text = zarn::NewEncryptor::Encrypt("123456", "account-id");
        benchmark::DoNotOptimize(zarn::NewEncryptor::Decrypt(text, "account-id"));
    }
}
BENCHMARK(CoinCipherRoundTrip);

} // namespace

BENCHMARK_MAIN();
