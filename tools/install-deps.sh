#!/usr/bin/env bash
# Installs, from Debian's packages, what building deckgeom needs and a fresh
# machine may lack; does nothing when all is there. With --test also what the
# tests need (GoogleTest, Google Benchmark, the tools that check drawings and
# the page); with --fuzz also clang and its libFuzzer runtime.
set -euo pipefail

test=false
fuzz=false
for arg in "$@"; do
  case "$arg" in
    --test) test=true ;;
    --fuzz) fuzz=true ;;
    *) echo "usage: tools/install-deps.sh [--test] [--fuzz]" >&2; exit 2 ;;
  esac
done

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -f /usr/include/pugixml.hpp ] || missing+=(libpugixml-dev)
[ -f /usr/include/dxflib/dl_dxf.h ] || missing+=(libdxflib-dev)
[ -f /usr/include/toml++/toml.h ] || missing+=(libtomlplusplus-dev)
command -v pkg-config >/dev/null || missing+=(pkg-config)
if $test; then
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
# The output tests render drawings and check XML with these.
command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
command -v xmllint >/dev/null || missing+=(libxml2-utils)
# The --html tests check the page with tidy and load it in headless Chromium,
# reading the screenshot's pixels with Pillow.
command -v tidy >/dev/null || missing+=(tidy)
[ -x /usr/bin/chromium ] || missing+=(chromium)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || missing+=(python3-pil)
# The DXF tests read and audit drawings with ezdxf (Debian's Python 3), and
# the README's picture of a drawing is made with matplotlib.
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || missing+=(python3-ezdxf)
/usr/bin/python3 -c 'import matplotlib' 2>/dev/null || missing+=(python3-matplotlib)
fi
if $fuzz; then
  command -v clang++ >/dev/null || missing+=(clang)
  # libFuzzer and the sanitizer runtimes of clang.
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || missing+=(libclang-rt-14-dev)
fi
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
