# The two entry points: `make run [PROGRAM=name]` and `make test` (the plain suite, then the
# sanitizer and fuzzing stages of scripts/test-sanitizers; `make test-plain` for the first alone).
# Both install what is missing first (Debian packages, via sudo when not root).
PROGRAM ?= swarmfall
BUILD   ?= build
JOBS    ?= $(shell nproc)

.PHONY: deps build run test test-plain bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/$(PROGRAM)

test: test-plain
	JOBS=$(JOBS) scripts/test-sanitizers

test-plain: build
	scripts/with-xvfb ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	scripts/with-xvfb scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
