/*
 * Decodes a JPEG through libjpeg's standard error manager and stdio source, asking for RGB output.
 * It packs each scanline into one row of an opaque 0xAARRGGBB raster.
 */
#include "display/JpegFile.h"

#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace quelvane::test
{
    Raster decodeJpeg (const std::string& path)
    {
        // The file is closed by fclose on every return; a failed open returns a raster of width
        // and height 0.
        const std::unique_ptr<FILE, int (*) (FILE*)> file { std::fopen (path.c_str(), "rb"), std::fclose };

        if (file == nullptr)
            return {};

        jpeg_error_mgr errors {};
        jpeg_decompress_struct info {};
        info.err = jpeg_std_error (&errors);
        jpeg_create_decompress (&info);
        jpeg_stdio_src (&info, file.get());
        jpeg_read_header (&info, TRUE);
        // Set after the header is read and before decompression starts, so the output always has
        // three components, matching the row buffer of width × 3.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);

        Raster result;
        result.width = (int) info.output_width;
        result.height = (int) info.output_height;
        result.argb.resize ((size_t) result.width * (size_t) result.height);

        std::vector<JSAMPLE> row ((size_t) result.width * 3);

        while (info.output_scanline < info.output_height)
        {
            auto* rows = row.data();
            // Taken before the read, because jpeg_read_scanlines advances output_scanline.
            auto* out = result.argb.data() + (size_t) info.output_scanline * (size_t) result.width;
            jpeg_read_scanlines (&info, &rows, 1);

            // Alpha is forced to 0xff; bytes 0x12, 0x34 and 0x56 become 0xff123456.
            for (size_t x = 0; x < (size_t) result.width; ++x)
                out[x] = 0xff000000u | ((std::uint32_t) row[x * 3] << 16) | ((std::uint32_t) row[x * 3 + 1] << 8) | (std::uint32_t) row[x * 3 + 2];
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return result;
    }
}
