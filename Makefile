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

.PHONY: deps configure build play test bench clean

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

clean:
	rm -rf build build-san
