# The two commands of the quick start, and the ones around them.
#   make play   install what is missing, build the release game and start it
#   make test   install what is missing, build and run every test
#   make bench  build and run the benchmarks
#   make fuzz   build the fuzz targets (clang, libFuzzer) and run each for FUZZ_SECONDS

PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI treats warnings as errors.
WERROR := $(if $(CI),ON,OFF)
PLAY_ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deps configure build play test bench fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@SLICEFIELD_WERROR=$(WERROR) cmake --preset $(PRESET) -DSLICEFIELD_WERROR=$(WERROR) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/app/slicefield $(PLAY_ARGS)

test: build
	@cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

fuzz: deps
	@JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
