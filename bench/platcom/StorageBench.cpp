// Reading a 10 MB stream from a compound file against reading the same bytes from a plain
// file, both from the page cache, in 64 KB reads.
#include "platform/com/Storage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace plat;

namespace {

constexpr size_t streamSize = 10 * 1024 * 1024;

struct Files {
    std::string compound;
    std::string plain;
};

const Files& files()
{
    static Files s_files = [] {
        char folder[] = "/tmp/platcom-bench-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        Files made { std::string(folder) + "/document.cfb", std::string(folder) + "/plain.bin" };
        std::vector<uint8_t> bytes(streamSize);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 31 + 7);
        {
            InterfacePtr<IStorage> root;
            InterfacePtr<IStream> stream;
            uint32_t written = 0;
            if (failed(createStorageFile(made.compound, STGM_CREATE | STGM_READWRITE, root.receive()))
                || failed(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE, stream.receive()))
                || failed(stream->Write(bytes.data(), uint32_t(bytes.size()), &written)))
                std::abort();
        }
        FILE* out = std::fopen(made.plain.c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            std::abort();
        std::fclose(out);
        static std::string s_folder = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(s_folder, ignored);
        });
        return made;
    }();
    return s_files;
}

void compoundStream(benchmark::State& state)
{
    const Files& paths = files();
    std::vector<uint8_t> buffer(64 * 1024);
    for (auto _ : state) {
        InterfacePtr<IStorage> root;
        InterfacePtr<IStream> stream;
        if (failed(openStorageFile(paths.compound, STGM_READ | STGM_SHARE_EXCLUSIVE, root.receive()))
            || failed(root->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.receive()))) {
            state.SkipWithError("cannot open the compound file");
            break;
        }
        size_t total = 0;
        uint32_t read = 0;
        while (succeeded(stream->Read(buffer.data(), uint32_t(buffer.size()), &read)) && read > 0)
            total += read;
        if (total != streamSize)
            state.SkipWithError("short stream");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(streamSize));
}
BENCHMARK(compoundStream)->Unit(benchmark::kMillisecond);

void plainFile(benchmark::State& state)
{
    const Files& paths = files();
    std::vector<uint8_t> buffer(64 * 1024);
    for (auto _ : state) {
        int descriptor = ::open(paths.plain.c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t read = 0;
        while ((read = ::read(descriptor, buffer.data(), buffer.size())) > 0)
            total += size_t(read);
        ::close(descriptor);
        if (total != streamSize)
            state.SkipWithError("short file");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(streamSize));
}
BENCHMARK(plainFile)->Unit(benchmark::kMillisecond);

} // namespace
