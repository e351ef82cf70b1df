// Opening the editor: construction to first paint with the pictures still to
// be decoded (cold) and already in the image cache (warm), the memory the
// decoded pictures hold, and the floor under the cold case: decoding the same
// three JPEGs with libjpeg alone, in-process and as djpeg.

#include "processor/QuelvaneProcessor.h"

#include <BinaryData.h>

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    struct Resource
    {
        const char* data;
        int size;
        const char* file;
    };

    const std::array<Resource, 3> resources { {
        { BinaryData::faceplate_active_jpg, BinaryData::faceplate_active_jpgSize, "faceplate_active.jpg" },
        { BinaryData::faceplate_bypassed_jpg, BinaryData::faceplate_bypassed_jpgSize, "faceplate_bypassed.jpg" },
        { BinaryData::knob_strip_jpg, BinaryData::knob_strip_jpgSize, "knob_strip.jpg" },
    } };

    // Construction to first paint: what a host waits for between asking for
    // the view and seeing it. Closing follows, as a host's client closes it.
    void openAndPaint (QuelvaneProcessor& processor)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto painted = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (painted);

        processor.editorBeingDeleted (editor.get());
    }

    std::int64_t decodedSizeOf (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        return (std::int64_t) pixels.lineStride * pixels.height;
    }

    void BM_OpenEditorCold (benchmark::State& state)
    {
        QuelvaneProcessor processor;

        for (auto _ : state)
        {
            // With no editor open the cache is the pictures' only holder.
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();

            openAndPaint (processor);
        }

        // What the decoded pictures occupy while an editor holds them.
        std::int64_t total = 0;

        for (const auto& r : resources)
        {
            const auto bytes = decodedSizeOf (juce::ImageCache::getFromMemory (r.data, r.size));
            state.counters[std::string ("bytes_") + r.file] = (double) bytes;
            total += bytes;
        }

        state.counters["bytes_decoded_total"] = (double) total;
    }

    void BM_OpenEditorWarm (benchmark::State& state)
    {
        QuelvaneProcessor processor;

        // Held here, as a second open editor would hold them.
        std::vector<juce::Image> held;

        for (const auto& r : resources)
            held.push_back (juce::ImageCache::getFromMemory (r.data, r.size));

        for (auto _ : state)
            openAndPaint (processor);
    }

    void BM_DecodeThroughFramework (benchmark::State& state)
    {
        for (auto _ : state)
            for (const auto& r : resources)
                benchmark::DoNotOptimize (juce::ImageFileFormat::loadFrom (r.data, (size_t) r.size));
    }

    void decodeWithLibjpeg (const Resource& r, std::vector<JSAMPLE>& row)
    {
        jpeg_error_mgr errors {};
        jpeg_decompress_struct info {};
        info.err = jpeg_std_error (&errors);
        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, reinterpret_cast<const unsigned char*> (r.data), (unsigned long) r.size);
        jpeg_read_header (&info, TRUE);
        jpeg_start_decompress (&info);

        row.resize ((size_t) info.output_width * (size_t) info.output_components);

        while (info.output_scanline < info.output_height)
        {
            auto* rows = row.data();
            jpeg_read_scanlines (&info, &rows, 1);
        }

        benchmark::DoNotOptimize (row.data());
        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
    }

    // The decoder alone, in-process, each row thrown away.
    void BM_DecodeWithLibjpeg (benchmark::State& state)
    {
        std::vector<JSAMPLE> row;

        for (auto _ : state)
            for (const auto& r : resources)
                decodeWithLibjpeg (r, row);
    }

    // The same files by djpeg into /dev/null: the decoder plus starting a process.
    void BM_DecodeWithDjpeg (benchmark::State& state)
    {
        for (auto _ : state)
        {
            for (const auto& r : resources)
            {
                std::string path = std::string (QUELVANE_RESOURCES_DIR) + "/" + r.file;
                std::string program = "djpeg", outFlag = "-outfile", out = "/dev/null";
                char* argv[] { program.data(), outFlag.data(), out.data(), path.data(), nullptr };

                pid_t pid = 0;
                int status = 0;

                if (posix_spawnp (&pid, "djpeg", nullptr, nullptr, argv, environ) != 0 || waitpid (pid, &status, 0) != pid || status != 0)
                {
                    state.SkipWithError ("djpeg failed");
                    return;
                }
            }
        }
    }
}

BENCHMARK (BM_OpenEditorCold)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_OpenEditorWarm)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DecodeThroughFramework)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DecodeWithLibjpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DecodeWithDjpeg)->Unit (benchmark::kMillisecond)->UseRealTime();
