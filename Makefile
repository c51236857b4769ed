# The entry points: `make run [PROGRAM=name]`, `make test` and `make package` (a .deb).
# Both first install what they need and is missing (scripts/install-deps): `run` only what
# building and running a program takes, `test` the test tools too.
# `make test` runs the plain suite, then the sanitizer and fuzzing stages of
# scripts/test-sanitizers; `make test-plain` runs the plain suite alone.
PROGRAM ?= orrery
BUILD   ?= build
JOBS    ?= $(shell nproc)

# The programs: every gravity_add_program(<name> ...) in the tree's CMakeLists.txt files.
PROGRAMS := $(sort $(shell find . -path ./$(BUILD) -prune -o -name CMakeLists.txt -print | \
              xargs sed -n 's/^ *gravity_add_program.\([A-Za-z0-9_-]*\).*/\1/p'))

.PHONY: run build test test-plain bench package clean

# Builds only the program and what it links. A build directory made here leaves the tests
# and benchmarks out until `make test` or `make bench` turns them on.
run:
	@$(if $(filter $(PROGRAM),$(PROGRAMS)),, \
	  echo "make run: no program '$(PROGRAM)'; PROGRAM is one of: $(PROGRAMS)" >&2; exit 2)
	@scripts/install-deps run
	@cmake -S . -B $(BUILD) -G Ninja \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM)
	$(BUILD)/bin/$(PROGRAM)

# Everything: libraries, programs, tests and benchmarks.
build:
	@scripts/install-deps test
	@cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: test-plain
	JOBS=$(JOBS) scripts/test-sanitizers

test-plain: build
	scripts/with-xvfb ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# build/gravity_<version>_<arch>.deb: the libraries, headers, package files and programs.
package: build
	cmake --build $(BUILD) --target package

bench: build
	scripts/with-xvfb scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
