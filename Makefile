# make demo: build in release mode, convert the bundled examples and, when TeX
# with MusiXTeX is installed, typeset them into demo-out/music.pdf.
# make test: build and run every test, normally and under the sanitizers,
# with warnings as errors.
JOBS ?= 2
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

PREFIX ?= /usr/local

.PHONY: demo test fuzz install build-release build-debug build-asan build-fuzz clean

build-release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESTS=OFF >/dev/null
	cmake --build build/release -j$(JOBS)

build-debug:
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DWERROR=ON >/dev/null
	cmake --build build/debug -j$(JOBS)

build-asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWERROR=ON >/dev/null
	cmake --build build/asan -j$(JOBS)

# make install [PREFIX=...]: the programs, manual pages, TeX macros and
# examples under PREFIX (default /usr/local).
install: build-release
	cmake --install build/release --prefix "$(PREFIX)"

demo: build-release
	@sh examples/demo.sh build/release demo-out

# make fuzz: build the libFuzzer targets with clang and run each for
# FUZZ_SECONDS seconds; a finding fails (see fuzz/run.sh).
FUZZ_SECONDS ?= 60

build-fuzz:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFUZZ=ON -DTESTS=OFF >/dev/null
	cmake --build build/fuzz -j$(JOBS)

fuzz: build-fuzz
	sh fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

test: build-debug build-asan
	cd build/debug && ctest --output-on-failure -j$(JOBS)
	cd build/asan && $(SAN_ENV) ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf build demo-out
