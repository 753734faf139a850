# Set-up commands; each one installs what is missing first.
BUILD ?= build
SAN ?= 0
JOBS ?= $(shell nproc)

ifeq ($(SAN),1)
BUILD := $(BUILD)-san
CMAKE_FLAGS := -DZARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

# `make test CXX=clang++`: another compiler builds in its own folder (build-clang),
# since a build folder keeps the compiler it was configured with.
ifneq ($(filter command line environment,$(origin CXX)),)
BUILD := $(BUILD)-$(patsubst %++,%,$(notdir $(firstword $(CXX))))
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=$(CXX)
endif
ifneq ($(filter command line environment,$(origin CC)),)
CMAKE_FLAGS += -DCMAKE_C_COMPILER=$(CC) --no-warn-unused-cli # the client is C++ only, for now
endif

# `make fuzz`: every fuzz target under libFuzzer for FUZZ_SECONDS each; what it
# finds goes to fuzz/corpus/<target>/, which `make test` replays.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: deps configure build play test bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# `make play -- --email E --password P`: the words after the goal go to zarn play.
ifeq (play,$(firstword $(MAKECMDGOALS)))
PLAY_ARGS := $(wordlist 2,$(words $(MAKECMDGOALS)),$(MAKECMDGOALS))
ifneq ($(PLAY_ARGS),)
$(eval $(PLAY_ARGS):;@:)
endif
endif

play: build
	@$(BUILD)/src/app/zarn play $(PLAY_ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers $(FUZZ_BUILD)/fuzz fuzz/corpus $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build build-san build-clang build-g $(FUZZ_BUILD)
