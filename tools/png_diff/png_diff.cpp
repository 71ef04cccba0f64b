// Compares two PNGs of the same size: prints the share of pixels whose largest channel difference exceeds a
// tolerance, and fails when that share is over a limit. Used to hold two renderers to the same picture.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

bool Load(const char* path, Picture& out) {
    int channels = 0;
    out.pixels.reset(stbi_load(path, &out.width, &out.height, &channels, 3));
    if (!out.pixels) std::fprintf(stderr, "png_diff: %s: %s\n", path, stbi_failure_reason());
    return out.pixels != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s A.png B.png TOLERANCE MAX_PERCENT\n", argv[0]);
        return 2;
    }
    Picture a, b;
    if (!Load(argv[1], a) || !Load(argv[2], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "png_diff: sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width,
                     b.height);
        return 1;
    }
    const int tolerance = std::atoi(argv[3]);
    const double limit = std::atof(argv[4]);
    const long count = static_cast<long>(a.width) * a.height;
    long over = 0;
    int largest = 0;
    for (long i = 0; i < count; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(a.pixels.get()[i * 3 + c] - b.pixels.get()[i * 3 + c]));
        largest = std::max(largest, worst);
        if (worst > tolerance) ++over;
    }
    const double percent = 100.0 * static_cast<double>(over) / static_cast<double>(count);
    std::printf("%.3f%% of pixels differ by more than %d (largest difference %d)\n", percent, tolerance,
                largest);
    return percent <= limit ? 0 : 1;
}
