# The two commands of the quick start, and the ones around them.
#   make play   install what is missing, build the release game and start it
#   make test   install what is missing, build and run every test
#   make bench  build and run the benchmarks
#   make fuzz   build the fuzz targets (clang, libFuzzer) and run each for FUZZ_SECONDS
#   make web    build the game for the browser into build/web
#   make web-play  serve build/web on 127.0.0.1 (WEB_HOST=0.0.0.0: on every interface)
#   make web-test  play the browser build in headless Chromium

PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI treats warnings as errors.
WERROR := $(if $(CI),ON,OFF)
PLAY_ARGS ?=
FUZZ_SECONDS ?= 60

# Debian's emscripten runs its JavaScript tools on the system node, whose
# modules Debian keeps in /usr/share/nodejs.
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080

.PHONY: deps configure build play test bench fuzz clean web web-deps web-play web-test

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

web-deps:
	@bash scripts/install-web-deps.sh
	@JOBS=$(JOBS) bash scripts/build-web-deps.sh

web: web-deps
	@$(WEB_ENV) SLICEFIELD_WERROR=$(WERROR) cmake --preset web -DSLICEFIELD_WERROR=$(WERROR) > /dev/null
	@$(WEB_ENV) cmake --build build/web-build -j $(JOBS)

web-play: web
	@node scripts/serve-web.mjs --dir build/web --host $(WEB_HOST) --port $(WEB_PORT)

web-test: web
	@bash scripts/web-test.sh

clean:
	rm -rf build
