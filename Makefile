# make demo: build in release mode, convert the bundled examples and, when TeX
# with MusiXTeX is installed, typeset them into demo-out/music.pdf.
# make test: build and run every test, normally and under the sanitizers,
# with warnings as errors.
JOBS ?= 2
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: demo test build-release build-debug build-asan clean

build-release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/release -j$(JOBS)

build-debug:
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DWERROR=ON >/dev/null
	cmake --build build/debug -j$(JOBS)

build-asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWERROR=ON >/dev/null
	cmake --build build/asan -j$(JOBS)

demo: build-release
	@sh examples/demo.sh build/release demo-out

test: build-debug build-asan
	cd build/debug && ctest --output-on-failure -j$(JOBS)
	cd build/asan && $(SAN_ENV) ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf build demo-out
