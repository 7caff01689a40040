// texgen: writes the game's surface textures as PNG files.
// Usage: texgen [output folder]   (default: assets/textures under the working folder)
#include "tools/texgen/TexGen.h"

#include <cstdio>
#include <filesystem>
#include <stb_image_write.h>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("assets/textures");
    for (const ft::texgen::Recipe& r : ft::texgen::Recipes())
    {
        const ft::texgen::Image img = r.make();
        const fs::path file = folder / r.file;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4))
        {
            std::fprintf(stderr, "texgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s: %dx%d\n", file.string().c_str(), img.width, img.height);
    }
    return 0;
}
