// Outside the fuzzing build a target runs each file or folder of inputs it is given once, so the
// normal build keeps every target linking and its seeds passing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

void runInput(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path input = argv[i];
        if (fs::is_directory(input)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(input))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) runInput(file), ++count;
        } else if (fs::is_regular_file(input)) {
            runInput(input);
            ++count;
        } else {
            std::cerr << input.string() << ": no such input file or folder\n";
            return 2;
        }
    }
    std::cout << "replayed " << count << " inputs\n";
    return count > 0 ? 0 : 2;
}
