// soundgen: writes the game's synthesised sound effects as WAV files.
// Usage: soundgen [output folder]   (default: assets/sounds under the working folder)
#include "tools/soundgen/Synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Renders each recipe, encodes it as WAV and writes it to the chosen folder, replacing existing
// files. It stops with exit code 1 at the first file that fails, leaving those already written.
int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("assets/sounds");
    std::error_code ec;
    // With `ec` passed, a failure here does not throw; an unusable folder shows up when the first
    // file cannot be written.
    fs::create_directories(folder, ec);
    for (const ft::soundgen::Recipe& r : ft::soundgen::Recipes())
    {
        const std::vector<float> samples = r.make(r.variant);
        const std::vector<uint8_t> wav = ft::soundgen::EncodeWav(samples);
        const fs::path file = folder / r.file;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        if (!out)
        {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s: %.3f s\n", file.string().c_str(), static_cast<double>(samples.size()) / ft::soundgen::sampleRate);
    }
    return 0;
}
