#!/usr/bin/env bash
# Builds the browser version of the game into build-web/ (index.html + .js + .wasm + .data) with
# Debian's emscripten. Nothing is downloaded but Debian packages: SDL2, Bullet, Recast/Detour and
# Dear ImGui come from Debian's source packages, built with emcc once and kept under
# build-web/deps/ (delete that folder to build them again). Serve build-web/ with
# `python3 -m http.server` and open it in a browser.
# Usage: scripts/web.sh [--deps-only]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/${WEB_BUILD_DIR:-build-web}
DEPS=$OUT/deps
JOBS=${WEB_JOBS:-$(nproc)}
# Debian's emcc runs its optimiser passes with node, which looks for acorn in Debian's node folder.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1

step_start=0
step() { step_start=$(date +%s); echo "== web: $*"; }
done_step() { echo "== web: $1 took $(( $(date +%s) - step_start )) s"; }

# The source package versions the seed file and flags were checked against.
SDL2_VER=2.26.5+dfsg-1
BULLET_VER=3.24+dfsg-2
RECAST_VER=1.5.1+git20210215.e75adf8-1
IMGUI_VER=1.86+ds-1

step "packages"
packages=(emscripten chromium nlohmann-json3-dev libglm-dev libstb-dev libopenal-dev fonts-dejavu-core dpkg-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
done_step "packages"

mkdir -p "$DEPS/src" "$DEPS/build" "$DEPS/stamps"

# Source packages through a private APT configuration with deb-src entries, so the machine's own
# /etc/apt stays as it is.
fetch_sources() {
    local need=()
    [ -d "$DEPS/src/libsdl2" ] || need+=("libsdl2=$SDL2_VER")
    [ -d "$DEPS/src/bullet" ] || need+=("bullet=$BULLET_VER")
    [ -d "$DEPS/src/recastnavigation" ] || need+=("recastnavigation=$RECAST_VER")
    [ -d "$DEPS/src/imgui" ] || need+=("imgui=$IMGUI_VER")
    [ ${#need[@]} -eq 0 ] && return 0
    local apt=$DEPS/apt
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d"
    : > "$apt/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt/sources.list.d/$(basename "$f")"
    done
    cat > "$apt/apt.conf" <<CONF
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/sources.list.d";
Dir::State::lists "$apt/lists";
Dir::Cache "$apt/cache";
CONF
    mkdir -p "$apt/cache"
    APT_CONFIG=$apt/apt.conf apt-get update -qq
    local tmp=$DEPS/src/.fetch
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && APT_CONFIG=$apt/apt.conf apt-get source -qq "${need[@]}")
    for name in libsdl2 bullet recastnavigation imgui; do
        local dir
        dir=$(find "$tmp" -maxdepth 1 -type d -name "${name}-*" | head -n 1)
        [ -n "$dir" ] && mv "$dir" "$DEPS/src/$name"
    done
    rm -rf "$tmp"
}
step "sources"
fetch_sources
done_step "sources"

cmake_dep() { # name, source dir, extra args...
    local name=$1 src=$2
    shift 2
    [ -f "$DEPS/stamps/$name" ] && return 0
    step "$name"
    rm -rf "$DEPS/build/$name"
    emcmake cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$DEPS" "$@" > "$DEPS/build/$name.configure.log"
    cmake --build "$DEPS/build/$name" -j"$JOBS" > "$DEPS/build/$name.build.log"
    cmake --install "$DEPS/build/$name" > /dev/null
    touch "$DEPS/stamps/$name"
    done_step "$name"
}

# SDL2's configure runs about 160 checks that each link with emcc (4 minutes); the seed holds
# their results for this SDL2 and emscripten, which gives the same SDL_config.h in a second.
sdl_seed=()
[ -f "$ROOT/cmake/web/sdl2-checks.cmake" ] && sdl_seed=(-C "$ROOT/cmake/web/sdl2-checks.cmake")
cmake_dep sdl2 "$DEPS/src/libsdl2" "${sdl_seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
if [ ${#sdl_seed[@]} -eq 0 ] && [ -f "$DEPS/build/sdl2/CMakeCache.txt" ]; then
    {
        echo "# SDL2 2.26.5's configure checks as they come out under Debian's emscripten 3.1.6, so that configure"
        echo "# takes a second, not minutes (every check is an emcc link). scripts/web.sh writes it when it configures"
        echo "# SDL2 without it: delete it (and build-web/deps) to make it again when SDL2 or emscripten changes."
        grep -E "^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=" "$DEPS/build/sdl2/CMakeCache.txt" |
            sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
    } > "$ROOT/cmake/web/sdl2-checks.cmake"
fi
cmake_dep bullet "$DEPS/src/bullet" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON
cmake_dep recast "$DEPS/src/recastnavigation" -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

# Dear ImGui has no CMake build; its core files and the two backends go into one archive. The
# OpenGL backend takes the ES 3 path (WebGL 2), not its WebGL 1 default.
if [ ! -f "$DEPS/stamps/imgui" ]; then
    step "imgui"
    src=$DEPS/src/imgui b=$DEPS/build/imgui
    rm -rf "$b" && mkdir -p "$b" "$DEPS/include/imgui/backends" "$DEPS/lib"
    pids=()
    for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
        em++ -O2 -std=c++20 -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$DEPS/include/SDL2" -c "$src/$f.cpp" \
            -o "$b/$(basename "$f").o" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
    rm -f "$DEPS/lib/libimgui.a"
    emar rcs "$DEPS/lib/libimgui.a" "$b"/*.o
    cp "$src"/*.h "$DEPS/include/imgui/"
    cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3*.h "$DEPS/include/imgui/backends/"
    touch "$DEPS/stamps/imgui"
    done_step "imgui"
fi

# The header-only libraries as Debian ships them; stb's implementations in one small archive
# (the desktop takes them from Debian's libstb).
if [ ! -f "$DEPS/stamps/headers-2" ]; then
    step "headers"
    mkdir -p "$DEPS/include" "$DEPS/build/stb"
    cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$DEPS/include/"
    # OpenAL Soft's headers with its extension declarations (emscripten's own AL headers lack
    # them); the calls are emscripten's OpenAL, extensions looked up at run time as on desktop.
    mkdir -p "$DEPS/include/AL"
    cp /usr/include/AL/al.h /usr/include/AL/alc.h /usr/include/AL/alext.h /usr/include/AL/efx.h "$DEPS/include/AL/"
    cat > "$DEPS/build/stb/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_vorbis.h>
C
    emcc -O2 -w -I"$DEPS/include/stb" -c "$DEPS/build/stb/stb.c" -o "$DEPS/build/stb/stb.o"
    rm -f "$DEPS/lib/libstb.a"
    emar rcs "$DEPS/lib/libstb.a" "$DEPS/build/stb/stb.o"
    touch "$DEPS/stamps/headers-2"
    done_step "headers"
fi
[ "${1:-}" = "--deps-only" ] && exit 0

# The game: the same CMake build as the desktop's, through emcc, without tests, benchmarks or tools.
step "game"
game=$OUT/game
emcmake cmake -S "$ROOT" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_WEB_DEPS="$DEPS" \
    -DGAME_TESTS=OFF -DGAME_BENCH=OFF -DCMAKE_CXX_FLAGS="-Wno-deprecated-experimental-coroutine" \
    $(command -v ccache > /dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) > "$OUT/game-configure.log"
cmake --build "$game" -j"$JOBS" --target fourtowers -- -k 0
for f in index.html index.js index.wasm index.data; do
    cp "$game/$f" "$OUT/$f"
done
done_step "game"
echo "== web: serve it with: python3 -m http.server -d $OUT 8000"
