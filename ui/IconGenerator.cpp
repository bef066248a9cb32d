// Writes the program's icon as voltrix-32.png and voltrix-16.png into the folder named on
// the command line, for the desktop's icon theme.

#include "Pictures.h"
#include "PngWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: voltrix-icongen FOLDER\n");
        return 2;
    }
    for (const int size : {32, 16}) {
        const TPicture& icon = GetIcon(size);
        const std::string path = std::string(argv[1]) + "/voltrix-" + std::to_string(size) + ".png";
        std::string error;
        if (icon.Empty() || !WritePng(icon.width, icon.height, icon.pixels.data(), path, &error)) {
            std::fprintf(stderr, "voltrix-icongen: %s\n",
                         error.empty() ? "the icon is missing" : error.c_str());
            return 1;
        }
    }
    return 0;
}
