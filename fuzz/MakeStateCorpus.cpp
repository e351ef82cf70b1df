// Writes the fuzzer's seed chunks: every chunk of the restore tests' table,
// so that fuzzing starts from every path the restore can take, and three
// states exactly as the module saves them (default, bypassed, amount 50 %),
// the chunks that hosts hand back most.

#include "state/NamedChunks.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace quelvane::test;

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    auto seeds = namedChunks;
    seeds.push_back ({ "SavedDefault", stateChunk ("0.0", "0.0") });
    seeds.push_back ({ "SavedBypassed", stateChunk ("0.0", "1.0") });
    seeds.push_back ({ "SavedAmountHalf", stateChunk ("50.0", "0.0") });

    for (const auto& [name, bytes] : seeds)
    {
        const auto path = std::string (argv[1]) + "/" + std::string (name) + ".chunk";
        std::ofstream file (path, std::ios::binary);
        file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

        if (! file)
        {
            std::fprintf (stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }

    return 0;
}
