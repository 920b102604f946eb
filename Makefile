# Two commands: `make play` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps play test test-asan test-tsan tidy bench format clean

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

# The tests that use the web-request worker thread, under ThreadSanitizer.
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# clang-tidy over the files changed since the base branch (tools/tidy-changed.sh).
tidy: build/release/build.ninja
	JOBS=$(JOBS) ./tools/tidy-changed.sh

bench: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	./tools/run-benchmarks.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
