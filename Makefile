# The entry points: `make run [PROGRAM=name]`, `make test`, `make package` (a .deb), `make
# bench` and `make docs` (the programmers' reference). Each first installs what it needs and
# is missing (scripts/install-deps): `run` only what building and running a program takes,
# `package` the .deb's tools and Doxygen, `bench` Google Benchmark and Xvfb, `test` all the
# test tools; and each builds only what it needs.
# `make test` runs the plain suite, then the sanitizer and fuzzing stages of
# scripts/test-sanitizers; `make test-plain` runs the plain suite alone (the browser tests
# included, against the browser build that it makes first).
# `make web` builds the programs for the browser into $(WEB_BUILD)/bin, a whole site that
# `make serve` serves on http://127.0.0.1:8765/ and `make web-dist` packs into one archive.
# `make arm64` cross-builds the programs and the tests that run under emulation for ARM64
# into $(ARM64_BUILD); `make test` does it and runs them under qemu-user. On an ARM64 machine
# there is no cross step: `make run` and `make test` build natively.
PROGRAM   ?= orrery
BUILD     ?= build
WEB_BUILD ?= build-web
ARM64_BUILD ?= build-arm64
JOBS      ?= $(shell nproc)
# What em++ needs from Node's modules when node is newer than Emscripten knows.
WEB_ENV   := NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}

# Only an x86-64 machine cross-builds for ARM64 and tests that build under emulation.
ifeq ($(shell uname -m),x86_64)
ARM64_TARGET := arm64
ARM64_TESTS  := -DGRAVITY_ARM64_BUILD=$(CURDIR)/$(ARM64_BUILD)
endif

# The programs: every gravity_add_program(<name> ...) in the tree's CMakeLists.txt files.
PROGRAMS := $(sort $(shell find . -path ./$(BUILD) -prune -o -name CMakeLists.txt -print | \
              xargs sed -n 's/^ *gravity_add_program.\([A-Za-z0-9_-]*\).*/\1/p'))

.PHONY: run build web web-dist arm64 serve test test-plain bench bench-web package docs \
        fuzz-corpus-keep clean

# $(call configure,OPTIONS): configures $(BUILD) with OPTIONS. A build directory made here
# leaves the tests, the benchmarks and the reference out until a target turns them on.
configure = cmake -S . -B $(BUILD) -G Ninja \
  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
  -DGRAVITY_REFERENCE=OFF) $(1) >/dev/null

# Builds only the program and what it links.
run:
	@$(if $(filter $(PROGRAM),$(PROGRAMS)),, \
	  echo "make run: no program '$(PROGRAM)'; PROGRAM is one of: $(PROGRAMS)" >&2; exit 2)
	@scripts/install-deps run
	@$(call configure)
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM)
	$(BUILD)/bin/$(PROGRAM)

# Everything: libraries, programs, tests, benchmarks and the reference.
build:
	@scripts/install-deps test
	@$(call configure,-DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON -DGRAVITY_REFERENCE=ON \
	  -DGRAVITY_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) $(ARM64_TESTS))
	@cmake --build $(BUILD) -j $(JOBS)

# The browser build: FreeType for WebAssembly first (once), then every program, then those
# that also run without threads (into the same site, as <program>-nothreads.js), then the
# pages and the site's version once more, now that every file of the site is there (the
# pages count each form's bytes, the version is the digest of all files), then the index's
# stills of them (scripts/make-stills.mjs, in headless Chromium).
web:
	@scripts/install-deps web
	@$(WEB_ENV) scripts/build-freetype-web $(WEB_BUILD)/freetype
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DGRAVITY_FREETYPE_PREFIX=$(CURDIR)/$(WEB_BUILD)/freetype >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/nothreads -G Ninja -DGRAVITY_WEB_THREADS=OFF \
	  -DGRAVITY_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/bin -DGRAVITY_REFERENCE=OFF \
	  -DGRAVITY_FREETYPE_PREFIX=$(CURDIR)/$(WEB_BUILD)/freetype >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/nothreads -j $(JOBS)
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target web-site-worker
	@node scripts/make-stills.mjs $(WEB_BUILD)/bin

# $(WEB_BUILD)/gravity-web-<version>.zip: the site, ready to upload (README: "The pages online").
web-dist: web
	@cmake --build $(WEB_BUILD) --target web-dist

# The ARM64 build: Debian's arm64 packages into its sysroot (once), then the programs and what
# the emulated tests run (kernel_bits, run_error).
arm64:
	@scripts/install-deps cross
	@scripts/make-arm64-sysroot $(ARM64_BUILD)/sysroot
	@cmake -S . -B $(ARM64_BUILD) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-aarch64-linux-gnu.cmake \
	  -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DGRAVITY_INSTALL=OFF -DGRAVITY_REFERENCE=OFF \
	  >/dev/null
	@cmake --build $(ARM64_BUILD) -j $(JOBS)

serve: web
	@node scripts/serve-web.mjs $(WEB_BUILD)/bin

# A test run leaves the checkout as it was: what it makes goes into the build folders, and
# scripts/checkout-state fails the run on anything else it added or changed.
CHECKOUT_RECORD := $(BUILD)/checkout-before-test.txt
BUILD_FOLDERS   := $(BUILD) $(WEB_BUILD) $(ARM64_BUILD) build-asan build-tsan build-fuzz

test:
	@scripts/checkout-state save $(CHECKOUT_RECORD) $(BUILD_FOLDERS)
	@$(MAKE) --no-print-directory test-plain
	JOBS=$(JOBS) scripts/test-sanitizers
	@scripts/checkout-state check $(CHECKOUT_RECORD) $(BUILD_FOLDERS)

# Keeps the fuzz units of the last `make test` that add coverage: copies them into
# fuzz/corpus/, to be committed.
fuzz-corpus-keep:
	scripts/test-sanitizers corpus

test-plain: build web $(ARM64_TARGET)
	scripts/with-xvfb ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# build/gravity_<version>_<arch>.deb: the libraries, headers, package files, programs and
# the reference (the package target builds everything the configure turned on).
package:
	@scripts/install-deps package
	@$(call configure,-DGRAVITY_REFERENCE=ON)
	cmake --build $(BUILD) -j $(JOBS) --target package

# The benchmarks (and the programs, which they drive), each run in a private X server.
bench:
	@scripts/install-deps bench
	@$(call configure,-DBUILD_BENCHMARKS=ON)
	@cmake --build $(BUILD) -j $(JOBS)
	scripts/with-xvfb scripts/run-benchmarks $(BUILD)

# $(BUILD)/reference/html: the programmers' reference, from the public headers' comments.
docs:
	@scripts/install-deps docs
	@$(call configure,-DGRAVITY_REFERENCE=ON)
	@cmake --build $(BUILD) -j $(JOBS) --target docs
	@echo "$(CURDIR)/$(BUILD)/reference/html/index.html"

# The browser build against the Linux build, in headless Chromium (bench/web/web_bench.mjs),
# and Lighthouse's audit of its pages, from the benchmarks' own npm packages.
bench-web: build web
	@cd bench/web && { npm ls >/dev/null 2>&1 || npm ci --no-audit --no-fund --loglevel=error >/dev/null; }
	GRAVITY_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) GRAVITY_NATIVE_BIN=$(CURDIR)/$(BUILD)/bin \
	  GRAVITY_XSHOT=$(CURDIR)/$(BUILD)/bin/xshot node bench/web/web_bench.mjs

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(ARM64_BUILD) build-asan build-tsan build-fuzz
