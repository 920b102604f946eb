# Two commands: `make play` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps play test test-asan test-tsan tidy bench format clean web serve-web test-web

deps:
	@./tools/install-deps.sh

build/release/build.ninja: CMakeLists.txt CMakePresets.json | deps
	cmake --preset release

play: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target crowdguard
	./tools/play.sh

test: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The tests that use a worker thread (web requests, the preference writer), under ThreadSanitizer.
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# clang-tidy over the files changed since the base branch (tools/tidy-changed.sh).
tidy: build/release/build.ninja
	JOBS=$(JOBS) ./tools/tidy-changed.sh

# The browser build: build/web/crowdguard.html (installs emscripten and what it builds from).
web:
	JOBS=$(JOBS) ./tools/web/build.sh

HOST ?= 127.0.0.1
PORT ?= 8080
serve-web: web
	python3 tools/web/serve.py build/web --host $(HOST) --port $(PORT)

# The page built and played in headless Chromium (CTest label web).
test-web: deps
	cmake --preset web-test
	ctest --preset web-test

bench: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	./tools/run-benchmarks.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
